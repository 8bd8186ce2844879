/*
 * Starts one Java VM for the whole test run and gives the tests their means to steer and watch its
 * Java side. A static initializer hands an environment to GoogleTest before main, and its SetUp
 * registers the host's native method and then starts the VM, so the helpers that use JNI work only
 * after that. Tests set system properties to choose the answers, then read back the recorded calls
 * or the count of quit requests.
 */
#include "JvmEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/base/FunctionQueue.h"
#include "engine/jni/EmbeddedJavaVM.h"
#include "engine/jni/JniHelper.h"
#include "game/platform/GameSDK.h"

// The JVM handles SIGSEGV itself (null checks, safepoint polls): AddressSanitizer must leave
// that signal to it. The VM's own allocations are not ours to leak-check. These defaults also
// hold when the binary is run by hand.
extern "C" const char* __asan_default_options() {
    return "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0";
}

namespace jvmtest {

namespace {

// Atomic because Java may call the native method from any of its threads. It only grows, so tests
// compare it with an earlier reading.
std::atomic<int> g_quitRequests{0};

void JNICALL nativeQuit(JNIEnv*, jclass) {
    ++g_quitRequests;
}

// What a desktop host registers: the activity's quit request.
void registerHostNatives(JNIEnv* jni) {
    // JNI declares these fields as plain char pointers, hence the casts.
    const JNINativeMethod methods[] = {{const_cast<char*>("nativeQuit"), const_cast<char*>("()V"),
                                        reinterpret_cast<void*>(&nativeQuit)}};
    engine::JniHelper::registerNatives(jni, GameSDK::CUSTOM_CLASS_NAME_, methods, 1);
}

class JvmEnvironment : public ::testing::Environment {
  public:
    // Without the VM no test here means anything, so a failed start ends the run.
    void SetUp() override {
        // The environment variable wins over the path built into the binary; even an empty one
        // does, as only null is checked.
        const char* classPath = std::getenv("ZV_TEST_CLASSPATH");
        if (!classPath) classPath = ZV_TEST_CLASSPATH;
        // Has to come before the start, since registrars run as the VM comes up.
        engine::JniHelper::addNativeRegistrar(&registerHostNatives);
        if (!engine::EmbeddedJavaVM::start(
                classPath, {"-Xcheck:jni", "-Dzorvane.ads.delay.ms=20", "-XX:+UseSerialGC"})) {
            std::fprintf(stderr, "no Java VM with class path %s\n", classPath);
            std::exit(1);
        }
    }
};

// GoogleTest takes ownership and deletes the environment. The pointer exists only so that the
// registration runs during static initialization.
[[maybe_unused]] const auto* const g_environment =
    ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

// A null value selects the call with the key alone, so method and signature must fit: two strings
// for setProperty, one for clearProperty.
void callPropertyMethod(const char* method, const char* signature, const std::string& key,
                        const std::string* value) {
    JNIEnv* jni = env();
    jclass system = jni->FindClass("java/lang/System");
    jmethodID id = jni->GetStaticMethodID(system, method, signature);
    jstring javaKey = engine::JniHelper::newString(jni, key.c_str());
    jstring javaValue = value ? engine::JniHelper::newString(jni, value->c_str()) : nullptr;
    jobject previous = value ? jni->CallStaticObjectMethod(system, id, javaKey, javaValue)
                             : jni->CallStaticObjectMethod(system, id, javaKey);
    EXPECT_FALSE(jni->ExceptionCheck());
    // The old value is null if the property was unset. Local references are freed by hand because
    // test code does not return to Java, which would otherwise release them.
    if (previous) jni->DeleteLocalRef(previous);
    if (javaValue) jni->DeleteLocalRef(javaValue);
    jni->DeleteLocalRef(javaKey);
    jni->DeleteLocalRef(system);
}

}  // namespace

JNIEnv* env() {
    return engine::JniHelper::getEnv();
}

void setProperty(const std::string& key, const std::string& value) {
    callPropertyMethod("setProperty", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
                       key, &value);
}

void clearProperty(const std::string& key) {
    callPropertyMethod("clearProperty", "(Ljava/lang/String;)Ljava/lang/String;", key, nullptr);
}

std::string takeCalls() {
    JNIEnv* jni = env();
    jclass standIn = jni->FindClass("com/zorvane/game/platform/StandIn");
    if (!standIn) {
        // The failed lookup leaves an exception pending, which would spoil the next JNI call. The
        // text returned matches no recorded call, so a comparison fails readably.
        jni->ExceptionClear();
        return "<no stand-in>";
    }
    jmethodID take = jni->GetStaticMethodID(standIn, "takeCalls", "()Ljava/lang/String;");
    auto calls = static_cast<jstring>(jni->CallStaticObjectMethod(standIn, take));
    EXPECT_FALSE(jni->ExceptionCheck());
    std::string text = engine::JniHelper::jstring2string(jni, calls);
    jni->DeleteLocalRef(calls);
    jni->DeleteLocalRef(standIn);
    return text;
}

// Runs the game thread's queued functions until done holds, or gives up after about 5 seconds and
// returns false. The queue is drained before each check, and done is asked before the deadline, so
// a result that arrives in the last round still counts.
bool drainUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (true) {
        engine::FunctionQueue::gameThread().drain();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

int quitRequests() {
    return g_quitRequests.load();
}

}  // namespace jvmtest
