#include "desktop/tools/Autoplay.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <deque>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "desktop/host/HeadlessHost.h"
#include "desktop/host/HostSetup.h"
#include "desktop/tools/AutoplayWindows.h"
#include "desktop/tools/SceneAccess.h"
#include "engine/view/GLViewHeadless.h"
#include "game/board/BoardTypes.h"
#include "game/board/Bullet.h"
#include "game/board/GameLayer.h"
#include "game/data/UserData.h"

namespace desktop {

namespace {

// The spots the bot tries across the board when no ball of its number is in reach.
constexpr int kFreeSpotSamples = 17;
// A ball's width kept from the walls, where the board clamps the aim anyway.
constexpr float kWallMargin = 0.06f;
constexpr int kFinger = 3;
// The free room (a share of the ray) under which the pile counts as high.
constexpr float kHighPile = 0.33f;

// The nearest fixture on a ray, as the guide line finds it.
class NearestHit : public b2RayCastCallback {
  public:
    float ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2&, float fraction) override {
        nearest = fraction;
        ball = reinterpret_cast<Bullet*>(fixture->GetBody()->GetUserData().pointer);
        return fraction;
    }
    float nearest = 1;
    Bullet* ball = nullptr;
};

// The guide line's cast straight up from the waiting ball moved to x (board space).
NearestHit castUp(GameLayer* board, Bullet* waiting, float x) {
    NearestHit hit;
    const engine::Vec2 at = waiting->getPosition();
    const b2Vec2 p1(x / PTM_RATIO, (at.y + waiting->getContentSize().height) / PTM_RATIO);
    const b2Vec2 p2(x / PTM_RATIO, board->getContentSize().height / PTM_RATIO);
    if (board->world && (p2 - p1).LengthSquared() > 0) board->world->RayCast(&hit, p1, p2);
    return hit;
}

// The room a ball of the waiting ball's width has going straight up from x: the nearest hit
// of three rays, at its middle and near its two sides (a thin ray alone slips through gaps
// the ball does not).
float roomFor(GameLayer* board, Bullet* waiting, float x) {
    const float half = waiting->getContentSize().width * 0.4f;
    float room = 1;
    for (float dx : {-half, 0.f, half}) room = std::min(room, castUp(board, waiting, x + dx).nearest);
    return room;
}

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

bool chooseAim(GameLayer* board, float& x) {
    Bullet* waiting = waitingBall(board);
    if (!waiting) return false;
    const float width = board->getContentSize().width;
    const float from = width * kWallMargin, to = width * (1 - kWallMargin);
    // A ball of the same number (any ball for the wild ball) that the straight shot meets
    // first; the one nearest the launch line wins.
    float best = 2;
    bool found = false;
    for (Bullet* ball : board->boardBalls()) {
        if (ball->state != BALL_IDLE) continue;
        if (!waiting->magnum && ball->index != waiting->index) continue;
        const float bx = std::clamp(ball->getPositionX(), from, to);
        const NearestHit hit = castUp(board, waiting, bx);
        if (hit.ball == ball && hit.nearest < best) {
            best = hit.nearest;
            x = bx;
            found = true;
        }
    }
    if (found) return true;
    // Else where the pile leaves the most room.
    float room = -1;
    for (int i = 0; i < kFreeSpotSamples; ++i) {
        const float sx = from + (to - from) * i / (kFreeSpotSamples - 1);
        const float here = roomFor(board, waiting, sx);
        if (here > room + 1e-4f) {
            room = here;
            x = sx;
        }
    }
    return true;
}

bool pileIsHigh(GameLayer* board) {
    Bullet* waiting = waitingBall(board);
    if (!waiting) return false;
    const float width = board->getContentSize().width;
    float room = 0;
    for (int i = 0; i < kFreeSpotSamples; ++i) {
        const float sx = width * (kWallMargin + (1 - 2 * kWallMargin) * i / (kFreeSpotSamples - 1));
        room = std::max(room, roomFor(board, waiting, sx));
    }
    return room < kHighPile;
}

int playOneGame(HeadlessHost& host, AutoplaySummary& summary, bool untilGiveUp) {
    summary = AutoplaySummary{};
    summary.seed = chooseSeed(host.options());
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
            } else if (boardTakesShots(board) && chooseAim(board, aim)) {
                Bullet* ball = waitingBall(board);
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
            for (Bullet* ball : b->boardBalls()) summary.bestBall = std::max(summary.bestBall, ball->index);
    }
    summary.frames = host.framesRun();
    summary.levelsPassed = data->getLevelId() - firstLevel;
    summary.cpuMsMedian = percentile(cpu, 0.5);
    summary.cpuMsP99 = percentile(cpu, 0.99);
    return 0;
}

}  // namespace desktop
