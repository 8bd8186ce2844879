/*
 * Keeps key/value settings in one SQLite table, with a typed getter and setter for each kind of
 * value. openAt() builds the object and open() runs tryOpen(), which checks the file and prepares
 * three statements that later calls reuse. Getters go through read(), which copies the row into a
 * Value and converts it afterwards; setters hand write() a function that binds their value. The
 * statements are shared, so each use of one holds the mutex from binding to reset. When the store
 * cannot be opened the statements stay null: getters then return the caller's default and setters
 * return false.
 */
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
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// Owns the shared store. After destroyInstance() pointers handed out earlier dangle, and the next
// getInstance() opens the file again.
std::unique_ptr<UserDefault> g_instance;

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

// Leaves a partly opened connection and any statements already prepared in the members when it
// fails; open() calls close() on each such path.
UserDefault::OpenResult UserDefault::tryOpen(std::string& problem) {
    int rc = sqlite3_open_v2(_path.c_str(), &_db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                             nullptr);
    auto failure = [&](int code) {
        // SQLite usually supplies a handle even when opening fails, and its message is more
        // specific than the generic text for the code.
        problem = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(code);
        return isDamageCode(code) ? OpenResult::Damaged : OpenResult::Failed;
    };
    if (rc != SQLITE_OK) return failure(rc);
    sqlite3_extended_result_codes(_db, 1);
    // Waits up to 2000 ms for another connection's lock before reporting SQLITE_BUSY.
    sqlite3_busy_timeout(_db, 2000);

    // quick_check reads every page: "ok" alone, or one row per problem found.
    sqlite3_stmt* check = nullptr;
    // SQLite opens files lazily, so a file that is not a database tends to show up at this first
    // real read rather than at sqlite3_open_v2.
    rc = sqlite3_prepare_v2(_db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return failure(rc);
    std::vector<std::string> findings;
    while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
        const unsigned char* row = sqlite3_column_text(check, 0);
        std::string line = row ? reinterpret_cast<const char*>(row) : "";
        // Three findings are enough for the message; the loop still runs to the end so that the
        // final result code is seen.
        if (line != "ok" && findings.size() < 3) findings.push_back(line);
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_DONE) return failure(rc);
    if (!findings.empty()) {
        problem = "quick_check failed:";
        for (const auto& line : findings) problem += " " + line + ";";
        return OpenResult::Damaged;
    }

    // journal_mode answers with the mode in force; a file system without shared memory keeps
    // the rollback journal, which is slower but just as safe.
    std::string mode;
    rc = sqlite3_exec(
        _db, "PRAGMA journal_mode=WAL",
        [](void* out, int, char** row, char**) {
            *static_cast<std::string*>(out) = row[0] ? row[0] : "";
            // Any other return value would make sqlite3_exec stop with SQLITE_ABORT.
            return 0;
        },
        &mode, nullptr);
    if (rc != SQLITE_OK) return failure(rc);
    if (mode != "wal")
        log("UserDefault: '%s' runs with journal mode '%s' (WAL not available)", _path.c_str(),
            mode.c_str());
    // The value column has no declared type, so SQLite keeps each value as it was bound: the text
    // "12" stays text and 5.0 stays a real. The getters rely on this when they switch on the type.
    const char* setup =
        "PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value);";
    rc = sqlite3_exec(_db, setup, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failure(rc);

    // Prepared only after the table exists, since SQLite resolves table names while preparing.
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
    std::lock_guard<std::mutex> lock(_mutex);
    Value value;
    // A null type makes every getter return its default.
    if (!_select) return value;
    sqlite3_bind_text(_select, 1, key.data(), int(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(_select);
    // The key is the primary key, so one step yields the only row, or SQLITE_DONE when the key is
    // absent, which is not logged as an error.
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
                // Taking the length from SQLite keeps text with embedded zero bytes whole. The
                // text is fetched first because that call may convert the value and change its
                // byte count.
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
    // Must follow the copying above, since a reset invalidates column pointers. It also ends the
    // read, and clearing drops the pointer to the caller's key.
    sqlite3_reset(_select);
    sqlite3_clear_bindings(_select);
    return value;
}

// The binder runs while the mutex is held, so it must not call back into this store: the mutex is
// not recursive.
bool UserDefault::write(const std::string& key,
                        const std::function<int(sqlite3_stmt*, int)>& bindValue) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_upsert) return false;
    sqlite3_bind_text(_upsert, 1, key.data(), int(key.size()), SQLITE_STATIC);
    int rc = bindValue(_upsert, 2);
    if (rc == SQLITE_OK) rc = sqlite3_step(_upsert);
    // No explicit transaction is opened here, so each upsert commits by itself and SQLITE_DONE
    // means that the commit succeeded.
    bool committed = rc == SQLITE_DONE;
    if (!committed)
        log("UserDefault: cannot write '%s' to '%s': %s", key.c_str(), _path.c_str(),
            sqlite3_errmsg(_db));
    // Needed after failures too: a statement that has been stepped refuses new bindings until it
    // is reset.
    sqlite3_reset(_upsert);
    sqlite3_clear_bindings(_upsert);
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

// Deleting an absent key still ends in SQLITE_DONE and returns true.
bool UserDefault::deleteValueForKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_delete) return false;
    sqlite3_bind_text(_delete, 1, key.data(), int(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(_delete);
    if (rc != SQLITE_DONE)
        log("UserDefault: cannot delete '%s' from '%s': %s", key.c_str(), _path.c_str(),
            sqlite3_errmsg(_db));
    sqlite3_reset(_delete);
    sqlite3_clear_bindings(_delete);
    return rc == SQLITE_DONE;
}

}  // namespace engine
