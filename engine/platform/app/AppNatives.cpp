/*
 * Connects the static native methods of the Java class to SurfaceApp. Each native converts its JNI
 * arguments to plain C++ values and makes one call on the SurfaceApp singleton; no state but a
 * one-time flag is kept here. Single touches are wrapped as arrays of one, while moves and cancels
 * arrive as parallel arrays and are copied by readTouches. The registrar binds names and
 * signatures to the functions once JniHelper runs it, and installSurfaceApp sets the game's
 * delegate factory before adding that registrar.
 */
#include "engine/platform/app/AppNatives.h"

#include <jni.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/jni/JniHelper.h"
#include "engine/platform/app/SurfaceApp.h"

namespace engine {

namespace {

// More fingers than a screen reports; a longer array is cut here.
constexpr jsize kMostTouches = 16;

// Parallel arrays: index i in all three describes one finger. readTouches gives them equal
// lengths, so count() can rely on ids alone.
struct TouchArrays {
    std::vector<int> ids;
    std::vector<float> xs, ys;
    int count() const { return static_cast<int>(ids.size()); }
};

// The shortest of the three arrays decides the count; null arrays give none.
TouchArrays readTouches(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys) {
    TouchArrays t;
    if (!ids || !xs || !ys) return t;
    // Taking the smallest length keeps the region copies below within each Java array, where
    // reading past the end would raise a Java exception. Lengths 3, 2 and 3 give 2 touches.
    jsize n = std::min(
        {env->GetArrayLength(ids), env->GetArrayLength(xs), env->GetArrayLength(ys), kMostTouches});
    t.ids.resize(n);
    t.xs.resize(n);
    t.ys.resize(n);
    // The cast below writes jint values straight into a vector of int, which works only while both
    // have the same size.
    static_assert(sizeof(jint) == sizeof(int) && sizeof(jfloat) == sizeof(float));
    // The region calls copy into our own buffers, so no Java array stays pinned and nothing has to
    // be released.
    env->GetIntArrayRegion(ids, 0, n, reinterpret_cast<jint*>(t.ids.data()));
    env->GetFloatArrayRegion(xs, 0, n, t.xs.data());
    env->GetFloatArrayRegion(ys, 0, n, t.ys.data());
    return t;
}

void JNICALL nativeStart(JNIEnv* env, jclass, jstring assetFolder, jstring dataFolder) {
    SurfaceApp::getInstance().start(JniHelper::jstring2string(env, assetFolder),
                                    JniHelper::jstring2string(env, dataFolder));
}

void JNICALL nativeSurfaceCreated(JNIEnv*, jclass) {
    SurfaceApp::getInstance().surfaceCreated();
}

void JNICALL nativeSurfaceChanged(JNIEnv*, jclass, jint width, jint height) {
    SurfaceApp::getInstance().surfaceChanged(width, height);
}

void JNICALL nativeDrawFrame(JNIEnv*, jclass) {
    SurfaceApp::getInstance().drawFrame();
}

void JNICALL nativeTouchesBegin(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    // The one-element arrays live on the stack and end with this call, so the pointers must not be
    // kept for later.
    int ids[] = {id};
    float xs[] = {x}, ys[] = {y};
    SurfaceApp::getInstance().touchesBegin(1, ids, xs, ys);
}

void JNICALL nativeTouchesEnd(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    int ids[] = {id};
    float xs[] = {x}, ys[] = {y};
    SurfaceApp::getInstance().touchesEnd(1, ids, xs, ys);
}

void JNICALL nativeTouchesMove(JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
    // Null or empty arrays give a count of 0, which SurfaceApp::touchesMove ignores.
    TouchArrays t = readTouches(env, ids, xs, ys);
    SurfaceApp::getInstance().touchesMove(t.count(), t.ids.data(), t.xs.data(), t.ys.data());
}

void JNICALL nativeTouchesCancel(JNIEnv* env, jclass, jintArray ids, jfloatArray xs,
                                 jfloatArray ys) {
    TouchArrays t = readTouches(env, ids, xs, ys);
    SurfaceApp::getInstance().touchesCancel(t.count(), t.ids.data(), t.xs.data(), t.ys.data());
}

jboolean JNICALL nativeKeyDown(JNIEnv*, jclass, jint code) {
    // True means that SurfaceApp knows the key code, not that the game acted on it, so press and
    // release of one key give the same answer.
    return SurfaceApp::getInstance().key(code, true) ? JNI_TRUE : JNI_FALSE;
}

jboolean JNICALL nativeKeyUp(JNIEnv*, jclass, jint code) {
    return SurfaceApp::getInstance().key(code, false) ? JNI_TRUE : JNI_FALSE;
}

void JNICALL nativePause(JNIEnv*, jclass) {
    SurfaceApp::getInstance().pause();
}

void JNICALL nativeResume(JNIEnv*, jclass) {
    SurfaceApp::getInstance().resume();
}

// The casts fit both forms of the JNI header, with char* and with const char* fields. The strings
// are literals and must not be written to.
JNINativeMethod method(const char* name, const char* signature, void* function) {
    return {const_cast<char*>(name), const_cast<char*>(signature), function};
}

void registrar(JNIEnv* env) {
    // Each signature must match both the Java declaration and the C++ parameters after JNIEnv and
    // jclass: "(IFF)V" is an int and two floats returning void, "([I[F[F)V" an int array and two
    // float arrays. The void* cast hides a wrong parameter list from the compiler, so change all
    // three together.
    const JNINativeMethod methods[] = {
        method("nativeStart", "(Ljava/lang/String;Ljava/lang/String;)V",
               reinterpret_cast<void*>(&nativeStart)),
        method("nativeSurfaceCreated", "()V", reinterpret_cast<void*>(&nativeSurfaceCreated)),
        method("nativeSurfaceChanged", "(II)V", reinterpret_cast<void*>(&nativeSurfaceChanged)),
        method("nativeDrawFrame", "()V", reinterpret_cast<void*>(&nativeDrawFrame)),
        method("nativeTouchesBegin", "(IFF)V", reinterpret_cast<void*>(&nativeTouchesBegin)),
        method("nativeTouchesMove", "([I[F[F)V", reinterpret_cast<void*>(&nativeTouchesMove)),
        method("nativeTouchesEnd", "(IFF)V", reinterpret_cast<void*>(&nativeTouchesEnd)),
        method("nativeTouchesCancel", "([I[F[F)V", reinterpret_cast<void*>(&nativeTouchesCancel)),
        method("nativeKeyDown", "(I)Z", reinterpret_cast<void*>(&nativeKeyDown)),
        method("nativeKeyUp", "(I)Z", reinterpret_cast<void*>(&nativeKeyUp)),
        method("nativePause", "()V", reinterpret_cast<void*>(&nativePause)),
        method("nativeResume", "()V", reinterpret_cast<void*>(&nativeResume)),
    };
    // The count comes from the table, 12 entries now, so a new native needs only its own row.
    JniHelper::registerNatives(env, APP_NATIVES_CLASS_NAME, methods,
                               static_cast<int>(sizeof methods / sizeof methods[0]));
}

}  // namespace

void registerAppNatives() {
    static bool added = false;
    // Later calls stop here, so installSurfaceApp and a direct call can both happen without adding
    // the registrar twice.
    if (added) return;
    added = true;
    JniHelper::addNativeRegistrar(&registrar);
}

void installSurfaceApp(SurfaceApp::DelegateFactory delegateFactory) {
    // The factory goes in first: registering may take effect at once, and Java calls could then
    // lead to a launch that needs it.
    SurfaceApp::getInstance().setDelegateFactory(std::move(delegateFactory));
    registerAppNatives();
}

}  // namespace engine
