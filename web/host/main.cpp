// zorvane in the browser: runs once the page has the resources and the player's data folder
// (the page's script holds the run until IndexedDB is read). Arguments from the page's address:
// --seed N.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

#include "desktop/demo/DemoApp.h"
#include "engine/jni/JniHelper.h"
#include "web/host/WebHost.h"
#include "web/jni/PageJavaVM.h"

namespace {

std::unique_ptr<engine::ApplicationDelegate> g_delegate;

// --seed N, else the time (as the window host does).
bool seedFromArguments(int argc, char** argv, unsigned& seed) {
    seed = static_cast<unsigned>(std::time(nullptr));
    int i = 1;
    while (i < argc) {
        if (std::strcmp(argv[i], "--seed") != 0) {
            std::fprintf(stderr, "zorvane: unknown argument '%s'\n", argv[i]);
            return false;
        }
        char* end = nullptr;
        if (i + 1 >= argc || !*argv[i + 1] || (seed = std::strtoul(argv[i + 1], &end, 10), *end)) {
            std::fprintf(stderr, "zorvane: --seed needs a whole number\n");
            return false;
        }
        i += 2;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    unsigned seed = 0;
    if (!seedFromArguments(argc, argv, seed)) return 2;
    ::setenv("ZORVANE_RESOURCES", web::kResourceFolder, 1);
    ::setenv("ZORVANE_DATA_DIR", web::kDataFolder, 1);
    // The page's script is the Java side; its classes are there before the app starts.
    engine::JniHelper::setJavaVM(web::pageJavaVM());
    desktop::BoardDemoSetup board;  // the saved game, played by hand
    board.scriptSeed = seed;
    g_delegate = std::make_unique<desktop::DemoApp>(board);
    return web::WebHost::instance().start(g_delegate.get(), seed) ? 0 : 1;
}
