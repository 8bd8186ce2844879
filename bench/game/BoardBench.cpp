// The board with 100 shot balls piled under the top wall: one frame update of the layer against
// one bare Box2D step of the same world, the guide-line ray cast, backup and restore of the
// whole board, and the start of a board (restore and its first second of frames) from a backup
// of a full board against one of 10,000 balls.
//
// The pile is 720 pixels wide like the game's board but 2600 high, so that 100 balls of the
// game's sizes fit. Its balls are held in BALL_GROWING: the frame update handles them exactly
// like idle balls (position sync), but no pair merges, so every iteration does the same work.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <stdlib.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/view/GLView.h"
#include "game/board/BackupFormat.h"
#include "game/board/BallRules.h"
#include "game/board/Bullet.h"
#include "game/board/GameLayer.h"
#include "game/data/UserData.h"

namespace {

constexpr float kDt = 1.0f / 60;

GameLayer* makeBoard() {
    static std::string dataDir = [] {
        char pattern[] = "/tmp/zv_board_bench_XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    setenv("ZORVANE_DATA_DIR", dataDir.c_str(), 1);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("plist/img.plist");
    engine::Random::seed(11);
    std::srand(11);
    UserData::getInstance()->setBackup("");
    GameLayer* layer = GameLayer::create();
    layer->retain();
    layer->setContentSize(engine::Size(720, 2600));
    layer->updatePhysicsWord();
    return layer;
}

// The shared board: 100 balls shot one after another from random points of the launch line,
// then left to settle.
GameLayer* pile() {
    static GameLayer* layer = [] {
        GameLayer* board = makeBoard();
        for (int i = 0; i < 100; ++i) {
            Bullet* ball = Bullet::create();
            const int index = nextBallIndex(board->minIndex, std::rand());
            const float d = ballDiameter(index, board->minIndex, board->baseDiameter);
            ball->initWidthIndex(index, engine::Size(d, d));
            const engine::Vec2 at(engine::Random::realRange(d, 720 - d), board->launchPos.y);
            ball->setPosition(at);
            board->addChild(ball);
            ball->addPhysics(board->world, at);
            ball->state = BALL_GROWING;
            for (int f = 0; f < 6; ++f) board->update(kDt);
        }
        for (int f = 0; f < 600; ++f) board->update(kDt);
        return board;
    }();
    return layer;
}

void BM_BoardFrameUpdate(benchmark::State& state) {
    GameLayer* board = pile();
    for (auto _ : state) board->update(kDt);
    state.counters["balls"] = static_cast<double>(board->boardBalls().size());
}
BENCHMARK(BM_BoardFrameUpdate);

void BM_BareWorldStep(benchmark::State& state) {
    GameLayer* board = pile();
    for (auto _ : state) board->world->Step(kDt, 6, 1);
    state.counters["balls"] = static_cast<double>(board->boardBalls().size());
}
BENCHMARK(BM_BareWorldStep);

void BM_GuideLineRayCast(benchmark::State& state) {
    GameLayer* board = pile();
    for (auto _ : state) board->drawGuideLine();
}
BENCHMARK(BM_GuideLineRayCast);

void BM_BackupFullBoard(benchmark::State& state) {
    GameLayer* board = pile();
    for (Bullet* ball : board->boardBalls()) ball->state = BALL_IDLE;
    for (auto _ : state) board->backupGameData(false);
    state.counters["bytes"] = static_cast<double>(UserData::getInstance()->getBackup().size());
    for (Bullet* ball : board->boardBalls()) ball->state = BALL_GROWING;
}
BENCHMARK(BM_BackupFullBoard);

void BM_RestoreFullBoard(benchmark::State& state) {
    GameLayer* board = pile();
    // An empty second board to restore into.
    UserData::getInstance()->setBackup("");
    GameLayer* target = GameLayer::create();
    target->retain();
    target->setContentSize(engine::Size(720, 2600));
    target->updatePhysicsWord();
    // The pile's backup (of idle balls) is what gets restored.
    for (Bullet* ball : board->boardBalls()) ball->state = BALL_IDLE;
    board->backupGameData(false);
    for (Bullet* ball : board->boardBalls()) ball->state = BALL_GROWING;
    for (auto _ : state) {
        target->restoreBackupData();
        state.PauseTiming();
        for (b2Body* body = target->world->GetBodyList(); body;) {
            b2Body* next = body->GetNext();
            if (auto* ball = reinterpret_cast<Bullet*>(body->GetUserData().pointer)) {
                target->world->DestroyBody(body);
                target->removeChild(ball, true);
            }
            body = next;
        }
        state.ResumeTiming();
    }
    state.counters["balls"] = static_cast<double>(board->boardBalls().size());
    target->release();
}
BENCHMARK(BM_RestoreFullBoard);

// A board of the game's size (the HUD's 688 x 844) built on a backup of `records` balls all
// stacked at one point, then one second of frames. Past the most balls the board can hold
// (106 here) the records are skipped, so a backup of 10,000 starts as fast as a full one.
void BM_StartWithBackup(benchmark::State& state) {
    std::string backup;
    for (int i = 0; i < state.range(0); ++i)
        appendBackupRecord(backup, {2 + i % 4, 344.0f, 600.0f, 0.0f, 0.0f});
    makeBoard()->release();  // the sheet and the store, outside the timing
    int balls = 0;
    for (auto _ : state) {
        UserData::getInstance()->setBackup(backup);
        GameLayer* board = GameLayer::create();
        board->retain();
        board->setContentSize(engine::Size(688, 844));
        board->updatePhysicsWord();
        balls = static_cast<int>(board->boardBalls().size());
        for (int f = 0; f < 60; ++f) board->update(kDt);
        board->release();
    }
    state.counters["balls"] = balls;
    UserData::getInstance()->setBackup("");
}
BENCHMARK(BM_StartWithBackup)->Arg(106)->Arg(10000);

}  // namespace
