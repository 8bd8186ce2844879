// What a script needs of the host that plays it: the inputs, the frame number, whether a
// record is being written, and the picture of the last frame. The headless host is one; the
// browser host (web/) another.
#pragma once

#include <string>

namespace desktop {

class HostInput;

class ScriptHost {
  public:
    virtual ~ScriptHost() = default;
    virtual HostInput& input() = 0;
    // The frame number of the run.
    virtual int frame() const = 0;
    virtual bool recording() const = 0;
    // The last frame as a PNG; false (logged) when it cannot be saved.
    virtual bool saveScreenshot(const std::string& path) = 0;
};

}  // namespace desktop
