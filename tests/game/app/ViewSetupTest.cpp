// The design resolution laid again when a running app's frame changes (a phone's surface laid
// out anew): each new frame gets what a start with that frame would give, whatever came before.
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/view/GLView.h"
#include "game/app/ViewSetup.h"

namespace {

using engine::ResolutionPolicy;

TEST(ViewSetup, EachNewFrameGetsTheDesignResolutionOfAStartWithIt) {
    engine::GLView* view = engine::GLView::create("surface");
    struct Case {
        float w, h;
        ResolutionPolicy policy;
        float visibleW, visibleH;
    };
    // In this order: each step leaves a different policy behind for the next one.
    const Case cases[] = {
        {768, 1024, ResolutionPolicy::FIXED_HEIGHT, 960, 1280},   // r = 1.33
        {1080, 2400, ResolutionPolicy::FIXED_WIDTH, 720, 1600},   // r = 2.22
        {1200, 1500, ResolutionPolicy::UNKNOWN, 1200, 1500},      // r = 1.25: the frame itself
        {1536, 2048, ResolutionPolicy::FIXED_HEIGHT, 960, 1280},  // back from no policy
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.w)) + " x " + std::to_string(int(c.h)));
        view->setFrameSize(c.w, c.h);
        reapplyDesignResolution(view);
        EXPECT_EQ(view->getResolutionPolicy(), c.policy);
        EXPECT_FLOAT_EQ(view->getVisibleSize().width, c.visibleW);
        EXPECT_FLOAT_EQ(view->getVisibleSize().height, c.visibleH);
    }
    engine::AutoreleasePool::current().clear();  // the view goes, as at a frame's end
}

}  // namespace
