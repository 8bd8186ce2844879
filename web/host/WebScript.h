// window.zorvane.run(text): the headless host's script language played in the page. The
// script's commands go in before the frames as on the headless host; while one runs, every
// animation frame of the browser steps several game frames of 1/60 s, as fast as a headless
// run goes. A restart command cannot start a new process here: it ends the run with code 1.
#pragma once

#include <memory>
#include <string>

#include "desktop/host/HostInput.h"
#include "desktop/tools/ScriptHost.h"
#include "desktop/tools/ScriptRunner.h"

namespace engine {
class Application;
}

namespace web {

class WebScript : public desktop::ScriptHost {
  public:
    // The code of a run that has not ended.
    static constexpr int kRunning = -1;

    explicit WebScript(engine::Application& app);
    ~WebScript() override;

    // Starts `text` (named `name` in messages); a bad script ends at once with code 2.
    void start(const std::string& name, const std::string& text);
    // The same for the script file at `path`; one that cannot be read ends with code 2.
    void startFile(const std::string& path);
    bool running() const { return _runner != nullptr; }
    // Before a game frame: false when the run is over (or none runs) and no frame is owed.
    bool beforeFrame();
    void afterFrame() { ++_frames; }

    // The exit code as the headless host gives it (0, 1, 2, 3), or kRunning.
    int code() const { return _code; }
    const std::string& message() const { return _message; }

    desktop::HostInput& input() override { return _input; }
    int frame() const override { return _frames; }
    bool recording() const override { return false; }
    bool saveScreenshot(const std::string& path) override;

  private:
    void end(int code, const std::string& message);

    desktop::HostInput _input;
    std::unique_ptr<desktop::ScriptRunner> _runner;
    int _frames = 0;
    int _code = 0;
    std::string _message;
};

}  // namespace web
