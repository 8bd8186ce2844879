// The game scene's part of the state dump: its window stack.
#pragma once

#include <rapidjson/document.h>

namespace desktop {

// {"open", "stack", "targetUpPending", "restartPending"} of the running scene; a scene
// without windows has none open and an empty stack.
rapidjson::Value windowState(rapidjson::Document::AllocatorType& allocator);

}  // namespace desktop
