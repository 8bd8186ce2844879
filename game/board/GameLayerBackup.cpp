// The saved game in progress: every ball on the board written to the player's backup as the
// ball it settles at (a shot still sliding to the launch line, a merge under way), and read
// back when the board is built, no more balls than the board can hold.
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
    // A released shot sliding to its launch point has no body yet; it becomes this shot, the
    // newest ball of the board.
    auto* sliding = dynamic_cast<Bullet*>(getChildByTag(TAG_WAITING_BALL));
    if (world && sliding && sliding->getActionByTag(SHOT_SLIDE_ACTION_TAG))
        appendBackupRecord(s, {sliding->index, launchPos.x, launchPos.y, SHOT_SPEED, SHOT_SPIN});
    if (world) {
        for (b2Body* body = world->GetBodyList(); body;) {
            b2Body* next = body->GetNext();
            Bullet* ball = ballOfBody<Bullet>(body);
            // A merge under way is saved as its result; a ball on its way out is not saved.
            const int settled = ball ? ball->settledIndex() : 0;
            if (settled > 0) {
                appendBackupRecord(s, {settled, ball->getPositionX(), ball->getPositionY(),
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
    if (backup.empty() || !world) return;
    const Size size = getContentSize();
    const int most = maxBallsOnBoard(size.width, size.height, baseDiameter);
    const std::vector<std::string> pieces = Tools::split(backup, ",");
    int restored = 0;
    size_t next = 0;
    for (; next < pieces.size() && restored < most; ++next) {
        const size_t before = getChildrenCount();  // a restored ball is one more child
        createRestoreBullet(Tools::split(pieces[next], "_"));
        restored += static_cast<int>(getChildrenCount() - before);
    }
    if (next < pieces.size())
        engine::log(
            "board: UserData_backup holds %zu more records after %d balls, the most a %.0f x "
            "%.0f board holds; they are skipped",
            pieces.size() - next, most, static_cast<double>(size.width),
            static_cast<double>(size.height));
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
