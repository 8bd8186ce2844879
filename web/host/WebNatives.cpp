/*
 * Lets the page's Java side show a toast: the registered native copies the text and queues it for
 * the game thread, where the active overlay takes it.
 */
#include "web/host/WebNatives.h"

#include <string>
#include <utility>

#include "desktop/host/ToastOverlay.h"
#include "engine/base/FunctionQueue.h"
#include "engine/jni/JniHelper.h"
#include "game/platform/GameSDK.h"

namespace web {

namespace {

// Shown by the overlay at the next frame, as on the desktop.
void JNICALL nativeToast(JNIEnv* env, jclass, jstring text) {
    // The string reference lasts only for this call and the queued function runs later, so it
    // needs its own copy.
    std::string copy = engine::JniHelper::jstring2string(env, text);
    engine::FunctionQueue::gameThread().push([copy = std::move(copy)] {
        // With no active overlay the toast is dropped.
        if (desktop::ToastOverlay* overlay = desktop::ToastOverlay::active()) overlay->show(copy);
    });
}

}  // namespace

void registerWebHostNatives(JNIEnv* env) {
    const JNINativeMethod methods[] = {
        {const_cast<char*>("nativeToast"), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&nativeToast)},
    };
    engine::JniHelper::registerNatives(env, GameSDK::CUSTOM_CLASS_NAME_, methods, 1);
}

}  // namespace web
