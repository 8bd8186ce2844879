#include "engine/storage/UserDefault.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

std::unique_ptr<UserDefault> g_instance;
std::function<void()> g_afterCommit;

// SQLite's smallest page: a shorter file holds no database. Such a file (0 or 1 byte) is what a
// cut store leaves; SQLite would take it as a new empty database without a word.
constexpr long long kSmallestStore = 512;

// Keys are only ever written as UTF-8 text; a key that is not (a stray byte, a NUL) is a row
// that damage has changed.
bool isCleanKey(const unsigned char* text, int size) {
    for (int i = 0; i < size;) {
        const unsigned char c = text[i];
        int length = c < 0x80           ? 1
                     : (c >> 5) == 0x6  ? 2
                     : (c >> 4) == 0xe  ? 3
                     : (c >> 3) == 0x1e ? 4
                                        : 0;
        if (c == 0 || length == 0 || i + length > size) return false;
        for (int k = 1; k < length; ++k)
            if ((text[i + k] & 0xc0) != 0x80) return false;
        i += length;
    }
    return true;
}

// integrity_check findings that speak of an index's entries only (a row missing from it, its
// count, an entry the unique index holds twice): the rows themselves read whole.
bool isIndexFinding(const std::string& line) {
    for (const char* what :
         {" missing from index ", "wrong # of entries in index ", "non-unique entry in index "})
        if (line.find(what) != std::string::npos) return true;
    return false;
}

// Uses lstat so that a symbolic link counts as present even when its target is gone.
bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Extended result codes keep the primary code in the low byte: 267 & 0xff is 11, SQLITE_CORRUPT.
// Without the mask, extended forms of damage would pass for ordinary failures.
bool isDamageCode(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The whole of `text` as a number, or false.
bool parseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    double value = std::strtod(begin, &end);
    while (end && (*end == ' ' || *end == '\t' || *end == '\n')) ++end;
    // "12px" stops at the p and is refused, while "12 " passes because trailing blanks were
    // skipped. NaN must not get through: both range tests in clampToInt() are false for it, and
    // converting it to int is undefined.
    if (end == begin || *end != '\0' || std::isnan(value)) return false;
    out = value;
    return true;
}

// The limits are tested before the cast because converting an out-of-range double to int is
// undefined. 3e9 gives INT_MAX and -2.9 gives -2.
int clampToInt(double value) {
    if (value >= double(INT_MAX)) return INT_MAX;
    if (value <= double(INT_MIN)) return INT_MIN;
    return int(value);  // truncates toward zero
}

int clampToInt(sqlite3_int64 value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return int(value);
}

// The shortest decimal text that reads back as exactly `value`.
std::string shortestText(double value) {
    char buffer[40];
    // %g drops trailing zeros, so 0.1 already matches at 6 digits and gives "0.1", while 0.1f
    // widened to double needs 17: "0.10000000149011612". Seventeen digits are enough for any
    // finite double.
    for (int digits = 6; digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
        if (std::strtod(buffer, nullptr) == value) break;
    }
    return buffer;
}

}  // namespace

// A copy of one column, independent of the statement it came from, so read() can reset the
// statement and release the lock before a getter converts the value.
struct UserDefault::Value {
    int type = SQLITE_NULL;  // SQLITE_NULL also when the key is absent or the read failed
    sqlite3_int64 integer = 0;
    double real = 0.0;
    std::string text;

    // Returns false and leaves out untouched for a null, a blob or text that is not a number; the
    // getters then fall back to their default.
    bool number(double& out) const {
        switch (type) {
            case SQLITE_INTEGER:
                out = double(integer);
                return true;
            case SQLITE_FLOAT:
                out = real;
                return true;
            case SQLITE_TEXT:
                return parseNumber(text, out);
            default:
                return false;
        }
    }
};

UserDefault* UserDefault::getInstance() {
    if (!g_instance) g_instance = openAt(FileUtils::getInstance()->getWritablePath());
    return g_instance.get();
}

void UserDefault::destroyInstance() {
    g_instance.reset();
}

std::unique_ptr<UserDefault> UserDefault::openAt(const std::string& folder) {
    // A failure here is only logged: opening the database goes on and reports its own error, and
    // the caller still gets an object.
    if (!FileUtils::createDirectories(folder))
        log("UserDefault: cannot create the folder '%s': %s", folder.c_str(), std::strerror(errno));
    std::string path = folder;
    if (!path.empty() && path.back() != '/') path += '/';
    std::unique_ptr<UserDefault> store(new UserDefault(path + kFileName));
    store->open();
    return store;
}

UserDefault::UserDefault(std::string path) : _path(std::move(path)) {}

UserDefault::~UserDefault() {
    close();
}

// Only damage leads to a second attempt, and only once. Other failures, such as a missing
// permission, leave the file where it is.
void UserDefault::open() {
    std::string problem;
    OpenResult result = tryOpen(problem);
    if (result == OpenResult::Damaged) {
        // The connection must be closed before its files are renamed, and before tryOpen()
        // overwrites the handle.
        close();
        if (setAside(problem)) result = tryOpen(problem);
    }
    if (result != OpenResult::Ok) {
        log("UserDefault: cannot open the store '%s': %s; values will not be kept", _path.c_str(),
            problem.c_str());
        close();
    }
}

UserDefault::OpenResult UserDefault::tryOpen(std::string& problem) {
    struct stat st;
    if (::stat(_path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size < kSmallestStore) {
        problem = "not a database: the file is " +
                  std::to_string(static_cast<long long>(st.st_size)) +
                  " bytes long, less than one page";
        return OpenResult::Damaged;
    }
    int rc = sqlite3_open_v2(_path.c_str(), &_db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                             nullptr);
    auto failure = [&](int code) {
        problem = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(code);
        return isDamageCode(code) ? OpenResult::Damaged : OpenResult::Failed;
    };
    if (rc != SQLITE_OK) return failure(rc);
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, 2000);

    const OpenResult checked = checkWhole(problem);
    if (checked != OpenResult::Ok) return checked;

    // journal_mode answers with the mode in force; a file system without shared memory keeps
    // the rollback journal, which is slower but just as safe.
    std::string mode;
    rc = sqlite3_exec(
        _db, "PRAGMA journal_mode=WAL",
        [](void* out, int, char** row, char**) {
            *static_cast<std::string*>(out) = row[0] ? row[0] : "";
            return 0;
        },
        &mode, nullptr);
    if (rc != SQLITE_OK) return failure(rc);
    if (mode != "wal")
        log("UserDefault: '%s' runs with journal mode '%s' (WAL not available)", _path.c_str(),
            mode.c_str());
    const char* setup =
        "PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value);";
    rc = sqlite3_exec(_db, setup, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failure(rc);

    struct {
        sqlite3_stmt** statement;
        const char* sql;
    } prepared[] = {
        {&_select, "SELECT value FROM kv WHERE key = ?1"},
        {&_upsert,
         "INSERT INTO kv(key, value) VALUES(?1, ?2) "
         "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&_delete, "DELETE FROM kv WHERE key = ?1"},
    };
    for (auto& entry : prepared) {
        rc = sqlite3_prepare_v3(_db, entry.sql, -1, SQLITE_PREPARE_PERSISTENT, entry.statement,
                                nullptr);
        if (rc != SQLITE_OK) return failure(rc);
    }
    return OpenResult::Ok;
}

// integrity_check: "ok" alone, or one row per problem found. It reads every page and checks each
// index against its table (quick_check leaves the latter out, and a store cut at its end can lose
// an index entry only: then a key is not found and is written a second time).
UserDefault::OpenResult UserDefault::checkWhole(std::string& problem, bool mayRebuild) {
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(_db, "PRAGMA integrity_check", -1, &check, nullptr);
    std::vector<std::string> findings;
    while (rc == SQLITE_OK && (rc = sqlite3_step(check)) == SQLITE_ROW) {
        const unsigned char* row = sqlite3_column_text(check, 0);
        std::string text = row ? reinterpret_cast<const char*>(row) : "";
        if (text == "ok") continue;
        // A row may hold several lines under a heading naming the database.
        size_t from = 0;
        while (from <= text.size()) {
            size_t to = text.find('\n', from);
            if (to == std::string::npos) to = text.size();
            std::string line = text.substr(from, to - from);
            if (!line.empty() && line.compare(0, 3, "***") != 0) findings.push_back(line);
            from = to + 1;
        }
    }
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_finalize(check);
    if (rc != SQLITE_OK) {
        problem = sqlite3_errmsg(_db);
        return isDamageCode(rc) ? OpenResult::Damaged : OpenResult::Failed;
    }
    if (findings.empty()) return OpenResult::Ok;

    std::string summary;
    bool indexOnly = true;
    for (size_t i = 0; i < findings.size(); ++i) {
        indexOnly = indexOnly && isIndexFinding(findings[i]);
        if (i < 3) summary += (i ? "; " : "") + findings[i];
    }
    if (findings.size() > 3) summary += "; " + std::to_string(findings.size() - 3) + " more";
    problem = "integrity_check failed: " + summary;
    if (indexOnly && mayRebuild && rebuildIndex(summary, problem)) return OpenResult::Ok;
    return OpenResult::Damaged;
}

// The rows are read without the index and written again in one transaction, which builds the
// index afresh. REINDEX alone cannot: a key that the damaged index did not find was inserted a
// second time, and the unique index refuses the pair; the newest row of a key (the one the
// index found, and every later read and write used) is kept. False, with nothing changed, when a
// row does not read whole or its key is not text as the store writes it: then the rows are
// damaged too.
bool UserDefault::rebuildIndex(const std::string& findings, std::string& problem) {
    struct Row {
        sqlite3_int64 rowid;
        std::string key;
        sqlite3_value* value;
    };
    std::vector<Row> rows;
    std::map<std::string, size_t> newest;  // key -> its row in `rows`
    size_t read = 0;
    auto release = [&rows] {
        for (Row& row : rows) sqlite3_value_free(row.value);
    };
    sqlite3_stmt* scan = nullptr;
    int rc = sqlite3_prepare_v2(_db, "SELECT rowid, key, value FROM kv NOT INDEXED ORDER BY rowid",
                                -1, &scan, nullptr);
    bool clean = rc == SQLITE_OK;
    while (clean && (rc = sqlite3_step(scan)) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(scan, 1);
        const int size = sqlite3_column_bytes(scan, 1);
        clean = sqlite3_column_type(scan, 1) == SQLITE_TEXT && key && isCleanKey(key, size);
        if (!clean) break;
        Row row{sqlite3_column_int64(scan, 0),
                std::string(reinterpret_cast<const char*>(key), size),
                sqlite3_value_dup(sqlite3_column_value(scan, 2))};
        if (!row.value) {
            clean = false;
            break;
        }
        ++read;
        auto found = newest.find(row.key);
        if (found != newest.end()) {
            sqlite3_value_free(rows[found->second].value);
            rows[found->second] = row;
        } else {
            newest.emplace(row.key, rows.size());
            rows.push_back(row);
        }
    }
    sqlite3_finalize(scan);
    if (!clean || rc != SQLITE_DONE) {
        release();
        problem += " (the rows are damaged too)";
        return false;
    }

    sqlite3_stmt* insert = nullptr;
    rc = sqlite3_exec(_db, "BEGIN IMMEDIATE; DELETE FROM kv;", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(_db, "INSERT INTO kv(rowid, key, value) VALUES(?1, ?2, ?3)", -1,
                                &insert, nullptr);
    for (size_t i = 0; rc == SQLITE_OK && i < rows.size(); ++i) {
        sqlite3_bind_int64(insert, 1, rows[i].rowid);
        sqlite3_bind_text(insert, 2, rows[i].key.data(), int(rows[i].key.size()), SQLITE_STATIC);
        sqlite3_bind_value(insert, 3, rows[i].value);
        rc = sqlite3_step(insert) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(_db);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    release();
    if (rc == SQLITE_OK) rc = sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        problem += std::string(" (the rebuild failed: ") + sqlite3_errmsg(_db) + ")";
        if (!sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    std::string still;
    if (checkWhole(still, false) != OpenResult::Ok) {
        problem += " (still damaged after the rebuild: " + still + ")";
        return false;
    }
    problem = "the key index was damaged (" + findings + ")";
    std::string twice;
    if (read > rows.size())
        twice = ", dropping " + std::to_string(read - rows.size()) + " older copies of a key";
    log("UserDefault: the store '%s' had a damaged key index (%s); rebuilt it from its %zu rows "
        "and kept them%s",
        _path.c_str(), findings.c_str(), rows.size(), twice.c_str());
    _recovery = {"", problem, true};
    return true;
}

// Works on a half-opened store and may run twice, as it does when open() fails and the destructor
// follows: finalizing null does nothing. The null statements also tell read(), write() and
// deleteValueForKey() that there is no store.
void UserDefault::close() {
    for (sqlite3_stmt** statement : {&_select, &_upsert, &_delete}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
}

// Returns true only when the database and whichever companion files exist have been moved. On
// false, open() does not try again, so no fresh store is created beside an old WAL.
bool UserDefault::setAside(const std::string& problem) {
    std::string target = _path + ".corrupt-" + std::to_string(long(std::time(nullptr)));
    // Two damaged opens within one second must not overwrite the first copy.
    for (int n = 2; exists(target) || exists(target + "-wal"); ++n)
        target = _path + ".corrupt-" + std::to_string(long(std::time(nullptr))) + "-" +
                 std::to_string(n);
    if (::rename(_path.c_str(), target.c_str()) != 0) {
        log("UserDefault: the store '%s' is damaged (%s) and cannot be moved aside: %s",
            _path.c_str(), problem.c_str(), std::strerror(errno));
        return false;
    }
    // A leftover WAL would be replayed into the fresh store, so it must go with the old file.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::string from = _path + suffix;
        // A missing companion file is normal, for instance after a clean close.
        if (exists(from) && ::rename(from.c_str(), (target + suffix).c_str()) != 0) {
            log("UserDefault: cannot move '%s' aside: %s", from.c_str(), std::strerror(errno));
            return false;
        }
    }
    log("UserDefault: the store '%s' is damaged (%s); kept it as '%s' and started a fresh store",
        _path.c_str(), problem.c_str(), target.c_str());
    _recovery = {target, problem};
    return true;
}

UserDefault::Value UserDefault::read(const std::string& key) {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    Value value;
    if (!_select) return value;
    sqlite3_bind_text(_select, 1, key.data(), int(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(_select);
    if (rc == SQLITE_ROW) {
        value.type = sqlite3_column_type(_select, 0);
        switch (value.type) {
            case SQLITE_INTEGER:
                value.integer = sqlite3_column_int64(_select, 0);
                break;
            case SQLITE_FLOAT:
                value.real = sqlite3_column_double(_select, 0);
                break;
            case SQLITE_TEXT: {
                auto text = reinterpret_cast<const char*>(sqlite3_column_text(_select, 0));
                value.text.assign(text ? text : "", size_t(sqlite3_column_bytes(_select, 0)));
                break;
            }
            default:
                break;
        }
    } else if (rc != SQLITE_DONE) {
        log("UserDefault: cannot read '%s' from '%s': %s", key.c_str(), _path.c_str(),
            sqlite3_errmsg(_db));
    }
    sqlite3_reset(_select);
    sqlite3_clear_bindings(_select);
    return value;
}

bool UserDefault::write(const std::string& key,
                        const std::function<int(sqlite3_stmt*, int)>& bindValue) {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    if (!_upsert) return false;
    sqlite3_bind_text(_upsert, 1, key.data(), int(key.size()), SQLITE_STATIC);
    int rc = bindValue(_upsert, 2);
    const bool done = rc == SQLITE_OK && step(_upsert, key, "write");
    sqlite3_reset(_upsert);
    sqlite3_clear_bindings(_upsert);
    return done;
}

bool UserDefault::step(sqlite3_stmt* statement, const std::string& key, const char* what) {
    if (_groupDepth > 0 && _groupFailed) return false;  // the group will roll back anyway
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    if (!done) {
        log("UserDefault: cannot %s '%s' %s '%s': %s", what, key.c_str(),
            std::strcmp(what, "delete") == 0 ? "from" : "to", _path.c_str(), sqlite3_errmsg(_db));
        if (_groupDepth > 0 && !_groupFailed) {
            _groupFailed = true;
            _groupProblem =
                std::string("cannot ") + what + " '" + key + "': " + sqlite3_errmsg(_db);
        }
        return false;
    }
    if (_groupDepth > 0)
        ++_groupWrites;
    else
        afterCommit();
    return true;
}

void UserDefault::afterCommit() {
    if (g_afterCommit) g_afterCommit();
}

void UserDefault::setAfterCommitHook(std::function<void()> hook) {
    g_afterCommit = std::move(hook);
}

// Called with the mutex held by the Group.
void UserDefault::beginGroup() {
    if (_groupDepth++ > 0) return;
    _groupFailed = false;
    _groupProblem.clear();
    _groupWrites = 0;
    if (!_db) {
        _groupFailed = true;  // a store that is not open keeps nothing; it said so at open
        return;
    }
    // IMMEDIATE: the write lock is taken now, so the commit cannot fail for want of it later.
    if (sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        _groupFailed = true;
        _groupProblem = std::string("cannot begin: ") + sqlite3_errmsg(_db);
    }
}

bool UserDefault::endGroup(bool commit) {
    if (!commit && !_groupFailed && _groupDepth > 1) {
        // An inner group cannot be undone alone: the whole change goes.
        _groupFailed = true;
        _groupProblem = "an inner group ended without its commit";
    }
    if (--_groupDepth > 0) return !_groupFailed;
    if (!_db) return false;
    const bool inTransaction = !sqlite3_get_autocommit(_db);
    if (commit && !_groupFailed && inTransaction) {
        if (sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
            afterCommit();
            return true;
        }
        _groupFailed = true;
        _groupProblem = std::string("cannot commit: ") + sqlite3_errmsg(_db);
    } else if (commit && !_groupFailed) {
        // SQLite ended the transaction itself (it does on some I/O errors).
        _groupFailed = true;
        _groupProblem = "the transaction was ended by SQLite";
    }
    if (!sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (_groupFailed)
        log("UserDefault: a group of %d writes to '%s' was rolled back: %s", _groupWrites,
            _path.c_str(), _groupProblem.c_str());
    return false;
}

UserDefault::Group::Group(UserDefault& store) : _store(store) {
    _store._mutex.lock();
    _store.beginGroup();
}

UserDefault::Group::~Group() {
    if (_ended) return;
    _store.endGroup(false);
    _store._mutex.unlock();
}

bool UserDefault::Group::commit() {
    if (_ended) return false;
    _ended = true;
    const bool committed = _store.endGroup(true);
    _store._mutex.unlock();
    return committed;
}

// The words match only in lower case; other text must be a number, so "1" is true, "0" is false
// and "yes" gives the default.
bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    Value value = read(key);
    if (value.type == SQLITE_TEXT) {
        if (value.text == "true") return true;
        if (value.text == "false") return false;
    }
    double number;
    return value.number(number) ? number != 0.0 : defaultValue;
}

// Text and reals are accepted as well: "2.9" gives 2 and "3e9" gives INT_MAX.
int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    Value value = read(key);
    if (value.type == SQLITE_INTEGER) return clampToInt(value.integer);
    double number;
    return value.number(number) ? clampToInt(number) : defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    return float(getDoubleForKey(key, double(defaultValue)));
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    double number;
    return read(key).number(number) ? number : defaultValue;
}

// Numbers are turned into text, so a stored true comes back as "1" and 5.0 as "5". A blob gives
// the default.
std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    Value value = read(key);
    switch (value.type) {
        case SQLITE_TEXT:
            return value.text;
        case SQLITE_INTEGER:
            return std::to_string(value.integer);
        case SQLITE_FLOAT:
            return shortestText(value.real);
        default:
            return defaultValue;
    }
}

bool UserDefault::setBoolForKey(const std::string& key, bool value) {
    return setIntegerForKey(key, value ? 1 : 0);
}

bool UserDefault::setIntegerForKey(const std::string& key, int value) {
    return write(key, [value](sqlite3_stmt* s, int i) { return sqlite3_bind_int(s, i, value); });
}

// Widening a float to double is exact, so getFloatForKey() gets the same value back.
bool UserDefault::setFloatForKey(const std::string& key, float value) {
    return setDoubleForKey(key, double(value));
}

bool UserDefault::setDoubleForKey(const std::string& key, double value) {
    return write(key, [value](sqlite3_stmt* s, int i) { return sqlite3_bind_double(s, i, value); });
}

// Neither the captured reference nor SQLITE_STATIC copies the text. That holds because write()
// steps the statement and clears its bindings before it returns.
bool UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    return write(key, [&value](sqlite3_stmt* s, int i) {
        return sqlite3_bind_text(s, i, value.data(), int(value.size()), SQLITE_STATIC);
    });
}

// Also false when the read failed or the stored value is null.
bool UserDefault::isKeyExist(const std::string& key) {
    return read(key).type != SQLITE_NULL;
}

bool UserDefault::deleteValueForKey(const std::string& key) {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    if (!_delete) return false;
    sqlite3_bind_text(_delete, 1, key.data(), int(key.size()), SQLITE_STATIC);
    const bool done = step(_delete, key, "delete");
    sqlite3_reset(_delete);
    sqlite3_clear_bindings(_delete);
    return done;
}

}  // namespace engine
