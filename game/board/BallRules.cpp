/*
 * Derives ball sizes, shot indices and combo effects from plain numbers. computeMinIndex yields
 * the lowest index in play, which ballDiameter and nextBallIndex take as minIndex; both need the
 * same value, or new shots no longer start at 0.9 of the base diameter.
 */
#include "game/board/BallRules.h"

#include <algorithm>
#include <cmath>

#include "game/data/LevelRules.h"

// With minIndex 3 and base 90, index 3 gives 81 and index 5 gives 99.
float ballDiameter(int index, int minIndex, int baseDiameter) {
    // Computed in double so that the listed sizes (81, 90, 99 ... for 90) come out exact.
    return static_cast<float>(((double(index) - minIndex - 1) * 0.1 + 1.0) * baseDiameter);
}

float ballFontSize(int index, int levelAimIndex) {
    // In double: a stored index from a damaged file may be anywhere in the int range.
    return static_cast<float>(((double(index) - levelAimIndex - 1) * 0.05 + 1.0) * 36.0);
}

int computeMinIndex(int aimIndex, int beginStage, int endStage, int hard) {
    long long r = aimIndex;
    // Both stage ends count. With hard 2, target 10 becomes 8 and the lowest index is 6.
    if (beginStage <= aimIndex && aimIndex <= endStage) r = r - hard;
    const long long lowest = r < 4 ? 1 : r - 2;
    return static_cast<int>(std::clamp(lowest, 1LL, 1LL + MAX_BALL_INDEX - SHOT_INDEX_SPREAD));
}

int nextBallIndex(int minIndex, int randomValue) {
    return minIndex + randomValue % SHOT_INDEX_SPREAD;
}

int maxBallsOnBoard(float width, float height, int baseDiameter) {
    // Written as !(x > 0) so that NaN is refused too.
    if (!(width > 0) || !(height > 0) || baseDiameter <= 0) return 0;
    const double radius = 0.45 * baseDiameter + 1.0;
    const double balls = double(width) * height / (2.0 * std::sqrt(3.0) * radius * radius);
    // Capped before the cast, because converting a double beyond the int range is undefined.
    return static_cast<int>(std::min(balls, 1e6));
}

std::string mergeVoice(int comboCount) {
    if (comboCount < 3) return {};
    if (comboCount < 5) return "ui://Package1/sfx_voice1";
    if (comboCount < 7) return "ui://Package1/sfx_voice2";
    if (comboCount < 9) return "ui://Package1/sfx_voice3";
    return "ui://Package1/sfx_voice4";
}

float restoredRestitution(int randomValue) {
    switch (randomValue % 3) {
        case 0:
            return 0.4f;
        case 1:
            return 0.5f;
        default:
            return 0.6f;
    }
}
