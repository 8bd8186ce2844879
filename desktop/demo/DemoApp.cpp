#include "desktop/demo/DemoApp.h"

#include <cstdio>

#include "desktop/demo/DemoScene.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/jni/EmbeddedJavaVM.h"
#include "engine/view/GLView.h"
#include "game/app/Tables.h"
#include "game/platform/GameSDK.h"

namespace desktop {

engine::ResolutionPolicy designPolicyForFrame(float frameWidth, float frameHeight) {
    if (!(frameWidth > 0) || !(frameHeight > 0)) return engine::ResolutionPolicy::UNKNOWN;
    const float ratio = frameHeight / frameWidth;
    if (ratio >= 1.7f) return engine::ResolutionPolicy::FIXED_WIDTH;
    if (ratio >= 1.3f) return engine::ResolutionPolicy::FIXED_HEIGHT;
    return engine::ResolutionPolicy::UNKNOWN;
}

void applyDesignResolution(engine::GLView* view) {
    const engine::Size& frame = view->getFrameSize();
    engine::ResolutionPolicy policy = designPolicyForFrame(frame.width, frame.height);
    if (policy == engine::ResolutionPolicy::UNKNOWN) return;
    view->setDesignResolutionSize(DESIGN_SIZE.width, DESIGN_SIZE.height, policy);
}

void DemoApp::initGLContextAttrs() {
    engine::GLView::setGLContextAttrs(engine::GLContextAttrs{});  // 8/8/8/8, 24 depth, 8 stencil
}

bool DemoApp::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    if (!view) {
        engine::log("demo: the host made no view");
        return false;
    }
    director->setAnimationInterval(1.f / 60);
    applyDesignResolution(view);
    if (!engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("plist/img.plist"))
        return false;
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
    auto* board = dynamic_cast<BoardDemoScene*>(engine::Director::getInstance()->getRunningScene());
    if (board) {
        board->backupGameData();
        std::printf("%s\n", board->summary().c_str());
    }
    engine::Director::getInstance()->stopAnimation();
    engine::AudioEngine::getInstance()->pauseAll();
}

void DemoApp::applicationScreenSizeChanged(int width, int height) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!view) return;
    if (designPolicyForFrame(static_cast<float>(width), static_cast<float>(height)) ==
        engine::ResolutionPolicy::UNKNOWN) {
        view->setDesignResolutionSize(static_cast<float>(width), static_cast<float>(height),
                                      engine::ResolutionPolicy::UNKNOWN);
        return;
    }
    applyDesignResolution(view);
}

void DemoApp::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    engine::AudioEngine::getInstance()->resumeAll();
}

}  // namespace desktop
