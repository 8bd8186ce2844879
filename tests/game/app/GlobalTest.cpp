/*
 * Checks the mapping from ball numbers to labels, effect titles and pictures, first at chosen
 * values and then, for labels, by computing each one back to its power of two.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/app/Global.h"
#include "game/app/Tables.h"

namespace {

TEST(Global, LabelsByIndex) {
    const struct {
        int index;
        const char* label;
    } cases[] = {{1, "2"},     {10, "1024"}, {11, "2048"}, {12, "4K"}, {19, "512K"}, {20, "1M"},
                 {29, "512M"}, {30, "1B"},   {40, "1T"},   {50, "1Q"}, {60, "1S"},   {70, "1U"},
                 {79, "512U"}, {80, "1W"},   {0, ""},      {81, ""},   {-3, ""}};
    // Indexes outside 1 to 80 give an empty label.
    for (const auto& c : cases) EXPECT_EQ(Global::getLabel(c.index), c.label) << c.index;
}

// Every label, read back as a number, is 2^index (K = 2^10, M = 2^20, ...).
TEST(Global, EveryLabelIsTwoToTheIndex) {
    // The position gives the scale: K at 0 adds 10 to the exponent, and W at 7 adds 80.
    const std::string letters = "KMBTQSUW";
    for (int n = 1; n <= 80; ++n) {
        std::string label = Global::getLabel(n);
        size_t letter = letters.find(label.back());
        double value = std::stod(
            label.substr(0, letter == std::string::npos ? label.size() : label.size() - 1));
        // For "4K" this is log2(4) = 2 plus 10, which is index 12; a label without a letter adds
        // nothing.
        double exponent =
            std::log2(value) + (letter == std::string::npos ? 0 : 10.0 * (letter + 1));
        EXPECT_DOUBLE_EQ(exponent, n) << label;
    }
}

TEST(Global, ParticleTitlesAndPictures) {
    EXPECT_EQ(Global::getParticleTitle(12), "boom_blu2");
    EXPECT_EQ(Global::getParticleTitle(24), "boom_blu2");
    EXPECT_EQ(Global::getParticleTitle(13), "boom_orange");
    EXPECT_EQ(Global::getParticleTitle(1), "boom_orange");
    EXPECT_EQ(Global::getParticleTitle(-1), "boom_yanwu");
    EXPECT_EQ(Global::getParticleTitle(-12), "boom_blu2");
    EXPECT_EQ(Global::getBallImage(12), "img/ball12.png");
    // Pictures repeat after 12, so 13 uses the first one again.
    EXPECT_EQ(Global::getBallImage(13), "img/ball1.png");
    EXPECT_EQ(DESIGN_SIZE, engine::Size(720, 1280));
}

}  // namespace
