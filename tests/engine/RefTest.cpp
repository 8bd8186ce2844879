/*
 * Covers two basics: reference counting through the autorelease pool, and matrix inversion by a
 * round trip of one point.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/math/Mat4.h"

namespace {

struct Counted : engine::Ref {
    explicit Counted(int* deaths) : _deaths(deaths) {}
    ~Counted() override { ++*_deaths; }
    int* _deaths;
};

TEST(Ref, AutoreleasedObjectLivesUntilThePoolDrains) {
    int deaths = 0;
    auto* kept = new Counted(&deaths);
    kept->autorelease();
    // This second reference outlasts the pool's, so clearing destroys only the other object and
    // leaves a count of 1 here.
    kept->retain();
    auto* dropped = new Counted(&deaths);
    dropped->autorelease();

    engine::AutoreleasePool::current().clear();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST(Mat4, InverseUndoesACompositeTransform) {
    using engine::Mat4;
    // The rightmost factor applies first: (5, 7) is scaled to (10, 21), then turned, then moved.
    Mat4 t = Mat4::translation(10, -4, 0) * Mat4::rotationZ(0.7f) * Mat4::scale(2, 3, 1);
    engine::Vec2 p(5, 7);
    engine::Vec2 back = t.getInversed().transformPoint(t.transformPoint(p));
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
}

}  // namespace
