// Timed actions that move a node: straight moves and cubic Bezier curves, relative (By) and
// absolute (To). The 2D forms move x and y only; the 3D forms also move z.
// Relative moves add up: when something else moves the node while a By action runs (another
// action, or the game), the By action carries that change along instead of undoing it.
#pragma once

#include "engine/actions/Action.h"
#include "engine/math/Vec2.h"

namespace engine {

class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(float duration, const Vec2& delta);
    static MoveBy* create(float duration, const Vec3& delta);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

  protected:
    MoveBy(float duration, const Vec3& delta, bool is3D);
    Vec3 currentPosition() const;
    void setPosition(const Vec3& position);

    Vec3 _delta;
    bool _is3D;
    Vec3 _start;
    Vec3 _previous;  // where this action last put the node
};

// Moves to an end point; the node arrives exactly there.
class MoveTo : public ActionInterval {
  public:
    static MoveTo* create(float duration, const Vec2& position);
    static MoveTo* create(float duration, const Vec3& position);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;

  protected:
    MoveTo(float duration, const Vec3& end, bool is3D);

    Vec3 _end;
    bool _is3D;
    Vec3 _start;
};

// A cubic Bezier curve: start, two control points, end.
struct BezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint1;
    Vec2 controlPoint2;
};

// Follows a curve whose points are relative to the node's start position.
class BezierBy : public ActionInterval {
  public:
    static BezierBy* create(float duration, const BezierConfig& config);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    BezierBy* clone() const override;
    BezierBy* reverse() const override;

    // The point of a cubic Bezier curve from the origin at t.
    static Vec2 pointAt(const BezierConfig& relative, float t);

  protected:
    BezierBy(float duration, const BezierConfig& config);

    BezierConfig _config;  // as given
    BezierConfig _curve;   // relative to _start, as followed
    Vec2 _start;
    Vec2 _previous;
};

// Follows a curve given in the parent's space.
class BezierTo : public BezierBy {
  public:
    static BezierTo* create(float duration, const BezierConfig& config);

    void startWithTarget(Node* target) override;
    BezierTo* clone() const override;
    BezierTo* reverse() const override { return nullptr; }

  protected:
    BezierTo(float duration, const BezierConfig& config);
};

}  // namespace engine
