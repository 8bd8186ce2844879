/*
 * Builds a repeatable benchmark scene and runs it. Launching sets the frame interval and design
 * size, loads the sprite sheet, then creates the scene, whose init() drops the balls in one by one
 * and steps the board by hand until the pile has had time to settle. Only then does the scene
 * schedule its own update, which does no more than start merge bursts at a fixed rhythm.
 */
#include "web/bench/PileFrame.h"

#include <cstdlib>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/view/GLView.h"
#include "game/board/BallRules.h"
#include "game/board/Bullet.h"
#include "game/board/GameLayer.h"
#include "game/data/UserData.h"

namespace web {

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kBurstEvery = 30;  // frames
// The pile is 2600 pixels high so that 100 balls of the game's sizes fit; drawn at half size.
constexpr float kPileHeight = 2600, kScale = 0.49f;

class PileScene : public engine::Scene {
  public:
    static PileScene* create() {
        auto* scene = new PileScene();
        if (!scene->init()) {
            delete scene;
            return nullptr;
        }
        scene->autorelease();
        return scene;
    }

    bool init() override {
        if (!Scene::init()) return false;
        // Both generators need the fixed seed: the ball kinds come from std::rand() and the x
        // positions from engine::Random.
        engine::Random::seed(11);
        std::srand(11);
        UserData::getInstance()->setBackup("");
        _board = GameLayer::create();
        if (!_board) return false;
        _board->setContentSize(engine::Size(720, kPileHeight));
        _board->updatePhysicsWord();
        // 2600 x 0.49 = 1274, just under the design height of 1280.
        _board->setScale(kScale);
        addChild(_board);
        for (int i = 0; i < PileFrameApp::kBalls; ++i) {
            Bullet* ball = Bullet::create();
            const int index = nextBallIndex(_board->minIndex, std::rand());
            const float d = ballDiameter(index, _board->minIndex, _board->baseDiameter);
            ball->initWidthIndex(index, engine::Size(d, d));
            // Keeps x a whole diameter away from both sides: for d = 100 it lies between 100 and
            // 620.
            const engine::Vec2 at(engine::Random::realRange(d, 720 - d), _board->launchPos.y);
            ball->setPosition(at);
            _board->addChild(ball);
            ball->addPhysics(_board->world, at);
            ball->state = BALL_GROWING;
            // Six steps, 0.1 s of game time, let each ball move on before the next appears at the
            // same height; 100 balls take 600 steps.
            for (int f = 0; f < 6; ++f) _board->update(kDt);
        }
        // Another 10 s of game time for the finished pile, spent before the first timed frame.
        for (int f = 0; f < 600; ++f) _board->update(kDt);
        scheduleUpdate();
        return true;
    }

    void update(float) override {
        // Counts the frame even when it returns early; bursts fall on frames 0, 30, 60 and so on.
        if (_frame++ % kBurstEvery != 0) return;
        const auto& balls = _board->boardBalls();
        if (balls.empty()) return;
        // _frame is already one higher here, so 1, 31 and 61 divide to balls 0, 1 and 2. The
        // modulo wraps round at the end of the list, and the check above keeps it from dividing by
        // zero.
        balls[static_cast<size_t>(_frame / kBurstEvery) % balls.size()]->showMergeParticle(3);
    }

  private:
    GameLayer* _board = nullptr;
    int _frame = 0;
};

}  // namespace

void PileFrameApp::initGLContextAttrs() {
    engine::GLView::setGLContextAttrs(engine::GLContextAttrs{});
}

bool PileFrameApp::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    if (!view) return false;
    director->setAnimationInterval(kDt);
    view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FIXED_WIDTH);
    if (!engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("plist/img.plist"))
        return false;
    PileScene* scene = PileScene::create();
    if (!scene) {
        engine::log("pile frame: the board could not be made");
        return false;
    }
    director->runWithScene(scene);
    return true;
}

}  // namespace web
