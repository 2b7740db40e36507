// The physical roulette wheel: one physics step with the ball in play (target: at most
// 0.2 ms on one core, with no allocation), and whole spins (target: at least 100 spins a
// second per core, scaling with threads).

#include <cstdlib>
#include <thread>

#include <benchmark/benchmark.h>
#include <LinearMath/btAlignedAllocator.h>

#include "counting_allocator.h"
#include "fairness.h"
#include "roulette/wheel/wheel_simulation.h"

namespace {

using casino::roulette::WheelSimulation;

// The physics library allocates through its own hooks, not through operator new.
std::uint64_t g_libraryAllocations = 0;
void* CountedLibraryAlloc(std::size_t size) {
    ++g_libraryAllocations;
    return std::malloc(size);
}
void LibraryFree(void* memory) {
    std::free(memory);
}

std::uint64_t AllAllocations() {
    return casino::bench::Allocations() + g_libraryAllocations;
}

// Steps with the ball rolling on the track and then rattling into the pockets: each
// iteration is one step of a spin. A spin that ends is launched again outside the
// measurement: a launch puts the ball back into the world afresh, and the step after it
// builds the ball's new contact pairs, which allocates.
void BM_WheelStep(benchmark::State& state) {
    btAlignedAllocSetCustom(CountedLibraryAlloc, LibraryFree);
    WheelSimulation wheel;
    int launch = 0;
    const auto relaunch = [&wheel, &launch] {
        ++launch;
        wheel.Launch(launch % 4, launch % 6);
        wheel.Step();
    };
    // Warm up: the library's pools, pair tables and the detectors' lists grow to their
    // working size over a few spins.
    relaunch();
    for (int step = 0; step < 60000; ++step) {
        if (wheel.Step().result.has_value()) {
            relaunch();
        }
    }
    std::uint64_t counted = 0;
    std::uint64_t mark = AllAllocations();
    std::int64_t steps = 0;
    for (auto _ : state) {
        const auto events = wheel.Step();
        benchmark::DoNotOptimize(events);
        ++steps;
        if (events.result.has_value()) {
            state.PauseTiming();
            counted += AllAllocations() - mark;
            relaunch();
            mark = AllAllocations();
            state.ResumeTiming();
        }
    }
    counted += AllAllocations() - mark;
    state.counters["allocations_per_step"] = static_cast<double>(counted) / static_cast<double>(steps);
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
}
BENCHMARK(BM_WheelStep)->Unit(benchmark::kMicrosecond);

void BM_FairnessSpins(benchmark::State& state) {
    casino::roulette::FairnessOptions options;
    options.spins = 50 * state.range(0);
    options.threads = static_cast<int>(state.range(0));
    double spinsPerSecond = 0.0;
    for (auto _ : state) {
        const auto report = casino::roulette::RunFairness(options);
        spinsPerSecond = static_cast<double>(report.spins) / report.wallSeconds;
    }
    state.counters["spins_per_second"] = spinsPerSecond;
    state.counters["spins_per_second_per_thread"] = spinsPerSecond / static_cast<double>(options.threads);
    state.counters["cores"] = static_cast<double>(std::thread::hardware_concurrency());
}
BENCHMARK(BM_FairnessSpins)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
