// The real game for tests: the game's view set-up on the headless view (real GL frames of
// 720 x 1280), silent audio, seeded generators and a pinned wall clock, player data reset to a
// known player, and the scene's analytics and UI sounds recorded in order. Frames of 1/60 s.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Random.h"
#include "engine/base/WallClock.h"
#include "engine/director/Director.h"
#include "engine/view/GLViewHeadless.h"
#include "game/app/ParticleSetup.h"
#include "game/app/ViewSetup.h"
#include "game/board/BallRules.h"
#include "game/board/BoardServices.h"
#include "game/board/Bullet.h"
#include "game/board/GameLayer.h"
#include "game/data/UserData.h"
#include "game/platform/GameSDK.h"
#include "game/platform/SDKConfig.h"
#include "game/scene/GameScene.h"
#include "tests/support/TempFolder.h"
#include "ui/objects/Button.h"
#include "ui/objects/Component.h"
#include "ui/objects/TextField.h"
#include "ui/root/Root.h"
#include "ui/root/Window.h"

namespace scenetest {

constexpr float kDt = 1.0f / 60;

using Event = std::pair<std::string, std::string>;

// The one data folder of this test process, set before anything opens the store.
inline void useTestDataFolder() {
    static const std::string dataDir = testing_support::makeTempFolder("zv-scene-data");
    setenv("ZORVANE_DATA_DIR", dataDir.c_str(), 0);
}

// Sets the player's data to a returning player at level 1, target 9, no progress, no saved
// game, switches on, `gold` coins.
inline void resetPlayer(int gold) {
    UserData* data = UserData::getInstance();
    data->updateNewUser(false);
    data->setLevelId(1);
    data->setLevelAim(9);
    data->setLevelAimIndex(1);
    data->addLevelProgress(0, true);
    data->addGold(gold - data->getGold());
    data->setEvent(KEY_VIBRATION, 1);
    data->setEvent(KEY_SOUND, 1);
    data->setEvent(KEY_BEST_BALL, 9);
    data->setBackup("");
    data->setLevelPassesOwed(0);
    data->setLevelPassShown(false);
    data->setWildBallWaiting(false);
}

class SceneTest : public ::testing::Test {
  protected:
    // A test that plays on data an earlier process left keeps it.
    virtual bool keepsPlayerData() const { return false; }

    void SetUp() override {
        useTestDataFolder();
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        engine::AudioEngine::useBackend(std::make_unique<engine::SilentAudioBackend>());
        view = engine::GLViewHeadless::create(720, 1280);
        ASSERT_NE(view, nullptr);
        view->retain();
        director->setOpenGLView(view);
        ASSERT_TRUE(setUpGameView());
        setUpGameParticles();  // effect sounds as at the game's start-up
        engine::Random::seed(11);
        std::srand(11);
        engine::pinWallClock(11);
        if (!keepsPlayerData()) resetPlayer(1000);
        SDKConfig::getInstance()->playerType = PlayerType();
        SDKConfig::getInstance()->dynamicDiff = DynamicDiff();
        board::setTrackEventWatcher([this](const std::string& name, const std::string& params) {
            events.emplace_back(name, params);
        });
        board::setUISoundWatcher([this](const std::string& item) { sounds.push_back(item); });
    }

    void TearDown() override {
        engine::Director::getInstance()->reset();
        if (view) view->release();
        engine::AudioEngine::end();
        engine::unpinWallClock();
        board::setTrackEventWatcher(nullptr);
        board::setUISoundWatcher(nullptr);
        board::setWindowQuery(nullptr);
        GameSDK::onRewardAdResultCallback = nullptr;
        GameSDK::onAdClosedCallback = nullptr;
    }

    // The director after a reset: the headless view and the game's view set-up again.
    void restartDirector() {
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        director->setOpenGLView(view);
        ASSERT_TRUE(setUpGameView());
    }

    // A game scene running, one frame in.
    GameScene* startGame() {
        scene = GameScene::create();
        EXPECT_NE(scene, nullptr);
        engine::Director::getInstance()->runWithScene(scene);
        frame();
        return scene;
    }

    void frame() { engine::Director::getInstance()->mainLoop(kDt); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }

    GameLayer* board() const { return scene->board; }

    // The window on top of the root (also while it closes), or null.
    ui::Window* topWindow() const {
        ui::Root* root = ui::Root::getInstance();
        return root ? root->getTopWindow() : nullptr;
    }
    // The package name of the top window's content ("" for the empty windows, "-" for none).
    std::string shownWindow() const {
        ui::Window* window = topWindow();
        if (!window) return "-";
        ui::Component* content = window->getContentPane();
        return content && content->getDefinition() ? content->getDefinition()->name : "";
    }
    ui::Object* windowChild(const char* name) const {
        ui::Window* window = topWindow();
        ui::Component* content = window ? window->getContentPane() : nullptr;
        return content ? content->getChild(name) : nullptr;
    }
    // Clicks a child of the top window's content; fails the test when there is none.
    void clickWindow(const char* name) {
        ui::Object* button = windowChild(name);
        ASSERT_NE(button, nullptr) << "no " << name << " in " << shownWindow();
        button->performClick();
    }
    std::string windowText(const char* name) const {
        ui::Object* child = windowChild(name);
        ui::TextField* text = child ? child->asTextField() : nullptr;
        return text ? text->getText() : "<no text " + std::string(name) + ">";
    }
    std::string hudText(const char* name) const {
        ui::Object* child = scene->mainView->getChild(name);
        ui::TextField* text = child ? child->asTextField() : nullptr;
        return text ? text->getText() : "<no text " + std::string(name) + ">";
    }
    std::string goldShown() const {
        ui::Component* counter = scene->mainView->getChild("n20")->asCom();
        return counter->getChild("n5")->asTextField()->getText();
    }
    static std::string goldShownIn(engine::Scene* running) {
        auto* game = dynamic_cast<GameScene*>(running);
        if (!game) return "<not the game>";
        ui::Component* counter = game->mainView->getChild("n20")->asCom();
        return counter->getChild("n5")->asTextField()->getText();
    }
    void clickHud(const char* name) { scene->mainView->getChild(name)->performClick(); }
    // Frames until no window is open (closing ones count as open), at most `limit`.
    bool runUntilNoWindow(int limit = 600) {
        for (int i = 0; i < limit && topWindow(); ++i) frame();
        return topWindow() == nullptr;
    }
    // Frames until `done` holds, at most `limit`; returns whether it did.
    template <typename F>
    bool runUntil(F done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }

    // A shot ball placed at rest at `at` (board pixels).
    Bullet* addBall(int index, engine::Vec2 at) {
        Bullet* ball = Bullet::create();
        const float d = ballDiameter(index, board()->minIndex, board()->baseDiameter);
        ball->initWidthIndex(index, engine::Size(d, d));
        ball->setPosition(at);
        board()->addChild(ball);
        ball->addPhysics(board()->world, at);
        return ball;
    }
    // One row of balls just above the launch line, of other indices than the row before.
    void addRow(int row) {
        const engine::Size size = board()->getContentSize();
        const float d = ballDiameter(6, board()->minIndex, board()->baseDiameter);
        int col = 0;
        for (float x = d * 0.5f; x + d * 0.5f <= size.width; x += d, ++col)
            addBall(1 + (row * 3 + col) % 6, engine::Vec2(x, board()->launchPos.y + 2 * d));
    }
    // Piles rows of balls up from the top wall (merges keep opening room) until the round ends
    // and the window `until` shows; level-passed windows on the way are collected. False when
    // it never shows. Calls `each` on every frame.
    template <typename F>
    bool pileUntil(const std::string& until, F each, int limit = 4000) {
        int row = 0;
        for (int i = 0; i < limit; ++i) {
            const std::string shown = shownWindow();
            if (shown == until) return true;
            if (shown == "levelup" && !topWindow()->isHiding()) clickWindow("n3");
            if (shown == "-" && board()->playStatus == PLAY_READY && i % 15 == 0) addRow(row++);
            each();
            frame();
        }
        return false;
    }
    bool pileUntil(const std::string& until) {
        return pileUntil(until, [] {});
    }

    std::vector<std::string> eventNames() const {
        std::vector<std::string> names;
        for (const auto& e : events) names.push_back(e.first);
        return names;
    }
    int countEvent(const std::string& name) const {
        int n = 0;
        for (const auto& e : events) n += e.first == name;
        return n;
    }
    std::vector<int> stackTypes() const {
        std::vector<int> types;
        for (const Meta& m : scene->windowStack) types.push_back(m.type);
        return types;
    }

    engine::GLViewHeadless* view = nullptr;
    GameScene* scene = nullptr;
    std::vector<Event> events;
    std::vector<std::string> sounds;
};

}  // namespace scenetest
