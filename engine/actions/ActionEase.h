// Ease actions: wrap a timed action and play it through an easing curve (Easing.h), so the
// inner action sees eased time. The duration is the inner action's.
// Every curve has its class, EaseBackIn ... EaseSineOut (Ease<curve>); ActionEase::create
// makes the wrapper for a curve chosen at run time.
#pragma once

#include "engine/actions/Action.h"
#include "engine/actions/Easing.h"

namespace engine {

class ActionEase : public ActionInterval {
  public:
    // The wrapper of `curve` around `inner` (its dynamic type is Ease<curve>); null when
    // `inner` is null or the curve is out of range (logged).
    static ActionEase* create(EaseCurve curve, ActionInterval* inner);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionEase* clone() const override;
    // The reversed inner action under the reverse curve (in <-> out).
    ActionEase* reverse() const override;

    EaseCurve getCurve() const { return _curve; }
    ActionInterval* getInnerAction() const { return _inner; }

  protected:
    ActionEase(EaseCurve curve, ActionInterval* inner);
    ~ActionEase() override;
    static void logNullInner(EaseCurve curve);

    EaseCurve _curve;
    easing::CurveFunction _function;
    ActionInterval* _inner;
};

template <EaseCurve Curve>
class Ease final : public ActionEase {
  public:
    static constexpr EaseCurve CURVE = Curve;
    // Null when `inner` is null (logged).
    static Ease* create(ActionInterval* inner) {
        if (!inner) {
            logNullInner(Curve);
            return nullptr;
        }
        return autoreleased(new Ease(inner));
    }

  private:
    explicit Ease(ActionInterval* inner) : ActionEase(Curve, inner) {}
};

using EaseLinear = Ease<EaseCurve::Linear>;
using EaseBackIn = Ease<EaseCurve::BackIn>;
using EaseBackInOut = Ease<EaseCurve::BackInOut>;
using EaseBackOut = Ease<EaseCurve::BackOut>;
using EaseBounceIn = Ease<EaseCurve::BounceIn>;
using EaseBounceInOut = Ease<EaseCurve::BounceInOut>;
using EaseBounceOut = Ease<EaseCurve::BounceOut>;
using EaseCircleIn = Ease<EaseCurve::CircleIn>;
using EaseCircleInOut = Ease<EaseCurve::CircleInOut>;
using EaseCircleOut = Ease<EaseCurve::CircleOut>;
using EaseCubicIn = Ease<EaseCurve::CubicIn>;
using EaseCubicInOut = Ease<EaseCurve::CubicInOut>;
using EaseCubicOut = Ease<EaseCurve::CubicOut>;
// Elastic eases use the period easing::DEFAULT_ELASTIC_PERIOD (0.3).
using EaseElasticIn = Ease<EaseCurve::ElasticIn>;
using EaseElasticInOut = Ease<EaseCurve::ElasticInOut>;
using EaseElasticOut = Ease<EaseCurve::ElasticOut>;
using EaseExponentialIn = Ease<EaseCurve::ExponentialIn>;
using EaseExponentialInOut = Ease<EaseCurve::ExponentialInOut>;
using EaseExponentialOut = Ease<EaseCurve::ExponentialOut>;
using EaseQuadraticIn = Ease<EaseCurve::QuadraticIn>;
using EaseQuadraticInOut = Ease<EaseCurve::QuadraticInOut>;
using EaseQuadraticOut = Ease<EaseCurve::QuadraticOut>;
using EaseQuarticIn = Ease<EaseCurve::QuarticIn>;
using EaseQuarticInOut = Ease<EaseCurve::QuarticInOut>;
using EaseQuarticOut = Ease<EaseCurve::QuarticOut>;
using EaseQuinticIn = Ease<EaseCurve::QuinticIn>;
using EaseQuinticInOut = Ease<EaseCurve::QuinticInOut>;
using EaseQuinticOut = Ease<EaseCurve::QuinticOut>;
using EaseSineIn = Ease<EaseCurve::SineIn>;
using EaseSineInOut = Ease<EaseCurve::SineInOut>;
using EaseSineOut = Ease<EaseCurve::SineOut>;

}  // namespace engine
