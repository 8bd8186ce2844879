// Cost of one committed store write, side by side with writing the same bytes to a plain file
// with and without fsync, so the store's figure reads as a ratio to the disk it sits on.
// 10,000 writes each; argument = value size in bytes (a coin count, a saved board). Then a change
// of four keys as four commits against one group, and the open of a player's store with its
// whole check against SQLite's quick check and the full one alone.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <sqlite3.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/storage/UserDefault.h"

namespace {

constexpr int kWrites = 10000;

// A scratch folder beside the working directory (a real disk, not a RAM file system).
struct Scratch {
    Scratch() {
        std::string pattern = "./zv-bench-XXXXXX";
        _path = ::mkdtemp(pattern.data()) ? pattern : ".";
    }
    ~Scratch() {
        if (_path != ".") (void)std::system(("rm -rf '" + _path + "'").c_str());
    }
    std::string _path;
};

std::string payload(int64_t size) {
    return std::string(size_t(size), 'v');
}

void BM_StoreWrite(benchmark::State& state) {
    Scratch scratch;
    auto store = engine::UserDefault::openAt(scratch._path);
    std::string value = payload(state.range(0));
    int i = 0;
    for (auto _ : state) {
        value[0] = char('a' + i++ % 26);  // every write changes the row
        if (!store->setStringForKey("UserData_backup", value)) state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(state.iterations());
}

void plainFileWrite(benchmark::State& state, bool sync) {
    Scratch scratch;
    int fd = ::open((scratch._path + "/plain.bin").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string bytes = "UserData_backup" + payload(state.range(0));
    int i = 0;
    for (auto _ : state) {
        bytes[0] = char('a' + i++ % 26);
        if (::pwrite(fd, bytes.data(), bytes.size(), 0) != ssize_t(bytes.size()) ||
            (sync && ::fsync(fd) != 0))
            state.SkipWithError("write failed");
    }
    ::close(fd);
    state.SetItemsProcessed(state.iterations());
}

void BM_FileWriteFsync(benchmark::State& state) {
    plainFileWrite(state, true);
}
void BM_FileWriteNoSync(benchmark::State& state) {
    plainFileWrite(state, false);
}

// A level pass: four keys written one commit each, or in one group.
void fourKeys(benchmark::State& state, bool grouped) {
    Scratch scratch;
    auto store = engine::UserDefault::openAt(scratch._path);
    int i = 0;
    for (auto _ : state) {
        std::optional<engine::UserDefault::Group> group;
        if (grouped) group.emplace(*store);
        ++i;
        bool ok = store->setIntegerForKey("UserData_levelPassesOwed", i % 2) &&
                  store->setFloatForKey("UserData_levelProgress", float(i % 100)) &&
                  store->setIntegerForKey("UserData_levelId", i) &&
                  store->setIntegerForKey("UserData_gold", 1000 + i);
        if (group) ok = group->commit() && ok;
        if (!ok) state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_StoreFourCommits(benchmark::State& state) {
    fourKeys(state, false);
}
void BM_StoreFourInOneGroup(benchmark::State& state) {
    fourKeys(state, true);
}

// A player's store: the game's eleven keys, a saved board of 2 KB.
std::string playerStore(const Scratch& scratch) {
    auto store = engine::UserDefault::openAt(scratch._path);
    for (const char* key :
         {"UserData_newUser", "UserData_gold", "UserData_levelId", "UserData_levelAim",
          "UserData_levelAimIndex", "UserData_levelProgress", "UserData_eventData",
          "UserData_round", "UserData_levelPassesOwed", "UserData_wildBall"})
        store->setIntegerForKey(key, 7);
    store->setStringForKey("UserData_backup", payload(2048));
    return store->getFilePath();
}

void BM_StoreOpen(benchmark::State& state) {
    Scratch scratch;
    playerStore(scratch);
    for (auto _ : state)
        if (!engine::UserDefault::openAt(scratch._path)->isOpen()) state.SkipWithError("no open");
}

void pragmaCheck(benchmark::State& state, const char* pragma) {
    Scratch scratch;
    const std::string path = playerStore(scratch);
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        if (sqlite3_exec(db, pragma, nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError("check failed");
        sqlite3_close(db);
    }
}

void BM_OpenWithQuickCheck(benchmark::State& state) {
    pragmaCheck(state, "PRAGMA quick_check");
}
void BM_OpenWithIntegrityCheck(benchmark::State& state) {
    pragmaCheck(state, "PRAGMA integrity_check");
}

}  // namespace

BENCHMARK(BM_StoreFourCommits)->Iterations(kWrites / 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreFourInOneGroup)->Iterations(kWrites / 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreOpen)->Iterations(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenWithQuickCheck)->Iterations(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenWithIntegrityCheck)->Iterations(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreWrite)->Arg(16)->Arg(2048)->Iterations(kWrites)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FileWriteFsync)
    ->Arg(16)
    ->Arg(2048)
    ->Iterations(kWrites)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FileWriteNoSync)
    ->Arg(16)
    ->Arg(2048)
    ->Iterations(kWrites)
    ->Unit(benchmark::kMicrosecond);
