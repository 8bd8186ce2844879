// The saved game in progress: every idle ball written to the player's backup, and read back
// when the board is built.
#include <box2d/box2d.h>

#include <cmath>
#include <cstdlib>

#include "engine/base/Log.h"
#include "game/board/BackupFormat.h"
#include "game/board/BallRules.h"
#include "game/board/BoardPace.h"
#include "game/board/BoardPhysics.h"
#include "game/board/Bullet.h"
#include "game/board/GameLayer.h"
#include "game/data/Tools.h"
#include "game/data/UserData.h"

using namespace engine;

void GameLayer::backupGameData(bool destroyBodies) {
    std::string s;
    if (world) {
        for (b2Body* body = world->GetBodyList(); body;) {
            b2Body* next = body->GetNext();
            Bullet* ball = ballOfBody<Bullet>(body);
            if (ball && ball->state == BALL_IDLE) {
                appendBackupRecord(s, {ball->index, ball->getPositionX(), ball->getPositionY(),
                                       body->GetLinearVelocity().y, body->GetAngularVelocity()});
            }
            if (destroyBodies) {
                // The ball's running actions may refer to its body: they end with it.
                if (ball) ball->stopAllActions();
                world->DestroyBody(body);
            }
            body = next;
        }
    }
    UserData::getInstance()->setBackup(s);
}

bool GameLayer::boardAtRest() const {
    if (!world) return true;
    // The speed along the gravity: a ball pressed against a wall may keep a sideways
    // velocity that moves it nowhere.
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        const Bullet* ball = ballOfBody<Bullet>(body);
        if (!ball) continue;
        if (ball->state != BALL_IDLE || std::fabs(body->GetLinearVelocity().y) > BACKUP_REST_SPEED)
            return false;
    }
    return true;
}

void GameLayer::backupWhenAtRest() {
    // A window or a finished round holds the board: it is saved once play goes on.
    if (framesSinceShot < 0 || playStatus != PLAY_READY) return;
    ++framesSinceShot;
    framesAtRest = boardAtRest() ? framesAtRest + 1 : 0;
    if (framesSinceShot < BACKUP_LATEST_FRAMES && framesAtRest < BACKUP_REST_FRAMES) return;
    framesSinceShot = -1;
    framesAtRest = 0;
    backupGameData(false);
}

void GameLayer::restoreBackupData() {
    const std::string backup = UserData::getInstance()->getBackup();
    if (backup.empty()) return;
    for (const std::string& piece : Tools::split(backup, ","))
        createRestoreBullet(Tools::split(piece, "_"));
}

void GameLayer::createRestoreBullet(const std::vector<std::string>& fields) {
    BackupRecord r;
    std::string error;
    if (!parseBackupRecord(fields, r, error)) {
        engine::log("board: a saved ball of UserData_backup is skipped: %s", error.c_str());
        return;
    }
    if (!world) return;
    Bullet* ball = Bullet::create();
    if (!ball) return;
    const float d = ballDiameter(r.index, minIndex, baseDiameter);
    if (d <= 0) {
        // Far below the lowest index in play: it would leave on the first frame anyway, and a
        // circle of no size must not reach the world.
        engine::log("board: a saved ball of index %d is skipped: below the lowest index %d",
                    r.index, minIndex);
        return;
    }
    ball->initWidthIndex(r.index, Size(d, d));
    ball->setPosition(Vec2(r.x, r.y));
    addChild(ball);
    createRestoredBody(*world, reinterpret_cast<uintptr_t>(ball), Vec2(r.x, r.y),
                       ball->getContentSize().width, r.index, r.vy, r.w,
                       restoredRestitution(std::rand()));
}
