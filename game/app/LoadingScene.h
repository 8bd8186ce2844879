// The loading scene a returning player sees first: the component "loading" of Package1 with a
// progress bar "n4" that fills over 2.5 to 5 seconds, then the game scene takes its place.
#pragma once

#include "engine/scene/Scene.h"

namespace ui {
class Component;
class Root;
}  // namespace ui

class LoadingScene : public engine::Scene {
  public:
    // The bar fills over a duration drawn from [MIN_DURATION, MAX_DURATION).
    static constexpr float MIN_DURATION = 2.5f;
    static constexpr float MAX_DURATION = 5.0f;

    // Autoreleased; null when init() fails.
    static LoadingScene* create();
    ~LoadingScene() override;
    bool init() override;

    ui::Component* getLoadingComponent() const { return _loading; }
    // The drawn duration of the bar, in seconds.
    float getDuration() const { return _duration; }

  protected:
    LoadingScene() = default;

  private:
    ui::Component* _loading = nullptr;  // retained
    ui::Root* _root = nullptr;          // retained
    float _duration = 0;
};
