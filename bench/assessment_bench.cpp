// Stand assessment: one stand with its grids cached, the grids of a species computed, and a
// generated inventory through the batch on one and on every core.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "batch/batch.h"
#include "bench/inventory.h"

namespace vovazed::assessment {
namespace {

const ReferenceGrids& Grids() {
    static const ReferenceGrids grids;
    return grids;
}

void BM_AssessStand(benchmark::State& state) {
    const StandInput stand{1, {}, 63, HeightKind::kMean, 21.3, 38.0};
    benchmark::DoNotOptimize(AssessStand(Grids(), stand));  // grids computed before timing
    for (auto _ : state) benchmark::DoNotOptimize(AssessStand(Grids(), stand));
}
BENCHMARK(BM_AssessStand);

void BM_InterpolatedHeight(benchmark::State& state) {
    benchmark::DoNotOptimize(InterpolatedHeight(Grids(), 1, {}, HeightKind::kTop, 27.4, 63));
    for (auto _ : state)
        benchmark::DoNotOptimize(InterpolatedHeight(Grids(), 1, {}, HeightKind::kTop, 27.4, 63));
}
BENCHMARK(BM_InterpolatedHeight);

// All 31 grids of spruce from a fresh cache: what the first stand of a species costs.
void BM_SpruceGridsCold(benchmark::State& state) {
    for (auto _ : state) {
        const ReferenceGrids grids;
        for (int s = 12; s <= 42; ++s) benchmark::DoNotOptimize(&grids.Grid(1, {}, s));
    }
}
BENCHMARK(BM_SpruceGridsCold)->Unit(benchmark::kMillisecond);

// A generated inventory of 100,000 stands through the batch into a file; argument: workers.
void BM_Batch(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    const std::filesystem::path input =
        dir / ("vovazed-bench-" + std::to_string(::getpid()) + ".csv");
    const std::filesystem::path output =
        dir / ("vovazed-bench-" + std::to_string(::getpid()) + "-out.csv");
    constexpr std::uint64_t kRows = 100'000;
    {
        std::ofstream out(input, std::ios::binary);
        bench::WriteInventory(out, Grids(), kRows);
    }
    BatchOptions options;
    options.threads = static_cast<int>(state.range(0));
    // CPU of every thread of the process: on a shared machine the wall time says little.
    const auto cpuSeconds = [] {
        rusage u{};
        ::getrusage(RUSAGE_SELF, &u);
        return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
               static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    };
    double cpu = 0;
    for (auto _ : state) {
        const double before = cpuSeconds();
        const BatchSummary summary = RunBatch(Grids(), input, output, options);
        benchmark::DoNotOptimize(summary.assessed);
        cpu += cpuSeconds() - before;
    }
    state.counters["all_threads_cpu_s"] = cpu / static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRows));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(input)));
    std::filesystem::remove(input);
    std::filesystem::remove(output);
}
BENCHMARK(BM_Batch)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vovazed::assessment

BENCHMARK_MAIN();
