// The engine's door to a Java VM: the VM set by JNI_OnLoad or by a host that starts one, the
// JNI environment of the calling thread (attaching threads that need it), static method
// look-up that reports failure, and registration of native methods when the VM is set.
#pragma once

#include <jni.h>

#include <string>

namespace engine {

// A found static method. The caller owns `classID` (a local reference) and releases it.
struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

class JniHelper {
  public:
    // Called with the environment of the thread that sets the VM, once per VM; registers
    // native methods that a static library would otherwise lose at link time.
    using NativeRegistrar = void (*)(JNIEnv* env);

    // Sets the process's VM and runs every registrar added so far. Null clears it.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // The calling thread's environment; a thread not yet known to the VM is attached (and
    // detached again when it ends). Null when there is no VM or attaching fails.
    static JNIEnv* getEnv();

    // Adds a registrar; runs it at once when a VM is already set, else when one is set.
    static void addNativeRegistrar(NativeRegistrar registrar);

    // Registers each method on the class at `className` by itself, so one that the class
    // declares otherwise (or not at all) is logged and skipped while the others still work.
    // Returns how many were registered.
    static int registerNatives(JNIEnv* env, const char* className, const JNINativeMethod* methods,
                                int count);

    // Finds the static method `methodName` with `signature` in the class at `className`
    // (slash-separated). On failure logs once per method, clears the pending Java exception,
    // leaves `info` empty and returns false.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className,
                                    const char* methodName, const char* signature);

    // Copies a Java string into UTF-8; null gives "".
    static std::string jstring2string(JNIEnv* env, jstring text);
    // A new local Java string from UTF-8 text; null is passed as the empty string.
    static jstring newString(JNIEnv* env, const char* text);

    // When a Java exception is pending: logs it with `where`, clears it and returns true.
    static bool clearException(JNIEnv* env, const char* where);
};

}  // namespace engine
