// The app's own native code: when the library is loaded (before the VM calls JNI_OnLoad),
// the game's delegate is handed to the entry points and their natives are queued for
// registration.
#include <memory>

#include "engine/platform/app/AppNatives.h"
#include "game/app/AppDelegate.h"

namespace {

[[maybe_unused]] const bool g_installed = [] {
    engine::installSurfaceApp([] { return std::make_unique<AppDelegate>(); });
    return true;
}();

}  // namespace
