// A bar between a minimum and a maximum: the template's child "bar" is as wide as the
// value's share of the range (clamped to the range; the value itself is kept as set).
#pragma once

#include "ui/objects/Component.h"

namespace ui {

class ProgressBar : public Component {
  public:
    static ProgressBar* create();

    void setup(const ProgressDef& def);
    void setMin(float min);
    void setMax(float max);
    void setValue(float value);
    float getMin() const { return _min; }
    float getMax() const { return _max; }
    float getValue() const { return _value; }
    // The bar's share of its full width, 0 to 1.
    float getFillRatio() const;

  protected:
    ProgressBar() = default;
    void onSizeChanged() override;

  private:
    void updateBar();

    float _min = 0, _max = 100, _value = 0;
    float _barFullWidth = -1;  // measured when the bar is first sized
};

}  // namespace ui
