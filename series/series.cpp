/*
 * Turns a run request into a grid of ages and stand characteristics. ComputeSeries runs the steps
 * in a fixed order on one grid: ages, model values, correction between neighbouring rows, the stem
 * number cap, sums, then current increments. Each step reads what earlier ones left, with 0
 * standing for "no value", so reordering them changes results. Sums and increments are computed in
 * long double and rounded to double when stored.
 */
#include "series/series.h"

#include <algorithm>

namespace vovazed {

namespace {

using Ext = long double;

double RealRule(double value) {
    return RealColumnValue(value);
}

}  // namespace

double RealColumnValue(double value) {
    // Negative results become 0 as well: 0.049 and -3 give 0, while 0.05 is kept. A NaN fails the
    // comparison and passes through.
    return value < 0.05 ? 0.0 : value;
}

StockingLevel RunStockingLevel(SpeciesCode species, bool differentiated, int levelIndex) {
    const SpeciesInfo* info = FindSpecies(species);
    // An unknown species and one without differentiated tables both give 0, whatever the other
    // arguments are. For undifferentiated tables levelIndex is ignored.
    if (info == nullptr || !info->differentiatedTables) return 0;
    if (!differentiated) return DefaultStockingLevel(species);
    if (levelIndex >= 0 && levelIndex <= 2) return levelIndex + 1;
    return 0;
}

void InitialiseGrid(SeriesGrid& grid, int startAge) {
    grid = SeriesGrid{};
    // All 35 rows get an age, whatever the period count: a start of 5 runs to 5 + 5 * 34 = 175.
    for (int r = 0; r < kMaxPeriods; ++r) grid(r, kVEK) = startAge + 5 * r;
}

void FillCharacteristics(const GrowthModel& m, const RunRequest& q, SeriesGrid& grid) {
    const SpeciesCode sp = q.species;
    const SiteIndex s = q.siteIndex;
    const StockingLevel l = q.stockingLevel;
    // A negative count fills no row, and one above 35 cannot run past the grid.
    const int periods = std::clamp(q.periodCount, 0, kMaxPeriods);
    for (int r = 0; r < periods; ++r) {
        // Must match the age InitialiseGrid put in the row, since that column is not written here.
        const Age a = q.startAge + 5 * r;
        grid(r, kHH_ZP) = RealRule(m.CalcHH_ZP(sp, s, a));
        grid(r, kHS_ZP) = RealRule(m.CalcHS_ZP(sp, s, a));
        grid(r, kDS_ZP) = RealRule(m.CalcDS_ZP(sp, s, a));
        // Stem numbers skip the 0.05 rule that the other characteristics go through.
        grid(r, kN_ZP) = m.CalcN_ZP(sp, s, a, l);
        grid(r, kG_ZP) = RealRule(m.CalcG_ZP(sp, s, a, l));
        grid(r, kV_KSK_ZP) = RealRule(m.CalcV_KSK_ZP(sp, s, a, l));
        grid(r, kV_SSK_ZP) = RealRule(m.CalcV_SSK_ZP(sp, s, a, l));
        grid(r, kV_HBK_ZP) = RealRule(m.CalcV_HBK_ZP(sp, s, a, l));
        grid(r, kF_HBK_ZP) = RealRule(m.CalcF_HBK_ZP(sp, s, a, l));
        grid(r, kHS_HP) = RealRule(m.CalcHS_HP(sp, s, a));
        grid(r, kDS_HP) = RealRule(m.CalcDS_HP(sp, s, a));
        grid(r, kN_HP) = m.CalcN_HP(sp, s, a, l);
        grid(r, kG_HP) = RealRule(m.CalcG_HP(sp, s, a, l));
        grid(r, kV_HBK_HP) = RealRule(m.CalcV_HBK_HP(sp, s, a, l));
        grid(r, kHS_PP) = RealRule(m.CalcHS_PP(sp, s, a));
        grid(r, kDS_PP) = RealRule(m.CalcDS_PP(sp, s, a));
        grid(r, kN_PP) = m.CalcN_PP(sp, s, a, l);
        grid(r, kV_HBK_PP) = RealRule(m.CalcV_HBK_PP(sp, s, a, l));
    }
}

// Clears volumes that fall and stem numbers that rise towards the next row. Only row k
// changes, so row k + 1 is always compared as computed.
void ApplyCorrectionPass(SeriesGrid& g, int periods) {
    // The last row in use has no successor and keeps its model values, N_PP included. Clearing
    // does not spread backwards: volumes 100, 120, 110 become 100, 0, 110, because 100 was
    // compared with 120 before that was cleared.
    for (int k = 0; k + 1 < periods; ++k) {
        const int n = k + 1;
        // The PP volume goes with the HP volume, so the later running sum adds nothing for this
        // row.
        if (g(k, kV_HBK_HP) > g(n, kV_HBK_HP)) g(k, kV_HBK_HP) = g(k, kV_HBK_PP) = 0;
        if (g(k, kV_KSK_ZP) > g(n, kV_KSK_ZP)) g(k, kV_KSK_ZP) = 0;
        if (g(k, kV_SSK_ZP) > g(n, kV_SSK_ZP)) g(k, kV_SSK_ZP) = 0;
        if (g(k, kV_HBK_ZP) > g(n, kV_HBK_ZP)) g(k, kV_HBK_ZP) = 0;
        // Has to follow the volume check above, so that the F column is cleared both for a volume
        // just removed and for one the model gave as 0.
        if (g(k, kV_HBK_ZP) == 0) g(k, kF_HBK_ZP) = 0;
        if (g(k, kN_ZP) < g(n, kN_ZP)) g(k, kN_ZP) = 0;
        if (g(k, kN_HP) < g(n, kN_HP)) g(k, kN_HP) = 0;
        // Keeps the difference below from going negative. If N_ZP was cleared above, N_HP and N_PP
        // become 0 with it.
        if (g(k, kN_HP) > g(k, kN_ZP)) g(k, kN_HP) = g(k, kN_ZP);
        g(k, kN_PP) = g(k, kN_ZP) - g(k, kN_HP);
    }
}

// Capping after the correction pass keeps N_PP = N_ZP - N_HP from being formed out of
// capped values.
void CapStemNumbers(SeriesGrid& g, int periods) {
    // For N_ZP 150000 and N_HP 120000, N_PP is already 30000 and stays so, while the other two
    // become 99999. Taken from the capped values it would be 0.
    for (int k = 0; k < periods; ++k)
        for (const int col : {kN_ZP, kN_HP, kN_PP}) g(k, col) = std::min(g(k, col), kStemNumberCap);
}

void ApplySumsAndMeanIncrement(SeriesGrid& g, int periods) {
    double sum = 0;
    for (int k = 0; k < periods; ++k) {
        // The sum includes the row's own PP volume. With an HP volume of 100, a sum of 20 and age
        // 50, COP_HBK is 120 and CPP is 2.4.
        sum = static_cast<double>(static_cast<Ext>(sum) + g(k, kV_HBK_PP));
        g(k, kSUM_HBK_PP) = sum;
        g(k, kCOP_HBK) = static_cast<double>(static_cast<Ext>(g(k, kV_HBK_HP)) + sum);
        const double q = static_cast<double>(static_cast<Ext>(g(k, kCOP_HBK)) / g(k, kVEK));
        g(k, kCPP) = q < 0.05 ? 0.0 : q;
    }
}

// Mean of the yearly increments over the five years before and after the row's age.
void ApplyCurrentIncrements(SeriesGrid& g, int periods) {
    // The first and last rows lack a neighbour and keep 0, as does every row when fewer than three
    // periods are in use.
    for (int k = 1; k + 1 < periods; ++k) {
        for (const auto& [source, target] : {std::pair{kV_HBK_HP, kBP_HBK_HP}, {kCOP_HBK, kCBP}}) {
            const double prev = g(k - 1, source), here = g(k, source), next = g(k + 1, source);
            // A 0 is a missing or cleared value; using it would show a false jump in the
            // increment.
            if (prev == 0 || here == 0 || next == 0) continue;
            // Values 200, 230, 250 give 6 and 4 a year, so the row gets 5. A mean that is not
            // positive leaves the target at 0.
            const double a = static_cast<double>((static_cast<Ext>(here) - prev) / 5);
            const double b = static_cast<double>((static_cast<Ext>(next) - here) / 5);
            const double m = static_cast<double>((static_cast<Ext>(a) + b) / 2);
            if (m > 0) g(k, target) = m;
        }
    }
}

SeriesGrid ComputeSeries(const GrowthModel& model, const RunRequest& request) {
    EvaluationCache cache;
    return ComputeSeries(model, request, cache);
}

SeriesGrid ComputeSeries(const GrowthModel& model, const RunRequest& request,
                         EvaluationCache& cache) {
    // Held until the function returns, so it covers the model calls in FillCharacteristics.
    const ModelCacheScope scope(model, cache);
    SeriesGrid grid;
    InitialiseGrid(grid, request.startAge);
    const int periods = std::clamp(request.periodCount, 0, kMaxPeriods);
    FillCharacteristics(model, request, grid);
    ApplyCorrectionPass(grid, periods);
    CapStemNumbers(grid, periods);
    ApplySumsAndMeanIncrement(grid, periods);
    ApplyCurrentIncrements(grid, periods);
    return grid;
}

}  // namespace vovazed
