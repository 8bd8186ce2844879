// A real board for tests: a 720 x 1000 GameLayer in a running scene of the director, driven
// frame by frame with dt = 1/60, seeded generators, the game's sprite sheet and font, and the
// board's outside calls (analytics, sounds, effects, bolts) recorded.
#pragma once

#include <box2d/box2d.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/view/GLView.h"
#include "game/board/BallRules.h"
#include "game/board/BoardPhysics.h"
#include "game/board/BoardServices.h"
#include "game/board/Bullet.h"
#include "game/board/GameLayer.h"
#include "game/data/UserData.h"
#include "game/platform/SDKConfig.h"
#include "tests/support/TempFolder.h"

namespace boardtest {

constexpr float kDt = 1.0f / 60;
constexpr float kWidth = 720, kHeight = 1000;
// Used both for the node's content size and for the height reported by the bolt factory, so the
// two agree.
constexpr float kBoltHeight = 100;

// A bolt stand-in of the skeleton's shape: a node drawn from its origin along +y.
class TestBolt : public engine::Node {
  public:
    // The node comes back autoreleased: a caller that wants to keep it has to add it to a parent
    // or retain it.
    static TestBolt* create() {
        auto* bolt = new TestBolt();
        bolt->init();
        bolt->setContentSize(engine::Size(0, kBoltHeight));
        bolt->autorelease();
        return bolt;
    }
};

// Call makeBoard() before addBall(), bodyOf(), waiting() or onBoard(), which all go through
// `layer`. SetUp() installs hooks that write into this fixture's members, and TearDown() takes
// them out again.
class BoardTest : public ::testing::Test {
  protected:
    // Some tests call this again in their body to start a fresh case. The recorded events, sounds
    // and effects are not cleared by that.
    void SetUp() override {
        // One folder serves the whole process. The last argument 0 keeps a value already in the
        // environment, so a folder chosen from outside wins.
        static const std::string dataDir = testing_support::makeTempFolder("zv-data");
        setenv("ZORVANE_DATA_DIR", dataDir.c_str(), 0);

        auto* director = engine::Director::getInstance();
        director->reset();
        // The empty hook lets frames run without drawing. A test that wants pictures passes
        // nullptr to draw through the renderer.
        director->setDrawHook([](engine::Scene*) {});
        engine::GLView* view = engine::GLView::create("board");
        view->setFrameSize(kWidth, kHeight);
        director->setOpenGLView(view);
        // A static local, so the sheet is loaded by the first test only and later ones reuse it.
        static bool sheet =
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("plist/img.plist");
        (void)sheet;

        engine::Random::seed(7);
        std::srand(7);
        // UserData is a singleton that outlives each test, so a raised target or a stored backup
        // would leak into the next one. A test that needs other values sets them after SetUp() and
        // before makeBoard().
        UserData* data = UserData::getInstance();
        data->setLevelAim(9);
        data->setLevelAimIndex(1);
        data->addLevelProgress(0, true);
        data->setEvent(KEY_BEST_BALL, 9);
        data->setBackup("");
        SDKConfig::getInstance()->dynamicDiff = DynamicDiff();

        // The hooks capture `this`, so they must not outlive the fixture.
        board::setTrackEventWatcher([this](const std::string& name, const std::string& params) {
            events.emplace_back(name, params);
        });
        board::setUISoundWatcher([this](const std::string& item) { sounds.push_back(item); });
        // Records the name and returns a bare node. With a null factory instead, the real particle
        // runtime is used.
        board::setEffectFactory([this](ExtendParticleDataManager*, const std::string& name) {
            effects.push_back(name);
            return engine::Node::create();
        });
        board::setLightningBoltFactory([] {
            LightningBolt bolt;
            bolt.node = TestBolt::create();
            bolt.height = kBoltHeight;
            return bolt;
        });
        // Reads the member at each query, so a test can flip `windowOpen` between frames.
        board::setWindowQuery([this] { return windowOpen; });
    }

    // The director is reset while the hooks are still in place, so calls made during the teardown
    // of the scene still reach live members.
    void TearDown() override {
        engine::Director::getInstance()->reset();
        board::setTrackEventWatcher(nullptr);
        board::setUISoundWatcher(nullptr);
        board::setEffectFactory(nullptr);
        board::setLightningBoltFactory(nullptr);
        board::setWindowQuery(nullptr);
    }

    // The scene and a built board on it.
    GameLayer* makeBoard() {
        scene = engine::Scene::createWithSize(engine::Size(kWidth, kHeight));
        engine::Director::getInstance()->runWithScene(scene);
        layer = GameLayer::create();
        layer->setContentSize(engine::Size(kWidth, kHeight));
        scene->addChild(layer);
        layer->updatePhysicsWord();
        return layer;
    }

    // The step is fixed and independent of real time: frames(150) is 2.5 s on the engine's clock.
    void frame() { engine::Director::getInstance()->mainLoop(kDt); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    // A shot ball placed directly: at `position` pixels, at rest.
    Bullet* addBall(int index, engine::Vec2 position) {
        // The position is given to the node and to the body. The velocities are zeroed after
        // addPhysics() so that the ball starts at rest, but gravity pulls it towards larger y from
        // the next step.
        Bullet* ball = Bullet::create();
        const float d = ballDiameter(index, layer->minIndex, layer->baseDiameter);
        ball->initWidthIndex(index, engine::Size(d, d));
        ball->setPosition(position);
        layer->addChild(ball);
        ball->addPhysics(layer->world, position);
        b2Body* body = bodyOf(ball);
        body->SetLinearVelocity(b2Vec2(0, 0));
        body->SetAngularVelocity(0);
        return ball;
    }

    // Searches the world's bodies for the one whose user data points to this ball. Null means the
    // ball has no body in this world.
    b2Body* bodyOf(const Bullet* ball) const {
        for (b2Body* body = layer->world->GetBodyList(); body; body = body->GetNext())
            if (ballOfBody<Bullet>(body) == ball) return body;
        return nullptr;
    }

    // Null when there is no child with the tag, and also when that child is not a Bullet.
    Bullet* waiting() const {
        return dynamic_cast<Bullet*>(layer->getChildByTag(TAG_WAITING_BALL));
    }

    // The pointer is only compared and not read, so a ball that has already left the board can be
    // asked about.
    bool onBoard(const Bullet* ball) const {
        for (Bullet* b : layer->boardBalls())
            if (b == ball) return true;
        return false;
    }

    // Touches at world points, through the view as a finger would.
    void touch(engine::TouchPhase phase, float x, float y, int id = 1) {
        // The view counts y from the top and the board from the bottom: world y 300 goes in as
        // 1000 - 300 = 700.
        engine::Director::getInstance()->getOpenGLView()->handleTouch(phase, id,
                                                                      engine::Vec2(x, kHeight - y));
    }

    int countEvents(const std::string& name, const std::string& params) const {
        int n = 0;
        for (const auto& e : events) n += e.first == name && e.second == params;
        return n;
    }

    engine::Scene* scene = nullptr;
    GameLayer* layer = nullptr;
    bool windowOpen = false;
    std::vector<std::pair<std::string, std::string>> events;
    std::vector<std::string> sounds;
    std::vector<std::string> effects;
};

}  // namespace boardtest
