// The app's JNI entry points: the static native methods of the Java class
// com.zorvane.engine.AppNatives, which the app's activity and its GL surface's renderer call
// (the Java side is in android/java). Each forwards to SurfaceApp on the calling thread, which
// must be the surface's render thread.
#pragma once

#include "engine/platform/app/SurfaceApp.h"

namespace engine {

// Slash-separated, as JNI names classes.
constexpr const char* APP_NATIVES_CLASS_NAME = "com/zorvane/engine/AppNatives";

// Hands the registrar of the natives to JniHelper: they are registered when the VM is set
// (JNI_OnLoad of the app's library calls JniHelper::setJavaVM) or at once when it is already.
// Calling it again adds nothing.
void registerAppNatives();

// What the app's library does once, from a static initialiser (it runs when the library is
// loaded, before JNI_OnLoad): the natives as above and the game's delegate for SurfaceApp.
void installSurfaceApp(SurfaceApp::DelegateFactory delegateFactory);

}  // namespace engine
