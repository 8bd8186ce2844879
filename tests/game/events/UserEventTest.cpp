// UserEvent on the engine's custom events: payloads, node-bound and free listeners, the type
// check against plain custom events, cancelling, and listeners that go with their node.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/events/UserEvent.h"

namespace {

// Exercises UserEvent through the engine's real dispatcher. SetUp makes an empty scene the running
// one, which listeners bound to a node need in order to hear anything, and the director is reset
// before and after each test because the whole process shares it. The tests register callbacks,
// dispatch by name and count the calls. listenersOf() asks the dispatcher itself, which tells a
// removed listener from one that is merely silent.
class UserEventTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        scene = engine::Scene::createWithSize(engine::Size(720, 1280));
        engine::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override { engine::Director::getInstance()->reset(); }
    size_t listenersOf(const std::string& name) {
        return engine::Director::getInstance()->getEventDispatcher()->getListenerCount(
            engine::EventListenerCustom::listenerIDFor(name));
    }
    engine::Scene* scene = nullptr;
};

TEST_F(UserEventTest, DeliversNameAndPayload) {
    std::vector<std::string> got;
    UserEvent::regist(scene, "ue_payload",
                      [&](UserEvent* e) { got.push_back(e->getEventName() + "=" + e->payload); });
    UserEvent::dispatch("ue_payload");
    UserEvent::dispatch("ue_payload", "gold");
    UserEvent own("ue_payload", "built");
    own.dispatch();
    EXPECT_EQ(got,
              (std::vector<std::string>{"ue_payload=", "ue_payload=gold", "ue_payload=built"}));
    EXPECT_EQ(UserEvent::EVENT_PROPS_REFRESH, "event_props_refresh");
}

TEST_F(UserEventTest, PlainCustomEventsOfTheSameNameAreIgnored) {
    int calls = 0;
    UserEvent::regist("ue_plain", [&](UserEvent*) { ++calls; });
    // Same name, but not a UserEvent: the callback takes a UserEvent*, so this event has to be
    // dropped, not passed on as the wrong type.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("ue_plain");
    EXPECT_EQ(calls, 0);
    UserEvent::dispatch("ue_plain");
    EXPECT_EQ(calls, 1);
}

TEST_F(UserEventTest, NodeListenersHearOnlyInTheRunningSceneAndGoWithTheNode) {
    int calls = 0;
    engine::Node* node = engine::Node::create();
    // Balanced by the release() below. After that the pool's reference from create() is the last
    // one, so the node lives until the pool is drained.
    node->retain();
    // One call with two names makes one listener for each name, both sharing the callback.
    UserEvent::regist(node, {"ue_a", "ue_b"}, [&](UserEvent*) { ++calls; });
    EXPECT_EQ(listenersOf("ue_a"), 1u);
    EXPECT_EQ(listenersOf("ue_b"), 1u);
    UserEvent::dispatch("ue_a");
    EXPECT_EQ(calls, 0);  // not in the running scene
    scene->addChild(node);
    UserEvent::dispatch("ue_a");
    UserEvent::dispatch("ue_b");
    EXPECT_EQ(calls, 2);

    node->removeFromParent();
    node->release();
    engine::Director::getInstance()->mainLoop(0);  // drains the pool: the node is destroyed
    EXPECT_EQ(listenersOf("ue_a"), 0u);
    EXPECT_EQ(listenersOf("ue_b"), 0u);
}

TEST_F(UserEventTest, CancelRemovesEveryListenerOfTheNameOnly) {
    int cancelled = 0, kept = 0;
    UserEvent::regist(scene, "ue_cancel", [&](UserEvent*) { ++cancelled; });
    UserEvent::regist("ue_cancel", [&](UserEvent*) { ++cancelled; });
    // A plain engine listener under the same name: cancel() goes by name, not by who registered,
    // so this one must fall silent too.
    engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "ue_cancel", [&](engine::EventCustom*) { ++cancelled; });
    UserEvent::regist("ue_kept", [&](UserEvent*) { ++kept; });
    UserEvent::cancel("ue_cancel");
    UserEvent::dispatch("ue_cancel");
    UserEvent::dispatch("ue_kept");
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(kept, 1);
    // Cancelling a name without listeners does nothing.
    UserEvent::cancel("ue_nobody");
}

TEST_F(UserEventTest, EmptyCallbacksRegisterNothing) {
    UserEvent::regist(scene, "ue_empty", nullptr);
    UserEvent::regist("ue_empty", nullptr);
    EXPECT_EQ(listenersOf("ue_empty"), 0u);
}

}  // namespace
