// zorvane in the browser: runs once the page has the resources and the player's data folder
// (the page's script holds the run until IndexedDB is read). Arguments from the page's address:
// --seed N, --frames N, --fixed-step, --pile, --script FILE.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "desktop/game/GameApp.h"
#include "engine/jni/JniHelper.h"
#include "web/bench/PileFrame.h"
#include "web/host/WebHost.h"
#include "web/host/WebNatives.h"
#include "web/jni/PageJavaVM.h"

namespace {

std::unique_ptr<engine::ApplicationDelegate> g_delegate;

bool wholeNumber(const char* text, long long& value) {
    char* end = nullptr;
    value = std::strtoll(text, &end, 10);
    return *text && !*end && value >= 0 && value <= 0xffffffffLL;
}

// --seed N (else the time, as in the window host), --frames N, --fixed-step, --pile (the
// timed frame of web/bench instead of the game), --script FILE (played from the first frame).
bool parseArguments(int argc, char** argv, web::WebHost::Options& options, bool& pile,
                    std::string& script) {
    options.seed = static_cast<uint32_t>(std::time(nullptr));
    int i = 1;
    while (i < argc) {
        const std::string name = argv[i];
        if (name == "--fixed-step" || name == "--pile") {
            (name == "--pile" ? pile : options.fixedStep) = true;
            ++i;
            continue;
        }
        if (name == "--script" && i + 1 < argc) {
            script = argv[i + 1];
            i += 2;
            continue;
        }
        if (name != "--seed" && name != "--frames") {
            std::fprintf(stderr, "zorvane: unknown argument '%s'\n", argv[i]);
            return false;
        }
        long long value = 0;
        if (i + 1 >= argc || !wholeNumber(argv[i + 1], value)) {
            std::fprintf(stderr, "zorvane: %s needs a whole number\n", name.c_str());
            return false;
        }
        if (name == "--seed")
            options.seed = static_cast<uint32_t>(value);
        else
            options.frames = static_cast<int>(std::min(value, 1LL << 30));
        i += 2;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    web::WebHost::Options options;
    bool pile = false;
    std::string script;
    if (!parseArguments(argc, argv, options, pile, script)) return 2;
    ::setenv("ZORVANE_RESOURCES", web::kResourceFolder, 1);
    ::setenv("ZORVANE_DATA_DIR", web::kDataFolder, 1);
    // The page's script is the Java side; its classes are there before the app starts.
    engine::JniHelper::addNativeRegistrar(&web::registerWebHostNatives);
    engine::JniHelper::setJavaVM(web::pageJavaVM());
    if (pile) {
        g_delegate = std::make_unique<web::PileFrameApp>();
    } else {
        desktop::GameSetup game;  // played by hand
        game.scriptSeed = options.seed;
        g_delegate = std::make_unique<desktop::GameApp>(game);
    }
    options.script = script;
    return web::WebHost::instance().start(g_delegate.get(), options) ? 0 : 1;
}
