#include "desktop/tools/AutoplayAim.h"

#include <algorithm>
#include <numeric>

#include "desktop/tools/SceneAccess.h"
#include "game/board/BoardTypes.h"
#include "game/board/Bullet.h"
#include "game/board/GameLayer.h"

namespace desktop {

namespace {

// The spots the bot tries across the board when no ball of its number is in reach.
constexpr int kFreeSpotSamples = 17;
// A ball's width kept from the walls, where the board clamps the aim anyway.
constexpr float kWallMargin = 0.06f;

// The room a ball of the waiting ball's width has going straight up from x: the nearest hit
// of three rays, at its middle and near its two sides (a thin ray alone slips through gaps
// the ball does not).
float roomFor(GameLayer* board, Bullet* waiting, float x) {
    const float half = waiting->getContentSize().width * 0.4f;
    float room = 1;
    for (float dx : {-half, 0.f, half})
        room = std::min(room, board->nearestHitAbove(x + dx).fraction);
    return room;
}

struct Candidate {
    float x;
    float score;  // lower is better
};

// Best first; among equals the first found stays first.
std::vector<float> bestFirst(std::vector<Candidate> found) {
    std::stable_sort(found.begin(), found.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
    std::vector<float> out;
    for (const Candidate& c : found) out.push_back(c.x);
    return out;
}

}  // namespace

std::vector<float> rankedAims(GameLayer* board) {
    Bullet* waiting = waitingBall(board);
    if (!waiting) return {};
    const float width = board->getContentSize().width;
    const float from = width * kWallMargin, to = width * (1 - kWallMargin);
    // Balls of the same number (any ball for the wild ball) that the straight shot meets
    // first, nearest the launch line first.
    std::vector<Candidate> matches;
    for (Bullet* ball : board->boardBalls()) {
        if (ball->state != BALL_IDLE) continue;
        if (!waiting->magnum && ball->index != waiting->index) continue;
        const float bx = std::clamp(ball->getPositionX(), from, to);
        const GameLayer::UpwardHit hit = board->nearestHitAbove(bx);
        if (hit.ball == ball) matches.push_back({bx, hit.fraction});
    }
    if (!matches.empty()) return bestFirst(matches);
    // Else the spots by the room the pile leaves, most first. A spot counts as roomier only
    // by a margin, so the first of nearly equal spots leads.
    std::vector<Candidate> spots;
    float most = -1;
    size_t lead = 0;
    for (int i = 0; i < kFreeSpotSamples; ++i) {
        const float sx = from + (to - from) * i / (kFreeSpotSamples - 1);
        const float room = roomFor(board, waiting, sx);
        if (room > most + 1e-4f) {
            most = room;
            lead = spots.size();
        }
        spots.push_back({sx, -room});
    }
    std::rotate(spots.begin(), spots.begin() + static_cast<long>(lead),
                spots.begin() + static_cast<long>(lead) + 1);
    std::vector<float> out{spots.front().x};
    spots.erase(spots.begin());
    for (float x : bestFirst(spots)) out.push_back(x);
    return out;
}

bool chooseAim(GameLayer* board, float& x) {
    const std::vector<float> aims = rankedAims(board);
    if (aims.empty()) return false;
    x = aims.front();
    return true;
}

bool pileIsHigh(GameLayer* board, float share) {
    Bullet* waiting = waitingBall(board);
    if (!waiting) return false;
    const float width = board->getContentSize().width;
    float room = 0;
    for (int i = 0; i < kFreeSpotSamples; ++i) {
        const float sx = width * (kWallMargin + (1 - 2 * kWallMargin) * i / (kFreeSpotSamples - 1));
        room = std::max(room, roomFor(board, waiting, sx));
    }
    return room < share;
}

BotAim::BotAim(BotSkill skill, uint32_t seed)
    : _skill(skill), _state(0x9E3779B97F4A7C15ull ^ (static_cast<uint64_t>(seed) << 1)) {}

double BotAim::uniform() {
    // splitmix64: a fixed sequence on every machine and standard library.
    uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) / 9007199254740992.0;
}

double BotAim::shake() {
    double sum = 0;
    for (int i = 0; i < 12; ++i) sum += uniform();
    return sum - 6;
}

bool BotAim::choose(GameLayer* board, float& x) {
    Bullet* waiting = waitingBall(board);
    if (!waiting) return false;
    const float width = board->getContentSize().width;
    if (_skill == BotSkill::RANDOM) {
        x = static_cast<float>(width * (kWallMargin + (1 - 2 * kWallMargin) * uniform()));
        return true;
    }
    const std::vector<float> aims = rankedAims(board);
    if (aims.empty()) return false;
    if (_skill == BotSkill::BEST) {
        x = aims.front();
        return true;
    }
    const size_t choices = std::min(aims.size(), static_cast<size_t>(kChoices));
    const size_t pick = std::min(choices - 1, static_cast<size_t>(uniform() * choices));
    const float stray = static_cast<float>(shake() * kShake * waiting->getContentSize().width);
    x = std::clamp(aims[pick] + stray, 0.f, width);
    return true;
}

}  // namespace desktop
