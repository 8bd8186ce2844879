// The action manager: who it keeps alive, what happens when actions, targets or everything
// are removed while actions step, tags, pausing, and the rule that a sequence whose step
// removes its own node (with clean-up) still runs the instant steps after it in that step.
#include <gtest/gtest.h>

#include <vector>

#include "ActionTestSupport.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"

namespace {

using actiontest::Record;
using actiontest::RecordingAction;
using actiontest::WatchedNode;
using engine::Vec2;

class ActionManagerTest : public actiontest::ActionTest {
  protected:
    engine::ActionManager* manager() { return director()->getActionManager(); }
};

TEST_F(ActionManagerTest, RemoveSelfThenCallFuncRunsInTheSameStep) {
    bool destroyed = false;
    WatchedNode* node = WatchedNode::create(&destroyed);
    scene->addChild(node);
    Record& other = newRecord();
    bool calledWhileAlive = false;
    engine::Node* parentSeen = scene;
    node->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.1f), engine::RemoveSelf::create(),
        engine::CallFunc::create([&] {
            calledWhileAlive = !destroyed;
            parentSeen = node->getParent();
            node->setPosition(1, 2);  // the node is still valid memory here
        })));
    node->runAction(RecordingAction::create(10, &other));  // steps after the sequence
    frames(6);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(other.times.size(), 6u);
    frame();  // elapsed 0.1: removal, then the call, in one step
    EXPECT_TRUE(calledWhileAlive);
    EXPECT_EQ(parentSeen, nullptr);
    EXPECT_TRUE(destroyed);             // released once the step is over
    EXPECT_EQ(other.times.size(), 6u);  // the node's other action stopped before its turn
    EXPECT_EQ(other.stops, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    frame();
}

TEST_F(ActionManagerTest, TargetIsHeldWhileItHasActions) {
    bool destroyed = false;
    WatchedNode* node = WatchedNode::create(&destroyed);  // owned by the pool alone
    node->runAction(engine::DelayTime::create(3 * actiontest::FRAME));
    frames(2);  // the pool let go; outside the running scene the action waits
    EXPECT_FALSE(destroyed);
    manager()->resumeTarget(node);
    frames(3);
    EXPECT_FALSE(destroyed);
    frame();  // the delay ends and the manager lets go
    EXPECT_TRUE(destroyed);
}

TEST_F(ActionManagerTest, CleanupOutsideTheStepReleasesAtOnce) {
    bool destroyed = false;
    WatchedNode* node = WatchedNode::create(&destroyed);
    scene->addChild(node);
    node->runAction(engine::DelayTime::create(1));
    frame();
    scene->removeChild(node, true);
    EXPECT_TRUE(destroyed);
    frame();
}

TEST_F(ActionManagerTest, RemovalsDuringTheStepTakeEffectAtOnce) {
    engine::Node* a = addNode();
    engine::Node* b = addNode();
    engine::Node* c = addNode();
    Record& recordA = newRecord();
    Record& recordB = newRecord();
    Record& recordC = newRecord();
    a->runAction(RecordingAction::create(1, &recordA));
    // b's step stops a's action (already stepped) and c's (not yet stepped this frame).
    b->runAction(engine::Sequence::create(engine::DelayTime::create(actiontest::FRAME),
                                          engine::CallFunc::create([&] {
                                              a->stopAllActions();
                                              c->stopAllActions();
                                              EXPECT_EQ(a->getNumberOfRunningActions(), 0u);
                                              EXPECT_EQ(c->getNumberOfRunningActions(), 0u);
                                          })));
    b->runAction(RecordingAction::create(1, &recordB));
    c->runAction(RecordingAction::create(1, &recordC));
    frames(2);
    EXPECT_EQ(recordA.times.size(), 2u);
    EXPECT_EQ(recordB.times.size(), 2u);
    EXPECT_EQ(recordC.times.size(), 1u);  // stopped before its turn in frame 2
    EXPECT_EQ(recordA.stops, 1);
    EXPECT_EQ(recordC.stops, 1);
    frames(2);
    EXPECT_EQ(recordA.times.size(), 2u);
    EXPECT_EQ(recordB.times.size(), 4u);
    EXPECT_EQ(recordC.times.size(), 1u);
}

TEST_F(ActionManagerTest, ActionThatStopsItselfFinishesItsStepOnce) {
    engine::Node* node = addNode();
    int after = 0;
    engine::Action* sequence = nullptr;
    sequence = node->runAction(
        engine::Sequence::create(engine::CallFunc::create([&] { node->stopAction(sequence); }),
                                 engine::CallFunc::create([&] { ++after; })));
    frame();
    EXPECT_EQ(after, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    frames(2);
    EXPECT_EQ(after, 1);
}

TEST_F(ActionManagerTest, RemoveAllActionsDuringTheStep) {
    engine::Node* a = addNode();
    engine::Node* b = addNode();
    Record& record = newRecord();
    int after = 0;
    a->runAction(
        engine::Sequence::create(engine::CallFunc::create([&] { manager()->removeAllActions(); }),
                                 engine::CallFunc::create([&] { ++after; })));
    b->runAction(RecordingAction::create(1, &record));
    frame();
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(record.times.empty());
    EXPECT_EQ(record.stops, 1);
    EXPECT_EQ(a->getNumberOfRunningActions() + b->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, StopThenRunAgainDuringTheStepKeepsTheNewRun) {
    engine::Node* a = addNode();
    engine::Node* b = addNode();
    engine::Action* move = engine::MoveBy::create(1, Vec2(60, 0));
    b->runAction(move);
    frames(31);
    EXPECT_NEAR(b->getPositionX(), 30, 1e-3);
    a->runAction(engine::CallFunc::create([&] {
        b->stopAction(move);
        b->runAction(move);  // restarts from where b is now
    }));
    frame();
    EXPECT_EQ(b->getNumberOfRunningActions(), 1u);
    frames(61);
    EXPECT_NEAR(b->getPositionX(), 91, 1e-3);  // 31 when it started again, then 60 more
}

TEST_F(ActionManagerTest, TagsFindAndStopActions) {
    engine::Node* node = addNode();
    Record& r1 = newRecord();
    Record& r2 = newRecord();
    Record& r3 = newRecord();
    auto* first = RecordingAction::create(1, &r1);
    auto* second = RecordingAction::create(1, &r2);
    auto* untagged = RecordingAction::create(1, &r3);
    first->setTag(345);
    second->setTag(345);
    node->runAction(first);
    node->runAction(second);
    node->runAction(untagged);
    EXPECT_EQ(node->getActionByTag(345), first);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getActionByTag(engine::Action::INVALID_TAG), nullptr);
    node->stopActionByTag(345);
    EXPECT_EQ(node->getActionByTag(345), second);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    node->stopActionByTag(engine::Action::INVALID_TAG);  // never matches untagged actions
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    node->runAction(first);
    node->stopAllActionsByTag(345);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(r1.stops, 2);
    EXPECT_EQ(r2.stops, 1);
    EXPECT_EQ(r3.stops, 0);
}

TEST_F(ActionManagerTest, RunningTheSameActionTwiceIsRefused) {
    engine::Node* node = addNode();
    Record& record = newRecord();
    auto* action = RecordingAction::create(1, &record);
    node->runAction(action);
    node->runAction(action);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(record.starts, 1);
    manager()->addAction(nullptr, node, false);
    manager()->addAction(action->clone(), nullptr, false);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionManagerTest, PausedTargetsKeepTheirTime) {
    engine::Node* node = addNode();
    node->runAction(engine::MoveBy::create(1, Vec2(60, 0)));
    frames(11);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
    node->pause();
    frames(20);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
    node->resume();
    frames(50);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, NodeOutsideTheRunningSceneWaitsUntilItEnters) {
    engine::Node* node = engine::Node::create();
    Record& record = newRecord();
    node->runAction(RecordingAction::create(1, &record));
    frames(3);
    EXPECT_TRUE(record.times.empty());
    scene->addChild(node);
    frame();
    EXPECT_EQ(record.times.size(), 1u);
    scene->removeChild(node, false);  // leaving the scene pauses it again
    frames(3);
    EXPECT_EQ(record.times.size(), 1u);
}

TEST_F(ActionManagerTest, TargetsStepInTheOrderTheyStarted) {
    std::vector<int> order;
    engine::Node* nodes[3] = {addNode(), addNode(), addNode()};
    for (int i : {2, 0, 1}) {
        nodes[i]->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::CallFunc::create([&order, i] { order.push_back(i); }))));
    }
    frames(2);
    EXPECT_EQ(order, (std::vector<int>{2, 0, 1, 2, 0, 1}));
}

TEST_F(ActionManagerTest, ManyTargetsComingAndGoing) {
    // Removals outside the step leave holes in the stepping order; the survivors keep their
    // order and still step once per frame.
    std::vector<engine::Node*> nodes;
    std::vector<int> steps(200, 0);
    for (int i = 0; i < 200; ++i) {
        nodes.push_back(addNode());
        nodes[i]->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::CallFunc::create([&steps, i] { ++steps[i]; }))));
    }
    frame();
    for (int i = 0; i < 200; i += 2) scene->removeChild(nodes[i], true);
    for (int i = 1; i < 200; i += 4) nodes[i]->stopAllActions();
    frames(2);
    for (int i = 0; i < 200; ++i) {
        int expected = i % 2 == 0 || i % 4 == 1 ? 1 : 3;
        EXPECT_EQ(steps[i], expected) << "node " << i;
    }
}

TEST_F(ActionManagerTest, TargetsAddedDuringTheStepStartNextFrameAndTheRestStillStep) {
    // A step that starts actions on many new targets (the manager's tables grow while it
    // walks them) and stops a later target's action: the stepping target's other action and
    // the later targets still step in this frame, the new ones from the next frame on.
    engine::Node* a = addNode();
    engine::Node* b = addNode();
    engine::Node* c = addNode();
    Record& afterInA = newRecord();
    Record& inB = newRecord();
    Record& inC = newRecord();
    std::vector<Record*> added;
    std::vector<engine::Node*> newcomers;
    a->runAction(engine::CallFunc::create([&] {
        for (int i = 0; i < 100; ++i) {
            engine::Node* node = addNode();
            newcomers.push_back(node);
            added.push_back(&newRecord());
            node->runAction(RecordingAction::create(1, added.back()));
        }
        b->stopAllActions();
    }));
    a->runAction(RecordingAction::create(1, &afterInA));
    b->runAction(RecordingAction::create(1, &inB));
    c->runAction(RecordingAction::create(1, &inC));
    frame();
    EXPECT_EQ(afterInA.times.size(), 1u);
    EXPECT_TRUE(inB.times.empty());
    EXPECT_EQ(inB.stops, 1);
    EXPECT_EQ(inC.times.size(), 1u);
    for (const Record* record : added) {
        EXPECT_EQ(record->starts, 1);
        EXPECT_TRUE(record->times.empty());
    }
    frame();
    for (const Record* record : added) EXPECT_EQ(record->times.size(), 1u);
    EXPECT_EQ(afterInA.times.size(), 2u);
    EXPECT_EQ(inC.times.size(), 2u);
    EXPECT_EQ(newcomers.back()->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, TargetsLeftAfterManyRemovalsKeepTheirActionsTagsAndPauses) {
    // Removing most targets compacts the manager's tables; the others keep their order, their
    // tagged actions and their pause state, and a target added later steps last.
    std::vector<int> order;
    std::vector<engine::Node*> nodes;
    for (int i = 0; i < 10; ++i) {
        nodes.push_back(addNode());
        engine::Action* repeat = engine::RepeatForever::create(engine::Sequence::create(
            engine::CallFunc::create([&order, i] { order.push_back(i); })));
        repeat->setTag(100 + i);
        nodes[i]->runAction(repeat);
    }
    nodes[9]->pause();
    for (int i : {0, 1, 2, 4, 5, 7}) nodes[i]->stopAllActions();
    engine::Node* late = addNode();
    late->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::CallFunc::create([&order] { order.push_back(10); }))));
    frame();
    EXPECT_EQ(order, (std::vector<int>{3, 6, 8, 10}));
    for (int i : {3, 6, 8, 9}) {
        ASSERT_NE(nodes[i]->getActionByTag(100 + i), nullptr) << "node " << i;
        EXPECT_EQ(nodes[i]->getActionByTag(100 + i)->getTag(), 100 + i);
    }
    EXPECT_EQ(nodes[0]->getActionByTag(100), nullptr);
    nodes[9]->resume();
    nodes[3]->pause();
    order.clear();
    frame();
    EXPECT_EQ(order, (std::vector<int>{6, 8, 9, 10}));
}

}  // namespace
