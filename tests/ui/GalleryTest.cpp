// Renders every screen of Package1 into build/<dir>/ui_gallery/ (look at them after changing
// the package) and checks that each picture came out with something drawn.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/renderer/Image.h"
#include "tests/support/TestOutput.h"
#include "ui/gallery/Gallery.h"

namespace {

TEST(Gallery, EveryComponentAndEveryControllerPageBecomesAPicture) {
    engine::Director::getInstance()->reset();
    std::vector<std::string> files;
    const std::string dir = testing_support::testOutputFolder("ui_gallery");
    ASSERT_TRUE(ui::renderGallery(dir, ui::GalleryOptions(), &files));
    std::set<std::string> names(files.begin(), files.end());
    for (const char* want : {"main.png", "loading.png", "free_coins_c1_shop.png",
                             "free_coins_c1_balloon_countdown.png", "revive_c1_interstitial.png",
                             "star_button_on.png", "settings.png", "rate_us.png"}) {
        EXPECT_EQ(names.count(dir + "/" + want), 1u) << want;
    }
    // Each picture differs from a flat fill: something was drawn on it.
    for (const std::string& file : files) {
        engine::Image image;
        ASSERT_TRUE(image.initWithImageFile(file)) << file;
        const uint8_t* p = image.getData();
        size_t n = static_cast<size_t>(image.getWidth()) * image.getHeight();
        size_t different = 0;
        for (size_t i = 1; i < n; ++i) different += p[i * 4] != p[0] || p[i * 4 + 1] != p[1];
        EXPECT_GT(different, n / 1000) << file;
    }
    engine::Director::getInstance()->reset();
}

}  // namespace
