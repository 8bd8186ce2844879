#include "game/app/Global.h"

#include "game/app/Tables.h"

namespace {

// Picture number 1..12 of a ball index; C's remainder keeps the dividend's sign, so negative
// indices that are not multiples of 12 give a number outside 1..12.
int pictureOf(int index) {
    int m = index % 12;
    return m == 0 ? 12 : m;
}

}  // namespace

std::string Global::getLabel(int index) {
    if (index < 1 || index > MAX_BALL_INDEX) return "";
    return BALL_LABELS[index - 1];
}

std::string Global::getParticleTitle(int index) {
    int k = pictureOf(index);
    if (k >= 1 && k <= 12) return MERGE_EFFECTS[k - 1];
    return "boom_yanwu";
}

std::string Global::getBallImage(int index) {
    int k = pictureOf(index);
    if (k < 1 || k > 12) k = 12;
    return BALL_IMAGES[k - 1];
}
