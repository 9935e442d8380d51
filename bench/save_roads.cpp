// A 50 MB drawing's text saved over an existing file of the same size on each road: renamed into
// place (the safe mode), copied over the old file in the normal mode (the old content kept beside
// it first), and the safe mode over a file with a second name (written in place too). The time is
// the road's, text encoding included; the disk's speed and its caches decide most of it. Goal: the
// in-place roads at most three times the rename road.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "document/MirrorOStream.h"

namespace {

constexpr std::size_t kBytes = 50u << 20;

struct Files {
    Files() {
        dir = std::filesystem::temp_directory_path() / ("tessaray_roads_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        const std::string line = "\tLINE 0 1 2 3 4 5 -12345.678901 98765.4321 1 0\n";
        while (text.size() < kBytes)
            text += line;
    }
    ~Files() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
    std::string text;
};

Files& TheFiles() {
    static Files files;
    return files;
}

bool Save(const std::string& path, int mode, const std::string& text) {
    MMirrorOStream out;
    out.Open(path, mode);
    out << text;
    return out.Close() != FALSE;
}

void BM_SaveRoad(benchmark::State& state) {
    Files& f = TheFiles();
    const int mode = static_cast<int>(state.range(0));
    const bool linked = state.range(1) != 0;
    const std::string path =
        (f.dir / ("plan" + std::to_string(mode) + std::to_string(linked) + ".qfd")).string();
    if (!Save(path, MMirrorOStream::kSafe, f.text)) state.SkipWithError("first save failed");
    if (linked) std::filesystem::create_hard_link(path, path + ".link");
    for (auto _ : state)
        if (!Save(path, mode, f.text)) state.SkipWithError("save failed");
    state.counters["file_MB"] = std::filesystem::file_size(path) / (1024.0 * 1024.0);
}

}  // namespace

BENCHMARK(BM_SaveRoad)
    ->ArgNames({"mode", "linked"})
    ->Args({MMirrorOStream::kSafe, 0})
    ->Args({MMirrorOStream::kNormal, 0})
    ->Args({MMirrorOStream::kSafe, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

BENCHMARK_MAIN();
