// Growth series: one run request turned into a grid of up to 35 ages x 24 columns.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/growth_model.h"
#include "series/fields.h"

namespace vovazed {

inline constexpr int kMaxPeriods = 35;
inline constexpr int kMinStartAge = 5;
inline constexpr int kMaxStartAge = 100;
// The largest stem number the five-digit fields of the result table hold.
inline constexpr double kStemNumberCap = 99999;

struct RunRequest {
    std::vector<std::string> characteristics;  // list labels to show, in chosen order
    int startAge = kMinStartAge;
    int periodCount = kMaxPeriods;
    std::string speciesName;
    SpeciesCode species = 0;
    SiteIndex siteIndex = 0;
    StockingLevel stockingLevel = 0;
};

// The stocking level of a run: the species default for undifferentiated tables, the chosen
// level 1 to 3 (levelIndex 0 to 2) for differentiated ones, and 0 for species that offer no
// differentiated tables or when no level is chosen.
StockingLevel RunStockingLevel(SpeciesCode species, bool differentiated, int levelIndex);

// 35 rows x 24 columns; row index 0 is the first age. Rows past the period count hold their
// age and zeros.
class SeriesGrid {
  public:
    double& operator()(int row, int column) { return cells_[Index(row)][Index(column)]; }
    double operator()(int row, int column) const { return cells_[Index(row)][Index(column)]; }
    const std::array<double, kColumnCount>& Row(int row) const { return cells_[Index(row)]; }

  private:
    static std::size_t Index(int i) { return static_cast<std::size_t>(i); }
    std::array<std::array<double, kColumnCount>, kMaxPeriods> cells_{};
};

// How step 2 stores a result of a real column: below 0.05 is shown as none.
double RealColumnValue(double value);

// The whole computation: initialise, fill the characteristic columns, correct, cap the stem
// numbers, then the sums and increments. Never fails. Each distinct evaluation of the model is
// computed once, in a cache of this computation.
SeriesGrid ComputeSeries(const GrowthModel& model, const RunRequest& request);
// The same with the caller's cache, which may serve several series (of the same model).
SeriesGrid ComputeSeries(const GrowthModel& model, const RunRequest& request,
                         EvaluationCache& cache);

// The steps, callable on a hand-made grid; periods is the number of rows in use.
void InitialiseGrid(SeriesGrid& grid, int startAge);
// Stem numbers are stored uncapped here; CapStemNumbers caps them once corrected.
void FillCharacteristics(const GrowthModel& model, const RunRequest& request, SeriesGrid& grid);
void ApplyCorrectionPass(SeriesGrid& grid, int periods);
void CapStemNumbers(SeriesGrid& grid, int periods);
void ApplySumsAndMeanIncrement(SeriesGrid& grid, int periods);
void ApplyCurrentIncrements(SeriesGrid& grid, int periods);

}  // namespace vovazed
