/*
 * Computes growth series on demand and keeps them in two layers. Grid fills one slot per species,
 * variant and site index; CatalogueRange makes sure all grids of a species' range exist, then
 * publishes an array of pointers to them. Both slot arrays are allocated once in the constructor
 * and never resized, so the references and spans handed out stay valid as long as the cache does.
 */
#include "assessment/reference_grids.h"

#include <atomic>
#include <stdexcept>
#include <string>

namespace vovazed::assessment {

// Level 0 passes false with index -1; levels 1 to 3 pass true with 0 to 2.
StockingLevel VariantStockingLevel(SpeciesCode species, StockingVariant variant) {
    return RunStockingLevel(species, variant.level > 0, variant.level - 1);
}

struct ReferenceGrids::Slot {
    std::once_flag once;
    std::unique_ptr<const SeriesGrid> grid;
};

// The pointers and the range are written under the mutex before ready is set and not changed
// afterwards, which is why readers may then skip the lock. The range's span points into this
// slot's own array, so a slot must stay where it is.
struct ReferenceGrids::RangeSlot {
    std::atomic<bool> ready{false};
    std::mutex mutex;
    std::array<const SeriesGrid*, kMaxCachedSiteIndex + 1> pointers{};
    GridRange range;
};

ReferenceGrids::ReferenceGrids(const CoefficientTable& table)
    : table_(table),
      slots_(std::make_unique<Slot[]>(kSlots)),
      ranges_(std::make_unique<RangeSlot[]>(kCodes * kVariants)) {}

ReferenceGrids::~ReferenceGrids() = default;

const SeriesGrid& ReferenceGrids::Grid(SpeciesCode species, StockingVariant variant,
                                       int siteIndex) const {
    if (species >= kCodes || variant.level < 0 || variant.level >= kVariants || siteIndex < 1 ||
        siteIndex > kMaxCachedSiteIndex)
        throw std::out_of_range("reference grid of species " + std::to_string(species) +
                                ", level " + std::to_string(variant.level) + ", site index " +
                                std::to_string(siteIndex) + " is outside the cache");
    // Site index varies fastest, then level, then species: species 2, level 1, site index 30 is
    // slot (2 * 4 + 1) * 64 + 30 = 606.
    Slot& slot = slots_[static_cast<std::size_t>(
        (species * kVariants + variant.level) * (kMaxCachedSiteIndex + 1) + siteIndex)];
    // If the computation throws, the flag stays unset and the next caller tries again.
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

GridRange ReferenceGrids::CatalogueRange(SpeciesCode species, StockingVariant variant) const {
    const SpeciesInfo* info = FindSpecies(species);
    if (info == nullptr || variant.level < 0 || variant.level >= kVariants)
        throw std::out_of_range("no catalogue range of species " + std::to_string(species) +
                                ", level " + std::to_string(variant.level));
    RangeSlot& slot = ranges_[static_cast<std::size_t>(species * kVariants + variant.level)];
    // Acquire pairs with the release store below: a thread that sees true also sees the finished
    // range.
    if (slot.ready.load(std::memory_order_acquire)) return slot.range;
    // Threads that need the same range at once start at different site indices, so that they
    // compute its grids side by side instead of waiting for one another.
    static std::atomic<unsigned> rotation{0};
    const int count = info->maxSiteIndex - info->minSiteIndex + 1;
    // With 20 site indices, successive callers start at offsets 0, 7, 14 and 1.
    const int start = static_cast<int>(rotation.fetch_add(7, std::memory_order_relaxed) %
                                       static_cast<unsigned>(count));
    // This pass runs before the lock is taken, because computing under the mutex would make the
    // threads take turns. The loop under the lock then only looks up finished grids.
    for (int i = 0; i < count; ++i)
        Grid(species, variant, info->minSiteIndex + (start + i) % count);
    std::lock_guard lock(slot.mutex);
    // Another thread may have published the range while this one computed or waited; the mutex
    // already gives the ordering, so a relaxed load is enough.
    if (!slot.ready.load(std::memory_order_relaxed)) {
        for (int i = 0; i < count; ++i)
            slot.pointers[static_cast<std::size_t>(i)] =
                &Grid(species, variant, info->minSiteIndex + i);
        slot.range.firstSiteIndex = info->minSiteIndex;
        // Grid has by now thrown for any site index outside 1 to 63, so count fits the pointer
        // array.
        slot.range.grids = std::span<const SeriesGrid* const>(slot.pointers.data(),
                                                              static_cast<std::size_t>(count));
        slot.ready.store(true, std::memory_order_release);
    }
    return slot.range;
}

int ReferenceGrids::ComputedCount() const {
    return computed_.load(std::memory_order_relaxed);
}

}  // namespace vovazed::assessment
