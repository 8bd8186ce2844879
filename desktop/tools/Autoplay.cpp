#include "desktop/tools/Autoplay.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <functional>

#include "desktop/host/HeadlessHost.h"
#include "desktop/host/HostSetup.h"
#include "desktop/tools/AutoplayAim.h"
#include "desktop/tools/AutoplayWindows.h"
#include "desktop/tools/SceneAccess.h"
#include "engine/view/GLView.h"
#include "game/board/BoardTypes.h"
#include "game/board/Bullet.h"
#include "game/board/GameLayer.h"
#include "game/data/UserData.h"

namespace desktop {

namespace {

constexpr int kFinger = 3;
// A person's pace: no shot sooner than this after the last (0.6 s) ...
constexpr int kShotGapFrames = 36;
// ... nor before the last shot has come to rest (slower than this, in metres a second), ...
constexpr float kRestSpeed = 1.0f;
// ... but a ball that will not settle is not waited for longer than this (3 s).
constexpr int kRestWaitFrames = 180;

double percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t at = static_cast<size_t>(std::ceil(share * values.size())) - 1;
    return values[std::min(at, values.size() - 1)];
}

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// One touch of the bot's plan: a frame each.
struct Touch {
    engine::TouchPhase phase;
    engine::Vec2 world;
};

// When the next shot may go: after the last one has come to rest, and not sooner than a
// person shoots again.
class ShotPace {
  public:
    void shot(Bullet* ball, int frame) {
        _ball = ball;
        _frame = frame;
    }

    bool ready(GameLayer* board, int frame) const {
        if (!_ball) return true;
        const int since = frame - _frame;
        if (since < kShotGapFrames) return false;
        if (since >= kRestWaitFrames) return true;
        // Still sliding to the release point (the waiting ball not yet shot).
        if (_ball == waitingBall(board)) return false;
        for (Bullet* ball : board->boardBalls())
            if (ball->state != BALL_IDLE) return false;  // a merge runs
        // Only pointers are compared: the ball may have merged away and be gone.
        for (b2Body* body = board->world->GetBodyList(); body; body = body->GetNext())
            if (body->GetUserData().pointer == reinterpret_cast<uintptr_t>(_ball))
                return body->GetLinearVelocity().Length() < kRestSpeed;
        return true;
    }

  private:
    const Bullet* _ball = nullptr;
    int _frame = 0;
};

// Counts what the board reports, passing every report on to the scene's own handlers, and
// puts those back when the game is over.
class BoardWatch {
  public:
    explicit BoardWatch(AutoplaySummary& summary) : _summary(summary) {}
    ~BoardWatch() { unhook(); }

    void follow(GameLayer* board) {
        if (board == _board) return;
        unhook();
        _board = board;
        if (!board) return;
        _combo = board->comboCallback;
        _target = board->targetChangedCallback;
        _end = board->gameEndCallback;
        board->comboCallback = [this](int combo) {
            ++_summary.merges;
            if (_combo) _combo(combo);
        };
        board->targetChangedCallback = [this](bool reached) {
            if (reached) ++_summary.targetsReached;
            if (_target) _target(reached);
        };
        board->gameEndCallback = [this] {
            ++_summary.gameOvers;
            if (_end) _end();
        };
    }

  private:
    void unhook() {
        if (!_board) return;
        _board->comboCallback = _combo;
        _board->targetChangedCallback = _target;
        _board->gameEndCallback = _end;
        _board = nullptr;
    }

    AutoplaySummary& _summary;
    GameLayer* _board = nullptr;
    std::function<void(int)> _combo;
    std::function<void(bool)> _target;
    std::function<void()> _end;
};

}  // namespace

int playOneGame(HeadlessHost& host, AutoplaySummary& summary, bool untilGiveUp) {
    summary = AutoplaySummary{};
    summary.seed = chooseSeed(host.options());
    summary.skill = host.options().botSkill;
    BotAim hand(summary.skill, summary.seed);
    ShotPace pace;
    BoardWatch watch(summary);
    WindowPlayer windows(summary);
    UserData* data = UserData::getInstance();
    int gold = data->getGold();
    const int firstLevel = data->getLevelId();
    std::deque<Touch> plan;
    std::vector<double> cpu;
    const int limit = host.options().frames;
    while (host.framesRun() < limit && !host.view()->windowShouldClose()) {
        GameLayer* board = runningBoard();
        watch.follow(board);
        if (plan.empty()) {
            engine::Vec2 click;
            float aim = 0;
            if (windows.decide(board, click)) {
                if (std::getenv("ZV_AUTOPLAY_TRACE"))
                    std::fprintf(stderr, "autoplay %d: click %.0f %.0f (window %d)\n", host.frame(),
                                 click.x, click.y, openWindowKind());
                plan.push_back({engine::TouchPhase::BEGAN, click});
                plan.push_back({engine::TouchPhase::ENDED, click});
            } else if (boardTakesShots(board) && pace.ready(board, host.frame()) &&
                       hand.choose(board, aim)) {
                Bullet* ball = waitingBall(board);
                pace.shot(ball, host.frame());
                const engine::Vec2 start = board->convertToWorldSpace(ball->getPosition());
                const engine::Vec2 end =
                    board->convertToWorldSpace(engine::Vec2(aim, ball->getPositionY()));
                plan.push_back({engine::TouchPhase::BEGAN, start});
                plan.push_back({engine::TouchPhase::MOVED, (start + end) * 0.5f});
                plan.push_back({engine::TouchPhase::MOVED, end});
                plan.push_back({engine::TouchPhase::ENDED, end});
                ++summary.shots;
                if (std::getenv("ZV_AUTOPLAY_TRACE"))
                    std::fprintf(stderr, "autoplay %d: shoot %.1f\n", host.frame(), end.x);
            }
        }
        if (untilGiveUp && windows.gaveUp() && plan.empty()) break;
        if (!plan.empty()) {
            host.input().touch(plan.front().phase, kFinger, plan.front().world);
            plan.pop_front();
        }
        const double before = threadCpuMs();
        host.step();
        cpu.push_back(threadCpuMs() - before);
        const int now = data->getGold();
        if (now > gold) summary.coinsEarned += now - gold;
        if (now < gold) summary.coinsSpent += gold - now;
        gold = now;
        if (GameLayer* b = runningBoard())
            for (Bullet* ball : b->boardBalls())
                summary.bestBall = std::max(summary.bestBall, ball->index);
    }
    summary.frames = host.framesRun();
    summary.levelsPassed = data->getLevelId() - firstLevel;
    summary.cpuMsMedian = percentile(cpu, 0.5);
    summary.cpuMsP99 = percentile(cpu, 0.99);
    return 0;
}

}  // namespace desktop
