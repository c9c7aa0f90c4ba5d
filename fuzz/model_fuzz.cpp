// The parser and the growth model together: fuzzed lines replace coefficients of the synthetic
// test blocks (the header is implied), and the series of every species with an installed
// block is computed at a site index, stocking level and ages chosen by the first bytes. The
// model must never crash nor hit undefined behaviour on any coefficients it accepts, and every
// result must fit the table's numeric fields in some form.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/coefficient_file.h"
#include "model/species.h"
#include "series/dbf_table.h"
#include "series/series.h"

namespace {

const vovazed::CoefficientTable& SyntheticBlocks() {
    static const vovazed::CoefficientTable table =
        vovazed::LoadCoefficientFile(VOVAZED_FUZZ_BLOCKS);
    return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vovazed;
    constexpr std::size_t kChoiceBytes = 12;
    if (size < kChoiceBytes) return 0;
    const std::uint8_t siteChoice = data[0];
    const std::uint8_t levelKind = data[1];
    const std::uint8_t startChoice = data[2];
    const std::uint8_t periodChoice = data[3];
    double level = 0;
    std::memcpy(&level, data + 4, sizeof level);
    const std::string text =
        "code,k,value\n" +
        std::string(reinterpret_cast<const char*>(data) + kChoiceBytes, size - kChoiceBytes);
    CoefficientTable table;
    try {
        table = ParseCoefficients(text, "fuzz.csv", SyntheticBlocks());
    } catch (const CoefficientFileError&) {
        return 0;
    }
    const GrowthModel model(table);
    for (const SpeciesInfo& species : kSpeciesCatalogue) {
        const BlockLayout* layout = BlockLayoutOf(species.code);
        if (layout == nullptr || layout->owner == 1 || !table.CanCompute(species.code)) continue;
        RunRequest request;
        request.species = species.code;
        request.speciesName = std::string(species.name);
        const int range = species.maxSiteIndex - species.minSiteIndex + 1;
        request.siteIndex = static_cast<SiteIndex>(species.minSiteIndex + siteChoice % range);
        request.startAge = kMinStartAge + 5 * (startChoice % 20);
        request.periodCount = 1 + periodChoice % kMaxPeriods;
        switch (levelKind % 3) {
            case 0:
                request.stockingLevel = RunStockingLevel(species.code, false, 0);
                break;
            case 1:
                request.stockingLevel =
                    RunStockingLevel(species.code, species.differentiatedTables, levelKind / 3 % 3);
                break;
            default:  // any stocking level the command line accepts: finite and >= 0
                request.stockingLevel = std::isfinite(level) && level >= 0 ? level : 0;
        }
        const SeriesGrid grid = ComputeSeries(model, request);
        for (int r = 0; r < request.periodCount; ++r)
            for (int c = 0; c < kColumnCount; ++c) {
                const auto& field = kFields[static_cast<std::size_t>(c)];
                if (dbf::FormatNumericField(grid(r, c), field.length, field.decimals).size() !=
                    static_cast<std::size_t>(field.length))
                    std::abort();
            }
    }
    return 0;
}
