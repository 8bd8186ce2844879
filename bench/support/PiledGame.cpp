/*
 * Builds one seeded game scene the first time it is asked for, lets its balls settle, then times
 * frames on it. The benchmarks in a process share that scene, so each timed loop moves it on and
 * the next starts from where the last stopped. Both loops first ask the steady check, then sum the
 * growth of the process-wide allocation counter around each update.
 */
#include "bench/support/PiledGame.h"

#include <stdlib.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/support/AllocationCount.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Random.h"
#include "engine/base/WallClock.h"
#include "engine/director/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/view/GLView.h"
#include "game/app/ParticleSetup.h"
#include "game/app/ViewSetup.h"
#include "game/board/BallRules.h"
#include "game/board/Bullet.h"
#include "game/board/GameLayer.h"
#include "game/data/UserData.h"
#include "game/scene/GameScene.h"
#include "ui/root/Root.h"

namespace benchsupport {

// The scene lives in a function-local static, so `view` matters on the first call alone; later
// calls return the same scene and ignore the argument.
GameScene* piledGame(engine::GLView* view) {
    static GameScene* scene = [view] {
        static std::string dataDir = [] {
            // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable
            // array.
            char pattern[] = "/tmp/zv_game_bench_XXXXXX";
            const char* made = mkdtemp(pattern);
            return std::string(made ? made : "/tmp");
        }();
        setenv("ZORVANE_DATA_DIR", dataDir.c_str(), 1);
        engine::AudioEngine::useBackend(std::make_unique<engine::SilentAudioBackend>());
        // Two generators need seeding: ball positions come from engine::Random, ball indices from
        // std::rand.
        engine::Random::seed(3);
        std::srand(3);
        engine::pinWallClock(3);
        view->retain();
        engine::Director* director = engine::Director::getInstance();
        director->setOpenGLView(view);
        setUpGameView();
        setUpGameParticles();  // effect sounds as at the game's start-up
        UserData* data = UserData::getInstance();
        data->updateNewUser(false);
        data->setBackup("");
        data->addGold(1000);
        data->addLevelProgress(0, true);
        GameScene* s = GameScene::create();
        s->retain();
        director->runWithScene(s);
        director->mainLoop(kFrameDt);
        GameLayer* board = s->board;
        const float width = board->getContentSize().width;
        for (int i = 0; i < 100; ++i) {
            Bullet* ball = Bullet::create();
            const int index = nextBallIndex(board->minIndex, std::rand());
            const float d = ballDiameter(index, board->minIndex, board->baseDiameter);
            ball->initWidthIndex(index, engine::Size(d, d));
            // Keeps x at least one diameter from either side: with d = 100 and a width of 720, x
            // falls between 100 and 620.
            const engine::Vec2 at(engine::Random::realRange(d, width - d), board->launchPos.y + d);
            ball->setPosition(at);
            board->addChild(ball);
            ball->addPhysics(board->world, at);
            ball->state = BALL_GROWING;
            // Six frames, a tenth of a second of game time, separate one ball from the next.
            for (int f = 0; f < 6; ++f) director->mainLoop(kFrameDt);
        }
        s->onWildBallClick();  // the wild ball's effect runs on the waiting ball
        // Ten seconds of game time for the pile to come to rest before anything is timed.
        for (int f = 0; f < 600; ++f) director->mainLoop(kFrameDt);
        return s;
    }();
    return scene;
}

// The counter counts: one known allocation is seen (a check of the benchmark itself).
namespace {

bool countingWorks() {
    const long before = allocationCount();
    std::unique_ptr<int> probe(new int(1));
    // Without this the compiler may drop the new and delete pair, and the count would not move.
    benchmark::DoNotOptimize(probe.get());
    return allocationCount() == before + 1;
}

}  // namespace

bool steadyGame(benchmark::State& state, GameScene* scene) {
    if (!countingWorks()) {
        state.SkipWithError("the allocation counter does not count");
        return false;
    }
    ui::Root* root = ui::Root::getInstance();
    // A missing root counts as no open window.
    if (root && root->getTopWindow()) {
        state.SkipWithError("a window opened: the frame is not steady");
        return false;
    }
    if (scene->board->boardBalls().size() < 100) {
        state.SkipWithError("the pile lost balls");
        return false;
    }
    return true;
}

void timeGameFrames(benchmark::State& state, GameScene* scene) {
    engine::Director* director = engine::Director::getInstance();
    // The check has already marked the run as skipped, so the loop must not be entered.
    if (!steadyGame(state, scene)) return;
    long allocations = 0;
    for (auto _ : state) {
        const long before = allocationCount();
        director->mainLoop(kFrameDt);
        allocations += allocationCount() - before;
    }
    // Checked again because a window may open or balls may go while the frames run; the result
    // then carries the error.
    steadyGame(state, scene);
    state.counters["balls"] = static_cast<double>(scene->board->boardBalls().size());
    state.counters["draw_calls"] = director->getRenderer()->getDrawnBatches();
    // An average, so it can be a fraction: 30 allocations over 60 frames give 0.5.
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void timeBoardUpdates(benchmark::State& state, GameScene* scene) {
    if (!steadyGame(state, scene)) return;
    long allocations = 0;
    for (auto _ : state) {
        const long before = allocationCount();
        scene->board->update(kFrameDt);
        allocations += allocationCount() - before;
    }
    state.counters["balls"] = static_cast<double>(scene->board->boardBalls().size());
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

}  // namespace benchsupport
