// Starts a Java VM inside this process, for hosts and tests on a desktop where no app
// loads us: the VM is created on the calling thread (which stays attached) and handed to
// JniHelper, so the JNI calls and native callbacks run as they do on a phone.
// Executables that use this link libjvm (target zv_jvm).
#pragma once

#include <string>
#include <vector>

namespace engine {

class EmbeddedJavaVM {
  public:
    // `classPath` is handed to the VM as java.class.path; `options` are further VM options
    // ("-Dkey=value", "-Xcheck:jni", ...). Only one VM can exist per process: a second call
    // returns whether the first succeeded. Errors are logged.
    static bool start(const std::string& classPath, const std::vector<std::string>& options = {});
    static bool isRunning();
};

}  // namespace engine
