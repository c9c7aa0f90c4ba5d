#include "assessment/reference_grids.h"

#include <atomic>
#include <stdexcept>
#include <string>

namespace vovazed::assessment {

StockingLevel VariantStockingLevel(SpeciesCode species, StockingVariant variant) {
    return RunStockingLevel(species, variant.level > 0, variant.level - 1);
}

struct ReferenceGrids::Slot {
    std::once_flag once;
    std::unique_ptr<const SeriesGrid> grid;
};

ReferenceGrids::ReferenceGrids(const CoefficientTable& table)
    : table_(table), slots_(std::make_unique<Slot[]>(kSlots)) {}

ReferenceGrids::~ReferenceGrids() = default;

const SeriesGrid& ReferenceGrids::Grid(SpeciesCode species, StockingVariant variant,
                                       int siteIndex) const {
    if (species >= kCodes || variant.level < 0 || variant.level >= kVariants || siteIndex < 1 ||
        siteIndex > kMaxCachedSiteIndex)
        throw std::out_of_range("reference grid of species " + std::to_string(species) +
                                ", level " + std::to_string(variant.level) + ", site index " +
                                std::to_string(siteIndex) + " is outside the cache");
    Slot& slot = slots_[static_cast<std::size_t>(
        (species * kVariants + variant.level) * (kMaxCachedSiteIndex + 1) + siteIndex)];
    std::call_once(slot.once, [&] {
        RunRequest request;
        request.startAge = kGridStartAge;
        request.periodCount = kGridPeriods;
        request.species = species;
        if (const SpeciesInfo* info = FindSpecies(species)) request.speciesName = info->name;
        request.siteIndex = siteIndex;
        request.stockingLevel = VariantStockingLevel(species, variant);
        // A model of this computation's own: a GrowthModel counts its evaluations.
        const GrowthModel model(table_);
        slot.grid = std::make_unique<const SeriesGrid>(ComputeSeries(model, request));
        computed_.fetch_add(1, std::memory_order_relaxed);
    });
    return *slot.grid;
}

int ReferenceGrids::ComputedCount() const {
    return computed_.load(std::memory_order_relaxed);
}

}  // namespace vovazed::assessment
