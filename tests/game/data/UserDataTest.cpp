// Player data on a real store file: defaults of a fresh install, values that survive a new
// store instance, and the stored keys, types and texts.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <map>
#include <memory>
#include <vector>

#include "engine/storage/UserDefault.h"
#include "game/data/UserData.h"
#include "tests/support/TempFolder.h"

namespace {

// Runs UserData against a real SQLite store file in a temporary folder. reopen() rebuilds the
// store and the player data on the same file, so a value read after it must have come from disk.
// rows() looks at the kv table through a second, read-only connection and so shows what was really
// written, not what UserData holds in memory. The tests change values through UserData, or plant
// raw ones in the store, and compare both views.
class UserDataStore : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = testing_support::makeTempFolder("userdata");
        // Ends the setup before reopen() could open a store directly in the shared directory.
        ASSERT_NE(folder, "/tmp");
        reopen();
    }

    // A new store instance on the same file, and player data loaded from it.
    void reopen() {
        // data was built on the raw pointer from store.get(), so it goes before the store. Both go
        // before openAt(), so two store instances never overlap on the file.
        data.reset();
        store.reset();
        store = engine::UserDefault::openAt(folder);
        ASSERT_TRUE(store->isOpen());
        data = std::make_unique<UserData>(store.get());
    }

    // key -> "type:value" of every stored row, as SQLite holds them.
    std::map<std::string, std::string> rows() {
        std::map<std::string, std::string> result;
        sqlite3* db = nullptr;
        // Read-only mode does not create a missing file, so a store that wrote nothing to disk
        // shows up as an error here.
        EXPECT_EQ(sqlite3_open_v2(store->getFilePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        sqlite3_stmt* select = nullptr;
        // typeof() gives the storage class of each value, so a number saved as text would read
        // "text:300" instead of "integer:300".
        EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key, typeof(value), value FROM kv", -1, &select,
                                     nullptr),
                  SQLITE_OK);
        while (sqlite3_step(select) == SQLITE_ROW) {
            const auto column = [&](int i) {
                // SQLite converts numbers to text here and owns the buffer, which the next step or
                // finalize invalidates, hence the copy into a string.
                return std::string(reinterpret_cast<const char*>(sqlite3_column_text(select, i)));
            };
            result[column(0)] = column(1) + ":" + column(2);
        }
        // The statement must go first: sqlite3_close() refuses to close a connection that still
        // has one.
        sqlite3_finalize(select);
        sqlite3_close(db);
        return result;
    }

    std::string folder;
    std::unique_ptr<engine::UserDefault> store;
    // Declared after store, so it is destroyed first: members go in reverse order.
    std::unique_ptr<UserData> data;
};

}  // namespace

TEST_F(UserDataStore, AFreshInstallReadsTheDefaultsAndWritesNothing) {
    EXPECT_EQ(data->getGold(), 0);
    EXPECT_EQ(data->getLevelId(), 1);
    EXPECT_EQ(data->getLevelAim(), 9);
    EXPECT_EQ(data->getLevelAimIndex(), 1);
    EXPECT_EQ(data->getLevelProgress(), 0.0f);
    // The 9 is the caller's fallback: with no counter stored, getEvent() hands back its second
    // argument.
    EXPECT_EQ(data->getEvent(KEY_BEST_BALL, 9), 9);
    EXPECT_TRUE(data->isNewUser());
    EXPECT_EQ(data->getBackup(), "");
    EXPECT_EQ(data->getRound(), 0);
    EXPECT_TRUE(rows().empty());
}

TEST_F(UserDataStore, EveryChangeIsStoredUnderItsKeyWithItsType) {
    data->addGold(300);
    data->setLevelId(4);
    data->setLevelAim(11);
    data->setLevelAimIndex(3);
    // 37.5 is exact in binary, so both the stored text and the float comparison after reopen() can
    // be exact.
    data->addLevelProgress(37.5f, true);
    data->setEvent(KEY_SOUND, 0);
    data->updateNewUser(false);
    data->setBackup("1,2;3");
    data->addRound(1);
    // Comparing the whole map also catches a missing row or one too many. KEY_SOUND is counter 1,
    // so setting it to 0 gives the text "1_0,".
    const std::map<std::string, std::string> expected = {
        {"UserData_gold", "integer:300"},        {"UserData_levelId", "integer:4"},
        {"UserData_levelAim", "integer:11"},     {"UserData_levelAimIndex", "integer:3"},
        {"UserData_levelProgress", "real:37.5"}, {"UserData_eventData", "text:1_0,"},
        {"UserData_newUser", "integer:0"},       {"UserData_backup", "text:1,2;3"},
        {"UserData_round", "integer:1"},
    };
    EXPECT_EQ(rows(), expected);

    reopen();
    EXPECT_EQ(data->getGold(), 300);
    EXPECT_EQ(data->getLevelId(), 4);
    EXPECT_EQ(data->getLevelAim(), 11);
    EXPECT_EQ(data->getLevelAimIndex(), 3);
    EXPECT_EQ(data->getLevelProgress(), 37.5f);
    EXPECT_EQ(data->getEvent(KEY_SOUND, 1), 0);
    EXPECT_FALSE(data->isNewUser());
    EXPECT_EQ(data->getBackup(), "1,2;3");
    EXPECT_EQ(data->getRound(), 1);
}

TEST_F(UserDataStore, ReadingACounterNeverInsertsIt) {
    EXPECT_EQ(data->getEvent(KEY_SOUND, 1), 1);
    EXPECT_EQ(rows().count("UserData_eventData"), 0u);
    data->setEvent(KEY_SOUND, 0);
    EXPECT_EQ(rows()["UserData_eventData"], "text:1_0,");
    // The counter text exists by now but lacks this key, so the fallback is still returned and
    // must not be added to the text.
    EXPECT_EQ(data->getEvent(KEY_VIBRATION, -1), -1);
    EXPECT_EQ(rows()["UserData_eventData"], "text:1_0,");
}

TEST_F(UserDataStore, SettingACounterKeepsTheOthersInKeyOrder) {
    // Planted behind UserData's back, so reopen() has to follow for the player data to be loaded
    // from it.
    store->setStringForKey("UserData_eventData", "0_1,2_9,");
    reopen();
    data->setEvent(KEY_SOUND, 1);
    // Counter 1 is new and lands between 0 and 2, not at the end of the text.
    EXPECT_EQ(rows()["UserData_eventData"], "text:0_1,1_1,2_9,");
    data->setEvent(KEY_VIBRATION, -1);
    EXPECT_EQ(rows()["UserData_eventData"], "text:0_-1,1_1,2_9,");
    data->setEvent(KEY_BEST_BALL, 12);
    reopen();
    EXPECT_EQ(data->getEvent(KEY_VIBRATION, 1), -1);
    EXPECT_EQ(data->getEvent(KEY_SOUND, 0), 1);
    EXPECT_EQ(data->getEvent(KEY_BEST_BALL, 9), 12);
}

TEST_F(UserDataStore, ADamagedCounterTextKeepsItsGoodEntries) {
    // Piece by piece: "5" has no value, "0_0" counts, "_3" has no key, the empty piece is dropped,
    // "2_14" beats the later "2_3", and "1_" has no value.
    store->setStringForKey("UserData_eventData", "5,0_0,_3,,2_14,2_3,1_");
    reopen();
    EXPECT_EQ(data->getEvent(KEY_VIBRATION, 1), 0);
    EXPECT_EQ(data->getEvent(KEY_SOUND, 1), 1);  // "1_" is damaged: absent
    EXPECT_EQ(data->getEvent(KEY_BEST_BALL, 9), 14);
    // The next write stores the clean form.
    data->setEvent(KEY_SOUND, 0);
    EXPECT_EQ(rows()["UserData_eventData"], "text:0_0,1_0,2_14,");
}

TEST_F(UserDataStore, GoldNeverGoesBelowZeroOrWrapsAround) {
    struct Step {
        int amount;
        int gold;
    };
    // The steps share one running balance, so their order matters: 200 - 500 stops at 0, 50 +
    // 2147483647 stops at the int maximum, and the last step would sum to -1 and gives 0.
    const std::vector<Step> steps = {
        {200, 200},      {-500, 0},
        {0, 0},          {300, 300},
        {-250, 50},      {2147483647, 2147483647},
        {5, 2147483647}, {-2147483647 - 1, 0},
    };
    for (const Step& step : steps) {
        data->addGold(step.amount);
        EXPECT_EQ(data->getGold(), step.gold) << step.amount;
        EXPECT_EQ(rows()["UserData_gold"], "integer:" + std::to_string(step.gold)) << step.amount;
    }
}

TEST_F(UserDataStore, LevelProgressIsReplacedOrAdded) {
    data->addLevelProgress(80.0f, true);
    data->addLevelProgress(37.5f, true);
    EXPECT_EQ(data->getLevelProgress(), 37.5f);
    EXPECT_EQ(rows()["UserData_levelProgress"], "real:37.5");
    data->addLevelProgress(80.0f, true);
    // With false the amount is added: 80 + 37.5 = 117.5, so progress is not capped at 100.
    data->addLevelProgress(37.5f, false);
    EXPECT_EQ(data->getLevelProgress(), 117.5f);
    EXPECT_EQ(rows()["UserData_levelProgress"], "real:117.5");
    reopen();
    EXPECT_EQ(data->getLevelProgress(), 117.5f);
}

TEST_F(UserDataStore, RoundsAddUpAndTheBackupIsReplacedWhole) {
    data->addRound(1);
    data->addRound(1);
    data->setBackup("first");
    // An empty backup overwrites the row with empty text instead of removing it, which is why
    // rows() still shows "text:".
    data->setBackup("");
    reopen();
    EXPECT_EQ(data->getRound(), 2);
    EXPECT_EQ(data->getBackup(), "");
    EXPECT_EQ(rows()["UserData_backup"], "text:");
}

TEST_F(UserDataStore, OwedLevelPassesStayWithinZeroAndTheIntRange) {
    // A damaged or edited file: a negative count owes nothing.
    store->setIntegerForKey("UserData_levelPassesOwed", -4);
    reopen();
    EXPECT_EQ(data->getLevelPassesOwed(), 0);

    struct Step {
        int added;
        int owed;
    };
    // A running count again. The first step must give 1: had the -4 been kept and only hidden by
    // the getter, -4 + 1 would still read as 0. Later steps stop at 0 and at the int maximum.
    const std::vector<Step> steps = {
        {1, 1}, {-3, 0}, {2147483647, 2147483647}, {1, 2147483647}, {-1, 2147483646},
    };
    for (const Step& step : steps) {
        data->addLevelPassesOwed(step.added);
        EXPECT_EQ(data->getLevelPassesOwed(), step.owed) << step.added;
    }
    reopen();
    EXPECT_EQ(data->getLevelPassesOwed(), 2147483646);
}
