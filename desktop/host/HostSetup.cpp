/*
 * Turns the parsed options into what a host needs before the app runs: the seed, the scripted
 * shots, the folders and the Java VM with its properties. Folders are passed on through
 * environment variables, so useFolders has to come before useHeadlessDataFolder, which leaves a
 * data folder already set there alone. checkFolders only looks at the disk and changes nothing.
 * Calls from Java are handed to the game thread through its function queue.
 */
#include "desktop/host/HostSetup.h"

#include <jni.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>

#include "desktop/demo/BoardDemoScript.h"
#include "desktop/host/ToastOverlay.h"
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
        // The view is looked up when the queued function runs, not when Java calls; if there is
        // none by then, the request is dropped.
        if (engine::GLView* view = engine::Director::getInstance()->getOpenGLView())
            view->requestClose();
    });
}

// AppActivity.nativeToast(text): the text is copied on the Java thread and shown by the
// host's overlay at the next frame.
void JNICALL nativeToast(JNIEnv* env, jclass, jstring text) {
    // The jstring and the env are valid only in this call on this thread, so the queued function
    // must own a plain string.
    std::string copy = engine::JniHelper::jstring2string(env, text);
    engine::FunctionQueue::gameThread().push([copy = std::move(copy)] {
        if (ToastOverlay* overlay = ToastOverlay::active()) overlay->show(copy);
    });
}

void registerHostNatives(JNIEnv* env) {
    const JNINativeMethod methods[] = {
        {const_cast<char*>("nativeQuit"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&nativeQuit)},
        {const_cast<char*>("nativeToast"), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&nativeToast)},
    };
    // The count must match the array above: a native beyond it would stay unregistered.
    engine::JniHelper::registerNatives(env, GameSDK::CUSTOM_CLASS_NAME_, methods, 2);
}

bool isFolder(const std::string& path) {
    // stat follows symbolic links, so a link to a folder counts as one. A path that is missing or
    // cannot be reached gives false.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The build folder: the parent of the executable's folder.
std::string buildFolder() {
    std::string bin = engine::FileUtils::executableDir();
    // "/work/build/bin" gives "/work/build". Without a slash, or with only the leading one, the
    // current folder is used.
    size_t slash = bin.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? "." : bin.substr(0, slash);
}

}  // namespace

// A given seed wins, 0 included. Headless falls back to a fixed 1 so that runs repeat, while the
// window reads the clock at each call.
uint32_t chooseSeed(const HostOptions& options) {
    if (options.hasSeed) return options.seed;
    if (options.headless) return 1;
    return static_cast<uint32_t>(std::time(nullptr));
}

void seedGenerators(uint32_t seed) {
    // The engine's generator and the C library's rand keep separate states, so both are seeded.
    engine::Random::seed(seed);
    std::srand(seed);
}

// A script, a replay or the autoplay bot plays the game itself.
static bool toolPlays(const HostOptions& options) {
    return !options.script.empty() || options.autoplay || !options.replay.empty();
}

// The shots the game or the board demo plays by itself: as asked, none while a script, the
// bot or a replay plays, else as many as a headless run's frames allow (none in the window).
static int scriptedShots(const HostOptions& options) {
    // An explicit count wins even while a script or the bot plays; -1 means not given.
    if (options.shots >= 0) return options.shots;
    if (toolPlays(options)) return 0;
    return options.headless ? BoardDemoScript::kUnlimited : 0;
}

GameSetup gameSetup(const HostOptions& options) {
    GameSetup setup;
    setup.scriptedShots = scriptedShots(options);
    setup.scriptSeed = chooseSeed(options);
    return setup;
}

bool wantsJvm(const HostOptions& options) {
    if (options.jvm == JvmChoice::ON || wantsStandInSwitches(options)) return true;
    if (options.jvm == JvmChoice::OFF || options.headless) return false;
    const std::string jar = standInJarPath();
    // With nothing asked for, a window starts the VM only if the jar is there, so a build without
    // it still runs.
    return !jar.empty() && engine::FileUtils::getInstance()->isFileExist(jar);
}

std::string standInJarPath() {
    return ZV_JAVA_STANDIN_JAR;
}

bool startStandInJvm(const std::string& jarPath, const std::vector<std::string>& properties) {
    // wantsJvm says yes to --jvm without looking for the jar, so a missing one is caught here.
    if (jarPath.empty() || !engine::FileUtils::getInstance()->isFileExist(jarPath)) {
        engine::log("host: the Java stand-in jar '%s' is missing; build the target zv_java_standin",
                    jarPath.c_str());
        return false;
    }
    // Handed over before the start, so that the host's natives are already known when the VM comes
    // up.
    engine::JniHelper::addNativeRegistrar(&registerHostNatives);
    std::vector<std::string> vmOptions;
    for (const std::string& property : properties) vmOptions.push_back("-D" + property);
    return engine::EmbeddedJavaVM::start(jarPath, vmOptions);
}

BoardDemoSetup boardDemoSetup(const HostOptions& options) {
    BoardDemoSetup setup;
    setup.freshRound = options.headless;
    setup.scriptedShots = scriptedShots(options);
    setup.scriptSeed = chooseSeed(options);
    return setup;
}

std::vector<std::string> standInProperties(const HostOptions& o) {
    std::vector<std::string> properties;
    if (o.ads != AdsChoice::DEFAULT) {
        const char* on = o.ads == AdsChoice::AVAILABLE ? "true" : "false";
        properties.push_back(std::string("zorvane.ads.video.available=") + on);
        properties.push_back(std::string("zorvane.ads.interstitial.available=") + on);
    }
    if (o.adResult != AdResultChoice::DEFAULT) {
        const char* on = o.adResult == AdResultChoice::SUCCESS ? "true" : "false";
        properties.push_back(std::string("zorvane.ads.video.success=") + on);
        properties.push_back(std::string("zorvane.ads.interstitial.success=") + on);
    }
    if (!o.remoteConfig.empty()) {
        // Both files are named even if the folder holds just one, which checkFolders accepts.
        properties.push_back("zorvane.remote.file.player_type=" + o.remoteConfig +
                             "/player_type.json");
        properties.push_back("zorvane.remote.file.user_division=" + o.remoteConfig +
                             "/user_division.json");
    }
    if (!o.platformLog.empty()) properties.push_back("zorvane.platform.log=" + o.platformLog);
    if (o.headless) {
        // Ads answer after frames, not milliseconds, so that a run repeats exactly; a replay
        // delivers the recorded answers itself.
        properties.push_back("zorvane.ads.delay.frames=" + std::to_string(kAdDelayFrames));
        if (!o.replay.empty()) properties.push_back("zorvane.ads.answer=false");
    }
    return properties;
}

// Returns the first problem found as a message; an empty string means none.
std::string checkFolders(const HostOptions& o) {
    if (!o.dataDir.empty() && !isFolder(o.dataDir))
        return "--data-dir '" + o.dataDir + "' is not a folder";
    if (!o.resources.empty() && !isFolder(o.resources))
        return "--resources '" + o.resources + "' is not a folder";
    if (!o.remoteConfig.empty()) {
        if (!isFolder(o.remoteConfig))
            return "--remote-config '" + o.remoteConfig + "' is not a folder";
        if (!isFile(o.remoteConfig + "/player_type.json") &&
            !isFile(o.remoteConfig + "/user_division.json"))
            return "--remote-config '" + o.remoteConfig +
                   "' holds neither player_type.json nor user_division.json";
    }
    if (!o.script.empty() && !isFile(o.script)) return "--script '" + o.script + "' is not a file";
    if (!o.replay.empty() && !isFile(o.replay)) return "--replay '" + o.replay + "' is not a file";
    return "";
}

void useFolders(const HostOptions& o) {
    // The final 1 replaces a value inherited from the shell, so the command line wins over the
    // environment.
    if (!o.dataDir.empty()) ::setenv("ZORVANE_DATA_DIR", o.dataDir.c_str(), 1);
    if (!o.resources.empty()) ::setenv("ZORVANE_RESOURCES", o.resources.c_str(), 1);
}

void useHeadlessDataFolder(bool fresh) {
    const char* given = std::getenv("ZORVANE_DATA_DIR");
    // A folder chosen by the user is used as it is and nothing in it is deleted; an empty variable
    // counts as unset.
    if (given && *given) return;
    const std::string folder = buildFolder() + "/headless-data";
    ::setenv("ZORVANE_DATA_DIR", folder.c_str(), 1);
    if (!fresh) return;
    // Dropped before its files are deleted, so that no open instance goes on using them.
    engine::UserDefault::destroyInstance();
    // SQLite keeps a write-ahead log and its index beside the database; a log left behind could be
    // taken for part of the new one. Removing a file that does not exist fails without effect, so
    // the results are ignored.
    for (const char* suffix : {"", "-wal", "-shm"})
        std::remove((folder + "/" + engine::UserDefault::kFileName + suffix).c_str());
}

// Each demo has its own file name, so its picture does not overwrite the game's; the default case
// serves both GAME and DEFAULT.
std::string defaultScreenshotPath(SceneChoice scene) {
    switch (scene) {
        case SceneChoice::BOARD:
            return buildFolder() + "/zorvane-board.png";
        case SceneChoice::BALLS:
            return buildFolder() + "/zorvane-balls.png";
        default:
            return buildFolder() + "/zorvane-headless.png";
    }
}

}  // namespace desktop
