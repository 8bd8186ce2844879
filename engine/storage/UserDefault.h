// The key/value store that the player's progress lives on: one SQLite file, "userdata.sqlite" in
// the data folder, one row per key in table kv(key TEXT PRIMARY KEY, value).
//
// Durability: every set is its own committed transaction before it returns, unless a Group is
// open: then the writes of the group commit together when it ends (one change of several keys is
// kept whole or not at all). The file runs in WAL mode with synchronous=NORMAL: a commit is
// written to the WAL (the OS holds it), so a killed or crashed process keeps every write that
// returned; a power cut may lose the last few commits but never damages the store (WAL frames
// are checksummed and replayed on the next open). Full fsync per write (synchronous=FULL) would
// cost a disk flush per coin and buys only the power-cut case.
//
// Damage: the store is small, so every open checks it whole (PRAGMA integrity_check). When only
// the key index disagrees with intact rows, the index is rebuilt from the rows and the data kept
// (one line logged, see lastRecovery()). Any other damage, a file SQLite cannot read as a
// database, and a file of less than one page (0 or 1 byte: what is left of a store that never
// was) are never written over: the file is renamed to "userdata.sqlite.corrupt-<unix time>"
// (with its -wal and -shm), the path and the problem are logged, and a fresh store starts.
//
// Types: integers and bools are stored as INTEGER, floats and doubles as REAL, strings as TEXT.
// A get of a value stored with another type converts:
//   integer <- REAL truncated toward zero; TEXT when the whole text is a number; clamped to int.
//   float, double <- INTEGER; TEXT when the whole text is a number.
//   bool <- a number is true when non-zero; TEXT "true"/"false" or a number.
//   string <- INTEGER as decimal text; REAL as the shortest text that reads back the same.
// Anything else (a BLOB, a NULL, a text that is not a number) gives the caller's default.
//
// Keys and values only ever reach SQL as bound parameters. One connection, guarded by a
// recursive mutex that an open Group holds until it ends (another thread's write waits for it,
// it never joins it); meant for the game thread.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class UserDefault {
  public:
    // The process-wide store in FileUtils::getWritablePath(), opened on first use.
    static UserDefault* getInstance();
    // Closes the process-wide store; the next getInstance() opens it again (tests, host exit).
    static void destroyInstance();
    // A store of its own in `folder` (created when missing). Never null: a store that could not
    // be opened at all answers every get with the default and every set with false.
    static std::unique_ptr<UserDefault> openAt(const std::string& folder);

    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    // Each returns true once the value is committed; false (logged) when the store refused it.
    bool setBoolForKey(const std::string& key, bool value);
    bool setIntegerForKey(const std::string& key, int value);
    bool setFloatForKey(const std::string& key, float value);
    bool setDoubleForKey(const std::string& key, double value);
    bool setStringForKey(const std::string& key, const std::string& value);

    bool isKeyExist(const std::string& key);
    bool deleteValueForKey(const std::string& key);
    // Writes are committed as they happen; kept for callers used to a save step.
    void flush() {}

    // The writes of one change of several keys, committed as one transaction: while a Group
    // lives, every set and delete of this store on its thread joins it, and they last together
    // or not at all. commit() ends the group; a group destroyed without commit() (an early
    // return) rolls back. Reads inside a group see its writes.
    //
    // Nesting: a group opened while another is open on the same store joins it; only the
    // outermost commit writes. An inner group that is not committed, or any write that fails
    // inside, fails the whole outermost group: later writes in it are refused (they return
    // false) and its commit rolls back, logs one line and returns false. An inner commit returns
    // whether the group is still whole; the outermost one whether everything was committed.
    // A store that is not open fails every group, as it fails every write.
    class Group {
      public:
        explicit Group(UserDefault& store);
        ~Group();
        Group(const Group&) = delete;
        Group& operator=(const Group&) = delete;
        bool commit();

      private:
        UserDefault& _store;
        bool _ended = false;
    };

    // Tests: `hook` runs on the writing thread right after every commit of any store has
    // returned (one set outside a group, one outermost group), so that a test can end the
    // process exactly between two commits. Empty: none.
    static void setAfterCommitHook(std::function<void()> hook);

    // Full path of the store file.
    const std::string& getFilePath() const { return _path; }
    bool isOpen() const { return _db != nullptr; }

    // What the last open did with a damaged file: where it went and why (empty when nothing
    // was set aside), or that its index was rebuilt in place (the problem says what was wrong).
    struct Recovery {
        std::string setAsidePath;
        std::string problem;
        bool indexRebuilt = false;
    };
    const Recovery& lastRecovery() const { return _recovery; }

    static constexpr const char* kFileName = "userdata.sqlite";

  private:
    explicit UserDefault(std::string path);
    struct Value;  // one stored value as SQLite gave it back

    enum class OpenResult { Ok, Damaged, Failed };
    OpenResult tryOpen(std::string& problem);
    OpenResult checkWhole(std::string& problem, bool mayRebuild = true);
    bool rebuildIndex(const std::string& findings, std::string& problem);
    void open();
    void close();
    bool setAside(const std::string& problem);
    Value read(const std::string& key);
    bool write(const std::string& key, const std::function<int(sqlite3_stmt*, int)>& bindValue);
    // One statement of a write: joins the open group, or commits on its own.
    bool step(sqlite3_stmt* statement, const std::string& key, const char* what);
    void beginGroup();
    bool endGroup(bool commit);
    void afterCommit();

    std::string _path;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _select = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    Recovery _recovery;
    std::recursive_mutex _mutex;
    int _groupDepth = 0;        // open groups on this store (nested ones count)
    bool _groupFailed = false;  // a write or an inner group of the open group failed
    std::string _groupProblem;  // the first failure, for the log line
    int _groupWrites = 0;
};

}  // namespace engine
