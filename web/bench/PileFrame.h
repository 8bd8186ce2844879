// The frame that the browser and the native build are timed on: the board of 100 shot balls
// piled under the top wall (held growing, so nothing merges and every frame does the same
// work) with a merge burst started on one of them every half second, drawn whole through the
// director at 1/60 s a frame. The pile is made from a fixed seed, so both builds time the same
// state.
#pragma once

#include "engine/director/Application.h"

namespace web {

class PileFrameApp : public engine::ApplicationDelegate {
  public:
    static constexpr int kBalls = 100;

    void initGLContextAttrs() override;
    // The sprite sheet and the pile scene; false (logged) without them.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

}  // namespace web
