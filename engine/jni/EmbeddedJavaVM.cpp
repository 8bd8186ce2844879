/*
 * Creates the process's one Java VM from a class path and options, then passes it to JniHelper. A
 * mutex guards the two flags that record whether a start was tried and whether it succeeded.
 */
#include "engine/jni/EmbeddedJavaVM.h"

#include <jni.h>

#include <mutex>

#include "engine/base/Log.h"
#include "engine/jni/JniHelper.h"

namespace engine {

namespace {

std::mutex g_startMutex;
bool g_attempted = false;
bool g_running = false;

}  // namespace

bool EmbeddedJavaVM::start(const std::string& classPath, const std::vector<std::string>& options) {
    std::lock_guard<std::mutex> lock(g_startMutex);
    if (g_attempted) return g_running;
    // Set before the attempt, so a failed start is final and later calls return false.
    g_attempted = true;

    std::vector<std::string> texts;
    texts.push_back("-Djava.class.path=" + classPath);
    // The host keeps its own handling of SIGINT, SIGTERM and SIGQUIT.
    texts.push_back("-Xrs");
    texts.insert(texts.end(), options.begin(), options.end());
    // Built only once texts is complete: the options point into its strings, which growing the
    // vector could move.
    std::vector<JavaVMOption> vmOptions(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        vmOptions[i].optionString = const_cast<char*>(texts[i].c_str());
        vmOptions[i].extraInfo = nullptr;
    }

    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    // An option the VM does not know makes the start fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;

    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    const jint result = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
    if (result != JNI_OK) {
        log("JNI: could not start a Java VM with class path '%s' (error %d)", classPath.c_str(),
            static_cast<int>(result));
        return false;
    }
    g_running = true;
    // Runs the native registrars with g_startMutex still held, so they must not call start or
    // isRunning.
    JniHelper::setJavaVM(vm);
    return true;
}

bool EmbeddedJavaVM::isRunning() {
    std::lock_guard<std::mutex> lock(g_startMutex);
    return g_running;
}

}  // namespace engine
