// One full 35-period series per species, through the whole model.
#include <benchmark/benchmark.h>

#include "model/coefficient_file.h"
#include "model/species.h"
#include "series/series.h"

namespace vovazed {
namespace {

// The built-in table plus the synthetic test blocks, so that species whose coefficients are
// not shipped still run through their formulas rather than their failure paths.
const CoefficientTable& BenchTable() {
    static const CoefficientTable table = LoadCoefficientFile(VOVAZED_TEST_DATA "/test_blocks.csv");
    return table;
}

void BM_ComputeSeries(benchmark::State& state) {
    const SpeciesInfo& info = kSpeciesCatalogue[static_cast<std::size_t>(state.range(0))];
    const bool synthetic = !CoefficientTable::BuiltIn().CanCompute(info.code);
    state.SetLabel(std::string(info.name) + (synthetic ? " (test block)" : ""));
    RunRequest request;
    request.species = info.code;
    request.speciesName = info.name;
    request.siteIndex = (info.minSiteIndex + info.maxSiteIndex) / 2 / 2 * 2;
    request.stockingLevel = DefaultStockingLevel(info.code);
    request.startAge = 5;
    request.periodCount = kMaxPeriods;
    std::uint64_t evaluations = 0;
    for (auto _ : state) {
        const GrowthModel model(BenchTable());
        benchmark::DoNotOptimize(ComputeSeries(model, request));
        evaluations = model.Evaluations();
    }
    state.counters["evaluations"] = static_cast<double>(evaluations);
}
BENCHMARK(BM_ComputeSeries)->DenseRange(0, 11)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vovazed

BENCHMARK_MAIN();
