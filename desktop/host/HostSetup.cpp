#include "desktop/host/HostSetup.h"

#include <jni.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "desktop/demo/BoardDemoScript.h"
#include "engine/base/FunctionQueue.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/jni/EmbeddedJavaVM.h"
#include "engine/jni/JniHelper.h"
#include "engine/platform/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/view/GLView.h"
#include "game/platform/GameSDK.h"

#ifndef ZV_JAVA_STANDIN_JAR
#define ZV_JAVA_STANDIN_JAR ""
#endif

namespace desktop {

namespace {

// AppActivity.nativeQuit(): may come from any Java thread, so the close waits for the game
// thread's next frame.
void JNICALL nativeQuit(JNIEnv*, jclass) {
    engine::FunctionQueue::gameThread().push([] {
        if (engine::GLView* view = engine::Director::getInstance()->getOpenGLView())
            view->requestClose();
    });
}

void registerHostNatives(JNIEnv* env) {
    const JNINativeMethod methods[] = {{const_cast<char*>("nativeQuit"), const_cast<char*>("()V"),
                                        reinterpret_cast<void*>(&nativeQuit)}};
    engine::JniHelper::registerNatives(env, GameSDK::CUSTOM_CLASS_NAME_, methods, 1);
}

// The build folder: the parent of the executable's folder.
std::string buildFolder() {
    std::string bin = engine::FileUtils::executableDir();
    size_t slash = bin.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? "." : bin.substr(0, slash);
}

}  // namespace

uint32_t chooseSeed(const HostOptions& options) {
    if (options.hasSeed) return options.seed;
    if (options.headless) return 1;
    return static_cast<uint32_t>(std::time(nullptr));
}

void seedGenerators(uint32_t seed) {
    engine::Random::seed(seed);
    std::srand(seed);
}

GameSetup gameSetup(const HostOptions& options) {
    GameSetup setup;
    if (options.shots >= 0)
        setup.scriptedShots = options.shots;
    else
        setup.scriptedShots = options.headless ? BoardDemoScript::kUnlimited : 0;
    setup.scriptSeed = chooseSeed(options);
    return setup;
}

bool wantsJvm(const HostOptions& options) {
    if (options.jvm == JvmChoice::ON) return true;
    if (options.jvm == JvmChoice::OFF || options.headless) return false;
    const std::string jar = standInJarPath();
    return !jar.empty() && engine::FileUtils::getInstance()->isFileExist(jar);
}

std::string standInJarPath() {
    return ZV_JAVA_STANDIN_JAR;
}

bool startStandInJvm(const std::string& jarPath) {
    if (jarPath.empty() || !engine::FileUtils::getInstance()->isFileExist(jarPath)) {
        engine::log("host: the Java stand-in jar '%s' is missing; build the target zv_java_standin",
                    jarPath.c_str());
        return false;
    }
    engine::JniHelper::addNativeRegistrar(&registerHostNatives);
    return engine::EmbeddedJavaVM::start(jarPath);
}

BoardDemoSetup boardDemoSetup(const HostOptions& options) {
    BoardDemoSetup setup;
    setup.freshRound = options.headless;
    if (options.shots >= 0)
        setup.scriptedShots = options.shots;
    else
        setup.scriptedShots = options.headless ? BoardDemoScript::kUnlimited : 0;
    setup.scriptSeed = chooseSeed(options);
    return setup;
}

void useHeadlessDataFolder(bool fresh) {
    const char* given = std::getenv("ZORVANE_DATA_DIR");
    if (given && *given) return;
    const std::string folder = buildFolder() + "/headless-data";
    ::setenv("ZORVANE_DATA_DIR", folder.c_str(), 1);
    if (!fresh) return;
    engine::UserDefault::destroyInstance();
    for (const char* suffix : {"", "-wal", "-shm"})
        std::remove((folder + "/" + engine::UserDefault::kFileName + suffix).c_str());
}

std::string defaultScreenshotPath() {
    return buildFolder() + "/zorvane-headless.png";
}

}  // namespace desktop
