// Real frames of every window over a live board, and of the loading scene: each window changes
// the picture where it stands (it is drawn, over the board), and the pictures are written to
// $ZV_WINDOW_PICTURES (when set) for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>

#include "SceneFixture.h"
#include "engine/director/Application.h"
#include "game/app/AppDelegate.h"

using namespace scenetest;

namespace {

// The share of pixels that differ between two frames of the same size.
double changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size() || a.empty()) return 1;
    size_t differing = 0;
    for (size_t i = 0; i < a.size(); i += 4)
        differing += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    return static_cast<double>(differing) / (a.size() / 4);
}

}  // namespace

class WindowPicturesTest : public SceneTest {
  protected:
    std::vector<uint8_t> picture() {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(view->readPixels(rgba, w, h));
        return rgba;
    }
    void save(const std::string& name) {
        const char* folder = std::getenv("ZV_WINDOW_PICTURES");
        if (folder && *folder) view->saveScreenshot(std::string(folder) + "/" + name + ".png");
    }
};

TEST_F(WindowPicturesTest, EveryWindowIsDrawnOverTheLiveBoard) {
    UserData::getInstance()->setLevelId(12);
    SDKConfig::getInstance()->playerType.balloonShow.hard = 0;
    const struct {
        int type;
        bool flag;
        int value;
        const char* name;
        float settle;  // seconds until the picture is taken
    } windows[] = {
        {WINDOW_PASSED_LEVEL, false, 0, "levelup", 0.5f},
        {WINDOW_SETTING, false, 0, "settings", 0.5f},
        {WINDOW_SHOP, false, 0, "shop", 0.5f},
        {WINDOW_FREE_COINS, false, 0, "free_coins_balloon", 0.5f},
        {WINDOW_FREE_COINS, true, 0, "free_coins_shop", 0.5f},
        {WINDOW_GAME_END, false, 0, "revive", 0.5f},
        {WINDOW_ADD_GOLD, false, 400, "coin_award", 1.0f},
        {WINDOW_GAMEOVER, false, 0, "gameover", 0.6f},
        {WINDOW_STAR, false, 0, "rate_us", 1.05f},
    };
    for (const auto& w : windows) {
        // A level-passed window left without a button would show again at this start.
        UserData::getInstance()->setLevelPassShown(false);
        startGame();
        for (int i = 0; i < 12; ++i)
            addBall(1 + i % 7, engine::Vec2(60 + (i % 6) * 110, 760 - (i / 6) * 120));
        seconds(1.5f);
        scene->onCombo(3);
        board()->setPlayStatus(PLAY_STOPPED);  // the board as a window holds it, for both pictures
        frame();
        const std::vector<uint8_t> before = picture();
        board()->setPlayStatus(PLAY_READY);
        scene->addWindowStack(w.type, w.flag, w.value);
        frame();
        seconds(w.settle);
        const std::vector<uint8_t> after = picture();
        save(w.name);
        EXPECT_GT(changed(before, after), 0.05) << w.name;
        restartDirector();
    }
}

TEST_F(WindowPicturesTest, TheLoadingSceneFillsItsBar) {
    AppDelegate app;
    engine::Application application(&app);
    ASSERT_TRUE(application.launch());
    seconds(1.2f);
    const std::vector<uint8_t> early = picture();
    seconds(1.0f);
    save("loading");
    EXPECT_GT(changed(early, picture()), 0.0005);  // the bar moved on
}
