/*
 * Exercises the UserDefault key-value store against real SQLite files in temporary folders. Values
 * are written through one store object, that object is destroyed, and a second one opened on the
 * same folder must read them back from disk. The recovery tests add a step between the two:
 * helpers rewrite raw bytes of the closed file, and the next open is judged by its lastRecovery()
 * report, its stderr text and the files found in the folder. Damage is applied after the writing
 * store has gone, since an open connection could still hold or write pages. Raw SQLite connections
 * serve as an independent witness for storage types, page numbers and row counts.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>
#include <utility>

#include "engine/storage/UserDefault.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::UserDefault;
using testing_support::TempFolder;

// Names of the files in `folder` that start with `prefix`.
std::vector<std::string> filesStartingWith(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> names;
    // The -A option lists dot files too but leaves out "." and "..", so just real entries are
    // compared with the prefix.
    FILE* ls = ::popen(("ls -A '" + folder + "'").c_str(), "r");
    char line[512];
    while (ls && fgets(line, sizeof line, ls)) {
        std::string name(line);
        // fgets keeps the line end; it must go, because callers join the name to a folder and open
        // the result.
        if (!name.empty() && name.back() == '\n') name.pop_back();
        // A name shorter than the prefix compares unequal, so it is skipped without a separate
        // length check.
        if (name.compare(0, prefix.size(), prefix) == 0) names.push_back(name);
    }
    if (ls) ::pclose(ls);
    return names;
}

TEST(UserDefault, ValuesOfEveryTypeSurviveReopening) {
    TempFolder dir;
    // The array holds a zero byte, a byte that is not valid UTF-8 and both kinds of quotes. Its
    // size less one drops the closing terminator but keeps the inner zero, which a string built
    // from the bare pointer would stop at.
    const char raw[] = "a\0b\xff\"'; DROP TABLE kv;--";
    std::string bytes(raw, sizeof raw - 1);
    {
        auto store = UserDefault::openAt(dir.path());
        ASSERT_TRUE(store->isOpen());
        // The smallest int is written as a subtraction because 2147483648 does not fit an int, so
        // a plain negated literal would have a wider type.
        EXPECT_TRUE(store->setIntegerForKey("UserData_gold", -2147483647 - 1));
        EXPECT_TRUE(store->setIntegerForKey("UserData_levelId", 2147483647));
        EXPECT_TRUE(store->setFloatForKey("UserData_levelProgress", 37.3f));
        EXPECT_TRUE(store->setDoubleForKey("double", 0.1));
        EXPECT_TRUE(store->setBoolForKey("UserData_newUser", false));
        EXPECT_TRUE(store->setStringForKey("UserData_eventData", "0_1,1_0,2_11,"));
        EXPECT_TRUE(store->setStringForKey("bytes", bytes));
        EXPECT_TRUE(store->setStringForKey("empty", ""));
    }
    // The defaults passed below differ from the stored values, so a lost key cannot pass by
    // returning its default: the flag stored as false is read with default true, and the empty
    // string with default "x".
    auto store = UserDefault::openAt(dir.path());
    EXPECT_EQ(store->getIntegerForKey("UserData_gold", 5), -2147483647 - 1);
    EXPECT_EQ(store->getIntegerForKey("UserData_levelId", 5), 2147483647);
    // Exact equality is right here: a float widened to SQLite's 8-byte real and narrowed again
    // comes back bit for bit.
    EXPECT_EQ(store->getFloatForKey("UserData_levelProgress", 0), 37.3f);
    EXPECT_EQ(store->getDoubleForKey("double", 0), 0.1);
    EXPECT_EQ(store->getBoolForKey("UserData_newUser", true), false);
    EXPECT_EQ(store->getStringForKey("UserData_eventData", "x"), "0_1,1_0,2_11,");
    EXPECT_EQ(store->getStringForKey("bytes", "x"), bytes);
    EXPECT_EQ(store->getStringForKey("empty", "x"), "");
    EXPECT_EQ(store->getIntegerForKey("absent", 9), 9);
    EXPECT_EQ(store->getStringForKey("absent", "d"), "d");
    EXPECT_FALSE(store->isKeyExist("absent"));
}

TEST(UserDefault, OverwriteAndDeleteKeepOneRowPerKey) {
    TempFolder dir;
    auto store = UserDefault::openAt(dir.path());
    store->setIntegerForKey("k", 1);
    // The second write changes the type as well as the value, so the row has to be replaced as a
    // whole.
    store->setStringForKey("k", "two");
    EXPECT_EQ(store->getStringForKey("k"), "two");
    EXPECT_TRUE(store->deleteValueForKey("k"));
    EXPECT_FALSE(store->isKeyExist("k"));
    EXPECT_EQ(store->getIntegerForKey("k", 3), 3);
}

TEST(UserDefault, ValuesAreStoredAsTheirNaturalSqliteTypes) {
    TempFolder dir;
    {
        // The inner scope destroys the store before the raw connection below looks at the file.
        auto store = UserDefault::openAt(dir.path());
        store->setIntegerForKey("i", 3);
        store->setBoolForKey("b", true);
        store->setFloatForKey("f", 1.5f);
        // Text that looks like a number must stay text. A column declared with integer or numeric
        // affinity would turn "7" into an integer, and the check on the types would fail.
        store->setStringForKey("s", "7");
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() + "/userdata.sqlite").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT key, typeof(value) FROM kv ORDER BY key", -1, &q, nullptr),
        SQLITE_OK);
    // ORDER BY makes the joined string predictable whatever order the keys were written in. The
    // bool shows up as an integer, since SQLite has no boolean storage type.
    std::string types;
    while (sqlite3_step(q) == SQLITE_ROW)
        types += std::string(reinterpret_cast<const char*>(sqlite3_column_text(q, 0))) + "=" +
                 reinterpret_cast<const char*>(sqlite3_column_text(q, 1)) + " ";
    sqlite3_finalize(q);
    sqlite3_close(db);
    EXPECT_EQ(types, "b=integer f=real i=integer s=text ");
}

TEST(UserDefault, GetOfAnotherTypeConverts) {
    TempFolder dir;
    auto store = UserDefault::openAt(dir.path());
    store->setIntegerForKey("int", 42);
    store->setFloatForKey("real", -2.75f);
    store->setStringForKey("numtext", "12.5");
    store->setStringForKey("word", "hello");
    store->setStringForKey("true", "true");
    store->setDoubleForKey("huge", 1e12);
    store->setIntegerForKey("zero", 0);

    // One row gives what a stored value reads as through all four getters. Reals lose their
    // fraction toward zero (-2.75 reads as -2), 1e12 is held at the largest int, 2147483647, and
    // number text is parsed first ("12.5" reads as 12). Text with no number in it, such as
    // "hello", yields the caller's default from the int and double getters.
    struct Case {
        const char* key;
        int asInt;
        double asDouble;
        bool asBool;
        std::string asString;
    } cases[] = {
        // Defaults used when there is nothing sensible: int 99, double 99.5, bool true, "d".
        {"int", 42, 42.0, true, "42"},       {"real", -2, -2.75, true, "-2.75"},
        {"numtext", 12, 12.5, true, "12.5"}, {"word", 99, 99.5, true, "hello"},
        {"true", 99, 99.5, true, "true"},    {"huge", 2147483647, 1e12, true, "1e+12"},
        {"zero", 0, 0.0, false, "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(store->getIntegerForKey(c.key, 99), c.asInt) << c.key;
        EXPECT_EQ(store->getDoubleForKey(c.key, 99.5), c.asDouble) << c.key;
        EXPECT_EQ(store->getBoolForKey(c.key, true), c.asBool) << c.key;
        EXPECT_EQ(store->getStringForKey(c.key, "d"), c.asString) << c.key;
    }
    // The "true" row above cannot tell a parsed word from the default, as both are true. Reading
    // "false" with default true can: the answer differs from the default just when the word is
    // understood.
    store->setStringForKey("false", "false");
    EXPECT_FALSE(store->getBoolForKey("false", true));
}

TEST(UserDefault, QuotesAndSqlTextAreStoredLiterally) {
    TempFolder dir;
    // Each text serves as key and as part of the value, so both paths into SQL are covered.
    // Besides quotes there are printf directives and SQLite's own parameter spellings, "?1" and
    // ":key", which must not be taken as placeholders.
    const char* texts[] = {
        "'", "\"", "''); DROP TABLE kv; --", "a' OR '1'='1", "%s%n", "?1", ":key", "\\", "ünï©ødé",
    };
    {
        auto store = UserDefault::openAt(dir.path());
        for (const char* t : texts) ASSERT_TRUE(store->setStringForKey(t, std::string("v") + t));
    }
    auto store = UserDefault::openAt(dir.path());
    for (const char* t : texts)
        EXPECT_EQ(store->getStringForKey(t, "missing"), std::string("v") + t);
    // The key "a' OR '1'='1" was stored whole; had it been cut at its quote, a key named "a" would
    // exist now.
    EXPECT_FALSE(store->isKeyExist("a"));
}

// A child process writes keys as fast as it can and reports every write that returned through a
// pipe; it is killed mid-way. Every reported write must be in the store afterwards.
TEST(UserDefault, KilledWriterKeepsEveryWriteThatReturned) {
    TempFolder dir;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves this block through _exit or the signal and so never reaches the assertions
    // below. _exit skips the exit handlers and buffered output copied from the test process by
    // fork.
    if (child == 0) {
        ::close(fds[0]);
        auto store = UserDefault::openAt(dir.path());
        for (int i = 0;; ++i) {
            // All three writes must return before i is reported. The text length runs from 0 to
            // 499 and starts again, so the row keeps changing size.
            bool ok = store->setIntegerForKey("key" + std::to_string(i), i) &&
                      store->setIntegerForKey("counter", i) &&
                      store->setStringForKey("text", std::string(size_t(i % 500), 'x'));
            if (!ok) ::_exit(2);
            // An int is far below the size up to which pipe writes are atomic, so the parent does
            // not see half a report even if the kill lands here.
            if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(3);
        }
    }
    ::close(fds[1]);
    // The parent has just closed its own copy of the write end; while that stayed open, the
    // draining loop below would block instead of seeing the end of the pipe. Waiting for report
    // 1500 lets the text length go through its 500 values three times before the kill.
    int last = -1, report;
    while (last < 1500 && ::read(fds[0], &report, sizeof report) == sizeof report) last = report;
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child that ended by itself did so because a store write failed (code 2) or a report could
    // not be sent (code 3); the test would then say nothing about being killed.
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself with " << WEXITSTATUS(status);
    // Reports already in the pipe when the signal landed count too.
    while (::read(fds[0], &report, sizeof report) == sizeof report) last = report;
    ::close(fds[0]);
    ASSERT_GE(last, 1500);

    auto store = UserDefault::openAt(dir.path());
    EXPECT_TRUE(store->lastRecovery().setAsidePath.empty());
    for (int i = 0; i <= last; ++i)
        ASSERT_EQ(store->getIntegerForKey("key" + std::to_string(i), -1), i) << "lost write " << i;
    // The counter may be ahead of the last report: with 1600 reported, the child may have stored
    // 1601 and died before writing to the pipe. Being behind would mean a lost write.
    EXPECT_GE(store->getIntegerForKey("counter", -1), last);
}

// Damage a good store in one of several ways; each must be set aside and replaced.
struct Damage {
    // Also becomes part of the generated test name, with spaces turned into underscores, so names
    // must stay unique after that change.
    const char* name;
    const char* problem;  // what the report must say
    // A plain function pointer, so the lambdas in the table cannot capture anything; the path is
    // all they get.
    void (*apply)(const std::string& path);
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Damage. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

void writeBytes(const std::string& path, const std::string& bytes) {
    // Mode "wb" empties the file first, so shorter contents leave no tail of the old ones; the
    // truncating damages depend on that.
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::string readBytes(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    // A marker instead of an empty string keeps a file that is not there distinct from one of zero
    // length, which is itself one of the damages.
    if (!f) return "<missing>";
    std::string bytes;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    std::fclose(f);
    return bytes;
}

const Damage kDamages[] = {
    {"garbage", "not a database",
     [](const std::string& path) {
         // The fixed seed gives the same bytes on each run, so a failure can be repeated.
         std::mt19937 random(5);
         std::string bytes(8192, '\0');
         for (auto& b : bytes) b = char(random());
         writeBytes(path, bytes);
     }},
    {"text file", "not a database",
     [](const std::string& path) { writeBytes(path, "gold=300\nlevel=4\n"); }},
    {"truncated", "malformed",
     [](const std::string& path) {
         std::string bytes = readBytes(path);
         writeBytes(path, bytes.substr(0, bytes.size() / 3));
     }},
    {"freelist count", "freelist",
     [](const std::string& path) {
         // Every page still reads; only quick_check notices the header disagrees with them.
         std::string bytes = readBytes(path);
         // Bytes 36 to 39 of an SQLite header hold the number of free pages, high byte first, so
         // this claims 3 free pages.
         bytes[36] = bytes[37] = bytes[38] = 0;
         bytes[39] = 3;
         writeBytes(path, bytes);
     }},
    // What a cut store leaves: SQLite itself would take either as a new, empty database.
    {"empty file", "0 bytes long", [](const std::string& path) { writeBytes(path, ""); }},
    {"one byte", "1 bytes long",
     [](const std::string& path) { writeBytes(path, readBytes(path).substr(0, 1)); }},
    {"scribbled pages", "integrity_check failed: Page 2",
     [](const std::string& path) {
         // Page 1 stays as it was, so the file still opens as a database and the fault appears
         // when later pages are examined. From offset 4096 on, one byte in seven is replaced by a
         // value derived from its offset: 0xA5 at 4096, 0xA2 at 4103.
         std::string bytes = readBytes(path);
         // Keep the header page, overwrite the b-tree pages after it.
         for (size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = char(0xA5 ^ (i & 0xff));
         writeBytes(path, bytes);
     }},
};

class DamagedStore : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedStore, IsSetAsideReportedAndReplacedByAFreshStore) {
    TempFolder dir;
    std::string path = dir.file("userdata.sqlite");
    {
        auto store = UserDefault::openAt(dir.path());
        // 2000 rows of 40 characters come to over 80,000 bytes, so there are many pages past the
        // first for the truncating and scribbling entries to hit.
        for (int i = 0; i < 2000; ++i)
            store->setStringForKey("key" + std::to_string(i), std::string(40, char('a' + i % 26)));
    }
    // Damage goes into the main file alone. A write-ahead log still lying beside it could supply
    // intact pages and hide the damage, so closing the store must have merged and removed it.
    ASSERT_TRUE(filesStartingWith(dir.path(), "userdata.sqlite-").empty()) << "WAL left behind";
    GetParam().apply(path);
    // Taken before the reopening, as the reference for the byte-for-byte comparison with the file
    // set aside.
    std::string damaged = readBytes(path);

    ::testing::internal::CaptureStderr();
    auto store = UserDefault::openAt(dir.path());
    std::string logged = ::testing::internal::GetCapturedStderr();

    auto aside = filesStartingWith(dir.path(), "userdata.sqlite.corrupt-");
    ASSERT_EQ(aside.size(), 1u) << logged;
    // What follows the prefix starts with the time in seconds since the epoch; atol stops at the
    // first character that is no digit. The minute of tolerance covers a slow run.
    std::string stamp = aside[0].substr(std::string("userdata.sqlite.corrupt-").size());
    long when = std::atol(stamp.c_str());
    EXPECT_NEAR(double(when), double(std::time(nullptr)), 60.0) << aside[0];
    EXPECT_EQ(readBytes(dir.file(aside[0])), damaged) << "the damaged file must be kept as it was";
    EXPECT_EQ(store->lastRecovery().setAsidePath, dir.file(aside[0]));
    EXPECT_NE(store->lastRecovery().problem.find(GetParam().problem), std::string::npos)
        << store->lastRecovery().problem;
    EXPECT_NE(logged.find(dir.file(aside[0])), std::string::npos) << logged;

    ASSERT_TRUE(store->isOpen());
    // key1 was in the damaged store, so getting the default shows that the replacement starts
    // empty.
    EXPECT_EQ(store->getStringForKey("key1", "fresh"), "fresh");
    EXPECT_TRUE(store->setIntegerForKey("UserData_gold", 300));
    // Closes the replacement first, so the value below comes from a new open of the file and
    // proves that it lasts.
    store.reset();
    EXPECT_EQ(UserDefault::openAt(dir.path())->getIntegerForKey("UserData_gold", 0), 300);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedStore, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& param) {
                             // GoogleTest accepts letters, digits and underscores in a parameter
                             // name, hence "text file" becomes "text_file".
                             std::string name = param.param.name;
                             for (auto& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

// The page number of a table or index of the store file.
int rootPage(const std::string& path, const char* name) {
    sqlite3* db = nullptr;
    // Stays -1 when no table or index has this name. Callers turn the result into a byte offset:
    // page n covers bytes (n - 1) * 4096 up to n * 4096, since SQLite counts pages from 1.
    int page = -1;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = ?1", -1, &select,
                       nullptr);
    sqlite3_bind_text(select, 1, name, -1, SQLITE_STATIC);
    if (sqlite3_step(select) == SQLITE_ROW) page = sqlite3_column_int(select, 0);
    sqlite3_finalize(select);
    sqlite3_close(db);
    return page;
}

void flipByte(const std::string& path, size_t offset, char mask) {
    // The exclusive or changes the byte for any mask but zero and keeps the file length. The
    // offset must lie inside the file.
    std::string bytes = readBytes(path);
    bytes[offset] = char(bytes[offset] ^ mask);
    writeBytes(path, bytes);
}

// Rows of the table, read past its index.
int rowCount(const std::string& path) {
    sqlite3* db = nullptr;
    int rows = -1;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* count = nullptr;
    // Left to itself SQLite may answer count(*) from the smaller key index, which would miss a row
    // that has no index entry; NOT INDEXED forces the walk over the table.
    sqlite3_prepare_v2(db, "SELECT count(*) FROM kv NOT INDEXED", -1, &count, nullptr);
    if (sqlite3_step(count) == SQLITE_ROW) rows = sqlite3_column_int(count, 0);
    sqlite3_finalize(count);
    sqlite3_close(db);
    return rows;
}

// A player's store as the game leaves it: eleven keys, one page for the rows and one for the key
// index (the last page of the file, 4 KB each), the first key written first.
const std::pair<const char*, int> kPlayerKeys[] = {
    {"UserData_newUser", 0},         {"UserData_gold", 4321},       {"UserData_levelId", 6},
    {"UserData_levelAim", 10},       {"UserData_levelAimIndex", 2}, {"UserData_levelProgress", 40},
    {"UserData_eventData", 3},       {"UserData_backup", 0},        {"UserData_round", 12},
    {"UserData_levelPassesOwed", 0}, {"UserData_wildBall", 1},
};

enum class Outcome { INDEX_REBUILT, SET_ASIDE };

// Damage that leaves every row whole and loses index entries only is mended in place; damage to
// the rows, or to a page's own layout, sets the file aside.
TEST(UserDefault, ADamagedKeyIndexIsRebuiltFromIntactRowsAndDamagedRowsAreSetAside) {
    const struct {
        const char* name;
        void (*damage)(const std::string& path);
        Outcome outcome;
        // For SET_ASIDE cases this is -1 and is not looked at, as the loop moves on before
        // comparing values.
        int firstKeyValue;  // what the first key reads afterwards
    } cases[] = {
        {"cut by one byte",
         [](const std::string& path) {
             // 12288 bytes become 12287. The lost byte belongs to page 3, the index, so the page
             // with the rows is complete.
             std::string bytes = readBytes(path);
             writeBytes(path, bytes.substr(0, bytes.size() - 1));
         },
         Outcome::INDEX_REBUILT, 0},
        {"index entries scribbled",
         [](const std::string& path) {
             // With the index on page 3 this is offset 12258, 30 bytes before the page's end,
             // where SQLite packs the entries it adds first.
             flipByte(path, size_t(rootPage(path, "sqlite_autoindex_kv_1")) * 4096 - 30, 0x55);
         },
         Outcome::INDEX_REBUILT, 0},
        // An earlier open of the cut store did not find the first key and wrote it again.
        {"key written twice",
         [](const std::string& path) {
             std::string bytes = readBytes(path);
             writeBytes(path, bytes.substr(0, bytes.size() - 1));
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             // ON CONFLICT finds clashes through the key index. With the first key's entry damaged
             // no clash is seen, so a second row with value 7 joins the old one with 0. The repair
             // has to reduce them to one and keep the later value, 7.
             sqlite3_exec(db,
                          "INSERT INTO kv VALUES('UserData_newUser', 7) "
                          "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         Outcome::INDEX_REBUILT, 7},
        // The last byte of the rows' page is the first row's key: the index names the old key.
        {"a row's key scribbled",
         [](const std::string& path) {
             flipByte(path, size_t(rootPage(path, "kv")) * 4096 - 1, char(0xff));
         },
         Outcome::SET_ASIDE, -1},
        {"the rows' page layout",
         [](const std::string& path) {
             // With the rows on page 2 this is offset 4097, the second byte of the page. It lies
             // in the b-tree page header, so the row data is unchanged but the page can no longer
             // be relied on to describe itself.
             flipByte(path, size_t(rootPage(path, "kv") - 1) * 4096 + 1, 0x55);
         },
         Outcome::SET_ASIDE, -1},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        const std::string path = dir.file("userdata.sqlite");
        {
            auto store = UserDefault::openAt(dir.path());
            for (const auto& key : kPlayerKeys) store->setIntegerForKey(key.first, key.second);
        }
        // The offsets used by the damages hold just for this layout: schema on page 1, rows on
        // page 2, index on page 3. Should the store's page size or schema change, this stops the
        // test before a damage lands somewhere unintended.
        ASSERT_EQ(readBytes(path).size(), 3u * 4096) << c.name;
        ASSERT_EQ(rootPage(path, "sqlite_autoindex_kv_1"), 3) << c.name;
        c.damage(path);

        ::testing::internal::CaptureStderr();
        auto store = UserDefault::openAt(dir.path());
        const std::string logged = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(store->isOpen()) << c.name;
        const auto aside = filesStartingWith(dir.path(), "userdata.sqlite.corrupt-");
        if (c.outcome == Outcome::SET_ASIDE) {
            EXPECT_EQ(aside.size(), 1u) << c.name << ": " << logged;
            EXPECT_FALSE(store->lastRecovery().indexRebuilt) << c.name;
            EXPECT_NE(logged.find("is damaged"), std::string::npos) << c.name << ": " << logged;
            // 4321 was stored, so -1 shows that a new store has taken the place of the old one.
            EXPECT_EQ(store->getIntegerForKey("UserData_gold", -1), -1) << c.name;
            continue;
        }
        EXPECT_TRUE(aside.empty()) << c.name << ": " << logged;
        EXPECT_TRUE(store->lastRecovery().indexRebuilt) << c.name;
        EXPECT_TRUE(store->lastRecovery().setAsidePath.empty()) << c.name;
        EXPECT_NE(store->lastRecovery().problem.find("missing from index"), std::string::npos)
            << c.name << ": " << store->lastRecovery().problem;
        // One line, naming the file.
        EXPECT_NE(logged.find("damaged key index"), std::string::npos) << c.name << ": " << logged;
        EXPECT_NE(logged.find(path), std::string::npos) << logged;
        // The first line break being the last character means exactly one line was logged.
        EXPECT_EQ(logged.find('\n'), logged.size() - 1) << logged;
        // The first key is recognised by comparing pointers, not text; that works because both
        // come from the same element of kPlayerKeys. It is held to the case's own value, the
        // others to what was written.
        for (const auto& key : kPlayerKeys)
            EXPECT_EQ(store->getIntegerForKey(key.first, -1),
                      key.first == kPlayerKeys[0].first ? c.firstKeyValue : key.second)
                << c.name << ": " << key.first;
        // Written again, the first key stays one row.
        EXPECT_TRUE(store->setIntegerForKey(kPlayerKeys[0].first, 0));
        // Eleven keys must mean eleven rows. A leftover duplicate, or an upsert that missed the
        // rebuilt index, would give twelve.
        EXPECT_EQ(rowCount(path), int(std::size(kPlayerKeys))) << c.name;
        // Needed before the assignment below, whose right side runs first: without it the new
        // store would open while the old one still held the file.
        store.reset();
        ::testing::internal::CaptureStderr();
        store = UserDefault::openAt(dir.path());
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << c.name;  // whole now
        EXPECT_FALSE(store->lastRecovery().indexRebuilt) << c.name;
        EXPECT_EQ(store->getIntegerForKey("UserData_gold", -1), 4321) << c.name;
    }
}

// A healthy store that another connection is writing to at that moment is busy, not damaged.
TEST(UserDefault, StoreBusyInAnotherConnectionIsNotSetAside) {
    TempFolder dir;
    // The temporary store is destroyed at the end of this statement, so 120 is written and the
    // file closed before the other connection opens it.
    UserDefault::openAt(dir.path())->setIntegerForKey("UserData_gold", 120);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file("userdata.sqlite").c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, and the insert stays uncommitted until the
    // COMMIT below, so the open in between meets a locked file.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO kv VALUES('x', 1);", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    auto store = UserDefault::openAt(dir.path());
    EXPECT_TRUE(store->isOpen());
    EXPECT_TRUE(store->lastRecovery().setAsidePath.empty());
    EXPECT_TRUE(filesStartingWith(dir.path(), "userdata.sqlite.corrupt-").empty());
    EXPECT_EQ(store->getIntegerForKey("UserData_gold", 0), 120);
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_TRUE(store->setIntegerForKey("UserData_gold", 121));
    // The other connection's row is visible after its commit, so both were working on the same
    // file and nothing was replaced.
    EXPECT_EQ(store->getIntegerForKey("x", 0), 1);
}

TEST(UserDefault, SecondDamageInTheSameSecondKeepsTheFirstCopy) {
    TempFolder dir;
    writeBytes(dir.file("userdata.sqlite"), "first damage, not a database at all.........");
    UserDefault::openAt(dir.path());
    // The previous open set the first file aside and left a fresh store under this name;
    // overwriting it makes the next open do the same again, usually within the same second. A name
    // built from the time alone would then clash and could cost the first copy.
    writeBytes(dir.file("userdata.sqlite"), "second damage, not a database either........");
    ::testing::internal::CaptureStderr();
    UserDefault::openAt(dir.path());
    ::testing::internal::GetCapturedStderr();
    auto aside = filesStartingWith(dir.path(), "userdata.sqlite.corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    // Which of the two names is listed first does not matter, so both contents are joined before
    // searching.
    std::string contents = readBytes(dir.file(aside[0])) + readBytes(dir.file(aside[1]));
    EXPECT_NE(contents.find("first damage"), std::string::npos);
    EXPECT_NE(contents.find("second damage"), std::string::npos);
}

TEST(UserDefault, SingletonLivesInTheDataFolderAndCanBeReset) {
    TempFolder dir;
    const char* old = std::getenv("ZORVANE_DATA_DIR");
    // Copied because a later setenv may invalidate the pointer that getenv returned. The pointer
    // itself is used again below just to tell whether the variable was set, which keeps "unset"
    // apart from "set but empty".
    std::string saved = old ? old : "";
    ::setenv("ZORVANE_DATA_DIR", dir.path().c_str(), 1);
    // An instance left by earlier code would still be tied to its old folder, so it has to go
    // before the first getInstance() under the new variable.
    UserDefault::destroyInstance();
    UserDefault::getInstance()->setIntegerForKey("UserData_round", 4);
    EXPECT_EQ(UserDefault::getInstance()->getFilePath(), dir.file("userdata.sqlite"));
    UserDefault::destroyInstance();
    // The instance that wrote the 4 is gone, so this value has to come from the file.
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("UserData_round", 0), 4);
    // Drops the instance bound to the temporary folder before the variable is put back, so later
    // users of the singleton do not inherit it.
    UserDefault::destroyInstance();
    if (old)
        ::setenv("ZORVANE_DATA_DIR", saved.c_str(), 1);
    else
        ::unsetenv("ZORVANE_DATA_DIR");
}

}  // namespace
