// The browser host: the app on the page's canvas, one frame per animation frame of the
// browser (emscripten_set_main_loop) with the real time between frames as dt, sound through
// SDL2_mixer on Web Audio, the player's data in a folder the page keeps in IndexedDB, and the
// page's script as the app's Java side. The page reports being hidden and shown again: the app
// goes to the background (its game kept, frames stopped) and comes back to the foreground.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "desktop/host/ToastOverlay.h"

namespace engine {
class ApplicationDelegate;
}

namespace web {

class GLViewWeb;
class WebScript;

// Where the page keeps the player's data (mounted on IndexedDB by the page before start).
constexpr const char* kDataFolder = "/zorvane-data";
// Where the packaged resources are.
constexpr const char* kResourceFolder = "/Resources";

class WebHost {
  public:
    static WebHost& instance();

    struct Options {
        uint32_t seed = 0;
        // Stop after this many frames (-1: never), the picture left on the canvas.
        int frames = -1;
        // Every frame advances 1/60 s, whatever the time between them, and the wall clock
        // reads the seed (runs that repeat, as on the headless host).
        bool fixedStep = false;
        // A script file played from the first frame ("" for none).
        std::string script;
    };

    // Seeds the generators, makes the view on the canvas, launches the app and starts the
    // frame loop. False (logged) when there is no WebGL or the app did not start.
    bool start(engine::ApplicationDelegate* delegate, const Options& options);

    // Plays a script (WebScript); its result is scriptCode() and scriptMessage().
    void runScript(const std::string& name, const std::string& text);
    int scriptCode() const;
    std::string scriptMessage() const;

    void enterBackground();
    void enterForeground();
    void resize(int width, int height);
    GLViewWeb* view() const { return _view; }
    // Frames drawn since start; stands still while in the background.
    int frames() const { return _frames; }
    // CPU milliseconds of the last frame (update and draw, without waiting for the browser).
    double lastFrameMs() const { return _lastFrameMs; }
    // The same summed over every frame so far.
    double totalFrameMs() const { return _totalFrameMs; }

  private:
    WebHost();
    ~WebHost();
    static void frame();
    void step(double dt);

    GLViewWeb* _view = nullptr;
    Options _options;
    int _frames = 0;
    double _lastTime = 0;
    double _lastFrameMs = 0;
    double _totalFrameMs = 0;
    bool _background = false;
    desktop::ToastOverlay _toasts;  // the page's toasts, drawn over the game
    std::unique_ptr<WebScript> _script;
};

}  // namespace web
