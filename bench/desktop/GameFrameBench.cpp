// The game frame: the game scene (HUD, board, effects) of a new player with 100 balls on its
// board and a merge burst playing, one whole frame through the director and the headless GL
// view, beside the board's own frame update on the same scene. No window is open. The burst
// is started again once a second between timed frames, so every timed frame draws one.
// Counters: draw calls of the frame and heap allocations per frame outside those restarts.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/desktop/AllocationCount.h"
#include "desktop/game/GameApp.h"
#include "desktop/host/HeadlessHost.h"
#include "desktop/host/HostSetup.h"
#include "engine/director/Director.h"
#include "engine/renderer/Renderer.h"
#include "game/board/BoardTypes.h"
#include "game/board/Bullet.h"
#include "game/board/GameLayer.h"
#include "game/scene/GameScene.h"

namespace {

using engine::Director;

constexpr int kBalls = 100;
constexpr float kBallSize = 56;
constexpr int kBurstFrames = 60;

// The host with the game of a new player and no scripted shots, in a scratch data folder.
struct GameFrame {
    desktop::HostOptions options;
    desktop::GameApp app;
    desktop::HeadlessHost host;
    GameScene* scene = nullptr;
    GameLayer* board = nullptr;
    Bullet* burstBall = nullptr;

    static desktop::HostOptions headlessBoard() {
        desktop::HostOptions o;
        o.headless = true;
        o.scene = desktop::SceneChoice::GAME;
        o.shots = 0;
        o.noScreenshot = true;
        return o;
    }
    GameFrame() : options(headlessBoard()), host(options, &app) {}

    bool start() {
        char pattern[] = "/tmp/zv_game_frame_bench_XXXXXX";
        const char* dataDir = mkdtemp(pattern);
        if (!dataDir) return false;
        setenv("ZORVANE_DATA_DIR", dataDir, 1);
        Director::getInstance()->reset();
        if (!host.start()) return false;
        // A returning player sees the loading scene for a few seconds first.
        for (int f = 0; f < 600 && !scene; ++f) {
            host.step();
            scene = dynamic_cast<GameScene*>(Director::getInstance()->getRunningScene());
        }
        board = scene ? scene->board : nullptr;
        if (!board) return false;
        closeWindows();
        // 100 balls of four indices in rows under the top wall, held in their merge animation
        // state so that no pair merges and every frame does the same work.
        const float width = board->getContentSize().width;
        const int perRow = static_cast<int>(width / kBallSize);
        for (int i = 0; i < kBalls; ++i) {
            Bullet* ball = Bullet::create();
            ball->initWidthIndex(1 + i % 4, engine::Size(kBallSize, kBallSize));
            const engine::Vec2 at(kBallSize * (0.5f + static_cast<float>(i % perRow)),
                                  board->getContentSize().height -
                                      kBallSize * (0.5f + static_cast<float>(i / perRow)));
            ball->setPosition(at);
            board->addChild(ball);
            ball->addPhysics(board->world, at);
            ball->state = BALL_GROWING;
            if (!burstBall && i == kBalls / 2) burstBall = ball;
        }
        for (int f = 0; f < 120; ++f) host.step();
        closeWindows();
        burst();
        for (int f = 0; f < 10; ++f) host.step();
        return true;
    }

    // Whatever the start showed (a new player's offers) goes, and nothing waits to be shown.
    void closeWindows() {
        scene->windowStack.clear();
        scene->hideCurrentWindow();
        host.step();
    }

    // A merge burst of a big combo on one ball, the earlier one taken away.
    void burst() {
        if (effect) {
            if (effect->getParent()) effect->removeFromParentAndCleanup(true);
            effect->release();
            effect = nullptr;
        }
        burstBall->showMergeParticle(5);
        if (!burstBall->getChildren().empty()) {
            effect = burstBall->getChildren().back();
            effect->retain();
        }
    }

    ~GameFrame() {
        if (effect) effect->release();
    }

    engine::Node* effect = nullptr;  // retained
};

void BM_GameFrame(benchmark::State& state) {
    GameFrame game;
    if (!game.start()) {
        state.SkipWithError("the game did not start (no EGL or no Resources)");
        return;
    }
    long allocations = 0;
    int frame = 0;
    for (auto _ : state) {
        if (++frame % kBurstFrames == 0) {
            state.PauseTiming();
            game.burst();
            state.ResumeTiming();
        }
        const long before = bench::allocationCount();
        game.host.step();
        allocations += bench::allocationCount() - before;
    }
    state.counters["draw_calls"] = Director::getInstance()->getRenderer()->getDrawnBatches();
    state.counters["allocs"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["balls"] = static_cast<double>(game.board->boardBalls().size());
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

void BM_GameFrameBoardUpdate(benchmark::State& state) {
    GameFrame game;
    if (!game.start()) {
        state.SkipWithError("the game did not start (no EGL or no Resources)");
        return;
    }
    for (auto _ : state) game.board->update(1.f / 60);
    state.counters["balls"] = static_cast<double>(game.board->boardBalls().size());
}
BENCHMARK(BM_GameFrameBoardUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
