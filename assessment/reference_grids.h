// Reference grids of the assessment: for a species, a stocking variant and an integer site
// index, the 35-row series from age 5 that ComputeSeries gives. Computed once, on first use,
// and shared by every thread.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <span>

#include "model/coefficients.h"
#include "series/series.h"

namespace vovazed::assessment {

// Ages the grids cover: 5, 10, ..., 175.
inline constexpr int kGridStartAge = 5;
inline constexpr int kGridPeriods = kMaxPeriods;
inline constexpr int kMinAge = kGridStartAge;
inline constexpr int kMaxAge = kGridStartAge + 5 * (kGridPeriods - 1);

// Undifferentiated tables (the species' default stocking level) or the differentiated
// tables of stocking level 1, 2 or 3.
struct StockingVariant {
    int level = 0;  // 0 = undifferentiated, 1 to 3 = differentiated
    bool operator==(const StockingVariant&) const = default;
};

// The stocking level a variant's grids are computed with.
StockingLevel VariantStockingLevel(SpeciesCode species, StockingVariant variant);

// Grids of consecutive integer site indices firstSiteIndex, firstSiteIndex + 1, ...; the
// interpolation and the site-index search read only this, so tests can hand them made-up
// grids.
struct GridRange {
    int firstSiteIndex = 0;
    std::span<const SeriesGrid* const> grids;

    int LastSiteIndex() const { return firstSiteIndex + static_cast<int>(grids.size()) - 1; }
    const SeriesGrid& At(int siteIndex) const {
        return *grids[static_cast<std::size_t>(siteIndex - firstSiteIndex)];
    }
};

// Thread-safe cache of the grids of one coefficient table. Each grid is computed by the
// first thread that asks for it, with a GrowthModel of its own; other threads asking at the
// same time wait for it. Grids are never freed while the cache lives.
class ReferenceGrids {
  public:
    static constexpr int kMaxCachedSiteIndex = 63;

    explicit ReferenceGrids(const CoefficientTable& table = CoefficientTable::BuiltIn());
    ~ReferenceGrids();
    ReferenceGrids(const ReferenceGrids&) = delete;
    ReferenceGrids& operator=(const ReferenceGrids&) = delete;

    const CoefficientTable& Table() const { return table_; }

    // The grid of a catalogue species (code 1 .. 13), variant level 0 .. 3 and site index
    // 1 .. kMaxCachedSiteIndex; callers check the arguments (std::out_of_range otherwise).
    const SeriesGrid& Grid(SpeciesCode species, StockingVariant variant, int siteIndex) const;

    // The grids of a catalogue species' whole site-index range (computed on first use); the
    // range stays valid while the cache lives. Callers check the arguments as for Grid().
    GridRange CatalogueRange(SpeciesCode species, StockingVariant variant) const;

    // How many grids have been computed so far (for tests and benchmarks).
    int ComputedCount() const;

  private:
    static constexpr int kCodes = 14;
    static constexpr int kVariants = 4;
    static constexpr int kSlots = kCodes * kVariants * (kMaxCachedSiteIndex + 1);
    struct Slot;
    struct RangeSlot;

    CoefficientTable table_;
    std::unique_ptr<Slot[]> slots_;
    std::unique_ptr<RangeSlot[]> ranges_;
    mutable std::atomic<int> computed_{0};
};

}  // namespace vovazed::assessment
