// Touch, key and custom event delivery: scene-graph order (front-most first) against fixed
// priorities, the claim rule, swallowing, changes during delivery, and node lifetimes.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/view/GLView.h"

namespace {

using engine::EventListenerTouchOneByOne;
using engine::Node;
using engine::Vec2;

// Touches enter through the view, as they would from a platform, and come out as lines in `log`.
// Frame and design sizes are equal, so the only change to a point on the way is the flip of y.
class TouchDispatch : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        view = engine::GLView::create("test");
        view->setFrameSize(720, 1280);  // no policy: design pixels are frame pixels
        director()->setOpenGLView(view);
        scene = runScene();
    }
    engine::EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }

    // Frame points have y downwards; these helpers take world points.
    void begin(int id, Vec2 p) { touchCall(&engine::GLView::handleTouchesBegin, id, p); }
    void move(int id, Vec2 p) { touchCall(&engine::GLView::handleTouchesMove, id, p); }
    void end(int id, Vec2 p) { touchCall(&engine::GLView::handleTouchesEnd, id, p); }
    void cancel(int id, Vec2 p) { touchCall(&engine::GLView::handleTouchesCancel, id, p); }
    // Sends one finger through the given view method, passing the addresses of single values as
    // arrays of length one. The flip here undoes the one in the view: world (1, 1) goes in as (1,
    // 1279) and reaches listeners as (1, 1).
    void touchCall(void (engine::GLView::*call)(int, const int*, const float*, const float*),
                   int id, Vec2 p) {
        float x = p.x, y = 1280 - p.y;
        (view->*call)(1, &id, &x, &y);
    }

    // A listener that logs "<name>:began" etc., claiming when `claim` says so.
    EventListenerTouchOneByOne* logger(const std::string& name, bool claim = true) {
        // The handlers copy the name but reach the log through `this`, so they must not run after
        // the fixture is gone. With `claim` false only the began line can appear, since later
        // phases go to claiming listeners.
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this, name, claim](engine::Touch*, engine::Event*) {
            log.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](engine::Touch*, engine::Event*) {
            log.push_back(name + ":moved");
        };
        l->onTouchEnded = [this, name](engine::Touch*, engine::Event*) {
            log.push_back(name + ":ended");
        };
        l->onTouchCancelled = [this, name](engine::Touch*, engine::Event*) {
            log.push_back(name + ":cancelled");
        };
        return l;
    }
    // Without a parent the node goes straight under the scene. The parent keeps it alive, so tests
    // hold plain pointers.
    Node* addNode(int z, Node* parent = nullptr) {
        Node* node = Node::create();
        (parent ? parent : scene)->addChild(node, z);
        return node;
    }

    engine::GLView* view = nullptr;
    engine::Scene* scene = nullptr;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

// The draw order is back, above, inFront, front: a child with negative z comes before its parent,
// other children after it. Delivery runs through that backwards. Fixed priorities go in ascending
// order around it, -5 and -1 before the nodes, 1 and 2 after them.
TEST_F(TouchDispatch, FrontMostNodeFirstBetweenNegativeAndPositiveFixedPriorities) {
    Node* back = addNode(0);
    Node* front = addNode(1);
    Node* inFront = addNode(-1, front);  // drawn before `front` but after `back`
    Node* above = addNode(0, back);      // child of back, drawn after back, before front
    // Registration order is mixed on purpose of the check: the log must follow priority and
    // drawing, not the order of these calls. None of the listeners claims or swallows, so the
    // touch gets to the last one.
    dispatcher()->addEventListenerWithFixedPriority(logger("fixed+2", false), 2);
    dispatcher()->addEventListenerWithSceneGraphPriority(logger("back", false), back);
    dispatcher()->addEventListenerWithSceneGraphPriority(logger("front", false), front);
    dispatcher()->addEventListenerWithSceneGraphPriority(logger("inFront", false), inFront);
    dispatcher()->addEventListenerWithSceneGraphPriority(logger("above", false), above);
    dispatcher()->addEventListenerWithFixedPriority(logger("fixed-1", false), -1);
    dispatcher()->addEventListenerWithFixedPriority(logger("fixed-5", false), -5);
    dispatcher()->addEventListenerWithFixedPriority(logger("fixed+1", false), 1);
    begin(0, Vec2(10, 10));
    EXPECT_EQ(log, (Log{"fixed-5:began", "fixed-1:began", "front:began", "inFront:began",
                        "above:began", "back:began", "fixed+1:began", "fixed+2:began"}));
}

TEST_F(TouchDispatch, LocationsAreInWorldSpace) {
    Vec2 began, moved, previous, start;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](engine::Touch* t, engine::Event*) {
        began = t->getLocation();
        return true;
    };
    l->onTouchMoved = [&](engine::Touch* t, engine::Event*) {
        moved = t->getLocation();
        previous = t->getPreviousLocation();
        start = t->getStartLocation();
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, scene);
    // Goes to the view directly, without the flipping helper: y = 200 becomes 1280 - 200 = 1080,
    // and y = 100 becomes 1180.
    float x = 100, y = 200;  // frame: 200 pixels from the top
    int id = 3;
    view->handleTouchesBegin(1, &id, &x, &y);
    x = 150;
    y = 100;
    view->handleTouchesMove(1, &id, &x, &y);
    EXPECT_EQ(began, Vec2(100, 1080));
    EXPECT_EQ(moved, Vec2(150, 1180));
    // After a single move the previous point is still the start point, so both equal the began
    // location.
    EXPECT_EQ(previous, Vec2(100, 1080));
    EXPECT_EQ(start, Vec2(100, 1080));
}

// Only the listeners that claimed a touch hear the rest of it; without swallowing the touch
// is still offered to the listeners behind.
TEST_F(TouchDispatch, OnlyClaimingListenersFollowTheTouch) {
    Node* back = addNode(0);
    Node* front = addNode(1);
    dispatcher()->addEventListenerWithSceneGraphPriority(logger("back", true), back);
    dispatcher()->addEventListenerWithSceneGraphPriority(logger("front", false), front);
    // The front listener is asked first and declines, so its began line is its only one. The back
    // listener claims and gets the move and the end.
    begin(0, Vec2(1, 1));
    move(0, Vec2(2, 2));
    end(0, Vec2(3, 3));
    move(0, Vec2(4, 4));  // ended: nobody hears it
    EXPECT_EQ(log, (Log{"front:began", "back:began", "back:moved", "back:ended"}));
}

TEST_F(TouchDispatch, SwallowingListenerKeepsItsTouchFromThoseBehind) {
    Node* back = addNode(0);
    Node* front = addNode(1);
    dispatcher()->addEventListenerWithSceneGraphPriority(logger("back", true), back);
    auto* swallower = logger("front", true);
    // Swallowing goes with the claim here: the back listener would also claim, but is not even
    // offered the touch.
    swallower->setSwallowTouches(true);
    dispatcher()->addEventListenerWithSceneGraphPriority(swallower, front);
    begin(0, Vec2(1, 1));
    cancel(0, Vec2(1, 1));
    EXPECT_EQ(log, (Log{"front:began", "front:cancelled"}));
}

// A removal counts at once, even for a listener still waiting for its turn. An addition counts
// from the next touch: "late" misses finger 0, which is being delivered when it is added, and
// hears finger 1.
TEST_F(TouchDispatch, ListenersAddedOrRemovedDuringDeliveryTakeEffectSafely) {
    Node* back = addNode(0);
    Node* front = addNode(1);
    auto* backListener = logger("back", true);
    dispatcher()->addEventListenerWithSceneGraphPriority(backListener, back);
    auto* frontListener = EventListenerTouchOneByOne::create();
    // The handler belongs to the listener it removes, so the dispatcher has to keep that listener
    // alive until the handler returns.
    frontListener->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        log.push_back("front:began");
        dispatcher()->removeEventListener(backListener);  // removed before its turn
        dispatcher()->addEventListenerWithFixedPriority(logger("late", true), 1);
        dispatcher()->removeEventListener(frontListener);  // removes itself
        return true;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(frontListener, front);
    begin(0, Vec2(1, 1));
    EXPECT_EQ(log, (Log{"front:began"}));
    // A new finger id is used because finger 0 is still down, and a second begin for it would
    // first cancel the old touch.
    begin(1, Vec2(1, 1));
    EXPECT_EQ(log, (Log{"front:began", "late:began"}));
}

// A listener hears nothing while its node is outside the running scene, and it goes with
// the node.
TEST_F(TouchDispatch, ListenerFollowsItsNodesLife) {
    Node* node = addNode(0);
    dispatcher()->addEventListenerWithSceneGraphPriority(logger("node", true), node);
    // Keeps the node alive while it has no parent; the release further down balances it.
    node->retain();
    // Without cleanup the listener stays registered and is merely silent, so adding the node back
    // is enough for it to hear touches again.
    node->removeFromParentAndCleanup(false);
    begin(0, Vec2(1, 1));
    EXPECT_TRUE(log.empty());
    scene->addChild(node);
    begin(1, Vec2(1, 1));
    EXPECT_EQ(log, (Log{"node:began"}));
    // Pausing the node silences its listener too, though the node is still in the scene.
    node->pause();
    begin(2, Vec2(1, 1));
    EXPECT_EQ(log, (Log{"node:began"}));

    const std::string id = EventListenerTouchOneByOne::LISTENER_ID;
    // The paused listener is silent but still counted as registered.
    EXPECT_EQ(dispatcher()->getListenerCount(id), 1u);
    node->removeFromParent();
    // Gives back the retain above. The listener must still be counted out only once the node is
    // really destroyed, which the next frame brings about.
    node->release();
    director()->mainLoop(0);  // the frame's pool drain drops the last reference
    EXPECT_EQ(dispatcher()->getListenerCount(id), 0u);
}

TEST_F(TouchDispatch, NodeRemovedByAnEarlierListenerIsNotCalled) {
    Node* back = addNode(0);
    Node* front = addNode(1);
    dispatcher()->addEventListenerWithSceneGraphPriority(logger("back", true), back);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        log.push_back("front:began");
        back->removeFromParent();  // destroys back and its listener
        // Declining, and not swallowing, leaves the touch open to listeners behind, so only the
        // removal can explain why "back" is not heard.
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, front);
    begin(0, Vec2(1, 1));
    EXPECT_EQ(log, (Log{"front:began"}));
}

TEST_F(TouchDispatch, RefusesBrokenRegistrations) {
    // It has no began handler, so there is nothing that could claim a touch, and it is turned
    // away.
    auto* noHandler = EventListenerTouchOneByOne::create();
    dispatcher()->addEventListenerWithFixedPriority(noHandler, 1);
    EXPECT_FALSE(noHandler->isRegistered());
    auto* zero = logger("zero");
    // Zero is the place of the scene-graph listeners, between the negative and the positive fixed
    // priorities, so it is refused as a fixed one.
    dispatcher()->addEventListenerWithFixedPriority(zero, 0);
    EXPECT_FALSE(zero->isRegistered());
    auto* twice = logger("twice");
    dispatcher()->addEventListenerWithFixedPriority(twice, 1);
    // The second registration is ignored and the first stays: no node gets attached, and the touch
    // below is logged once, not twice.
    dispatcher()->addEventListenerWithSceneGraphPriority(twice, scene);
    EXPECT_EQ(twice->getAssociatedNode(), nullptr);
    begin(0, Vec2(1, 1));
    EXPECT_EQ(log, (Log{"twice:began"}));
}

TEST_F(TouchDispatch, KeysReachKeyboardListeners) {
    std::vector<int> released;
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [&](engine::EventKeyboard::KeyCode code, engine::Event*) {
        released.push_back(static_cast<int>(code));
    };
    // Only the release handler is set, so the press of escape sent below leaves no entry.
    dispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
    view->handleKey(engine::EventKeyboard::KeyCode::KEY_ESCAPE, true);
    view->handleKey(engine::EventKeyboard::KeyCode::KEY_ESCAPE, false);
    view->handleKey(engine::EventKeyboard::KeyCode::KEY_HOME, false);
    // The codes come in the order of release: 6 for escape, then 21 for home.
    EXPECT_EQ(released, (std::vector<int>{6, 21}));
}

TEST_F(TouchDispatch, CustomEventsByNameWithBothPriorities) {
    Node* back = addNode(0);
    Node* front = addNode(1);
    std::vector<std::string> heard;
    int payload = 42;
    // Makes a handler that logs `who`. The name is copied because the parameter ends with this
    // call, while `heard` and `payload` are taken by reference and outlive the listeners' use of
    // them.
    auto listen = [&](const std::string& who) {
        return [&heard, who, &payload](engine::EventCustom* e) {
            // Compares addresses: the sender's own pointer must arrive, not a copy of the 42.
            EXPECT_EQ(e->getUserData(), &payload);
            heard.push_back(who);
        };
    };
    // This form takes no priority; its listener runs after the scene-graph ones, as a positive
    // fixed priority does.
    dispatcher()->addCustomEventListener("ping", listen("fixed+1"));
    dispatcher()->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create("ping", listen("back")), back);
    dispatcher()->addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create("ping", listen("front")), front);
    dispatcher()->addEventListenerWithFixedPriority(
        engine::EventListenerCustom::create("ping", listen("fixed-1")), -1);
    dispatcher()->addCustomEventListener("other", listen("other"));
    dispatcher()->dispatchCustomEvent("ping", &payload);
    EXPECT_EQ(heard, (std::vector<std::string>{"fixed-1", "front", "back", "fixed+1"}));

    heard.clear();
    // Removes by event name, whichever way a listener was registered: both the node-bound and the
    // fixed ones for "ping" go, while "other" stays.
    dispatcher()->removeCustomEventListeners("ping");
    dispatcher()->dispatchCustomEvent("ping", &payload);
    dispatcher()->dispatchCustomEvent("other", &payload);
    EXPECT_EQ(heard, (std::vector<std::string>{"other"}));
}

// The two listeners are added the same way and run in the order added, so stopping in the first
// must hold back even one of equal standing.
TEST_F(TouchDispatch, StoppedEventReachesNoFurtherListener) {
    std::vector<std::string> heard;
    dispatcher()->addCustomEventListener("stop", [&](engine::EventCustom* e) {
        heard.push_back("first");
        e->stopPropagation();
    });
    dispatcher()->addCustomEventListener("stop",
                                         [&](engine::EventCustom*) { heard.push_back("second"); });
    dispatcher()->dispatchCustomEvent("stop");
    EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
}

TEST_F(TouchDispatch, RemovingNodeListenersRecursively) {
    Node* parent = addNode(0);
    Node* child = addNode(0, parent);
    dispatcher()->addEventListenerWithSceneGraphPriority(logger("parent"), parent);
    dispatcher()->addEventListenerWithSceneGraphPriority(logger("child"), child);
    // True extends the removal to the children. Both nodes stay in the scene, so the silence comes
    // from the removal alone.
    dispatcher()->removeEventListenersForTarget(parent, true);
    begin(0, Vec2(1, 1));
    EXPECT_TRUE(log.empty());
}

// The view must not keep two touches for one finger. The second begin first delivers a cancel for
// the old touch, so a listener sees a finished touch before the new one starts.
TEST_F(TouchDispatch, ABeginForAFingerThatIsDownCancelsItsOldTouch) {
    dispatcher()->addEventListenerWithSceneGraphPriority(logger("node"), scene);
    begin(0, Vec2(1, 1));
    begin(0, Vec2(5, 5));  // the end of the first touch was lost
    end(0, Vec2(5, 5));
    end(7, Vec2(5, 5));  // never began
    EXPECT_EQ(log, (Log{"node:began", "node:cancelled", "node:began", "node:ended"}));
    // Neither the lost end nor the end of unknown finger 7 may leave a touch behind in the view.
    EXPECT_EQ(view->getActiveTouchCount(), 0u);
}

}  // namespace
