/*
 * Sizes the child "bar" from its measured full width whenever the value, the limits or the
 * object's size change. Call setup once the child exists; until it has measured the bar, the
 * setters only store their numbers.
 */
#include "ui/objects/ProgressBar.h"

namespace ui {

ProgressBar* ProgressBar::create() {
    auto* p = new ProgressBar();
    p->autorelease();
    return p;
}

void ProgressBar::setup(const ProgressDef& def) {
    _min = def.min;
    _max = def.max;
    _value = def.value;
    if (Object* bar = getChild("bar")) _barFullWidth = bar->getWidth();
    updateBar();
}

void ProgressBar::setMin(float min) {
    _min = min;
    updateBar();
}

void ProgressBar::setMax(float max) {
    _max = max;
    updateBar();
}

void ProgressBar::setValue(float value) {
    _value = value;
    updateBar();
}

float ProgressBar::getFillRatio() const {
    // An empty or reversed range has no share to compute: with both limits at 5, value 5 is full
    // and 4 is empty.
    if (!(_max > _min)) return _value >= _max ? 1.f : 0.f;
    float r = (_value - _min) / (_max - _min);
    return r < 0 ? 0 : (r > 1 ? 1 : r);
}

void ProgressBar::onSizeChanged() {
    // Let the bar follow the new size at its full width, then apply the value again.
    Object* bar = getChild("bar");
    if (bar && _barFullWidth >= 0) bar->setSize(_barFullWidth, bar->getHeight());
    Component::onSizeChanged();
    if (bar && _barFullWidth >= 0) _barFullWidth = bar->getWidth();
    updateBar();
}

void ProgressBar::updateBar() {
    Object* bar = getChild("bar");
    if (!bar || _barFullWidth < 0) return;
    // Full width 200, range 0 to 50 and value 20 give 200 * 0.4 = 80.
    float w = _barFullWidth * getFillRatio();
    bar->setSize(w, bar->getHeight());
    bar->setVisible(w > 0.5f);
}

}  // namespace ui
