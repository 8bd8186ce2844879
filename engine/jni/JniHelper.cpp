#include "engine/jni/JniHelper.h"

#include <pthread.h>

#include <atomic>
#include <mutex>
#include <set>
#include <vector>

#include "engine/base/Log.h"
#include "engine/jni/Utf16.h"

namespace engine {

namespace {

std::atomic<JavaVM*> g_vm{nullptr};

std::mutex& registrarMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<JniHelper::NativeRegistrar>& registrars() {
    static std::vector<JniHelper::NativeRegistrar> list;
    return list;
}

// Threads this utility attached; the key's destructor detaches them when they end, so the VM
// never holds on to a dead thread.
pthread_key_t g_attachedKey;
std::once_flag g_attachedKeyOnce;

void detachThread(void*) {
    if (JavaVM* vm = g_vm.load()) vm->DetachCurrentThread();
}

void makeAttachedKey() {
    pthread_key_create(&g_attachedKey, detachThread);
}

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
    g_vm.store(vm);
    if (!vm) return;
    JNIEnv* env = getEnv();
    if (!env) return;
    std::vector<NativeRegistrar> current;
    {
        std::lock_guard<std::mutex> lock(registrarMutex());
        current = registrars();
    }
    for (NativeRegistrar registrar : current) registrar(env);
}

JavaVM* JniHelper::getJavaVM() {
    return g_vm.load();
}

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = g_vm.load();
    if (!vm) return nullptr;
    void* env = nullptr;
    const jint state = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (state == JNI_OK) return static_cast<JNIEnv*>(env);
    if (state != JNI_EDETACHED) {
        log("JNI: GetEnv failed with %d", static_cast<int>(state));
        return nullptr;
    }
    JNIEnv* attached = nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK) {
        log("JNI: could not attach the current thread to the Java VM");
        return nullptr;
    }
    std::call_once(g_attachedKeyOnce, makeAttachedKey);
    pthread_setspecific(g_attachedKey, attached);
    return attached;
}

void JniHelper::addNativeRegistrar(NativeRegistrar registrar) {
    {
        std::lock_guard<std::mutex> lock(registrarMutex());
        registrars().push_back(registrar);
    }
    if (!g_vm.load()) return;
    if (JNIEnv* env = getEnv()) registrar(env);
}

int JniHelper::registerNatives(JNIEnv* env, const char* className, const JNINativeMethod* methods,
                               int count) {
    jclass cls = env->FindClass(className);
    if (!cls) {
        env->ExceptionClear();
        log("JNI: class %s not found; its %d native methods are not registered", className, count);
        return 0;
    }
    // One at a time: RegisterNatives fails as a whole when any one method does not match, and
    // a Java side that declares one native differently should lose that native only.
    int registered = 0;
    for (int i = 0; i < count; ++i) {
        if (env->RegisterNatives(cls, &methods[i], 1) == JNI_OK) {
            ++registered;
            continue;
        }
        clearException(env, className);
        log("JNI: native %s%s of class %s is not registered (no such declaration)",
            methods[i].name, methods[i].signature, className);
    }
    env->DeleteLocalRef(cls);
    return registered;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className,
                                    const char* methodName, const char* signature) {
    info = JniMethodInfo{};
    JNIEnv* env = getEnv();
    if (!env) return false;

    // Each missing method is reported once: the game asks for some of them every frame.
    static std::mutex reportedMutex;
    static std::set<std::string> reported;
    const auto reportOnce = [&](const char* what) {
        const std::string key = std::string(className) + "." + methodName + signature;
        std::lock_guard<std::mutex> lock(reportedMutex);
        if (reported.insert(key).second) {
            log("JNI: %s for static method %s.%s%s", what, className, methodName, signature);
        }
    };

    jclass cls = env->FindClass(className);
    if (!cls) {
        env->ExceptionClear();
        reportOnce("class not found");
        return false;
    }
    jmethodID method = env->GetStaticMethodID(cls, methodName, signature);
    if (!method) {
        env->ExceptionClear();
        env->DeleteLocalRef(cls);
        reportOnce("method not found");
        return false;
    }
    info.env = env;
    info.classID = cls;
    info.methodID = method;
    return true;
}

std::string JniHelper::jstring2string(JNIEnv* env, jstring text) {
    if (!env || !text) return "";
    const jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) {
        clearException(env, "GetStringChars");
        return "";
    }
    std::string copy = utf16ToUtf8(reinterpret_cast<const char16_t*>(chars), length);
    env->ReleaseStringChars(text, chars);
    return copy;
}

jstring JniHelper::newString(JNIEnv* env, const char* text) {
    const std::u16string wide = utf8ToUtf16(text ? text : "");
    jstring made = env->NewString(reinterpret_cast<const jchar*>(wide.data()),
                                  static_cast<jsize>(wide.size()));
    if (!made) clearException(env, "NewString");
    return made;
}

bool JniHelper::clearException(JNIEnv* env, const char* where) {
    if (!env->ExceptionCheck()) return false;
    log("JNI: Java exception in %s:", where);
    env->ExceptionDescribe();  // prints the stack trace and clears the exception
    env->ExceptionClear();
    return true;
}

}  // namespace engine

// The Android shared library's entry: the VM loads the library and hands itself over here.
// Kept in this file so that it is linked whenever the utility is.
extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    engine::JniHelper::setJavaVM(vm);
    return JNI_VERSION_1_6;
}
