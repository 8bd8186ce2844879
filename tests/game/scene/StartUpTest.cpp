// The game's delegate on the headless view: its context attributes, the ten start-up steps and
// both first scenes (a new player straight to the game with 300 coins, once; a returning one
// through the loading scene for 2.5 to 5 s), the trip to the background and back, and the
// seeding from the engine's wall clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "SceneFixture.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Application.h"
#include "game/app/AppDelegate.h"
#include "game/app/LoadingScene.h"
#include "game/app/ParticleSetup.h"
#include "game/audio/AudioHelper.h"
#include "game/particle/ParticleEventHandlers.h"
#include "game/particle/ParticleRuntime.h"
#include "ui/objects/ProgressBar.h"

using namespace scenetest;
using engine::Director;

class StartUpTest : public SceneTest {
  protected:
    engine::Scene* running() const { return Director::getInstance()->getRunningScene(); }
};

TEST_F(StartUpTest, ContextAttributesAreTheGamesSurface) {
    AppDelegate app;
    engine::GLView::setGLContextAttrs(engine::GLContextAttrs{1, 1, 1, 1, 1, 1, 4});
    app.initGLContextAttrs();
    const engine::GLContextAttrs a = engine::GLView::getGLContextAttrs();
    EXPECT_EQ((std::vector<int>{a.redBits, a.greenBits, a.blueBits, a.alphaBits, a.depthBits,
                                a.stencilBits, a.multisamplingCount}),
              (std::vector<int>{8, 8, 8, 8, 24, 8, 0}));
}

TEST_F(StartUpTest, ANewPlayerGetsThreeHundredCoinsOnceAndTheGameAtOnce) {
    resetPlayer(0);
    UserData::getInstance()->updateNewUser(true);
    {
        AppDelegate app;
        engine::Application application(&app);
        ASSERT_TRUE(application.launch());
        frame();
        EXPECT_NE(dynamic_cast<GameScene*>(running()), nullptr);
        EXPECT_EQ(UserData::getInstance()->getGold(), 300);
        EXPECT_FALSE(UserData::getInstance()->isNewUser());
        EXPECT_EQ(goldShownIn(running()), "300");  // in place when the HUD first shows it
        EXPECT_EQ(Director::getInstance()->getAnimationInterval(), 1.f / 60);
    }
    restartDirector();
    // The second start: the loading scene, nothing granted.
    AppDelegate app;
    engine::Application application(&app);
    ASSERT_TRUE(application.launch());
    frame();
    auto* loading = dynamic_cast<LoadingScene*>(running());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(UserData::getInstance()->getGold(), 300);
    const float d = loading->getDuration();
    EXPECT_GE(d, 2.5f);
    EXPECT_LT(d, 5.0f);
    int frameCount = 1;
    float lastBar = 0;
    while (dynamic_cast<LoadingScene*>(running()) && frameCount < 400) {
        lastBar = loading->getLoadingComponent()->getChild("n4")->asProgress()->getValue();
        frame();
        ++frameCount;
    }
    EXPECT_NE(dynamic_cast<GameScene*>(running()), nullptr);
    EXPECT_NEAR(frameCount / 60.0f, d, 0.1f);
    EXPECT_GT(lastBar, 90.f);
    EXPECT_EQ(UserData::getInstance()->getGold(), 300);
}

TEST_F(StartUpTest, TheLoadingSceneWritesNothingInTheBackgroundAndReleasesItsRoot) {
    AppDelegate app;
    engine::Application application(&app);
    ASSERT_TRUE(application.launch());
    frame();
    ASSERT_NE(dynamic_cast<LoadingScene*>(running()), nullptr);
    UserData::getInstance()->setBackup("kept");
    ui::Root* root = ui::Root::getInstance();
    root->retain();
    application.enterBackground();
    EXPECT_FALSE(Director::getInstance()->isAnimating());
    EXPECT_EQ(UserData::getInstance()->getBackup(), "kept");
    application.enterForeground();
    EXPECT_TRUE(Director::getInstance()->isAnimating());
    ASSERT_TRUE(runUntil([&] { return dynamic_cast<GameScene*>(running()) != nullptr; }, 400));
    frames(2);
    EXPECT_EQ(root->getReferenceCount(), 1u);  // only this test holds the loading scene's root
    root->release();
}

TEST_F(StartUpTest, TheBackgroundKeepsTheGameAndPausesTheSoundUntilTheGameComesBack) {
    for (bool soundOn : {true, false}) {
        UserData::getInstance()->setEvent(KEY_SOUND, soundOn ? 1 : 0);
        UserData::getInstance()->updateNewUser(true);
        UserData::getInstance()->setBackup("");
        AppDelegate app;
        engine::Application application(&app);
        ASSERT_TRUE(application.launch());
        auto* game = dynamic_cast<GameScene*>(running());
        ASSERT_NE(game, nullptr);
        scene = game;
        addBall(4, engine::Vec2(300, 700));
        frame();
        const int music = AudioHelper::getInstance()->getMusicAudioId();
        engine::AudioEngine* audio = engine::AudioEngine::getInstance();
        // With the sound off the music runs silent (the switch's own way).
        EXPECT_EQ(audio->getState(music), engine::AudioState::PLAYING);
        EXPECT_EQ(audio->getVolume(music) > 0, soundOn);
        application.enterBackground();
        EXPECT_NE(UserData::getInstance()->getBackup(), "") << soundOn;
        EXPECT_EQ(audio->getState(music), engine::AudioState::PAUSED);
        application.enterForeground();
        EXPECT_EQ(audio->getState(music), engine::AudioState::PLAYING) << soundOn;
        EXPECT_EQ(audio->getVolume(music) > 0, soundOn);
        EXPECT_EQ(AudioHelper::getInstance()->isMusicCanPlay(), soundOn);  // switches untouched
        restartDirector();
    }
    AudioHelper::getInstance()->setMusicCanPlay(true);
    AudioHelper::getInstance()->setSoundCanPlay(true);
}

// The particle runtime knows no sound of its own: the start-up installs the game's runtime state
// and connects its effect events to the runtime's sound facade, which plays at its own volume
// whatever the player's switch.
TEST_F(StartUpTest, TheStartUpInstallsTheGamesParticleRuntimeAndItsSound) {
    const ParticleEventServices saved = ParticleEventServices::shared();
    ParticleEventServices::shared().playSound = nullptr;
    ParticleRuntime::install(nullptr);  // the built-in state, as before any start-up
    AudioHelper::getInstance()->setSoundCanPlay(false);
    UserData::getInstance()->setEvent(KEY_SOUND, 0);
    AppDelegate app;
    engine::Application application(&app);
    ASSERT_TRUE(application.launch());
    const auto play = ParticleEventServices::shared().playSound;
    ParticleEventServices::shared() = saved;
    ASSERT_TRUE(play);
    EXPECT_EQ(&ParticleRuntime::current(), &gameParticleRuntime());  // the game's own state
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    const std::vector<int> before = audio->playingIds();
    play("sound/sfx_coin.wav", false, 1.0f);
    std::vector<int> started;
    for (int id : audio->playingIds())
        if (std::find(before.begin(), before.end(), id) == before.end()) started.push_back(id);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_FLOAT_EQ(audio->getVolume(started[0]), 0.3f);
    AudioHelper::getInstance()->setSoundCanPlay(true);
}

// Both scenes seed the C generator from the engine's wall clock, which a host may pin.
TEST_F(StartUpTest, SeedingFollowsThePinnedWallClock) {
    const struct { long pinned; } runs[] = {{5}, {5}, {6}};
    std::vector<int> draws;
    for (const auto& r : runs) {
        engine::pinWallClock(r.pinned);
        startGame();
        std::srand(1);  // disturbed in between
        restartDirector();
        engine::pinWallClock(r.pinned);
        GameScene* again = GameScene::create();
        ASSERT_NE(again, nullptr);
        draws.push_back(std::rand());
        LoadingScene* loading = LoadingScene::create();
        ASSERT_NE(loading, nullptr);
        draws.push_back(std::rand());
    }
    EXPECT_EQ(draws[0], draws[2]);
    EXPECT_EQ(draws[1], draws[3]);
    EXPECT_NE(draws[0], draws[4]);
}
