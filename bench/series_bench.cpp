// One full 35-period series per species, through the whole model.
#include <benchmark/benchmark.h>

#include "model/species.h"
#include "series/series.h"

namespace vovazed {
namespace {

void BM_ComputeSeries(benchmark::State& state) {
    const SpeciesInfo& info = kSpeciesCatalogue[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(std::string(info.name));
    RunRequest request;
    request.species = info.code;
    request.speciesName = info.name;
    request.siteIndex = (info.minSiteIndex + info.maxSiteIndex) / 2 / 2 * 2;
    request.stockingLevel = DefaultStockingLevel(info.code);
    request.startAge = 5;
    request.periodCount = kMaxPeriods;
    std::uint64_t evaluations = 0;
    for (auto _ : state) {
        const GrowthModel model;
        benchmark::DoNotOptimize(ComputeSeries(model, request));
        evaluations = model.Evaluations();
    }
    state.counters["evaluations"] = static_cast<double>(evaluations);
}
BENCHMARK(BM_ComputeSeries)->DenseRange(0, 11)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vovazed

BENCHMARK_MAIN();
