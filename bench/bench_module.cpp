// The module as a host that never calls the screen meets it, each time in a fresh process (so the
// font configuration has not been read yet): loading and unloading the module beside loading and
// unloading its host library alone (the Qt and runtime libraries both bring), and the host's own
// work on its thread right after loading either. The module sets up the first call's fonts aside,
// on a thread of its own, and waits for it when it is unloaded.

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Runs the step in a fresh child process and returns the seconds it reported; 0 when it failed.
template <class Step>
double InFreshProcess(Step step) {
    int ends[2];
    if (::pipe(ends) != 0) return 0;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        const double seconds = step();
        [[maybe_unused]] const auto written = ::write(ends[1], &seconds, sizeof seconds);
        ::_exit(0);
    }
    ::close(ends[1]);
    double seconds = 0;
    if (::read(ends[0], &seconds, sizeof seconds) != static_cast<ssize_t>(sizeof seconds)) seconds = 0;
    ::close(ends[0]);
    ::waitpid(child, nullptr, 0);
    return seconds;
}

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void LoadAndUnload(benchmark::State& state, const char* library) {
    for (auto _ : state) {
        const double seconds = InFreshProcess([library] {
            const Clock::time_point start = Clock::now();
            void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
            if (handle == nullptr) return 0.0;
            dlclose(handle);
            return Since(start);
        });
        if (seconds == 0) state.SkipWithError("the library could not be loaded");
        state.SetIterationTime(seconds);
    }
}

// A fixed piece of the host's own work, on its thread, right after the library was loaded.
std::uint64_t HostWork() {
    std::uint64_t value = 1;
    for (int i = 0; i < 20'000'000; ++i) value = value * 6364136223846793005u + 1442695040888963407u;
    return value;
}

void WorkAfterLoading(benchmark::State& state, const char* library) {
    for (auto _ : state) {
        const double seconds = InFreshProcess([library] {
            void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
            if (handle == nullptr) return 0.0;
            const Clock::time_point start = Clock::now();
            benchmark::DoNotOptimize(HostWork());
            const double seconds = Since(start);
            dlclose(handle);
            return seconds;
        });
        if (seconds == 0) state.SkipWithError("the library could not be loaded");
        state.SetIterationTime(seconds);
    }
}

void BM_LoadAndUnloadTheModule(benchmark::State& state) { LoadAndUnload(state, TAV_MODULE_FILE); }
void BM_LoadAndUnloadItsHostLibrary(benchmark::State& state) { LoadAndUnload(state, TAV_HOST_LIBRARY_FILE); }
void BM_HostWorkAfterLoadingTheModule(benchmark::State& state) { WorkAfterLoading(state, TAV_MODULE_FILE); }
void BM_HostWorkAfterLoadingItsHostLibrary(benchmark::State& state) { WorkAfterLoading(state, TAV_HOST_LIBRARY_FILE); }
BENCHMARK(BM_LoadAndUnloadTheModule)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_LoadAndUnloadItsHostLibrary)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_HostWorkAfterLoadingTheModule)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_HostWorkAfterLoadingItsHostLibrary)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
