// Stand assessment: the site index of a measured stand from its age and height, the table's
// values at that exact age and site index, and its stocking against the table.
//
// The rule:
// - Value of a column X at a real site index S and an integer age A (5 to 175): s0 = floor(S),
//   t = S - s0, a0 = 5 floor(A / 5), u = (A - a0) / 5; X is the bilinear interpolation of the
//   grids of s0 and s0 + 1 at the ages a0 and a0 + 5, over the corners whose weight is not
//   zero, summed in the order (s0, a0), (s0, a0 + 5), (s0 + 1, a0), (s0 + 1, a0 + 5) with the
//   weights (1-t)(1-u), (1-t)u, t(1-u), tu. A used corner holding 0 (the model gives no value
//   there) leaves X without a value. VEK is the age itself.
// - Site index from a height h at age A: every consecutive pair (s, s + 1) of the species'
//   site-index range whose heights H at A both have a value, with H(s) < H(s + 1) and
//   H(s) <= h <= H(s + 1), gives S = s + (h - H(s)) / (H(s + 1) - H(s)). No pair: outside the
//   table; pairs giving different S: the height curves cross.
// - Site-index class: the even site index of the range nearest to S, a tie to the higher one.
// - Stocking: given (estimated in the field), or the measured basal area over the interpolated
//   G_ZP.
// - What a plan writes down (PlanFigures): the table's values times the stocking, per hectare
//   and for a species' part of the stand.
// The rule is written once (table_rule.h) and serves yield tables read from files too
// (tables/table_assessment.h): the grids are a table whose classes are the integer site
// indices.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "assessment/outcome.h"
#include "assessment/reference_grids.h"
#include "model/message_text.h"
#include "model/species.h"
#include "plan/plan_figures.h"
#include "series/fields.h"
#include "series/number_format.h"

namespace vovazed::assessment {

using vovazed::Language;

// One measured stand: a species' part of it.
struct StandInput {
    SpeciesCode species = 0;
    StockingVariant variant;
    int age = 0;
    HeightKind heightKind = HeightKind::kMean;
    double height = 0;                  // m
    std::optional<double> basalArea{};  // m²/ha
    std::optional<double> stocking{};   // estimated in the field; never with a basal area
    double share = 100;                 // % of the stand the species takes
    std::optional<double> area{};       // ha of the whole stand
    // A yield table to assess on, by an installed table's name or a file (TableCache);
    // empty: the species' tables. A stand on a table has no level, and a species (else 0)
    // only the one the table names.
    std::string table{};
    // A stand up to one class step beyond a yield table's outermost class at its age is
    // assessed by linear extrapolation (the result says so) instead of refused. The model's
    // tables are not extrapolated.
    bool extrapolate = false;
};

struct StandAssessment {
    double siteIndex = 0;
    int siteIndexClass = 0;
    // Given, or the measured basal area over G_ZP; none without either or where G_ZP has no
    // value.
    std::optional<double> stocking;
    std::array<std::optional<double>, kColumnCount> values;  // by Column; none = no value
    PlanFigures plan;
};

// What the plan's figures read of a stand.
PlanStand PlanStandOf(const StandInput& stand);

// The whole assessment of one stand. Numbers in the English messages are written with ".", in
// the Slovak ones with `slovakMark`: a window under a locale that writes "." passes that, so
// that its reasons write numbers as its fields do.
Outcome<StandAssessment> AssessStand(const ReferenceGrids& grids, const StandInput& stand,
                                     DecimalMark slovakMark = DecimalMark::kComma);

// The interpolated value of a column at a real site index within the species' range and an
// integer age 5 to 175; nullopt inside the outcome where the table has no value there.
Outcome<std::optional<double>> InterpolatedValue(const ReferenceGrids& grids, SpeciesCode species,
                                                 StockingVariant variant, int column,
                                                 double siteIndex, int age);

// The interpolated mean (HS_ZP) or top (HH_ZP) height.
Outcome<std::optional<double>> InterpolatedHeight(const ReferenceGrids& grids, SpeciesCode species,
                                                  StockingVariant variant, HeightKind kind,
                                                  double siteIndex, int age);

// Whether the model gives the top height of the species at all (at any age and site index
// of its range); a stand of a species without one cannot be assessed by top height.
bool GivesTopHeight(const ReferenceGrids& grids, SpeciesCode species, StockingVariant variant);

// The unit of a column as the tables print it ("m", "cm", "ks/ha", "m²/ha", "m³/ha",
// "m³/ha/rok", "rokov" for VEK), empty for the form factor.
std::string_view FieldUnit(int column);

// A number in a message, in the language's decimal mark: with `decimals` fixed, or in its
// shortest form (a measured figure as given).
std::string FixedText(double value, int decimals, Language language);
std::string ShortestText(double value, Language language);

// The catalogue row of a species given by its name or code. Names match exactly, or else
// ignoring case and Slovak diacritics when that leaves one species; blanks around are ignored.
const SpeciesInfo* SpeciesOfText(std::string_view text);

// The offered site index (even, within the range) nearest to S; a tie goes to the higher.
int SiteIndexClass(const SpeciesInfo& species, double siteIndex);

// The checks of a stand's arguments and coefficients, as AssessStand makes them; nullopt when
// the stand can be assessed.
std::optional<Error> CheckStand(const CoefficientTable& table, const StandInput& stand,
                                DecimalMark slovakMark = DecimalMark::kComma);

// --- What a reader should know beside the stocking ---

// The stockings the tables describe; a stand outside gets a remark. Judged on the stocking as
// shown, with two decimals, so that "1,30" never reads as above 1.3.
inline constexpr double kLowestDescribedStocking = 0.3;
inline constexpr double kHighestDescribedStocking = 1.3;

// Why a stand has no stocking (no basal area measured, or the tables give none at its age), or
// that its stocking lies outside what the tables describe; nullopt when there is nothing to
// say. Numbers as in AssessStand.
std::optional<Remark> StockingRemark(const StandInput& stand, const StandAssessment& result,
                                     DecimalMark slovakMark = DecimalMark::kComma);
// The same for the stocking of any result (on the model's tables or on a yield table).
std::optional<Remark> StockingRemark(const StandInput& stand, const std::optional<double>& stocking,
                                     DecimalMark slovakMark = DecimalMark::kComma);

// The checks of one argument each, needing no coefficients: a species and level the catalogue
// offers; a height that is a finite number from 0 to kMaxHeight; a basal area from 0 to
// kMaxBasalArea. Beyond those no stand grows: such a figure is a slip of the pen.
inline constexpr double kMaxHeight = 100;     // m
inline constexpr double kMaxBasalArea = 200;  // m²/ha
std::optional<Error> CheckVariant(SpeciesCode species, StockingVariant variant);
std::optional<Error> CheckHeight(HeightKind kind, double height,
                                 DecimalMark slovakMark = DecimalMark::kComma);
std::optional<Error> CheckBasalArea(double basalArea, DecimalMark slovakMark = DecimalMark::kComma);

// A stocking estimated in the field: above 0 and at most kMaxStocking; a share above 0 and at
// most 100 %; an area above 0 and at most kMaxArea. Beyond those it is a slip of the pen.
inline constexpr double kMaxStocking = 2;  // the tables describe 0.3 to 1.3
inline constexpr double kMaxArea = 10000;  // ha
std::optional<Error> CheckStocking(double stocking, DecimalMark slovakMark = DecimalMark::kComma);
std::optional<Error> CheckShare(double share, DecimalMark slovakMark = DecimalMark::kComma);
std::optional<Error> CheckArea(double area, DecimalMark slovakMark = DecimalMark::kComma);
// A stocking given beside a basal area, which gives one too.
Error BothStockings();

// --- The rule on grids of consecutive site indices (also for made-up grids) ---

// Value of a column at S and A; nullopt also for S outside the range's site indices, A outside
// 5 to 175 or a column that does not exist.
std::optional<double> Interpolate(const GridRange& range, int column, double siteIndex, int age);

SiteIndexSearch FindSiteIndex(const GridRange& range, int heightColumn, int age, double height);

}  // namespace vovazed::assessment
