// Cost of the file preference store: a set commits to the file before it
// returns; a get is served from the in-memory copy.
#include "platform/core/Log.h"
#include "platform/prefs/SqlitePrefStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct BenchDir {
    std::string path;
    BenchDir() {
        std::string base = std::filesystem::temp_directory_path().string() + "/prefs-bench-XXXXXX";
        std::vector<char> buf(base.begin(), base.end());
        buf.push_back('\0');
        // mkdtemp replaces the X's in place, hence the writable, null-terminated copy. On failure
        // path stays empty and the destructor removes nothing.
        if (::mkdtemp(buf.data())) path = buf.data();
    }
    ~BenchDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

bool hasErrors(const eng::Log& log) {
    for (const auto& line : log.lines())
        if (line.level == eng::LogLevel::Error) return true;
    return false;
}

void BM_PrefSetInt(benchmark::State& state) {
    // Declared before the store and so destroyed after it: the folder is removed only once the
    // store is gone.
    BenchDir dir;
    eng::Log log;
    auto store = eng::SqlitePrefStore::open(dir.path + "/prefs.db", log);
    for (int i = 0; i < 100; ++i) store->setInt("key" + std::to_string(i), i);
    int value = 0;
    // A new value each time, so that no set repeats the one already stored.
    for (auto _ : state) store->setInt("counter", ++value);
    if (hasErrors(log)) state.SkipWithError("store reported errors");
}
BENCHMARK(BM_PrefSetInt)->Unit(benchmark::kMicrosecond);

void BM_PrefGetInt(benchmark::State& state) {
    BenchDir dir;
    eng::Log log;
    auto store = eng::SqlitePrefStore::open(dir.path + "/prefs.db", log);
    for (int i = 0; i < 100; ++i) store->setInt("key" + std::to_string(i), i);
    // One of the hundred keys stored above, so the lookup hits rather than falling back to -1.
    const std::string key = "key50";
    for (auto _ : state) benchmark::DoNotOptimize(store->getInt(key, -1));
    if (hasErrors(log)) state.SkipWithError("store reported errors");
}
BENCHMARK(BM_PrefGetInt);

} // namespace
