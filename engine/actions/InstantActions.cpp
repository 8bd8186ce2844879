/*
 * Runs one-shot steps on a node or calls a function, with the work done in update and the time
 * argument ignored. Steps that change the node do nothing without a target. The create functions
 * hand out autoreleased objects, and clone passes the stored setting back through create, so a
 * copy needs no state from a run.
 */
#include "engine/actions/InstantActions.h"

#include "engine/scene/Node.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    return autoreleased(new CallFunc(std::move(function)));
}

void CallFunc::update(float t) {
    (void)t;
    // Calling an empty std::function throws, so an empty one makes this step do nothing.
    if (_function) _function();
}

CallFunc* CallFunc::clone() const {
    return create(_function);
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    return autoreleased(new CallFuncN(std::move(function)));
}

void CallFuncN::update(float t) {
    (void)t;
    // The target is passed on unchecked, so the function itself must cope with null.
    if (_function) _function(_target);
}

CallFuncN* CallFuncN::clone() const {
    return create(_function);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return autoreleased(new RemoveSelf(cleanup));
}

void RemoveSelf::update(float t) {
    (void)t;
    if (_target) _target->removeFromParentAndCleanup(_cleanup);
}

RemoveSelf* RemoveSelf::clone() const {
    return create(_cleanup);
}

Show* Show::create() {
    return autoreleased(new Show());
}

void Show::update(float t) {
    (void)t;
    if (_target) _target->setVisible(true);
}

Show* Show::clone() const {
    return create();
}

ActionInstant* Show::reverse() const {
    return Hide::create();
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}

void Hide::update(float t) {
    (void)t;
    if (_target) _target->setVisible(false);
}

Hide* Hide::clone() const {
    return create();
}

ActionInstant* Hide::reverse() const {
    return Show::create();
}

ToggleVisibility* ToggleVisibility::create() {
    return autoreleased(new ToggleVisibility());
}

void ToggleVisibility::update(float t) {
    (void)t;
    // Visibility is read when the step runs, so two toggles cancel out.
    if (_target) _target->setVisible(!_target->isVisible());
}

ToggleVisibility* ToggleVisibility::clone() const {
    return create();
}

Place* Place::create(const Vec2& position) {
    return autoreleased(new Place(position));
}

void Place::update(float t) {
    (void)t;
    if (_target) _target->setPosition(_position);
}

Place* Place::clone() const {
    return create(_position);
}

}  // namespace engine
