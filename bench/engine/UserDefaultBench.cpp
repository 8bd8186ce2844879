// Cost of one committed store write, side by side with writing the same bytes to a plain file
// with and without fsync, so the store's figure reads as a ratio to the disk it sits on.
// 10,000 writes each; argument = value size in bytes (a coin count, a saved board).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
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

}  // namespace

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
