/*
 * Plays a timed action through a curve: the wrapper keeps the clock and passes the curved time
 * straight to the inner action's update. For a curve chosen at run time, a table built at compile
 * time supplies the factory of the matching Ease type.
 */
#include "engine/actions/ActionEase.h"

#include <array>
#include <utility>

#include "engine/base/Log.h"

namespace engine {

namespace {

using Factory = ActionEase* (*)(ActionInterval*);

template <EaseCurve Curve>
ActionEase* createEase(ActionInterval* inner) {
    return Ease<Curve>::create(inner);
}

template <size_t... I>
constexpr std::array<Factory, sizeof...(I)> makeFactories(std::index_sequence<I...>) {
    return {{&createEase<static_cast<EaseCurve>(I)>...}};
}

constexpr auto FACTORIES = makeFactories(std::make_index_sequence<EASE_CURVE_COUNT>());

}  // namespace

void ActionEase::logNullInner(EaseCurve curve) {
    log("ActionEase::create: the action to ease (curve %d) is null", static_cast<int>(curve));
}

ActionEase::ActionEase(EaseCurve curve, ActionInterval* inner)
    : _curve(curve), _function(easing::curveFunction(curve)), _inner(inner) {
    // Needs a non-null inner action; Ease::create turns null away before constructing.
    _inner->retain();
    // The duration is copied, so a later setDuration on the inner action does not reach the
    // wrapper.
    initWithDuration(inner->getDuration());
}

ActionEase::~ActionEase() {
    _inner->release();
}

ActionEase* ActionEase::create(EaseCurve curve, ActionInterval* inner) {
    int index = static_cast<int>(curve);
    if (index < 0 || index >= EASE_CURVE_COUNT) {
        log("ActionEase::create: no easing curve %d", index);
        return nullptr;
    }
    return FACTORIES[index](inner);
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The inner action's step is bypassed, so its own elapsed time does not advance.
    _inner->update(_function(t));
}

ActionEase* ActionEase::clone() const {
    return create(_curve, _inner->clone());
}

ActionEase* ActionEase::reverse() const {
    ActionInterval* r = _inner->reverse();
    return r ? create(reverseCurve(_curve), r) : nullptr;
}

}  // namespace engine
