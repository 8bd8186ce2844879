/*
 * Moves a node's opacity or colour from the value it has at the start to a fixed end value. The
 * end is set at construction, startWithTarget() reads the start from the node, and update() blends
 * the two for progress t. Clones do not take the start value along; they read their own when
 * started.
 */
#include "engine/actions/ColorActions.h"

#include "engine/actions/ActionMath.h"
#include "engine/scene/Node.h"

namespace engine {

using action_math::lerpByte;

FadeTo::FadeTo(float duration, uint8_t opacity) : _end(opacity) {
    initWithDuration(duration);
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return autoreleased(new FadeTo(duration, opacity));
}

// Reads the start anew on every run, so in a Repeat the second pass begins at the end value the
// first one left.
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getOpacity();
}

// From 200 to 0, t = 0.25 gives 200 * 0.75 = 150.
void FadeTo::update(float t) {
    if (_target) _target->setOpacity(lerpByte(_start, _end, t));
}

FadeTo* FadeTo::clone() const {
    return autoreleased(new FadeTo(_duration, _end));
}

FadeIn* FadeIn::create(float duration) {
    return autoreleased(new FadeIn(duration));
}

// Without this override a copy would be a plain FadeTo and lose the reverse() below.
FadeIn* FadeIn::clone() const {
    return autoreleased(new FadeIn(_duration));
}

// Fades to 0, not back to the opacity the fade-in began with.
FadeTo* FadeIn::reverse() const {
    return FadeOut::create(_duration);
}

FadeOut* FadeOut::create(float duration) {
    return autoreleased(new FadeOut(duration));
}

FadeOut* FadeOut::clone() const {
    return autoreleased(new FadeOut(_duration));
}

FadeTo* FadeOut::reverse() const {
    return FadeIn::create(_duration);
}

TintTo::TintTo(float duration, const Color3B& color) : _end(color) {
    initWithDuration(duration);
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    return autoreleased(new TintTo(duration, color));
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getColor();
}

void TintTo::update(float t) {
    if (!_target) return;
    _target->setColor(Color3B(lerpByte(_start.r, _end.r, t), lerpByte(_start.g, _end.g, t),
                              lerpByte(_start.b, _end.b, t)));
}

TintTo* TintTo::clone() const {
    return autoreleased(new TintTo(_duration, _end));
}

}  // namespace engine
