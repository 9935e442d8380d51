// The user's settings file at the largest size its reader takes (63 MB, 1.9 million entries): read
// once, then written five times with one change each, as a session writes it. Reports the read
// (read_s, read_peak_MB), the writes (the benchmark's time, per write) and the peak of the whole
// (peak_MB). Goal: a write in under 1 s, the whole in 500 MB.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/ProcessMemory.h"
#include "platform/Profile.h"

namespace {

struct ConfigHome {
    ConfigHome() {
        dir = std::filesystem::temp_directory_path() / ("tessaray_settings_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "kel-vo");
        std::ofstream out(dir / "kel-vo" / "Tessaray.ini", std::ios::binary);
        out << "[OPION]\nSNAP=1\n\n[Many]\n";
        for (int i = 0; out.tellp() < (63 << 20); ++i)
            out << "k" << i << "=value " << i << "\n";
        setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    }
    ~ConfigHome() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
};

void BM_SettingsWrite(benchmark::State& state) {
    const ConfigHome home;
    benchmem::ResetPeak();
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<CProfile> profile = CreateUserProfile();
    state.counters["read_s"] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["read_peak_MB"] = benchmem::StatusMB("VmHWM");
    int value = 2;
    for (auto _ : state) {
        profile->WriteProfileInt("OPION", "SNAP", value++);
        if (!profile->Sync()) state.SkipWithError("the settings were not written");
    }
    state.counters["peak_MB"] = benchmem::StatusMB("VmHWM");
}

}  // namespace

BENCHMARK(BM_SettingsWrite)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
