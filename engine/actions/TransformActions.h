// Timed actions on a node's scale, rotation and skew, absolute (To) and relative (By).
// Angles are in degrees, positive clockwise. The 2D forms leave z (scale z, rotation about
// x and y) alone; the 3D forms drive x, y and z.
#pragma once

#include "engine/actions/Action.h"
#include "engine/math/Vec2.h"

namespace engine {

// Scales to the given factors.
class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    static ScaleTo* create(float duration, float scaleX, float scaleY, float scaleZ);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;

  protected:
    ScaleTo(float duration, const Vec3& scale, bool is3D);

    Vec3 _end;
    bool _is3D;
    Vec3 _start;
};

// Multiplies the scale by the given factors over the duration.
class ScaleBy : public ScaleTo {
  public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    static ScaleBy* create(float duration, float scaleX, float scaleY, float scaleZ);

    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    // Scales by the inverse factors (a zero factor has none: null).
    ScaleBy* reverse() const override;

  protected:
    ScaleBy(float duration, const Vec3& factors, bool is3D);

    Vec3 _factors;
};

// Turns to the given angles the short way round (at most 180 degrees per axis) and ends
// exactly on them; the start is the current angle moved by whole turns where needed.
class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(float duration, float degrees);
    static RotateTo* create(float duration, const Vec3& degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;

  protected:
    RotateTo(float duration, const Vec3& degrees, bool is3D);

    Vec3 _end;
    bool _is3D;
    Vec3 _start;  // within 180 degrees of _end on each axis
};

// Turns by the given angles.
class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(float duration, float degrees);
    static RotateBy* create(float duration, const Vec3& degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

  protected:
    RotateBy(float duration, const Vec3& degrees, bool is3D);

    Vec3 _delta;
    bool _is3D;
    Vec3 _start;
};

// Skews to the given angles (degrees).
class SkewTo : public ActionInterval {
  public:
    static SkewTo* create(float duration, float skewX, float skewY);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    SkewTo* clone() const override;

  protected:
    SkewTo(float duration, const Vec2& skew);

    Vec2 _end;
    Vec2 _start;
};

// Skews by the given angles (degrees).
class SkewBy : public SkewTo {
  public:
    static SkewBy* create(float duration, float deltaX, float deltaY);

    void startWithTarget(Node* target) override;
    SkewBy* clone() const override;
    SkewBy* reverse() const override;

  protected:
    SkewBy(float duration, const Vec2& delta);

    Vec2 _delta;
};

}  // namespace engine
