/*
 * Fits the design size to the frame by its height-to-width ratio, sets the frame rate and loads
 * the sprite sheet, whose result decides the outcome of the set-up.
 */
#include "game/app/ViewSetup.h"

#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/view/GLView.h"
#include "game/app/Tables.h"

engine::ResolutionPolicy designPolicyForFrame(float frameWidth, float frameHeight) {
    // Written as negated comparisons so that NaN is turned away along with zero and negative
    // sizes, before the division.
    if (!(frameWidth > 0) || !(frameHeight > 0)) return engine::ResolutionPolicy::UNKNOWN;
    const float ratio = frameHeight / frameWidth;
    // A 720 x 1280 frame (1.78) fixes the width, 768 x 1024 (1.33) the height; a square one gets
    // UNKNOWN.
    if (ratio >= 1.7f) return engine::ResolutionPolicy::FIXED_WIDTH;
    if (ratio >= 1.3f) return engine::ResolutionPolicy::FIXED_HEIGHT;
    return engine::ResolutionPolicy::UNKNOWN;
}

void applyDesignResolution(engine::GLView* view) {
    const engine::Size& frame = view->getFrameSize();
    engine::ResolutionPolicy policy = designPolicyForFrame(frame.width, frame.height);
    // UNKNOWN leaves the view's resolution untouched.
    if (policy == engine::ResolutionPolicy::UNKNOWN) return;
    view->setDesignResolutionSize(DESIGN_SIZE.width, DESIGN_SIZE.height, policy);
}

bool setUpGameView() {
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    if (!view) {
        engine::log("start-up: the host made no view");
        return false;
    }
    director->setAnimationInterval(1.f / 60);
    applyDesignResolution(view);
    return engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("plist/img.plist");
}
