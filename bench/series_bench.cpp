// Speed of the growth series: one full 35-period series per species, every series of the
// catalogue in one process, both with the evaluation cache of a computation and without one
// (the model's own steps, as before the cache), and the command line's wall time for one
// series from process start.
//
// Goals: a series at most 0.3 ms for every species, its computed evaluations at most 1.1
// times the distinct ones, the whole catalogue at most 0.25 s, the command line under 10 ms.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "model/coefficient_file.h"
#include "model/species.h"
#include "series/series.h"

extern char** environ;

namespace vovazed {
namespace {

// The built-in table plus the synthetic test blocks, so that species whose coefficients are
// not shipped still run through their formulas rather than their failure paths.
const CoefficientTable& BenchTable() {
    static const CoefficientTable table = LoadCoefficientFile(VOVAZED_TEST_DATA "/test_blocks.csv");
    return table;
}

RunRequest Request(const SpeciesInfo& info, SiteIndex s, StockingLevel level) {
    RunRequest request;
    request.species = info.code;
    request.speciesName = info.name;
    request.siteIndex = s;
    request.stockingLevel = level;
    request.startAge = 5;
    request.periodCount = kMaxPeriods;
    return request;
}

// The series steps on a model without a cache: every evaluation computed again.
SeriesGrid UncachedSeries(const GrowthModel& model, const RunRequest& request) {
    SeriesGrid grid;
    InitialiseGrid(grid, request.startAge);
    FillCharacteristics(model, request, grid);
    ApplyCorrectionPass(grid, request.periodCount);
    CapStemNumbers(grid, request.periodCount);
    ApplySumsAndMeanIncrement(grid, request.periodCount);
    ApplyCurrentIncrements(grid, request.periodCount);
    return grid;
}

template <bool kCached>
void BM_Series(benchmark::State& state) {
    const SpeciesInfo& info = kSpeciesCatalogue[static_cast<std::size_t>(state.range(0))];
    const bool synthetic = !CoefficientTable::BuiltIn().CanCompute(info.code);
    state.SetLabel(std::string(info.name) + (synthetic ? " (test block)" : ""));
    const RunRequest request = Request(info, (info.minSiteIndex + info.maxSiteIndex) / 2 / 2 * 2,
                                       DefaultStockingLevel(info.code));
    std::uint64_t evaluations = 0;
    for (auto _ : state) {
        const GrowthModel model(BenchTable());
        if constexpr (kCached)
            benchmark::DoNotOptimize(ComputeSeries(model, request));
        else
            benchmark::DoNotOptimize(UncachedSeries(model, request));
        evaluations = model.Evaluations();
    }
    const GrowthModel model(BenchTable());
    EvaluationCache cache;
    ComputeSeries(model, request, cache);
    state.counters["evaluations"] = static_cast<double>(evaluations);
    const auto distinct = static_cast<double>(cache.Evaluations());
    state.counters["distinct"] = distinct;
    state.counters["ratio"] = static_cast<double>(evaluations) / distinct;
}
BENCHMARK(BM_Series<true>)
    ->Name("BM_ComputeSeries")
    ->DenseRange(0, 11)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Series<false>)
    ->Name("BM_ComputeSeriesUncached")
    ->DenseRange(0, 11)
    ->Unit(benchmark::kMillisecond);

// Every species x every site index of its range x every stocking variant of the input dialog
// (undifferentiated, and levels 1 to 3 where offered): 655 series, one model.
template <bool kCached>
void BM_Catalogue(benchmark::State& state) {
    std::vector<RunRequest> requests;
    for (const SpeciesInfo& info : kSpeciesCatalogue) {
        std::vector<StockingLevel> levels = {RunStockingLevel(info.code, false, 0)};
        if (info.differentiatedTables)
            for (int i = 0; i < 3; ++i) levels.push_back(RunStockingLevel(info.code, true, i));
        for (SiteIndex s = info.minSiteIndex; s <= info.maxSiteIndex; ++s)
            for (StockingLevel l : levels) requests.push_back(Request(info, s, l));
    }
    const GrowthModel model(BenchTable());
    for (auto _ : state)
        for (const RunRequest& q : requests) {
            if constexpr (kCached)
                benchmark::DoNotOptimize(ComputeSeries(model, q));
            else
                benchmark::DoNotOptimize(UncachedSeries(model, q));
        }
    state.counters["series"] = static_cast<double>(requests.size());
}
BENCHMARK(BM_Catalogue<true>)->Name("BM_Catalogue")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Catalogue<false>)->Name("BM_CatalogueUncached")->Unit(benchmark::kMillisecond);

// The command line from process start to exit for one series printed as a table; wall time.
// VOVAZED_BENCH_CLI names another build of it to compare.
void BM_CommandLineOneSeries(benchmark::State& state) {
    const char* other = std::getenv("VOVAZED_BENCH_CLI");
    std::string program = other && *other ? other : VOVAZED_CLI_BINARY;
    std::string a1 = "--species", a2 = "Smrek", a3 = "--site-index", a4 = "30";
    char* argv[] = {program.data(), a1.data(), a2.data(), a3.data(), a4.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    double childSeconds = 0;
    int runs = 0;
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start the command line");
            break;
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        childSeconds += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        ++runs;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the command line failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    state.SetLabel(program);
    // The processor time of the process itself, which other load on the machine hardly moves.
    if (runs > 0) state.counters["process_cpu_ms"] = 1000 * childSeconds / runs;
}
BENCHMARK(BM_CommandLineOneSeries)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vovazed

BENCHMARK_MAIN();
