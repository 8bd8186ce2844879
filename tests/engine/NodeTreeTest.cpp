// The node tree: child order, look-ups, ownership, entering and leaving the running scene,
// clean-up, colour and opacity cascading.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/base/AutoreleasePool.h"

namespace {

using engine::Color3B;
using engine::Node;
using enginetest::Probe;

class NodeTree : public enginetest::EngineTest {};

std::vector<std::string> drawOrder(Node* root, std::vector<std::string>& log) {
    log.clear();
    root->visit(nullptr, engine::Mat4::IDENTITY, 0);
    return log;
}

// Ascending z, equal z in order of arrival, negative z before the parent.
TEST_F(NodeTree, DrawsChildrenByZThenArrival) {
    std::vector<std::string> log;
    Probe* root = Probe::create("root", &log);
    struct Child {
        const char* name;
        int z;
    };
    for (Child c :
         {Child{"a0", 0}, Child{"b-1", -1}, Child{"c2", 2}, Child{"d0", 0}, Child{"e-1", -1}})
        root->addChild(Probe::create(c.name, &log), c.z);
    EXPECT_EQ(drawOrder(root, log), (std::vector<std::string>{"b-1:draw", "e-1:draw", "root:draw",
                                                              "a0:draw", "d0:draw", "c2:draw"}));

    // A node moved to a z goes behind the siblings already there; back to its old z it
    // arrives anew and goes last among them.
    root->getChildByName("a0")->setLocalZOrder(2);
    root->getChildByName("d0")->setLocalZOrder(-1);
    root->getChildByName("d0")->setLocalZOrder(0);
    EXPECT_EQ(drawOrder(root, log), (std::vector<std::string>{"b-1:draw", "e-1:draw", "root:draw",
                                                              "d0:draw", "c2:draw", "a0:draw"}));
}

// A node that draws after its children keeps their order and goes on top of all of them;
// its children draw as usual below it.
TEST_F(NodeTree, DrawAfterChildrenPutsTheNodeOnTopOfEveryChild) {
    std::vector<std::string> log;
    Probe* root = Probe::create("root", &log);
    Probe* after = Probe::create("after", &log);
    after->setDrawAfterChildren(true);
    after->addChild(Probe::create("a2", &log), 2);
    after->addChild(Probe::create("b-1", &log), -1);
    Probe* inner = Probe::create("c0", &log);
    inner->addChild(Probe::create("c0.-1", &log), -1);
    inner->addChild(Probe::create("c0.1", &log), 1);
    after->addChild(inner, 0);
    root->addChild(after);
    root->addChild(Probe::create("behind", &log), -1);
    EXPECT_EQ(drawOrder(root, log),
              (std::vector<std::string>{"behind:draw", "root:draw", "b-1:draw", "c0.-1:draw",
                                        "c0:draw", "c0.1:draw", "a2:draw", "after:draw"}));

    after->setVisible(false);  // still hides the whole subtree
    EXPECT_EQ(drawOrder(root, log), (std::vector<std::string>{"behind:draw", "root:draw"}));
}

TEST_F(NodeTree, InvisibleNodeHidesItsWholeSubtree) {
    std::vector<std::string> log;
    Probe* root = Probe::create("root", &log);
    Probe* hidden = Probe::create("hidden", &log);
    hidden->addChild(Probe::create("below", &log));
    hidden->addChild(Probe::create("behind", &log), -1);
    root->addChild(hidden);
    root->addChild(Probe::create("shown", &log));
    hidden->setVisible(false);
    EXPECT_EQ(drawOrder(root, log), (std::vector<std::string>{"root:draw", "shown:draw"}));
}

TEST_F(NodeTree, LooksUpAndRemovesByTagAndName) {
    Node* root = Node::create();
    Node* first = Node::create();
    Node* second = Node::create();
    root->addChild(first, 0, 7);
    root->addChild(second, 0, "second");
    second->setTag(7);
    EXPECT_EQ(root->getChildByTag(7), first);  // the first of equal tags
    EXPECT_EQ(root->getChildByName("second"), second);
    EXPECT_EQ(root->getChildByTag(Node::INVALID_TAG), nullptr);
    EXPECT_EQ(root->getChildByTag<Probe*>(7), nullptr);  // wrong type

    root->removeChildByTag(Node::INVALID_TAG);  // untagged children are not picked by -1
    EXPECT_EQ(root->getChildrenCount(), 2u);
    root->removeChildByTag(7);
    EXPECT_EQ(root->getChildByTag(7), second);
    EXPECT_EQ(root->getChildrenCount(), 1u);
}

TEST_F(NodeTree, RefusesChildrenThatWouldBreakTheTree) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    a->addChild(b);
    b->addChild(c);
    Node* other = Node::create();
    other->addChild(b);  // b has a parent already
    c->addChild(a);      // a is c's ancestor
    a->addChild(a);
    EXPECT_EQ(b->getParent(), a);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_EQ(c->getChildrenCount(), 0u);
}

// addChild retains, removal releases: a child held by nothing else dies with its removal.
TEST_F(NodeTree, RemovalReleasesTheChild) {
    bool destroyed = false;
    Node* root = Node::create();
    root->retain();
    root->addChild(Probe::create("child", nullptr, &destroyed));
    engine::AutoreleasePool::current().clear();
    EXPECT_FALSE(destroyed);
    root->getChildByName("child")->removeFromParent();
    EXPECT_TRUE(destroyed);

    bool grandchildDestroyed = false;
    Node* middle = Node::create();
    middle->addChild(Probe::create("grandchild", nullptr, &grandchildDestroyed));
    root->addChild(middle);
    engine::AutoreleasePool::current().clear();
    root->release();  // the whole tree goes
    EXPECT_TRUE(grandchildDestroyed);
}

TEST_F(NodeTree, EntersAndLeavesTheRunningSceneWithItsSubtree) {
    engine::Scene* scene = runScene();
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    EXPECT_FALSE(child->isInRunningScene());
    scene->addChild(parent);
    EXPECT_TRUE(parent->isInRunningScene());
    EXPECT_TRUE(child->isInRunningScene());
    EXPECT_EQ(child->getScene(), scene);

    Node* late = Node::create();
    child->addChild(late);
    EXPECT_TRUE(late->isInRunningScene());

    parent->retain();
    parent->removeFromParentAndCleanup(false);
    EXPECT_FALSE(parent->isInRunningScene());
    EXPECT_FALSE(late->isInRunningScene());
    EXPECT_EQ(late->getScene(), nullptr);
    parent->release();
}

// Without clean-up a removed node keeps its schedule (paused) and picks it up when re-added;
// with clean-up the schedule is gone for the whole subtree.
TEST_F(NodeTree, CleanupStopsSchedulesWhileAPlainRemovalPausesThem) {
    engine::Scene* scene = runScene();
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    int ticks = 0;
    child->schedule([&](float) { ++ticks; }, "tick");
    director()->mainLoop(0.1f);
    EXPECT_EQ(ticks, 1);

    parent->retain();
    parent->removeFromParentAndCleanup(false);
    director()->mainLoop(0.1f);
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(child->isScheduled("tick"));
    scene->addChild(parent);
    director()->mainLoop(0.1f);
    EXPECT_EQ(ticks, 2);

    parent->removeFromParentAndCleanup(true);
    EXPECT_FALSE(child->isScheduled("tick"));
    scene->addChild(parent);
    director()->mainLoop(0.1f);
    EXPECT_EQ(ticks, 2);
    parent->release();
}

struct CascadeCase {
    bool cascade;
    Color3B parentColor, childColor, expectedChildColor;
    uint8_t parentOpacity, childOpacity, expectedChildOpacity;
};

TEST_F(NodeTree, ColourAndOpacityCascadeOnlyWhenEnabled) {
    const CascadeCase cases[] = {
        {true, {128, 255, 0}, {255, 128, 255}, {128, 128, 0}, 128, 128, 64},
        {false, {128, 255, 0}, {255, 128, 255}, {255, 128, 255}, 128, 128, 128},
    };
    for (const CascadeCase& c : cases) {
        Node* parent = Node::create();
        Node* child = Node::create();
        Node* grandchild = Node::create();
        child->addChild(grandchild);
        parent->setCascadeColorEnabled(c.cascade);
        parent->setCascadeOpacityEnabled(c.cascade);
        parent->setColor(c.parentColor);
        parent->setOpacity(c.parentOpacity);
        parent->addChild(child);  // joins after the parent's colour was set
        child->setColor(c.childColor);
        child->setOpacity(c.childOpacity);
        EXPECT_EQ(child->getDisplayedColor(), c.expectedChildColor) << c.cascade;
        EXPECT_EQ(child->getDisplayedOpacity(), c.expectedChildOpacity) << c.cascade;
        EXPECT_EQ(child->getColor(), c.childColor);
        // The child does not cascade itself, so the grandchild keeps its own colour.
        EXPECT_EQ(grandchild->getDisplayedColor(), Color3B::WHITE);
    }
    // Turning cascading off gives the children their own colour back.
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(0);
    EXPECT_EQ(child->getDisplayedOpacity(), 0);
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
}

TEST_F(NodeTree, CameraMaskReachesDescendantsOnRequest) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setCameraMask(4, false);
    EXPECT_EQ(child->getCameraMask(), 1);
    parent->setCameraMask(4);
    EXPECT_EQ(child->getCameraMask(), 4);
    EXPECT_FALSE(child->isVisitableByVisitingCamera());
}

}  // namespace
