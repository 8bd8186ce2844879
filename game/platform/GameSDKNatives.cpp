/*
 * Receives the calls that Java makes into the game and moves the useful ones to the game thread. A
 * native copies its JNI arguments into plain C++ values and queues a closure; when the closure
 * runs, it calls the matching GameSDK handler slot, and for reward results and closed ads it first
 * informs a single observer. The remaining natives have no effect on the game but still exist, so
 * that Java can call them. A static table pairs the functions with their Java names and
 * descriptors for registration on the bridge class.
 */
#include "game/platform/GameSDKNatives.h"

#include <string>
#include <utility>

#include "engine/base/FunctionQueue.h"
#include "engine/jni/JniHelper.h"
#include "game/platform/GameSDK.h"

namespace {

// The closure runs later and on another thread's terms, so it must own what it captures: a JNIEnv
// belongs to one thread, and a jstring argument is valid only until its native returns.
void runOnGameThread(std::function<void()> closure) {
    engine::FunctionQueue::gameThread().push(std::move(closure));
}

// A function-local static is built on first use, so the observer can be set even during static
// initialisation. The reference lets setAdEventObserver assign to the same object that notify
// reads.
std::function<void(const AdEvent&)>& adEventObserver() {
    static std::function<void(const AdEvent&)> observer;
    return observer;
}

// Calling an empty std::function throws, hence the test. It runs inside queued closures, and
// nothing here locks the observer, so it should be set on the game thread as well.
void notify(const AdEvent& event) {
    if (adEventObserver()) adEventObserver()(event);
}

// Reads a text that the game has no use for, so that the Java side sees it consumed.
void discard(JNIEnv* env, jstring text) {
    (void)engine::JniHelper::jstring2string(env, text);
}

}  // namespace

extern "C" {

// The exported name spells out package, class and method for JNI's lookup by symbol; renaming the
// Java class means changing these names along with SDK_CLASS_NAME_.
JNIEXPORT void JNICALL Java_com_zorvane_game_platform_GameBridge_rr(JNIEnv*, jclass,
                                                                    jboolean success, jint tag) {
    queueRewardAdResult(success == JNI_TRUE, tag);
}

JNIEXPORT void JNICALL Java_com_zorvane_game_platform_GameBridge_aws(JNIEnv* env, jclass, jint kind,
                                                                     jstring text) {
    const int adKind = kind;
    // Converted now, while env and text are still valid, and then moved into the closure.
    std::string copy = engine::JniHelper::jstring2string(env, text);
    runOnGameThread([adKind, copy = std::move(copy)] {
        // The slot is tested when the closure runs, not when it is queued, so a handler installed
        // in between still gets the event. The pointer is valid only during the call; a handler
        // that keeps the text must copy it.
        if (GameSDK::onAdshowdCallback) GameSDK::onAdshowdCallback(adKind, copy.c_str());
    });
}

// Takes the shared path through queueAdClosed, so the observer hears of it too, unlike the aws
// event above, which goes to its slot alone.
JNIEXPORT void JNICALL Java_com_zorvane_game_platform_GameBridge_awd(JNIEnv* env, jclass, jint kind,
                                                                     jstring text) {
    queueAdClosed(kind, engine::JniHelper::jstring2string(env, text));
}

JNIEXPORT void JNICALL Java_com_zorvane_game_platform_GameBridge_sns(JNIEnv*, jclass, jint kind,
                                                                     jboolean success, jint value) {
    const int snsKind = kind;
    const bool succeeded = success == JNI_TRUE;
    const int snsValue = value;
    // A log-in result reaches two handlers: (1, true, 0) calls onLoginCallback(true) and then
    // onSNSCallback(1, true, 0). With kind 2 only the second call is made.
    runOnGameThread([snsKind, succeeded, snsValue] {
        // Kind 1 is a log-in result.
        if (snsKind == 1 && GameSDK::onLoginCallback) GameSDK::onLoginCallback(succeeded);
        if (GameSDK::onSNSCallback) GameSDK::onSNSCallback(snsKind, succeeded, snsValue);
    });
}

// These three do nothing, but they stay in the table: a Java call to a native method with no
// implementation throws UnsatisfiedLinkError.
JNIEXPORT void JNICALL Java_com_zorvane_game_platform_GameBridge_hal(JNIEnv*, jclass) {}
JNIEXPORT void JNICALL Java_com_zorvane_game_platform_GameBridge_pv(JNIEnv*, jclass) {}
JNIEXPORT void JNICALL Java_com_zorvane_game_platform_GameBridge_gr(JNIEnv*, jclass) {}

JNIEXPORT void JNICALL Java_com_zorvane_game_platform_GameBridge_lar(JNIEnv* env, jclass,
                                                                     jstring text) {
    discard(env, text);
}
JNIEXPORT void JNICALL Java_com_zorvane_game_platform_GameBridge_pe(JNIEnv* env, jclass,
                                                                    jstring text) {
    discard(env, text);
}
JNIEXPORT void JNICALL Java_com_zorvane_game_platform_GameBridge_ps(JNIEnv* env, jclass,
                                                                    jstring text) {
    discard(env, text);
}
JNIEXPORT void JNICALL Java_com_zorvane_game_platform_GameBridge_nd(JNIEnv* env, jclass,
                                                                    jstring text) {
    discard(env, text);
}
// The number is ignored along with the text, so this event never reaches a handler slot.
JNIEXPORT void JNICALL Java_com_zorvane_game_platform_GameBridge_awc(JNIEnv* env, jclass, jint,
                                                                     jstring text) {
    discard(env, text);
}
JNIEXPORT void JNICALL Java_com_zorvane_game_platform_GameBridge_sr(JNIEnv* env, jclass, jint, jint,
                                                                    jstring text) {
    discard(env, text);
}
JNIEXPORT void JNICALL Java_com_zorvane_game_platform_GameBridge_url(JNIEnv* env, jclass, jint,
                                                                     jint, jstring text) {
    discard(env, text);
}
// Both texts are read, in the order of the Java parameters, and both results are dropped.
JNIEXPORT void JNICALL Java_com_zorvane_game_platform_GameBridge_lb(JNIEnv* env, jclass, jint, jint,
                                                                    jstring first, jstring second) {
    discard(env, first);
    discard(env, second);
}

}  // extern "C"

// Takes plain C++ values instead of JNI types, so C++ code can report a result in the same way as
// the rr native. The observer is told before the slot's handler runs.
void queueRewardAdResult(bool success, int tag) {
    runOnGameThread([success, tag] {
        notify({AdEvent::REWARD_RESULT, success, tag, ""});
        if (GameSDK::onRewardAdResultCallback) GameSDK::onRewardAdResultCallback(success, tag);
    });
}

// The closure keeps its own copy because the reference may not outlive this call: awd passes a
// temporary string.
void queueAdClosed(int kind, const std::string& text) {
    runOnGameThread([kind, copy = text] {
        // The event's fields are shared between the two types: the number holds the kind here and
        // the tag in a reward result, and success is a fixed false that says nothing about the ad.
        notify({AdEvent::AD_CLOSED, false, kind, copy});
        if (GameSDK::onAdClosedCallback) GameSDK::onAdClosedCallback(kind, copy.c_str());
    });
}

// There is room for one observer, so a new one replaces the last, and an empty function switches
// the notices off.
void setAdEventObserver(std::function<void(const AdEvent&)> observer) {
    adEventObserver() = std::move(observer);
}

// Returns the table and writes its length to count. A descriptor must match both the Java
// declaration and the C++ parameters after env and class: (ZI)V goes with jboolean, jint. A
// mismatch with Java makes registration fail, while the cast to void* hides a mismatch with the
// C++ function from the compiler.
const JNINativeMethod* gameSDKNativeMethods(int& count) {
    static constexpr const char* kText = "(Ljava/lang/String;)V";
    // Static, so the returned pointer stays valid after the function ends.
    static const JNINativeMethod methods[] = {
        {const_cast<char*>("rr"), const_cast<char*>("(ZI)V"),
         reinterpret_cast<void*>(&Java_com_zorvane_game_platform_GameBridge_rr)},
        {const_cast<char*>("aws"), const_cast<char*>("(ILjava/lang/String;)V"),
         reinterpret_cast<void*>(&Java_com_zorvane_game_platform_GameBridge_aws)},
        {const_cast<char*>("awd"), const_cast<char*>("(ILjava/lang/String;)V"),
         reinterpret_cast<void*>(&Java_com_zorvane_game_platform_GameBridge_awd)},
        {const_cast<char*>("sns"), const_cast<char*>("(IZI)V"),
         reinterpret_cast<void*>(&Java_com_zorvane_game_platform_GameBridge_sns)},
        {const_cast<char*>("hal"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_com_zorvane_game_platform_GameBridge_hal)},
        {const_cast<char*>("pv"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_com_zorvane_game_platform_GameBridge_pv)},
        {const_cast<char*>("gr"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_com_zorvane_game_platform_GameBridge_gr)},
        {const_cast<char*>("lar"), const_cast<char*>(kText),
         reinterpret_cast<void*>(&Java_com_zorvane_game_platform_GameBridge_lar)},
        {const_cast<char*>("pe"), const_cast<char*>(kText),
         reinterpret_cast<void*>(&Java_com_zorvane_game_platform_GameBridge_pe)},
        {const_cast<char*>("ps"), const_cast<char*>(kText),
         reinterpret_cast<void*>(&Java_com_zorvane_game_platform_GameBridge_ps)},
        {const_cast<char*>("nd"), const_cast<char*>(kText),
         reinterpret_cast<void*>(&Java_com_zorvane_game_platform_GameBridge_nd)},
        {const_cast<char*>("awc"), const_cast<char*>("(ILjava/lang/String;)V"),
         reinterpret_cast<void*>(&Java_com_zorvane_game_platform_GameBridge_awc)},
        {const_cast<char*>("sr"), const_cast<char*>("(IILjava/lang/String;)V"),
         reinterpret_cast<void*>(&Java_com_zorvane_game_platform_GameBridge_sr)},
        {const_cast<char*>("url"), const_cast<char*>("(IILjava/lang/String;)V"),
         reinterpret_cast<void*>(&Java_com_zorvane_game_platform_GameBridge_url)},
        {const_cast<char*>("lb"), const_cast<char*>("(IILjava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&Java_com_zorvane_game_platform_GameBridge_lb)},
    };
    // Derived from the array, so a new row is counted by itself. With 8-byte pointers a row takes
    // 24 bytes, and the 15 rows give 360 / 24 = 15.
    count = static_cast<int>(sizeof methods / sizeof methods[0]);
    return methods;
}

// Shared by GameSDK::registerNatives and the registrar that runs when a VM is set, so both bind
// the same table to the same class. It needs a valid env for the current thread.
void registerGameSDKNatives(JNIEnv* env) {
    int count = 0;
    const JNINativeMethod* methods = gameSDKNativeMethods(count);
    engine::JniHelper::registerNatives(env, GameSDK::SDK_CLASS_NAME_, methods, count);
}
