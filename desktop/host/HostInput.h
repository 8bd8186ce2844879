// Every input a headless run gives the app goes through here: touches (in design pixels,
// sent through the view as a window's mouse would), keys, ad results and ad closings, and the
// app's trips to the background and back. With a record open each one is written with its
// frame; ad events are written when the game thread handles them, which may be a frame later.
#pragma once

#include <functional>
#include <string>

#include "desktop/tools/RunRecord.h"
#include "engine/math/Vec2.h"
#include "engine/view/GLView.h"

namespace engine {
class Application;
}

namespace desktop {

class HostInput {
  public:
    // `frame` tells the frame before which inputs go in now.
    HostInput(engine::Application& app, std::function<int()> frame)
        : _app(app), _frame(std::move(frame)) {}
    ~HostInput();
    HostInput(const HostInput&) = delete;
    HostInput& operator=(const HostInput&) = delete;

    // Records from now on (every input, and the ad events as they are handled).
    void recordTo(RecordWriter* writer);
    // Whether ad results go through the Java side (a Java thread calls the bridge's natives)
    // or, without it, straight to the game thread's queue.
    void setJavaSide(bool on) { _java = on; }

    void touch(engine::TouchPhase phase, int id, const engine::Vec2& world);
    // "back" or "home": pressed and released.
    void key(const std::string& name);
    void reward(bool success, int tag);
    void adClosed(int kind, const std::string& text);
    void background();
    void foreground();
    bool inBackground() const { return _background; }
    // A line for the reader of a record (a click, a restart); replays skip it.
    void note(const std::string& text);

    // Plays one recorded input (ad events straight to the game thread's queue).
    void replay(const RecordedInput& input);

  private:
    void write(RecordedInput input);

    engine::Application& _app;
    std::function<int()> _frame;
    RecordWriter* _writer = nullptr;
    bool _java = false;
    bool _background = false;
};

// A design point (origin bottom-left) as the view's frame point (device pixels, y down).
engine::Vec2 worldToFramePoint(engine::GLView* view, const engine::Vec2& world);

}  // namespace desktop
