/*
 * Builds the board's physics and changes its bodies later on. createShotBody and
 * createRestoredBody each fill a body definition and share createBallBody for the circle, so every
 * ball has exactly one fixture; setBodyRadius and growBody rely on that when they touch only the
 * first. The ball's address travels in the user data, so the ball must stay at that address as
 * long as ballOfBody may be asked for it.
 */
#include "game/board/BoardPhysics.h"

#include "game/board/BoardTypes.h"

std::unique_ptr<b2World> createBoardWorld() {
    auto world = std::make_unique<b2World>(b2Vec2(0.0f, BOARD_GRAVITY));
    // Box2D skips contacts between sleeping bodies, so with sleep allowed, balls at rest would
    // stop reaching the contact listener's PreSolve.
    world->SetAllowSleeping(false);
    // Keeps fast balls from passing through the static walls. Ball against ball is not covered,
    // since shots are not bullets.
    world->SetContinuousPhysics(true);
    return world;
}

b2Body* createBoardWalls(b2World& world, float width, float height) {
    b2BodyDef def;
    b2Body* walls = world.CreateBody(&def);
    const float w = width / PTM_RATIO, h = height / PTM_RATIO;
    const b2Vec2 edges[4][2] = {
        {{0, 0}, {w, 0}},  // bottom
        {{0, 0}, {0, h}},  // left
        {{w, 0}, {w, h}},  // right
        {{0, h}, {w, h}},  // top
    };
    for (const auto& edge : edges) {
        b2EdgeShape shape;
        // CreateFixture clones the shape, so a local one is enough.
        shape.SetTwoSided(edge[0], edge[1]);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 0.0f;
        walls->CreateFixture(&fixture);
    }
    return walls;
}

namespace {

b2Body* createBallBody(b2World& world, const b2BodyDef& def, float contentWidth, float density,
                       float restitution) {
    b2Body* body = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_p.Set(0, 0);
    // In metres: a picture 90 pixels wide gives 46 / PTM_RATIO.
    circle.m_radius = (contentWidth * 0.5f + 1.0f) / PTM_RATIO;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.friction = 1.0f;
    fixture.restitution = restitution;
    fixture.density = density;
    fixture.isSensor = false;
    // The walls keep Box2D's default category 0x0001, which this mask contains; without that bit
    // balls would fly through them.
    fixture.filter.categoryBits = BALL_COLLISION_BITS;
    fixture.filter.maskBits = BALL_COLLISION_BITS;
    fixture.filter.groupIndex = 0;
    body->CreateFixture(&fixture);
    return body;
}

}  // namespace

b2Body* createShotBody(b2World& world, uintptr_t ball, engine::Vec2 position, float contentWidth,
                       int index) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(position.x / PTM_RATIO, position.y / PTM_RATIO);
    def.angle = 0;
    def.linearVelocity.Set(0, SHOT_SPEED);
    def.angularVelocity = SHOT_SPIN;
    def.linearDamping = 0;
    def.angularDamping = 0;
    def.allowSleep = false;
    def.awake = true;
    def.fixedRotation = false;
    def.bullet = false;
    def.enabled = true;
    def.gravityScale = 1;
    def.userData.pointer = ball;
    return createBallBody(world, def, contentWidth, index * 0.05f, 0.1f);
}

b2Body* createRestoredBody(b2World& world, uintptr_t ball, engine::Vec2 position,
                           float contentWidth, int index, float vy, float w, float restitution) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(position.x / PTM_RATIO, position.y / PTM_RATIO);
    def.angle = 0;
    def.linearVelocity.Set(0, vy);
    def.angularVelocity = w;
    def.linearDamping = 0.8f;
    def.angularDamping = 0;
    // Has no effect while the world itself disallows sleeping.
    def.allowSleep = true;
    def.awake = true;
    def.enabled = true;
    def.gravityScale = 1;
    def.userData.pointer = ball;
    return createBallBody(world, def, contentWidth, index * 5.0f, restitution);
}

void freezeBody(b2Body* body) {
    body->SetLinearVelocity(b2Vec2(0, 0));
    body->SetAngularVelocity(0);
    // Putting a body to sleep also clears its accumulated force, torque and sleep time.
    body->SetAwake(false);
    // Destroys the body's contacts, and Box2D asserts that the world is not inside Step, so
    // contact callbacks must not get here.
    body->SetEnabled(false);
}

void releaseBody(b2Body* body) {
    body->SetAwake(true);
    body->SetEnabled(true);
}

void setBodyRadius(b2Body* body, float radiusPixels) {
    b2Fixture* fixture = body->GetFixtureList();
    // Leaves bodies without a fixture and the walls' edges alone. The mass stays as it was until
    // ResetMassData, which growBody calls.
    if (!fixture || fixture->GetType() != b2Shape::e_circle) return;
    fixture->GetShape()->m_radius = radiusPixels / PTM_RATIO;
}

void growBody(b2Body* body, float contentWidth, int newIndex, float kick) {
    b2Fixture* fixture = body->GetFixtureList();
    setBodyRadius(body, contentWidth * 0.5f + 1.0f);
    // The impulse changes the spin at once, using the old inertia; the torque below waits for the
    // next step and acts on the new one.
    if (body->GetType() == b2_dynamicBody) body->ApplyAngularImpulse(kick, true);
    // A restored ball moves to the shot scale here: growing from index 7 to 8 takes its density
    // from 35 to 0.4.
    if (fixture) fixture->SetDensity(newIndex * 0.05f);
    if (body->GetType() == b2_dynamicBody) body->ApplyTorque(2.0f * kick, true);
    // Must come last: SetDensity and the new radius do not alter the mass by themselves.
    body->ResetMassData();
}
