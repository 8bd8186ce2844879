/*
 * Fills the shared constant tables during static initialisation, the labels by computation and the
 * rest from literals, so no other file's static initialiser may rely on them.
 */
#include "game/app/Tables.h"

namespace {

// Indices 1 to 11 in full; from 12 on, 2^(n mod 10) followed by the letter of n div 10.
std::array<std::string, MAX_BALL_INDEX> makeBallLabels() {
    // The '?' only fills slot 0: letters are used from n = 12 on, so n / 10 starts at 1, and the
    // nine entries serve indices up to 89.
    static const char kLetters[] = {'?', 'K', 'M', 'B', 'T', 'Q', 'S', 'U', 'W'};
    std::array<std::string, MAX_BALL_INDEX> labels;
    for (int n = 1; n <= MAX_BALL_INDEX; ++n) {
        // Index 12 gives 1 << 2 with letter 1, "4K"; 19 gives "512K" and 20 starts the next letter
        // with "1M".
        if (n <= 11)
            labels[n - 1] = std::to_string(1 << n);
        else
            labels[n - 1] = std::to_string(1 << (n % 10)) + kLetters[n / 10];
    }
    return labels;
}

}  // namespace

const engine::Size DESIGN_SIZE{720, 1280};

const std::array<std::string, 12> BALL_IMAGES = {
    "img/ball1.png", "img/ball2.png",  "img/ball3.png",  "img/ball4.png",
    "img/ball5.png", "img/ball6.png",  "img/ball7.png",  "img/ball8.png",
    "img/ball9.png", "img/ball10.png", "img/ball11.png", "img/ball12.png"};

const std::array<std::string, MAX_BALL_INDEX> BALL_LABELS = makeBallLabels();

const std::array<std::string, 12> MERGE_EFFECTS = {
    "boom_orange", "boom_green", "boom_cyan",    "boom_purple", "boom_red",    "boom_yellow",
    "boom_green2", "boom_blue",  "boom_purple2", "boom_pink",   "boom_green3", "boom_blu2"};
