/*
 * Takes the game from launch to its first scene and carries it through the background and back.
 * Start-up runs in one order: view, particles, game view, UI package, sound switches and music,
 * remote configuration, then the scene. A failed step returns false before any scene runs. The ids
 * of the sounds paused on leaving are the only state kept here, and the return resumes exactly
 * those.
 */
#include "game/app/AppDelegate.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/view/GLView.h"
#include "game/app/LoadingScene.h"
#include "game/app/ParticleSetup.h"
#include "game/app/ViewSetup.h"
#include "game/audio/AudioHelper.h"
#include "game/data/UserData.h"
#include "game/platform/SDKConfig.h"
#include "game/scene/GameScene.h"
#include "ui/package/Package.h"

void AppDelegate::initGLContextAttrs() {
    engine::GLContextAttrs attrs;  // red, green, blue, alpha 8, depth 24, stencil 8
    attrs.multisamplingCount = 0;
    engine::GLView::setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    // A view that the director already holds is kept; one is created only when there is none.
    if (!director->getOpenGLView()) director->setOpenGLView(engine::GLView::create("Zorvane"));
    setUpGameParticles();
    if (!setUpGameView()) {
        engine::log("start-up: the view or \"plist/img.plist\" is missing");
        return false;
    }
    if (!ui::Package::addPackage("Package1")) return false;  // the package logged why

    UserData* data = UserData::getInstance();
    // With nothing stored the event reads 1, so sound starts on; a stored 0 turns off both music
    // and effects, set before the first music is requested.
    const bool soundOn = data->getEvent(KEY_SOUND, 1) != 0;
    AudioHelper* audio = AudioHelper::getInstance();
    audio->setMusicCanPlay(soundOn);
    audio->setSoundCanPlay(soundOn);
    audio->playUIMusic("ui://Package1/bg_music");
    SDKConfig::getInstance()->parseConfigs();

    engine::Scene* first = nullptr;
    if (data->isNewUser()) {
        // The flag and the gift in one transaction: a kill between never pays it twice.
        UserData::Change gift(*data);
        data->updateNewUser(false);
        data->addGold(NEW_PLAYER_GOLD);
        // Committed before the scene is built, so GameScene starts with the flag cleared and the
        // gold added.
        gift.commit();
        first = GameScene::create();
    } else {
        first = LoadingScene::create();
    }
    if (!first) {
        engine::log("start-up: the first scene could not be built");
        return false;
    }
    director->runWithScene(first);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director* director = engine::Director::getInstance();
    // The cast gives null while another scene, such as LoadingScene, is running, so there is no
    // game to back up.
    if (auto* game = dynamic_cast<GameScene*>(director->getRunningScene())) game->backupGameData();
    director->stopAnimation();
    // Nothing plays while the app is away; what the player's switches paused stays paused.
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    _pausedSounds = audio->playingIds();
    for (int id : _pausedSounds) audio->pause(id);
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director* director = engine::Director::getInstance();
    director->startAnimation();
    if (auto* game = dynamic_cast<GameScene*>(director->getRunningScene()))
        game->onEnterForeground();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    for (int id : _pausedSounds) audio->resume(id);
    // Emptied so that a second call without a trip to the background between resumes nothing.
    _pausedSounds.clear();
}

// The passed size is unused; without a view nothing happens.
void AppDelegate::applicationScreenSizeChanged(int, int) {
    if (engine::GLView* view = engine::Director::getInstance()->getOpenGLView())
        reapplyDesignResolution(view);
}
