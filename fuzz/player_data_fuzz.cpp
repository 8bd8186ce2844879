// The player's data as a store file from the world holds it: any value of any SQLite type under
// any of the player's keys (an older version, a damaged or edited file). The store is written
// with SQLite directly, then the game reads it the way it starts: the key/value store opens the
// file, the player data loads from it, and the game scene starts on it and plays a second.
//
// Input: one row per line, "KEY TYPE VALUE", where KEY is the name after "UserData_" and TYPE
// is i (64-bit integer), r (real), t (text), b (blob of the rest of the line) or n (null); a
// line that does not parse is skipped.
#include <sqlite3.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/base/WallClock.h"
#include "engine/director/Director.h"
#include "engine/storage/UserDefault.h"
#include "engine/view/GLView.h"
#include "game/app/ParticleSetup.h"
#include "game/app/ViewSetup.h"
#include "game/board/BoardServices.h"
#include "game/data/Tools.h"
#include "game/data/UserData.h"
#include "game/scene/GameScene.h"
#include "ui/objects/Component.h"
#include "ui/root/Root.h"
#include "ui/root/Window.h"
#include "ui/tween/TweenManager.h"

namespace {

std::string g_dataFolder;

void bindValue(sqlite3_stmt* insert, char type, const std::string& value) {
    switch (type) {
        case 'i':
            sqlite3_bind_int64(insert, 2, std::strtoll(value.c_str(), nullptr, 10));
            break;
        case 'r':
            sqlite3_bind_double(insert, 2, std::strtod(value.c_str(), nullptr));
            break;
        case 't':
            sqlite3_bind_text(insert, 2, value.data(), int(value.size()), SQLITE_TRANSIENT);
            break;
        case 'b':
            sqlite3_bind_blob(insert, 2, value.data(), int(value.size()), SQLITE_TRANSIENT);
            break;
        default:
            sqlite3_bind_null(insert, 2);
    }
}

// Replaces the store file's rows with those of the input; the store is closed meanwhile.
void writeStore(const std::string& text) {
    engine::UserDefault::destroyInstance();
    const std::string path = g_dataFolder + "/" + engine::UserDefault::kFileName;
    sqlite3* db = nullptr;
    fuzz::check(sqlite3_open(path.c_str(), &db) == SQLITE_OK, "the scratch store opens");
    fuzz::check(sqlite3_exec(db,
                             "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value);"
                             "DELETE FROM kv;",
                             nullptr, nullptr, nullptr) == SQLITE_OK,
                "the scratch store is emptied");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1, &insert,
                       nullptr);
    for (const std::string& line : Tools::split(text, "\n")) {
        const size_t keyEnd = line.find(' ');
        if (keyEnd == std::string::npos || keyEnd + 2 > line.size()) continue;
        const std::string key = "UserData_" + line.substr(0, keyEnd);
        const char type = line[keyEnd + 1];
        const std::string value = keyEnd + 3 <= line.size() ? line.substr(keyEnd + 3) : "";
        sqlite3_bind_text(insert, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        bindValue(insert, type, value);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

// The fields that outlive the process, as two loads of the store must agree on them.
bool sameLasting(const UserData& a, const UserData& b) {
    return a.getGold() == b.getGold() && a.getLevelId() == b.getLevelId() &&
           a.getLevelAim() == b.getLevelAim() && a.getLevelAimIndex() == b.getLevelAimIndex() &&
           a.getLevelPassesOwed() == b.getLevelPassesOwed() &&
           a.isLevelPassShown() == b.isLevelPassShown() &&
           a.isWildBallWaiting() == b.isWildBallWaiting() && a.getRound() == b.getRound() &&
           a.isNewUser() == b.isNewUser() && a.getEvents() == b.getEvents();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static fuzz::ScratchFile scratch("unused");
    g_dataFolder = scratch.folder();
    setenv("ZORVANE_DATA_DIR", g_dataFolder.c_str(), 1);
    engine::AudioEngine::useBackend(std::make_unique<engine::SilentAudioBackend>());
    engine::pinWallClock(7);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeStore(fuzz::text(data, size));

    // What the game reads at start-up, loaded the way the process-wide data is.
    UserData loaded;
    fuzz::check(loaded.getLevelPassesOwed() >= 0, "owed level passes are never negative");
    *UserData::getInstance() = loaded;
    const int owedAtStart = loaded.getLevelPassesOwed();
    const bool shownAtStart = loaded.isLevelPassShown();

    auto* director = engine::Director::getInstance();
    director->reset();
    // Reading the data is under test, not the picture: a plain view, frames not drawn.
    director->setDrawHook([](engine::Scene*) {});
    engine::GLView* view = engine::GLView::create("fuzz");
    view->setFrameSize(720, 1280);
    director->setOpenGLView(view);
    fuzz::check(setUpGameView(), "the game's view is set up");
    setUpGameParticles();  // effect sounds as at the game's start-up
    engine::Random::seed(7);
    std::srand(7);

    GameScene* scene = GameScene::create();
    fuzz::check(scene != nullptr, "the game scene starts on any stored data");
    director->runWithScene(scene);
    bool passWindowAsked = false;
    for (int i = 0; i < 60; ++i) {
        director->mainLoop(1.0f / 60);
        for (const Meta& meta : scene->windowStack)
            passWindowAsked |= meta.type == WINDOW_PASSED_LEVEL;
        passWindowAsked |= UserData::getInstance()->getLevelPassesOwed() < owedAtStart;
        ui::Root* root = ui::Root::getInstance();
        ui::Window* top = root ? root->getTopWindow() : nullptr;
        ui::Component* content = top ? top->getContentPane() : nullptr;
        passWindowAsked |=
            content && content->getDefinition() && content->getDefinition()->name == "levelup";
    }
    fuzz::check((owedAtStart == 0 && !shownAtStart) || passWindowAsked,
                "a level pass owed from an earlier run, or shown and not taken, gets its window");
    const UserData& played = *UserData::getInstance();
    fuzz::check(played.getLevelPassesOwed() >= 0, "owed level passes stay at 0 or more");

    // Everything the game changed was written through: the store reads back the same.
    fuzz::check(sameLasting(played, UserData()), "the store holds what the game holds");
    director->reset();
    // Delayed calls may still hold the scene; the next input starts without them.
    ui::TweenManager::getInstance()->killAll();
    engine::AutoreleasePool::current().clear();
    board::setWindowQuery(nullptr);
    return 0;
}
