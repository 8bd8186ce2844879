// Renders every screen of Package1 into build/<dir>/ui_gallery/ (look at them after changing
// the package) and checks that each picture came out with something drawn.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/renderer/Image.h"
#include "ui/gallery/Gallery.h"

namespace {

TEST(Gallery, EveryComponentAndEveryControllerPageBecomesAPicture) {
    engine::Director::getInstance()->reset();
    std::vector<std::string> files;
    ASSERT_TRUE(ui::renderGallery("ui_gallery", ui::GalleryOptions(), &files));
    std::set<std::string> names(files.begin(), files.end());
    for (const char* want :
         {"ui_gallery/main.png", "ui_gallery/loading.png", "ui_gallery/free_coins_c1_shop.png",
          "ui_gallery/free_coins_c1_balloon_countdown.png", "ui_gallery/revive_c1_interstitial.png",
          "ui_gallery/star_button_on.png", "ui_gallery/settings.png", "ui_gallery/rate_us.png"}) {
        EXPECT_EQ(names.count(want), 1u) << want;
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
