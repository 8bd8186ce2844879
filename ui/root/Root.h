// The root of the UI on a scene: a full-screen component whose display node sits in the
// scene at a z-order, the layer that windows are shown on, and the switch of the UI's own
// sounds. Any code can reach the root of the running scene with getInstance().
#pragma once

#include <string>

#include "ui/objects/Component.h"

namespace engine {
class Scene;
}

namespace ui {

class Window;

class Root : public Component {
  public:
    // A root on `scene` at `zOrder`, as large as the visible screen. Autoreleased; the
    // scene's code keeps it (retain) for as long as the scene lives.
    static Root* create(engine::Scene* scene, int zOrder = 1000);
    // The root of the running scene; while a scene is still being built (before it runs),
    // the root created last. Null when there is none.
    static Root* getInstance();
    ~Root() override;

    engine::Scene* getScene() const { return _scene; }

    // --- Windows -------------------------------------------------------------------------
    // Shows `window` on top of everything (bringing it to the front if it is shown).
    // The root keeps the window it showed last alive, hidden or not, until it shows
    // another one: code that holds a plain pointer to its "current window" may still call
    // hide() on it after it has closed.
    void showWindow(Window* window);
    // Plays the window's closing and then takes it off the root.
    void hideWindow(Window* window);
    // Takes the window off at once: it leaves the stage and its exit event fires.
    void hideWindowImmediately(Window* window);
    // The front-most window on the root, including one that is still closing; null when no
    // window is shown.
    Window* getTopWindow() const;

    // --- UI sounds -----------------------------------------------------------------------
    void setSoundEnabled(bool enabled) { _soundEnabled = enabled; }
    bool isSoundEnabled() const { return _soundEnabled; }
    void setSoundVolume(float volume) { _soundVolume = volume; }
    float getSoundVolume() const { return _soundVolume; }
    // Plays a sound file through the engine's audio engine if UI sounds are enabled.
    void playSound(const std::string& file);

  protected:
    Root() = default;

  private:
    engine::Scene* _scene = nullptr;
    Window* _lastShown = nullptr;
    bool _soundEnabled = true;
    float _soundVolume = 1;
};

}  // namespace ui
