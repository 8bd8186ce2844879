// Frames of real scenes through the director, renderer and headless GL: the demo scene as the
// host shows it, 100 balls with their labels over a colour layer with a text, and 2,000
// sprites of one sheet. Reported: draw calls of the frame and CPU time per frame and sprite.
// The pictures come from the build's Resources (beside bin/).
#include <benchmark/benchmark.h>

#include <string>

#include "desktop/demo/DemoApp.h"
#include "desktop/demo/DemoScene.h"
#include "desktop/host/HeadlessHost.h"
#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/view/GLViewHeadless.h"
#include "game/app/Global.h"

namespace {

using engine::Director;

// A 720 x 1280 off-screen view with the sheet loaded; `withGL` false leaves the view out, so
// frames batch and count without sending anything to the GPU.
bool prepare(bool withGL) {
    Director::getInstance()->reset();
    if (!engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("plist/img.plist"))
        return false;
    if (withGL) {
        engine::GLViewHeadless* view = engine::GLViewHeadless::create(720, 1280);
        if (!view) return false;
        Director::getInstance()->setOpenGLView(view);
        view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FIXED_WIDTH);
    }
    return true;
}

void runFrames(benchmark::State& state, int sprites) {
    Director* director = Director::getInstance();
    director->mainLoop(1.f / 60);  // first frame: glyphs, uploads
    for (auto _ : state) director->mainLoop(1.f / 60);
    state.counters["draw_calls"] = director->getRenderer()->getDrawnBatches();
    state.counters["sprites"] = sprites;
    state.counters["per_sprite"] = benchmark::Counter(
        sprites, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    director->reset();
}

// The demo as the headless host runs it (88 balls with labels, rays, ribbon, three texts).
void BM_DemoSceneFrame(benchmark::State& state) {
    Director::getInstance()->reset();
    desktop::HostOptions options;
    options.headless = true;
    desktop::DemoApp app;
    desktop::HeadlessHost host(options, &app);
    if (!host.start()) {
        state.SkipWithError("the demo did not start (no EGL or no Resources)");
        return;
    }
    host.step();
    for (auto _ : state) host.step();
    state.counters["draw_calls"] = Director::getInstance()->getRenderer()->getDrawnBatches();
    const int nodes = desktop::DemoScene::kRowCount + desktop::DemoScene::kGridCount;
    state.counters["per_ball"] = benchmark::Counter(
        nodes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DemoSceneFrame)->Unit(benchmark::kMicrosecond);

// 100 balls with their labels in a 10 x 10 grid, a colour layer behind, a TTF text on top.
void BM_BallsWithLabels(benchmark::State& state) {
    if (!prepare(state.range(0) != 0)) {
        state.SkipWithError("no EGL or no Resources");
        return;
    }
    engine::Scene* scene = engine::Scene::createWithSize(engine::Size(720, 1280));
    scene->addChild(engine::LayerColor::create(engine::Color4B(30, 36, 87, 255), 720, 1280));
    for (int i = 0; i < 100; ++i) {
        const int index = i % 80 + 1;
        engine::Sprite* ball = desktop::makeDemoBall(index, 68, 20);
        if (!ball) {
            state.SkipWithError("no ball picture");
            return;
        }
        ball->setPosition(36 + 72 * (i % 10), 1200 - 72 * (i / 10));
        scene->addChild(ball);
    }
    engine::Label* text = engine::Label::createWithTTF("Zorvane", "font/856-CAI978.TTF", 64);
    if (text) {
        text->setPosition(360, 300);
        scene->addChild(text);
    }
    Director::getInstance()->runWithScene(scene);
    runFrames(state, 100);
}
BENCHMARK(BM_BallsWithLabels)->Arg(1)->Arg(0)->ArgName("gl")->Unit(benchmark::kMicrosecond);

// 2,000 ball sprites of the sheet, scattered and overlapping: one texture, one draw call.
void BM_SheetSprites(benchmark::State& state) {
    const int count = static_cast<int>(state.range(1));
    if (!prepare(state.range(0) != 0)) {
        state.SkipWithError("no EGL or no Resources");
        return;
    }
    engine::Scene* scene = engine::Scene::createWithSize(engine::Size(720, 1280));
    for (int i = 0; i < count; ++i) {
        engine::Sprite* sprite =
            engine::Sprite::createWithSpriteFrameName(Global::getBallImage(i % 12 + 1));
        if (!sprite) {
            state.SkipWithError("no ball picture");
            return;
        }
        sprite->setContentSize(engine::Size(48, 48));
        sprite->setPosition(static_cast<float>((i * 37) % 720),
                            static_cast<float>((i * 91) % 1280));
        sprite->setRotation(static_cast<float>(i % 360));
        scene->addChild(sprite);
    }
    Director::getInstance()->runWithScene(scene);
    runFrames(state, count);
}
BENCHMARK(BM_SheetSprites)
    ->Args({1, 2000})
    ->Args({0, 2000})
    ->ArgNames({"gl", "sprites"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
