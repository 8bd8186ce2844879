/*
 * Puts one of two demo scenes on the director and ties its pausing to the app's state. Launch sets
 * up the particles and the view before it creates a scene, and a failed view or scene returns
 * false with nothing run. Going to the background stops animation and sound together, and coming
 * back starts both again.
 */
#include "desktop/demo/DemoApp.h"

#include <cstdio>

#include "desktop/demo/DemoScene.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/jni/EmbeddedJavaVM.h"
#include "engine/view/GLView.h"
#include "game/app/ParticleSetup.h"
#include "game/app/ViewSetup.h"
#include "game/platform/GameSDK.h"

namespace desktop {

void DemoApp::initGLContextAttrs() {
    engine::GLView::setGLContextAttrs(engine::GLContextAttrs{});  // 8/8/8/8, 24 depth, 8 stencil
}

bool DemoApp::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    setUpGameParticles();
    if (!setUpGameView()) return false;
    if (_boardDemo) {
        BoardDemoScene* scene = BoardDemoScene::create(_board);
        if (!scene) return false;
        director->runWithScene(scene);  // the scene starts its music
    } else {
        DemoScene* scene = DemoScene::create();
        if (!scene) return false;
        director->runWithScene(scene);
        engine::AudioEngine::getInstance()->play2d("sound/bg_music.wav", true, 0.5f);
    }
    // With the stand-in VM running this crosses the real bridge and prints "[toast] ...".
    if (engine::EmbeddedJavaVM::isRunning()) GameSDK::toast("Zorvane demo: the Java side is up");
    return true;
}

void DemoApp::applicationDidEnterBackground() {
    // The cast gives null for the picture of the balls and when no scene runs, so the backup and
    // the summary are skipped then. A headless host's finish() sends the app here before it resets
    // the director, while the board still exists to be saved.
    auto* board = dynamic_cast<BoardDemoScene*>(engine::Director::getInstance()->getRunningScene());
    if (board) {
        board->backupGameData();
        std::printf("%s\n", board->summary().c_str());
    }
    engine::Director::getInstance()->stopAnimation();
    engine::AudioEngine::getInstance()->pauseAll();
}

void DemoApp::applicationScreenSizeChanged(int, int) {
    if (engine::GLView* view = engine::Director::getInstance()->getOpenGLView())
        reapplyDesignResolution(view);
}

void DemoApp::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    engine::AudioEngine::getInstance()->resumeAll();
}

}  // namespace desktop
