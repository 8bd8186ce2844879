// A Java VM as JNI sees it, whose classes are the page's script: a class path such as
// "com/zorvane/game/platform/GameBridge" names an object of Module.javaClasses, a static method
// one of its functions. The engine's JNI utility and the game's bridge run unchanged on it:
// calls go to the page with their arguments converted by the method's signature, a throw in
// the page is a pending Java exception, and the page calls the registered native methods back
// through zv_page_native (WebExports).
#pragma once

#include <jni.h>

#include <string>

namespace web {

// The one VM of the page; hand it to engine::JniHelper::setJavaVM.
JavaVM* pageJavaVM();

// Calls the native method `name` that was registered on the class at `className`, with the
// arguments of the JSON array `argsJson` in the order of its signature. False, with the reason
// in `problem`, when no such native is registered, the arguments do not fit the signature or
// the signature is not one the bridge uses.
bool callRegisteredNative(const std::string& className, const std::string& name,
                          const std::string& argsJson, std::string& problem);

}  // namespace web
