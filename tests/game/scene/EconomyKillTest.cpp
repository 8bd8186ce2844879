// The app killed right after each commit of the economy's changes of several keys: a level
// passed and its reward collected, the wild ball bought, the awards credited on the way to the
// background, the new player's gift. Each path runs in a child process on a fresh data folder,
// killed by the store's after-commit hook after its n-th commit; the store must then hold one of
// the path's states (before or after each change, never in between), and a new process started
// on it must come out at the path's end (a pass gets its window and its coins once).
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/director/Application.h"
#include "engine/storage/UserDefault.h"
#include "game/app/AppDelegate.h"

extern char** environ;

using namespace scenetest;

namespace {

// What a path changes, as the store holds it.
struct Economy {
    int gold;
    int level;
    int owed;    // level passes whose window was not built
    bool shown;  // a level pass whose window was built and not taken
    float progress;
    bool wild;
    bool newUser;

    bool operator==(const Economy& o) const {
        return gold == o.gold && level == o.level && owed == o.owed && shown == o.shown &&
               std::fabs(progress - o.progress) < 1e-4f && wild == o.wild && newUser == o.newUser;
    }
};

std::ostream& operator<<(std::ostream& out, const Economy& e) {
    return out << "{gold " << e.gold << ", level " << e.level << ", owed " << e.owed << ", shown "
               << e.shown << ", progress " << e.progress << ", wild " << e.wild << ", new "
               << e.newUser << "}";
}

Economy economyIn(const std::string& folder) {
    auto store = engine::UserDefault::openAt(folder);
    UserData data(store.get());
    return {data.getGold(),          data.getLevelId(),       data.getLevelPassesOwed(),
            data.isLevelPassShown(), data.getLevelProgress(), data.isWildBallWaiting(),
            data.isNewUser()};
}

struct Path {
    const char* name;
    std::vector<Economy> states;  // in order; the first is where the path starts
    // What a new start on any of them comes out at; none: it leaves the store as it found it
    // (nothing owed is left over).
    std::vector<Economy> end;
};

// clang-format off
const Path kPaths[] = {
    {"level pass",
     {{1000, 5, 0, false, 99.5f, false, false},    // a merge fills the bar ...
      {1000, 5, 0, false, 100.5f, false, false},   // ... past 100
      {1000, 5, 1, false, 0.5f, false, false},     // passed: owed, the bar down
      {1000, 6, 0, true, 0.5f, false, false},      // its window: the level up, shown
      {1100, 6, 0, false, 0.5f, false, false}},    // collected
     {{1100, 6, 0, false, 0.5f, false, false}}},
    {"wild ball",
     {{1000, 1, 0, false, 0, false, false}, {900, 1, 0, false, 0, true, false}},
     {}},
    {"awards credited on the way to the background",
     {{1000, 1, 0, false, 0, false, false}, {2400, 1, 0, false, 0, false, false}},
     {}},
    {"new player's gift",
     {{0, 1, 0, false, 0, false, true}, {300, 1, 0, false, 0, false, false}},
     {{300, 1, 0, false, 0, false, false}}},
};
// clang-format on

// Runs this binary's phase test in a child on `folder`; its wait status.
int runPhase(const std::string& folder, const std::string& phase, const std::string& path,
             int killAfter) {
    std::vector<std::string> env = {
        "ZORVANE_DATA_DIR=" + folder, "ZV_ECONOMY_PHASE=" + phase, "ZV_ECONOMY_PATH=" + path,
        "ZV_KILL_AFTER_COMMIT=" + std::to_string(killAfter), "ASAN_OPTIONS=detect_leaks=0"};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "ZORVANE_DATA_DIR=", 17) && std::strncmp(*e, "ZV_ECONOMY", 10) &&
            std::strncmp(*e, "ZV_KILL", 7) && std::strncmp(*e, "ASAN_OPTIONS=", 13))
            env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe";
    std::string filter = "--gtest_filter=EconomyKillPhase.DISABLED_Run";
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {self.data(), filter.data(), disabled.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
    int status = 0;
    return waitpid(pid, &status, 0) == pid ? status : -1;
}

}  // namespace

// One phase in a process of its own: "run" plays a path from its start and is killed after the
// commit ZV_KILL_AFTER_COMMIT of it (it ends by itself when the path has fewer); "resume" starts
// the app on what the store holds and collects what it shows.
class EconomyKillPhase : public SceneTest {
  protected:
    bool keepsPlayerData() const override { return true; }

    void play(const std::string& path) {
        UserData* data = UserData::getInstance();
        if (path == "new player's gift") {
            data->updateNewUser(true);
            killAfterCommits();
            AppDelegate app;
            engine::Application application(&app);
            ASSERT_TRUE(application.launch());
            frames(5);
            return;
        }
        if (path == "level pass") {
            data->setLevelId(5);
            data->addLevelProgress(99.5f, true);
        }
        startGame();
        if (path == "level pass") {
            killAfterCommits();
            scene->updateLevelProgress(1.0f);  // a merge; the next frame's level check passes
            ASSERT_TRUE(runUntil([&] { return shownWindow() == "levelup"; }));
            clickWindow("n3");
            seconds(3);
        } else if (path == "wild ball") {
            killAfterCommits();
            clickHud("n15");
            frame();
        } else {
            scene->addWindowStack(WINDOW_ADD_GOLD, false, 1000);
            frame();                                             // one award in flight
            scene->addWindowStack(WINDOW_ADD_GOLD, false, 400);  // one waiting
            killAfterCommits();
            scene->backupGameData();
        }
    }

    void killAfterCommits() {
        const int n = std::atoi(std::getenv("ZV_KILL_AFTER_COMMIT"));
        engine::UserDefault::setAfterCommitHook([n, commits = 0]() mutable {
            if (++commits == n) ::raise(SIGKILL);
        });
    }

    // A phone's start: the delegate, the loading scene of a returning player, the game; every
    // level-passed window collected.
    void resume() {
        AppDelegate app;
        engine::Application application(&app);
        ASSERT_TRUE(application.launch());
        int inGame = 0;  // frames since the game scene runs
        for (int i = 0; i < 60 * 12; ++i) {
            frame();
            if (shownWindow() == "levelup" && !topWindow()->isHiding()) clickWindow("n3");
            auto* game =
                dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
            // Done a second into the game with no window and no award left.
            if (game && ++inGame > 60 && !topWindow() && game->awardsInFlight().empty()) break;
        }
    }
};

TEST_F(EconomyKillPhase, DISABLED_Run) {
    const char* phase = std::getenv("ZV_ECONOMY_PHASE");
    const char* path = std::getenv("ZV_ECONOMY_PATH");
    ASSERT_TRUE(phase && path);
    if (std::strcmp(phase, "run") == 0) {
        resetPlayer(std::strcmp(path, "new player's gift") == 0 ? 0 : 1000);
        play(path);
        // The path is through without being killed: fewer commits than asked.
        engine::UserDefault::setAfterCommitHook(nullptr);
        std::_Exit(HasFailure() ? 1 : 0);
    }
    resume();
}

class EconomyKillTest : public SceneTest {};

TEST_F(EconomyKillTest, AKillAfterAnyCommitLeavesEachChangeWholeAndTheNextStartFinishesIt) {
    for (const Path& path : kPaths) {
        int n = 1;
        for (;; ++n) {
            testing_support::TempFolder folder;
            const int status = runPhase(folder.path(), "run", path.name, n);
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) break;  // through: no n-th commit
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                << path.name << ", commit " << n << ": status " << status;
            const Economy left = economyIn(folder.path());
            bool known = false;
            for (const Economy& state : path.states) known |= left == state;
            EXPECT_TRUE(known) << path.name << ", killed after commit " << n << ": " << left;

            const int resumed = runPhase(folder.path(), "resume", path.name, 0);
            ASSERT_TRUE(WIFEXITED(resumed) && WEXITSTATUS(resumed) == 0)
                << path.name << ", commit " << n << ": the next start failed, " << resumed;
            EXPECT_EQ(economyIn(folder.path()), path.end.empty() ? left : path.end[0])
                << path.name << ", killed after commit " << n << " and started again";
        }
        EXPECT_GT(n, 1) << path.name << " made no commit";
    }
}
