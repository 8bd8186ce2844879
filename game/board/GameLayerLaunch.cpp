// The launch line: whether the pile blocks it above the waiting ball (which the overflow count
// and the shot both ask), and the dashed line that shows it on the board.
#include <box2d/box2d.h>

#include <algorithm>

#include "engine/2d/Sprite.h"
#include "game/board/BallRules.h"
#include "game/board/BoardPhysics.h"
#include "game/board/Bullet.h"
#include "game/board/GameLayer.h"
#include "game/board/LaunchLine.h"
#include "game/board/OverflowDetector.h"

using namespace engine;

namespace {

// A ball still on its way up is not part of the pile.
bool isRising(b2Body* body, float speed) {
    return body->GetUserData().pointer != 0 && body->GetLinearVelocity().y > speed;
}

// The nearest fixture on the ray that is not a rising shot (walls count).
class PileRay : public b2RayCastCallback {
  public:
    float ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2&, float fraction) override {
        if (isRising(fixture->GetBody(), RISING_SHOT_SPEED)) return -1;  // look through it
        if (!hit || fraction < nearest) nearest = fraction;
        hit = true;
        return fraction;  // only nearer fixtures from here on
    }
    bool hit = false;
    float nearest = 1;
};

// Whether a ball of the pile overlaps the circle (centre, radius), in metres.
class PileOverlap : public b2QueryCallback {
  public:
    PileOverlap(b2Vec2 centre, float radius) : _centre(centre), _radius(radius) {}
    bool ReportFixture(b2Fixture* fixture) override {
        b2Body* body = fixture->GetBody();
        if (body->GetUserData().pointer == 0 || isRising(body, RISING_BELOW_START_SPEED))
            return true;
        if (fixture->GetType() != b2Shape::e_circle) return true;
        const float reach = fixture->GetShape()->m_radius + _radius;
        if ((body->GetPosition() - _centre).LengthSquared() < reach * reach) found = true;
        return !found;
    }
    bool found = false;

  private:
    b2Vec2 _centre;
    float _radius;
};

bool pileOverlaps(const b2World& world, b2Vec2 centre, float radius) {
    PileOverlap query(centre, radius);
    b2AABB box;
    box.lowerBound = centre - b2Vec2(radius, radius);
    box.upperBound = centre + b2Vec2(radius, radius);
    world.QueryAABB(&query, box);
    return query.found;
}

}  // namespace

float GameLayer::launchRoom(float x) {
    const float height = getContentSize().height;
    Node* ball = getChildByTag(TAG_WAITING_BALL);
    if (!ball || !world) return height;
    const Vec2 at(x, ball->getPositionY());
    const Size size = ball->getContentSize();
    const b2Vec2 centre(at.x / PTM_RATIO, at.y / PTM_RATIO);
    const b2Vec2 start(at.x / PTM_RATIO, (at.y + size.height) / PTM_RATIO);
    // A pile ball on the waiting ball's place, or one that came down over the ray's start (a ray
    // that starts inside a circle does not see it), leaves no room at all. The waiting ball is
    // measured as the body a shot gives it; half a pixel is left for balls merely touching it.
    const float radius = (size.width * 0.5f + 0.5f) / PTM_RATIO;
    if (pileOverlaps(*world, centre, radius) || pileOverlaps(*world, start, 0)) return 0;
    const b2Vec2 end(start.x, height / PTM_RATIO);
    if (end.y <= start.y) return 0;
    PileRay ray;
    world->RayCast(&ray, start, end);
    return (ray.hit ? ray.nearest : 1) * (end.y - start.y) * PTM_RATIO;
}

bool GameLayer::launchBlocked(float x) {
    const float room = launchRoom(x);
    return room <= 0 || (_guideHeight > 0 && room <= OVERFLOW_SCALE * _guideHeight);
}

void GameLayer::drawLaunchLine() {
    if (!launchLine) {
        launchLine = Sprite::createWithSpriteFrameName(LAUNCH_LINE_FRAME);
        if (!launchLine) return;  // a sheet without the picture: no line, the game goes on
        launchLine->setAnchorPoint(Vec2(0, 0.5f));
        addChild(launchLine, -1);  // under the balls
    }
    // Where the pile starts the count for the largest waiting ball: whatever ball waits, the
    // count never runs while the pile is clear of the line.
    const float largest = ballDiameter(minIndex + 3, minIndex, baseDiameter);
    const float width = launchLine->getContentSize().width;
    launchLine->setPosition(Vec2(0, launchPos.y + largest + OVERFLOW_SCALE * _guideHeight));
    launchLine->setScale(width > 0 ? getContentSize().width / width : 1, 1);
    launchLine->setVisible(_guideHeight > 0);
    if (blockedFrames > 0 && playStatus == PLAY_READY) {
        const bool bright = (blockedFrames / LAUNCH_LINE_PULSE_FRAMES) % 2 == 0;
        launchLine->setColor(LAUNCH_LINE_WARN_COLOR);
        launchLine->setOpacity(bright ? LAUNCH_LINE_WARN_OPACITY : LAUNCH_LINE_WARN_DIM_OPACITY);
    } else {
        launchLine->setColor(Color3B::WHITE);
        launchLine->setOpacity(LAUNCH_LINE_QUIET_OPACITY);
    }
}
