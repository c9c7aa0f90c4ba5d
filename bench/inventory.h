// Generated inventories for the batch benchmarks: mixed species, ages and heights, most of them
// inside the tables, a few rows that cannot be assessed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>

#include "assessment/assessment.h"
#include "series/number_format.h"

namespace vovazed::bench {

// Writes a header and `rows` stands; the same seed gives the same file. With `stands` > 0 the
// rows are the species of that many stands (consecutive rows of one stand share its area) and
// carry a field-estimated stocking instead of a basal area now and then, a share and an area.
inline void WriteInventory(std::ostream& out, const assessment::ReferenceGrids& grids,
                           std::uint64_t rows, std::uint32_t seed = 20261215,
                           std::uint64_t stands = 0) {
    using namespace assessment;
    struct Kind {
        SpeciesCode code;
        const char* name;
        int weight;
    };
    // Spruce most often, the species whose tables are built in, and one whose coefficients are
    // not installed (rows with an error).
    static constexpr Kind kinds[] = {{1, "Smrek", 50}, {5, "Duglaska", 10}, {11, "Breza", 10},
                                     {12, "Agát", 10}, {13, "Topoľ", 10},   {8, "Buk", 2}};
    std::mt19937_64 random(seed);
    std::discrete_distribution<int> pick({50, 10, 10, 10, 10, 2});
    std::uniform_real_distribution<double> unit(0, 1);
    out << "id,porast,species,age,mean_height,top_height,basal_area,level";
    if (stands > 0) out << ",zakmenenie,zastupenie,vymera";
    out << '\n';
    const std::uint64_t perStand = stands > 0 ? std::max<std::uint64_t>(1, rows / stands) : 1;
    for (std::uint64_t i = 0; i < rows; ++i) {
        const Kind& kind = kinds[pick(random)];
        const SpeciesInfo& info = *FindSpecies(kind.code);
        const int age = 10 + static_cast<int>(unit(random) * 150);
        const double s = info.minSiteIndex + unit(random) * (info.maxSiteIndex - info.minSiteIndex);
        const int level = info.differentiatedTables && unit(random) < 0.2
                              ? 1 + static_cast<int>(unit(random) * 3)
                              : 0;
        const bool top = kind.code == 1 && unit(random) < 0.3;
        double height = 18;
        if (grids.Table().CanCompute(kind.code)) {
            const auto h = InterpolatedHeight(grids, kind.code, {level},
                                              top ? HeightKind::kTop : HeightKind::kMean, s, age);
            if (h.Ok() && h.Value()) height = *h.Value();
        }
        height *= 0.97 + unit(random) * 0.06;  // a measurement, now and then outside the table
        const std::uint64_t stand = std::min(i / perStand, stands > 0 ? stands - 1 : 0);
        if (stands > 0)
            out << i << ",S" << stand << ',' << kind.name << ',' << age << ',';
        else
            out << i << ",P" << (i % 9973) << '-' << (i % 7) << ',' << kind.name << ',' << age
                << ',';
        const std::string h = FormatFixed(height, 1);
        out << (top ? "" : h) << ',' << (top ? h : "") << ',';
        const bool measured = unit(random) < 0.7;
        if (measured) out << FormatFixed(10 + unit(random) * 40, 1);
        out << ',';
        if (level) out << level;
        if (stands > 0) {
            out << ',';
            if (!measured) out << FormatFixed(0.5 + unit(random) * 0.6, 2);
            out << ',' << 10 * (1 + static_cast<int>(unit(random) * 10)) << ','
                << FormatFixed(0.5 + static_cast<double>(stand % 97) / 4, 2);
        }
        out << '\n';
    }
}

}  // namespace vovazed::bench
