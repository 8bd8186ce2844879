#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "ui/tween/Tween.h"
#include "ui/tween/TweenManager.h"

namespace {

constexpr float DT = 1.0f / 60;

// A bare reference-counted object standing in for a node or a UI object.
class Thing : public engine::Ref {
  public:
    Thing() = default;
};

class TweenTest : public ::testing::Test {
  protected:
    void TearDown() override { manager()->killAll(); }
    static ui::TweenManager* manager() { return ui::TweenManager::getInstance(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) manager()->update(DT);
    }
};

TEST_F(TweenTest, ValueRunsFromStartToEndWithItsEasingAndCompletesOnce) {
    std::vector<float> seen;
    int completions = 0;
    float final = -1;
    ui::Tween::to(10, 20, 1.0f)
        ->setEase(ui::EaseType::Linear)
        ->onUpdate([&](ui::Tweener* t) { seen.push_back(t->getValue()); })
        ->onComplete([&](ui::Tweener* t) {
            ++completions;
            final = t->getValue();
        });
    frames(30);
    ASSERT_EQ(seen.size(), 30u);
    EXPECT_NEAR(seen[29], 15, 1e-3);  // half-way after 30 frames of 1/60 s
    EXPECT_EQ(completions, 0);
    frames(40);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(final, 20);
    EXPECT_EQ(seen.back(), 20);
    EXPECT_EQ(manager()->getTweenCount(), 0u);
}

TEST_F(TweenTest, DefaultEasingIsQuadOut) {
    ui::Tweener* t = ui::Tween::to(0, 1, 1.0f);
    frames(30);
    EXPECT_NEAR(t->getValue(), 0.75f, 1e-3);
}

TEST_F(TweenTest, DelayedCallFiresOnTheFirstFrameAtOrPastItsDelay) {
    int fired = 0;
    ui::Tween::delayedCall(0.5f)->onComplete([&](ui::Tweener*) { ++fired; });
    frames(29);
    EXPECT_EQ(fired, 0);
    frames(2);  // 30 frames make 0.5 s (give or take float rounding)
    EXPECT_EQ(fired, 1);
    frames(60);
    EXPECT_EQ(fired, 1);
}

TEST_F(TweenTest, ATweenIsDroppedWithoutCallbacksWhenItsTargetGoesAway) {
    Thing* target = new Thing;  // held by "the scene"
    int updates = 0, completions = 0;
    ui::Tween::to(0, 1, 1.0f)
        ->setTarget(target)
        ->onUpdate([&](ui::Tweener*) { ++updates; })
        ->onComplete([&](ui::Tweener*) { ++completions; });
    EXPECT_EQ(target->getReferenceCount(), 2u);  // the tween keeps it alive while it runs
    frames(10);
    EXPECT_TRUE(ui::Tween::isTweening(target));
    target->release();  // the scene lets go
    frames(1);
    EXPECT_EQ(updates, 10);
    frames(100);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(manager()->getTweenCount(), 0u);
}

TEST_F(TweenTest, KillingByTargetCanSendTheCompletion) {
    Thing* target = new Thing;
    int completions = 0;
    float value = 0;
    ui::Tween::to(0, 5, 1.0f)
        ->setTarget(target, [&](float v) { value = v; })
        ->onComplete([&](ui::Tweener*) { ++completions; });
    ui::Tween::delayedCall(1.0f)->setTarget(target)->onComplete(
        [&](ui::Tweener*) { ++completions; });
    frames(3);
    ui::Tween::kill(target, true);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(value, 5);
    EXPECT_FALSE(ui::Tween::isTweening(target));
    EXPECT_EQ(target->getReferenceCount(), 1u);
    target->release();
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweensDuringAStep) {
    std::vector<int> order;
    ui::Tweener* victim = ui::Tween::to(0, 1, 10.0f);
    ui::Tween::delayedCall(0)->onComplete([&](ui::Tweener*) {
        order.push_back(1);
        victim->kill();
        // Started inside a step: its first step is the next frame.
        ui::Tween::delayedCall(0)->onComplete([&](ui::Tweener*) { order.push_back(2); });
    });
    frames(1);
    EXPECT_EQ(order, (std::vector<int>{1}));
    frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(manager()->getTweenCount(), 0u);
}

// A target that kills its own tweens when it goes, as a scene does.
class TweenOwner : public engine::Ref {
  public:
    TweenOwner(ui::TweenManager& manager, bool& gone) : _manager(manager), _gone(gone) {}
    ~TweenOwner() override {
        _manager.killTweens(this);
        _gone = true;
    }

  private:
    ui::TweenManager& _manager;
    bool& _gone;
};

// At exit a pending delayed call may hold the last reference to its scene.
TEST_F(TweenTest, AManagerGoingAwayFreesATargetThatItsTweenHeldLast) {
    bool gone = false;
    {
        ui::TweenManager local;
        auto* owner = new TweenOwner(local, gone);
        auto call = std::make_unique<ui::Tweener>(0.0f, 0.0f, 5.0f);
        call->setTarget(owner);
        local.add(std::move(call));
        owner->release();  // only the tween holds it now
        EXPECT_FALSE(gone);
    }
    EXPECT_TRUE(gone);  // freed once, by the manager's destructor (ASan sees a second)
}

}  // namespace
