// Timed actions on a node's opacity and colour. Values are rounded to whole steps and kept
// in 0..255, also when an ease overshoots.
#pragma once

#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/math/Color.h"

namespace engine {

// Fades from the current opacity to the given one.
class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float duration, uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;

  protected:
    FadeTo(float duration, uint8_t opacity);

    uint8_t _end;
    uint8_t _start = 255;
};

// Fades to fully opaque (255).
class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;

  protected:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

// Fades to fully transparent (0).
class FadeOut : public FadeTo {
  public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;

  protected:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

// Tints from the current colour to the given one.
class TintTo : public ActionInterval {
  public:
    static TintTo* create(float duration, const Color3B& color);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override;

  protected:
    TintTo(float duration, const Color3B& color);

    Color3B _end;
    Color3B _start;
};

}  // namespace engine
