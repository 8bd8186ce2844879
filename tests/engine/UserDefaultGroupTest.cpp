// Groups of writes on a real store file: what another connection sees before and after the
// commit, a group left without commit, nesting, a write refused in the middle, another thread
// writing meanwhile, and a process killed right after each commit of a sequence (through the
// store's after-commit hook) or in the middle of a group.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ostream>
#include <string>
#include <thread>

#include "engine/storage/UserDefault.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::UserDefault;
using testing_support::TempFolder;

// The value of `key` as a second connection reads it (what survives this process), or -1.
int committedValue(const std::string& folder, const std::string& key) {
    sqlite3* db = nullptr;
    int value = -1;
    if (sqlite3_open_v2((folder + "/userdata.sqlite").c_str(), &db, SQLITE_OPEN_READONLY,
                        nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &select, nullptr);
        sqlite3_bind_text(select, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(select) == SQLITE_ROW) value = sqlite3_column_int(select, 0);
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return value;
}

TEST(UserDefaultGroup, WritesOfAGroupLastTogetherAtItsCommit) {
    TempFolder dir;
    auto store = UserDefault::openAt(dir.path());
    ASSERT_TRUE(store->setIntegerForKey("level", 5));  // a single write commits at once
    EXPECT_EQ(committedValue(dir.path(), "level"), 5);
    {
        UserDefault::Group group(*store);
        EXPECT_TRUE(store->setIntegerForKey("level", 6));
        EXPECT_TRUE(store->setIntegerForKey("owed", 0));
        EXPECT_TRUE(store->deleteValueForKey("progress"));
        EXPECT_EQ(store->getIntegerForKey("level", 0), 6);  // the group reads its own writes
        EXPECT_EQ(committedValue(dir.path(), "level"), 5);  // nobody else does yet
        EXPECT_EQ(committedValue(dir.path(), "owed"), -1);
        EXPECT_TRUE(group.commit());
    }
    EXPECT_EQ(committedValue(dir.path(), "level"), 6);
    EXPECT_EQ(committedValue(dir.path(), "owed"), 0);
    EXPECT_TRUE(store->setIntegerForKey("gold", 100));  // single writes again
    EXPECT_EQ(committedValue(dir.path(), "gold"), 100);
}

// Every way a group can fail leaves the store as it was before the group; a refused write is
// logged and the rollback is one more line.
TEST(UserDefaultGroup, AFailedGroupRollsBackWholeAndSaysSo) {
    enum class Fail { NO_COMMIT, INNER_NO_COMMIT, REFUSED_WRITE };
    const struct {
        const char* name;
        Fail fail;
        bool logsRollback;
    } cases[] = {
        {"left without commit", Fail::NO_COMMIT, false},
        {"inner group left without commit", Fail::INNER_NO_COMMIT, true},
        {"a write refused in the middle", Fail::REFUSED_WRITE, true},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        auto store = UserDefault::openAt(dir.path());
        store->setIntegerForKey("gold", 1000);
        store->setIntegerForKey("level", 5);
        // A trigger of the file refuses one key, as a full disk would refuse any.
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(dir.file("userdata.sqlite").c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other,
                               "CREATE TRIGGER refuse BEFORE INSERT ON kv WHEN NEW.key = 'bad' "
                               "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(other);

        ::testing::internal::CaptureStderr();
        bool committed = true;
        {
            UserDefault::Group group(*store);
            store->setIntegerForKey("gold", 1100);
            if (c.fail == Fail::INNER_NO_COMMIT) {
                UserDefault::Group inner(*store);
                store->setIntegerForKey("level", 6);
            }
            if (c.fail == Fail::REFUSED_WRITE) {
                EXPECT_FALSE(store->setIntegerForKey("bad", 1)) << c.name;
                // Later writes of a failed group are refused too: they would be undone.
                EXPECT_FALSE(store->setIntegerForKey("level", 6)) << c.name;
            }
            if (c.fail != Fail::NO_COMMIT) committed = group.commit();
        }
        const std::string logged = ::testing::internal::GetCapturedStderr();
        if (c.fail != Fail::NO_COMMIT) {
            EXPECT_FALSE(committed) << c.name;
        }
        EXPECT_EQ(committedValue(dir.path(), "gold"), 1000) << c.name;
        EXPECT_EQ(committedValue(dir.path(), "level"), 5) << c.name;
        EXPECT_EQ(store->getIntegerForKey("gold", 0), 1000) << c.name;
        EXPECT_EQ(logged.find("rolled back") != std::string::npos, c.logsRollback)
            << c.name << ": " << logged;
        if (c.fail == Fail::REFUSED_WRITE) {
            EXPECT_NE(logged.find("refused by the test"), std::string::npos) << logged;
        }
        // The store goes on: single writes and new groups commit.
        EXPECT_TRUE(store->setIntegerForKey("gold", 1200)) << c.name;
        UserDefault::Group again(*store);
        store->setIntegerForKey("level", 7);
        EXPECT_TRUE(again.commit()) << c.name;
        EXPECT_EQ(committedValue(dir.path(), "gold"), 1200) << c.name;
        EXPECT_EQ(committedValue(dir.path(), "level"), 7) << c.name;
    }
}

TEST(UserDefaultGroup, AnInnerGroupJoinsTheOuterOne) {
    TempFolder dir;
    auto store = UserDefault::openAt(dir.path());
    UserDefault::Group outer(*store);
    store->setIntegerForKey("a", 1);
    {
        UserDefault::Group inner(*store);
        store->setIntegerForKey("b", 2);
        EXPECT_TRUE(inner.commit());  // still whole, not written yet
    }
    EXPECT_EQ(committedValue(dir.path(), "b"), -1);
    store->setIntegerForKey("c", 3);
    EXPECT_TRUE(outer.commit());
    EXPECT_EQ(committedValue(dir.path(), "a") + committedValue(dir.path(), "b") +
                  committedValue(dir.path(), "c"),
              6);
    EXPECT_FALSE(outer.commit());  // ended once
}

// A write from another thread waits for the open group and never joins it: the group's
// rollback leaves it standing.
TEST(UserDefaultGroup, AnotherThreadsWriteWaitsAndStaysOutOfTheGroup) {
    TempFolder dir;
    auto store = UserDefault::openAt(dir.path());
    std::atomic<bool> written{false};
    std::thread other;
    {
        UserDefault::Group group(*store);
        store->setIntegerForKey("mine", 1);
        other = std::thread([&] {
            store->setIntegerForKey("theirs", 2);
            written = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(written);  // held off while the group is open
    }                           // rolled back
    other.join();
    EXPECT_EQ(committedValue(dir.path(), "mine"), -1);
    EXPECT_EQ(committedValue(dir.path(), "theirs"), 2);
}

TEST(UserDefaultGroup, AStoreThatIsNotOpenFailsItsGroups) {
    TempFolder dir;
    ASSERT_EQ(::mkdir(dir.file("userdata.sqlite").c_str(), 0755), 0);  // a folder in its place
    ::testing::internal::CaptureStderr();
    auto store = UserDefault::openAt(dir.path());
    ::testing::internal::GetCapturedStderr();
    ASSERT_FALSE(store->isOpen());
    UserDefault::Group group(*store);
    EXPECT_FALSE(store->setIntegerForKey("gold", 1));
    EXPECT_FALSE(group.commit());
}

// The values of the sequence's keys after its first `commits` commits.
struct Snapshot {
    int gold, level, owed;
    bool operator==(const Snapshot& o) const {
        return gold == o.gold && level == o.level && owed == o.owed;
    }
};

std::ostream& operator<<(std::ostream& out, const Snapshot& s) {
    return out << "gold " << s.gold << ", level " << s.level << ", owed " << s.owed;
}

// A child process runs the sequence on a fresh store and is killed right after commit `n` (or
// in the middle of the group after it, `midGroup`); the parent reads what the file holds.
Snapshot killedAfterCommit(const std::string& folder, int n, bool midGroup) {
    pid_t child = ::fork();
    if (child == 0) {
        auto store = UserDefault::openAt(folder);
        store->setIntegerForKey("gold", 1000);
        store->setIntegerForKey("level", 5);
        store->setIntegerForKey("owed", 0);
        int commits = 0;
        UserDefault::setAfterCommitHook([&] {
            if (++commits == n && !midGroup) ::raise(SIGKILL);
        });
        {  // a level passes
            UserDefault::Group pass(*store);
            store->setIntegerForKey("owed", 1);
            if (midGroup && n == 0) ::raise(SIGKILL);
            pass.commit();
        }
        {  // its window raises the level
            UserDefault::Group open(*store);
            store->setIntegerForKey("level", 6);
            if (midGroup && n == 1) ::raise(SIGKILL);
            store->setIntegerForKey("owed", 0);
            open.commit();
        }
        store->setIntegerForKey("gold", 1100);  // its reward
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "commit " << n;
    auto store = UserDefault::openAt(folder);
    return {store->getIntegerForKey("gold", -1), store->getIntegerForKey("level", -1),
            store->getIntegerForKey("owed", -1)};
}

TEST(UserDefaultGroup, AProcessKilledBetweenCommitsLeavesOneOfTheirStates) {
    const Snapshot states[] = {{1000, 5, 0}, {1000, 5, 1}, {1000, 6, 0}, {1100, 6, 0}};
    for (int n = 1; n <= 3; ++n) {
        TempFolder dir;
        EXPECT_EQ(killedAfterCommit(dir.path(), n, false), states[n]) << "after commit " << n;
    }
    for (int n = 0; n <= 1; ++n) {
        TempFolder dir;
        EXPECT_EQ(killedAfterCommit(dir.path(), n, true), states[n]) << "inside group " << n + 1;
    }
}

}  // namespace
