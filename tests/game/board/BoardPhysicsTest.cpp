// The board's Box2D world on its own: walls, shot bodies, the two listeners, freezing.
#include <gtest/gtest.h>

#include <vector>

#include "game/board/B2ContractListener.h"
#include "game/board/B2RayCastListener.h"
#include "game/board/BoardPhysics.h"
#include "game/board/BoardTypes.h"
#include "game/board/PairingRule.h"

namespace {

// Has the fields the pairing rule works on, without a scene node. `TestBall{2}` sets the index and
// leaves the ball idle and not magnum.
struct TestBall {
    int index = 1;
    BallState state = BALL_IDLE;
    bool magnum = false;
};

TEST(BoardPhysics, WallsOfA720By1000Board) {
    auto world = createBoardWorld();
    EXPECT_FLOAT_EQ(world->GetGravity().y, 9.8f);
    EXPECT_FLOAT_EQ(world->GetGravity().x, 0.0f);
    // Box2D stops simulating a sleeping body until something wakes it.
    EXPECT_FALSE(world->GetAllowSleeping());
    EXPECT_TRUE(world->GetContinuousPhysics());
    b2Body* walls = createBoardWalls(*world, 720, 1000);
    EXPECT_EQ(walls->GetType(), b2_staticBody);
    // Zero user data is what tells a wall from a ball: ballOfBody() gives null for it.
    EXPECT_EQ(walls->GetUserData().pointer, 0u);
    std::vector<std::pair<b2Vec2, b2Vec2>> edges;
    for (b2Fixture* f = walls->GetFixtureList(); f; f = f->GetNext()) {
        // Must stop the test on failure, because the cast below is valid only for an edge shape.
        ASSERT_EQ(f->GetType(), b2Shape::e_edge);
        auto* e = static_cast<b2EdgeShape*>(f->GetShape());
        edges.push_back({e->m_vertex1, e->m_vertex2});
        EXPECT_FLOAT_EQ(f->GetFriction(), 0.2f);
        EXPECT_FLOAT_EQ(f->GetRestitution(), 0.0f);
        // Box2D needs each side's category to meet the other's mask. Balls use 0x0011 for both,
        // which shares bit 0x0001 with the walls.
        EXPECT_EQ(f->GetFilterData().categoryBits, 0x0001);
        EXPECT_EQ(f->GetFilterData().maskBits, 0xFFFF);
    }
    // The checks below index `edges` up to 3, so a wrong count has to end the test here.
    ASSERT_EQ(edges.size(), 4u);
    // Box2D keeps fixtures newest first: top, right, left, bottom.
    auto expect = [&](size_t i, float x1, float y1, float x2, float y2) {
        EXPECT_FLOAT_EQ(edges[i].first.x, x1);
        EXPECT_FLOAT_EQ(edges[i].first.y, y1);
        EXPECT_FLOAT_EQ(edges[i].second.x, x2);
        EXPECT_FLOAT_EQ(edges[i].second.y, y2);
    };
    // Pixels become metres at 32 to one: 720 / 32 = 22.5 and 1000 / 32 = 31.25.
    expect(3, 0, 0, 22.5f, 0);
    expect(2, 0, 0, 0, 31.25f);
    expect(1, 22.5f, 0, 22.5f, 31.25f);
    expect(0, 0, 31.25f, 22.5f, 31.25f);
}

// Gravity points to larger y, so the top wall is where balls settle, as a floor would be.
TEST(BoardPhysics, AShotBodyFliesUpAndComesToRestUnderTheTopWall) {
    auto world = createBoardWorld();
    createBoardWalls(*world, 720, 1000);
    TestBall ball{2};
    b2Body* body =
        createShotBody(*world, reinterpret_cast<uintptr_t>(&ball), {337.5f, 95.0f}, 90.0f, 2);
    EXPECT_EQ(ballOfBody<TestBall>(body), &ball);
    EXPECT_FLOAT_EQ(body->GetPosition().x, 337.5f / 32);
    EXPECT_FLOAT_EQ(body->GetLinearVelocity().y, 40.0f);
    EXPECT_FLOAT_EQ(body->GetAngularVelocity(), 0.5f);
    b2Fixture* f = body->GetFixtureList();
    // The body is one pixel larger than half the diameter: 90 / 2 + 1 = 46 px.
    EXPECT_FLOAT_EQ(f->GetShape()->m_radius, 46.0f / 32);
    EXPECT_FLOAT_EQ(f->GetDensity(), 0.1f);
    EXPECT_FLOAT_EQ(f->GetRestitution(), 0.1f);
    EXPECT_FLOAT_EQ(f->GetFriction(), 1.0f);
    EXPECT_EQ(f->GetFilterData().categoryBits, 0x0011);
    EXPECT_EQ(f->GetFilterData().maskBits, 0x0011);
    EXPECT_FALSE(body->IsSleepingAllowed());
    // Four seconds of play. The way to the wall is 1000 - 95 - 46 = 859 px, about 27 m, covered in
    // under 0.7 s at 40 m/s, and the rest lets the small bounces die out.
    for (int i = 0; i < 240; ++i) world->Step(1.0f / 60, 6, 1);
    // Resting against the top wall: its top touches y = 1000 px.
    EXPECT_NEAR(body->GetPosition().y * 32 + 46.0f, 1000.0f, 1.5f);
    EXPECT_NEAR(body->GetLinearVelocity().y, 0.0f, 0.5f);
}

TEST(BoardPhysics, FrozenBodiesStopAndLeaveContactsAndRays) {
    auto world = createBoardWorld();
    createBoardWalls(*world, 720, 1000);
    TestBall ball{1};
    b2Body* body = createShotBody(*world, reinterpret_cast<uintptr_t>(&ball), {360, 500}, 81.0f, 1);
    // The force is still pending when the body is frozen, so the steps below would show it if
    // freezing let it through.
    body->ApplyForceToCenter({5, 5}, true);
    freezeBody(body);
    EXPECT_FALSE(body->IsEnabled());
    EXPECT_FALSE(body->IsAwake());
    EXPECT_FLOAT_EQ(body->GetLinearVelocity().Length(), 0.0f);
    EXPECT_FLOAT_EQ(body->GetAngularVelocity(), 0.0f);
    // In this half second gravity alone would carry a free body more than 1 m, so an unchanged y
    // proves that the body is out of the simulation.
    for (int i = 0; i < 30; ++i) world->Step(1.0f / 60, 6, 1);
    EXPECT_FLOAT_EQ(body->GetPosition().y, 500.0f / 32);

    B2RayCastListener rays;
    std::vector<float> fractions;
    // Keeps the fractions in the order of the reports, which the checks on `back()` depend on.
    rays.callback = [&](int kind, b2Vec2, b2Vec2, float fraction) {
        EXPECT_EQ(kind, 1);
        fractions.push_back(fraction);
    };
    world->RayCast(&rays, {360.0f / 32, 100.0f / 32}, {360.0f / 32, 1000.0f / 32});
    // `back()` on an empty vector is undefined, so the test has to stop if nothing was hit.
    ASSERT_FALSE(fractions.empty());
    EXPECT_NEAR(fractions.back(), 1.0f, 1e-4f);  // only the top wall

    // No step is needed before the next ray: enabling a body puts its fixtures back into Box2D's
    // broad phase at once.
    releaseBody(body);
    EXPECT_TRUE(body->IsEnabled());
    EXPECT_TRUE(body->IsAwake());
    // Drops the hits of the frozen pass, so that the last entry belongs to the second ray.
    fractions.clear();
    world->RayCast(&rays, {360.0f / 32, 100.0f / 32}, {360.0f / 32, 1000.0f / 32});
    ASSERT_FALSE(fractions.empty());
    // The last report is the nearest hit: the ball's lower edge at 500 - 41.5 px.
    EXPECT_NEAR(fractions.back(), (500.0f - 41.5f - 100.0f) / 900.0f, 1e-4f);
}

// The radius is 108 / 2 + 1 = 55 px and the centres are 100 px apart, so neighbours overlap by 10
// px. The middle ball touches both others, which offers two equal pairs, yet only one may merge.
TEST(BoardPhysics, ContactListenerSeesTouchingBallsAndThreeEqualBallsMergeOnePair) {
    auto world = createBoardWorld();
    createBoardWalls(*world, 720, 1000);
    TestBall balls[3] = {{4}, {4}, {4}};
    // Three touching balls in a row under the top wall.
    for (int i = 0; i < 3; ++i)
        createShotBody(*world, reinterpret_cast<uintptr_t>(&balls[i]),
                       {250.0f + i * 100.0f, 940.0f}, 108.0f, 4);
    B2ContractListener contacts;
    int calls = 0, merges = 0, wallContacts = 0;
    // Runs inside the world's step, where Box2D forbids creating or destroying bodies. It only
    // counts and marks states.
    contacts.callback = [&](b2Contact* c) {
        ++calls;
        auto* a = ballOfBody<TestBall>(c->GetFixtureA()->GetBody());
        auto* b = ballOfBody<TestBall>(c->GetFixtureB()->GetBody());
        // One side is a wall here, and its null pointer must not reach the pairing rule.
        if (!a || !b) {
            ++wallContacts;
            return;
        }
        if (applyPairingRule(*a, *b)) ++merges;
    };
    world->SetContactListener(&contacts);
    world->Step(1.0f / 60, 6, 1);
    EXPECT_GT(calls, 0);
    EXPECT_GT(wallContacts, 0);
    EXPECT_EQ(merges, 1);
    // One merge uses up two balls, one merging and one consumed, and the third must stay idle
    // although it touches a marked ball.
    int idle = 0, merging = 0, consumed = 0;
    for (auto& b : balls) {
        idle += b.state == BALL_IDLE;
        merging += b.state == BALL_MERGING;
        consumed += b.state == BALL_CONSUMED;
    }
    EXPECT_EQ(idle, 1);
    EXPECT_EQ(merging, 1);
    EXPECT_EQ(consumed, 1);
    // The listener is declared after the world and so is destroyed before it; the world must not
    // keep a pointer to it.
    world->SetContactListener(nullptr);
}

TEST(BoardPhysics, GrowthKicksTheSpinAndSetsTheNewDensity) {
    auto world = createBoardWorld();
    TestBall ball{3};
    b2Body* body = createShotBody(*world, reinterpret_cast<uintptr_t>(&ball), {360, 500}, 99.0f, 3);
    // A shot body starts with a spin of its own. Clearing it leaves the growth impulse as the sole
    // source of the final spin.
    body->SetAngularVelocity(0);
    // Taken before growBody() changes the shape. The check avoids a division by zero for a body
    // without rotational inertia.
    const float invIBefore = body->GetInertia() > 0 ? 1.0f / body->GetInertia() : 0.0f;
    growBody(body, 108.0f, 4, 2.0f);
    b2Fixture* f = body->GetFixtureList();
    EXPECT_FLOAT_EQ(f->GetShape()->m_radius, 55.0f / 32);
    EXPECT_FLOAT_EQ(f->GetDensity(), 0.2f);
    // The impulse was applied with the old inertia, before the mass was recomputed.
    EXPECT_NEAR(body->GetAngularVelocity(), 2.0f * invIBefore, 1e-4f);
    // Box2D does not update the mass when only the density or radius is changed, so this shows it
    // was recomputed: 0.2 * pi * 1.71875² is about 1.856.
    EXPECT_NEAR(body->GetMass(), 0.2f * b2_pi * (55.0f / 32) * (55.0f / 32), 1e-4f);
}

}  // namespace
