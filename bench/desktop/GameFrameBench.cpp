// One whole frame of the real game against the board's own update of the same state: the game
// scene with its HUD and balloon, the board (a tall phone's, 720 x 2600, so that 100 balls fit)
// with 100 balls piled under the top wall, and a running effect (the wild ball's), drawn on the
// headless view. Counters: draw calls of the frame, heap allocations per steady frame (no window
// opening or closing). The pile's balls are held in BALL_GROWING, as in the board's own
// benchmark: handled like idle balls, but no pair merges, so every frame does the same work.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include "bench/support/AllocationCount.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Random.h"
#include "engine/base/WallClock.h"
#include "engine/director/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/view/GLViewHeadless.h"
#include "game/app/ViewSetup.h"
#include "game/board/BallRules.h"
#include "game/board/Bullet.h"
#include "game/board/GameLayer.h"
#include "game/data/UserData.h"
#include "game/scene/GameScene.h"
#include "ui/root/Root.h"

namespace {

constexpr float kDt = 1.0f / 60;

// The game on a 720 x 2600 headless view, 100 balls piled, a wild ball waiting; made once.
GameScene* game() {
    static GameScene* scene = [] {
        static std::string dataDir = [] {
            char pattern[] = "/tmp/zv_game_bench_XXXXXX";
            const char* made = mkdtemp(pattern);
            return std::string(made ? made : "/tmp");
        }();
        setenv("ZORVANE_DATA_DIR", dataDir.c_str(), 1);
        engine::AudioEngine::useBackend(std::make_unique<engine::SilentAudioBackend>());
        engine::Random::seed(3);
        std::srand(3);
        engine::pinWallClock(3);
        auto* view = engine::GLViewHeadless::create(720, 2600);
        view->retain();
        engine::Director* director = engine::Director::getInstance();
        director->setOpenGLView(view);
        setUpGameView();
        UserData* data = UserData::getInstance();
        data->updateNewUser(false);
        data->setBackup("");
        data->addGold(1000);
        data->addLevelProgress(0, true);
        GameScene* s = GameScene::create();
        s->retain();
        director->runWithScene(s);
        director->mainLoop(kDt);
        GameLayer* board = s->board;
        const float width = board->getContentSize().width;
        for (int i = 0; i < 100; ++i) {
            Bullet* ball = Bullet::create();
            const int index = nextBallIndex(board->minIndex, std::rand());
            const float d = ballDiameter(index, board->minIndex, board->baseDiameter);
            ball->initWidthIndex(index, engine::Size(d, d));
            const engine::Vec2 at(engine::Random::realRange(d, width - d), board->launchPos.y + d);
            ball->setPosition(at);
            board->addChild(ball);
            ball->addPhysics(board->world, at);
            ball->state = BALL_GROWING;
            for (int f = 0; f < 6; ++f) director->mainLoop(kDt);
        }
        s->onWildBallClick();  // the wild ball's effect runs on the waiting ball
        for (int f = 0; f < 600; ++f) director->mainLoop(kDt);
        return s;
    }();
    return scene;
}

// The counter counts: one known allocation is seen (a check of the benchmark itself).
bool countingWorks() {
    const long before = benchsupport::allocationCount();
    std::unique_ptr<int> probe(new int(1));
    benchmark::DoNotOptimize(probe.get());
    return benchsupport::allocationCount() == before + 1;
}

bool steady(benchmark::State& state, GameScene* scene) {
    if (!countingWorks()) {
        state.SkipWithError("the allocation counter does not count");
        return false;
    }
    ui::Root* root = ui::Root::getInstance();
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

void BM_GameFrame(benchmark::State& state) {
    GameScene* scene = game();
    engine::Director* director = engine::Director::getInstance();
    if (!steady(state, scene)) return;
    long allocations = 0;
    for (auto _ : state) {
        const long before = benchsupport::allocationCount();
        director->mainLoop(kDt);
        allocations += benchsupport::allocationCount() - before;
    }
    steady(state, scene);
    state.counters["balls"] = static_cast<double>(scene->board->boardBalls().size());
    state.counters["draw_calls"] = director->getRenderer()->getDrawnBatches();
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

void BM_BoardUpdateInTheGame(benchmark::State& state) {
    GameScene* scene = game();
    if (!steady(state, scene)) return;
    long allocations = 0;
    for (auto _ : state) {
        const long before = benchsupport::allocationCount();
        scene->board->update(kDt);
        allocations += benchsupport::allocationCount() - before;
    }
    state.counters["balls"] = static_cast<double>(scene->board->boardBalls().size());
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BoardUpdateInTheGame)->Unit(benchmark::kMicrosecond);

}  // namespace
