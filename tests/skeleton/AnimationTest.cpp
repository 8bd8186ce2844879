// Animation sampling on the arm skeleton: values at known times between and on keys, held
// before the first and after the last key, looping wrap, stepped attachments, and the world
// transforms that the bone hierarchy composes from them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "SkeletonFixtures.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonJson.h"

using skeleton::Skeleton;

namespace {

std::shared_ptr<const skeleton::SkeletonData> loadArm() {
    skeleton::Atlas atlas;
    std::string error;
    EXPECT_TRUE(atlas.parse(skeleton_fixtures::armAtlas(), "arm.atlas", error)) << error;
    auto data = skeleton::SkeletonJson::parse(skeleton_fixtures::armSkeleton(), "arm.json", atlas,
                                              1, error);
    EXPECT_NE(data, nullptr) << error;
    return data;
}

struct Pose {
    float upperRotation, lowerX, lowerY, lowerScaleX, lowerScaleY;
    float red, blue, alpha;
    const char* lowerAttachment;  // nullptr: nothing shown
};

Pose sample(Skeleton& skeleton, double time, bool loop) {
    skeleton.setToSetupPose();
    skeleton.getData().findAnimation("swing")->apply(skeleton, time, loop);
    const Skeleton::Bone& upper = skeleton.boneAt(1);
    const Skeleton::Bone& lower = skeleton.boneAt(2);
    const Skeleton::Slot& slot = skeleton.slotAt(1);
    const skeleton::RegionAttachment* shown = skeleton.getAttachment(1);
    return {upper.rotation, lower.x,      lower.y,
            lower.scaleX,   lower.scaleY, slot.color.r,
            slot.color.b,   slot.color.a, shown ? shown->name.c_str() : nullptr};
}

}  // namespace

TEST(Animation, SamplesEveryTimelineAtKnownTimes) {
    auto data = loadArm();
    ASSERT_NE(data, nullptr);
    Skeleton skeleton(data);
    const float a0 = 128 / 255.0f;
    const struct {
        double time;
        bool loop;
        Pose expected;
    } cases[] = {
        // Between keys: linear; the scale is still before its first key (0.5) and holds (1, 1).
        {0.25, false, {22.5f, 25, 5, 1, 1, 0.75f, 0.25f, a0 + (1 - a0) * 0.25f, "bar"}},
        // On a key: its value exactly; the attachment switches at its key.
        {0.5, false, {45, 30, 10, 1, 1, 0.5f, 0.5f, a0 + (1 - a0) * 0.5f, "block"}},
        // After the translate's last key its value holds; the attachment is hidden from 0.75.
        {0.75, false, {67.5f, 30, 10, 1.5f, 2, 0.25f, 0.75f, a0 + (1 - a0) * 0.75f, nullptr}},
        // Past the end without looping: the last instant.
        {3.2, false, {90, 30, 10, 2, 3, 0, 1, 1, nullptr}},
        // Looping wraps: 1.25 and 3.25 are 0.25 into the animation; 1.0 is its start again.
        {1.25, true, {22.5f, 25, 5, 1, 1, 0.75f, 0.25f, a0 + (1 - a0) * 0.25f, "bar"}},
        {3.25, true, {22.5f, 25, 5, 1, 1, 0.75f, 0.25f, a0 + (1 - a0) * 0.25f, "bar"}},
        {1.0, true, {0, 20, 0, 1, 1, 1, 0, a0, "bar"}},
        // Negative time counts as the start.
        {-1.0, true, {0, 20, 0, 1, 1, 1, 0, a0, "bar"}},
    };
    for (const auto& c : cases) {
        Pose got = sample(skeleton, c.time, c.loop);
        SCOPED_TRACE("t = " + std::to_string(c.time) + (c.loop ? " looping" : ""));
        EXPECT_NEAR(got.upperRotation, c.expected.upperRotation, 1e-4);
        EXPECT_NEAR(got.lowerX, c.expected.lowerX, 1e-4);
        EXPECT_NEAR(got.lowerY, c.expected.lowerY, 1e-4);
        EXPECT_NEAR(got.lowerScaleX, c.expected.lowerScaleX, 1e-4);
        EXPECT_NEAR(got.lowerScaleY, c.expected.lowerScaleY, 1e-4);
        EXPECT_NEAR(got.red, c.expected.red, 1e-4);
        EXPECT_NEAR(got.blue, c.expected.blue, 1e-4);
        EXPECT_NEAR(got.alpha, c.expected.alpha, 1e-4);
        if (c.expected.lowerAttachment) {
            ASSERT_NE(got.lowerAttachment, nullptr);
            EXPECT_STREQ(got.lowerAttachment, c.expected.lowerAttachment);
        } else {
            EXPECT_EQ(got.lowerAttachment, nullptr);
        }
    }
}

TEST(Animation, ChildBonesFollowTheirParentsTurnClockwise) {
    auto data = loadArm();
    ASSERT_NE(data, nullptr);
    Skeleton skeleton(data);
    // Setup pose: upper at (10, 0), lower 20 further along x.
    EXPECT_FLOAT_EQ(skeleton.boneAt(2).world.tx, 30);
    EXPECT_FLOAT_EQ(skeleton.boneAt(2).world.ty, 0);

    // End of "swing": upper turned 90 degrees clockwise, so the lower bone's local (30, 10)
    // points down and right: (10, 0) + (10, -30).
    skeleton.getData().findAnimation("swing")->apply(skeleton, 1.0, false);
    skeleton.updateWorldTransform();
    const skeleton::Affine& lower = skeleton.boneAt(2).world;
    EXPECT_NEAR(lower.tx, 20, 1e-4);
    EXPECT_NEAR(lower.ty, -30, 1e-4);
    // The lower bone's own x axis (scaled by 2) now points down; its y axis (scaled by 3) right.
    engine::Vec2 x = lower.apply({1, 0}), y = lower.apply({0, 1});
    EXPECT_NEAR(x.x - lower.tx, 0, 1e-4);
    EXPECT_NEAR(x.y - lower.ty, -2, 1e-4);
    EXPECT_NEAR(y.x - lower.tx, 3, 1e-4);
    EXPECT_NEAR(y.y - lower.ty, 0, 1e-4);

    // Back to the setup pose undoes everything the animation set.
    skeleton.setToSetupPose();
    EXPECT_FLOAT_EQ(skeleton.boneAt(2).world.tx, 30);
    EXPECT_EQ(skeleton.getAttachment(1)->name, "bar");
}

TEST(Animation, BoundsCoverEveryShownRegion) {
    auto data = loadArm();
    ASSERT_NE(data, nullptr);
    Skeleton skeleton(data);
    // block 16 x 16 around (10, 0); bar 32 x 8 around (30, 0).
    engine::Rect box = skeleton.getBounds();
    EXPECT_FLOAT_EQ(box.getMinX(), 2);
    EXPECT_FLOAT_EQ(box.getMaxX(), 46);
    EXPECT_FLOAT_EQ(box.getMinY(), -8);
    EXPECT_FLOAT_EQ(box.getMaxY(), 8);
    // Nothing shown: an empty box.
    skeleton.slotAt(0).attachment = -1;
    skeleton.slotAt(1).attachment = -1;
    EXPECT_EQ(skeleton.getBounds(), engine::Rect::ZERO);
}
