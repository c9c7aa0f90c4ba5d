/*
 * Turns a stand's age and height into a site index and reads the tables' values at that point,
 * showing the model's grids to the shared rule of table_rule.h through ModelView. AssessStand runs
 * the whole path: CheckStand, the search for the site index, the interpolation of the columns, the
 * stocking and last the plan, which reads other ages back through Interpolate. InterpolatedValue
 * starts from a given site index and fetches only the grids around it. The checks return the first
 * Error they meet, in English and Slovak, or nullopt; the code behind them relies on their having
 * passed.
 */
#include "assessment/assessment.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <span>
#include <string>

#include "assessment/table_rule.h"
#include "model/compat.h"
#include "model/message_text.h"
#include "series/number_format.h"
#include "words/text.h"

namespace vovazed::assessment {

using rule::HeightEnglish;
using rule::HeightSlovak;
using rule::kEnglishMark;
using rule::Measured;
using rule::Number;
using rule::Parsed;

namespace {

// Both texts come by value and are moved on, so a message joined together at the call is not
// copied again.
Error Fail(ErrorKind kind, std::string english, std::string slovak) {
    return Error{kind, std::move(english), std::move(slovak)};
}

// A std::string rather than the view, because the messages are built with + from strings.
std::string Name(const SpeciesInfo& info) {
    return std::string(info.name);
}

// Stops at the first cell that is not 0; a range without grids gives false.
bool AnyValue(const GridRange& range, int column) {
    for (const SeriesGrid* grid : range.grids)
        for (int r = 0; r < kGridPeriods; ++r)
            if ((*grid)(r, column) != 0) return true;
    return false;
}

// The model's grids as the rule reads a table: the consecutive integer site indices are the
// classes, every class has the rows of ages 5 to 175, and a cell of 0 is one the model could
// not give. Heights rise with the site index.
class ModelView {
  public:
    explicit ModelView(const GridRange& range) : range_(range) {}

    int ClassCount() const { return static_cast<int>(range_.grids.size()); }
    // With a first site index of 20, class 3 stands for site index 23.
    double ClassValue(int i) const { return range_.firstSiteIndex + i; }
    bool HeightsRise() const { return true; }
    static constexpr bool kBridgesHoles = false;
    int RowCount(int) const { return kGridPeriods; }
    // Bracket below turns this formula round, so the two must change together.
    int RowAge(int, int row) const { return kGridStartAge + 5 * row; }
    // Finds the two rows around an age and the weight of the upper one. Age 43 gives a0 = 40,
    // lower = 7, upper = 8 and u = 0.6. Age 40 gives u = 0 and upper = lower, so the last age,
    // 175, asks for no row beyond the end of the grid. The age must have been checked before; no
    // row index is tested here.
    bool Bracket(int, int age, rule::AgeBracket& b) const {
        const int a0 = 5 * (age / 5);
        b.lower = (a0 - kGridStartAge) / 5;
        b.u = (age - a0) / 5.0;
        b.upper = b.u == 0 ? b.lower : b.lower + 1;
        return true;
    }
    // x is written in either case; only the return value tells whether it may be used.
    bool Cell(int i, int row, int column, double& x) const {
        x = (*range_.grids[static_cast<std::size_t>(i)])(row, column);
        return x != 0;  // never towards a value the model does not give
    }

  private:
    // A reference, not a copy: the range must outlive the view. Each view in this file is used up
    // within the function that received or built its range.
    const GridRange& range_;
};

// Both bounds are allowed ages. The texts spell out 5 and 175, so they must follow if kMinAge or
// kMaxAge change.
std::optional<Error> CheckAge(int age) {
    if (age >= kMinAge && age <= kMaxAge) return std::nullopt;
    return Fail(ErrorKind::kWrongArgument,
                "age " + std::to_string(age) + " is outside 5 to 175 years",
                "Vek " + std::to_string(age) + " je mimo rozsahu 5 až 175 rokov.");
}

// The order matters: the species is looked up first because the later tests read its catalogue
// row. Missing coefficients are reported only on request and last, so that a caller can first go
// through its other arguments and name a wrong one before them.
std::optional<Error> CheckSpeciesAndVariant(const CoefficientTable& table, SpeciesCode species,
                                            StockingVariant variant, bool checkCoefficients) {
    const SpeciesInfo* info = FindSpecies(species);
    if (info == nullptr)
        return Fail(ErrorKind::kWrongArgument, "unknown species code " + std::to_string(species),
                    "Neznámy kód dreviny " + std::to_string(species) + ".");
    // Level 0 passes although the message does not name it: it stands for the undifferentiated
    // tables, which need no further test.
    if (variant.level < 0 || variant.level > 3)
        return Fail(ErrorKind::kWrongArgument,
                    "stocking level " + std::to_string(variant.level) + " is not one of 1, 2, 3",
                    "Zásobová úroveň " + std::to_string(variant.level) + " nie je 1, 2 ani 3.");
    if (variant.level > 0 && !info->differentiatedTables)
        return Fail(ErrorKind::kWrongArgument,
                    Name(*info) + " has no differentiated tables (stocking level 1, 2 or 3)",
                    "Drevina " + Name(*info) +
                        " nemá diferencované tabuľky (zásobovú úroveň 1, 2 alebo 3).");
    if (checkCoefficients && !table.CanCompute(species))
        return Fail(ErrorKind::kNotComputable,
                    "the coefficients of " + Name(*info) + " are not installed",
                    "Koeficienty dreviny " + Name(*info) + " nie sú nainštalované.");
    return std::nullopt;
}

// Accepts 0 up to and including max, where CheckPositive below refuses 0. Finiteness is tested
// first because a NaN fails every comparison: it would slip past value < 0, fail value <= max as
// well and be reported as too large.
std::optional<Error> CheckMeasure(double value, double max, const char* english, const char* slovak,
                                  const char* unit, DecimalMark slovakMark) {
    if (!std::isfinite(value) || value < 0)
        return Fail(ErrorKind::kWrongArgument,
                    std::string(english) + " " + Measured(value, kEnglishMark) +
                        " is not a finite number >= 0",
                    std::string(slovak) + " " + Measured(value, slovakMark) +
                        " nie je konečné nezáporné číslo.");
    if (value <= max) return std::nullopt;
    return Fail(ErrorKind::kWrongArgument,
                std::string(english) + " " + Measured(value, kEnglishMark) + " is above " +
                    Measured(max, kEnglishMark) + " " + unit + ", more than any stand has",
                std::string(slovak) + " " + Measured(value, slovakMark) + " je nad " +
                    Measured(max, slovakMark) + " " + unit + ", viac, ako má akýkoľvek porast.");
}

// A figure that must lie above 0 and at most `max`.
std::optional<Error> CheckPositive(double value, double max, const char* english,
                                   const char* slovak, const char* unit, DecimalMark slovakMark) {
    if (!std::isfinite(value) || value <= 0)
        return Fail(
            ErrorKind::kWrongArgument,
            std::string(english) + " " + Measured(value, kEnglishMark) + " is not a number above 0",
            std::string(slovak) + " " + Measured(value, slovakMark) +
                " nie je číslo väčšie ako 0.");
    if (value <= max) return std::nullopt;
    // The stocking has no unit; without this its message would end in a stray blank. The share
    // gets "above 100 %", the stocking "above 2".
    const std::string u = *unit ? std::string(" ") + unit : std::string();
    return Fail(ErrorKind::kWrongArgument,
                std::string(english) + " " + Measured(value, kEnglishMark) + " is above " +
                    Measured(max, kEnglishMark) + u,
                std::string(slovak) + " " + Measured(value, slovakMark) + " je nad " +
                    Measured(max, slovakMark) + u + ".");
}
}  // namespace

// The column indexes kFields unchecked, so it must be an existing one.
std::string_view FieldUnit(int column) {
    // "60 rokov" after a number, where the titles' "vek [roky]" names the quantity.
    if (column == kVEK) return "rokov";
    return kFields[static_cast<std::size_t>(column)].unit;
}

// Passes on only whether a basal area was measured, not its figure; PlanOf gets the stocking
// worked out from it as an argument of its own.
PlanStand PlanStandOf(const StandInput& stand) {
    return {stand.age, stand.basalArea.has_value(), stand.share, stand.area};
}

// The site index comparisons are negated on purpose: a NaN makes both false and so is turned away
// with the values outside the range.
std::optional<double> Interpolate(const GridRange& range, int column, double siteIndex, int age) {
    // Outside the grids there is nothing to read: no value rather than a stray read.
    if (range.grids.empty() || !(siteIndex >= range.firstSiteIndex) ||
        !(siteIndex <= range.LastSiteIndex()) || age < kMinAge || age > kMaxAge || column < 0 ||
        column >= kColumnCount)
        return std::nullopt;
    // Answered only after the bounds were tested, so outside the range VEK has no value either,
    // like the other columns.
    if (column == kVEK) return static_cast<double>(age);
    const ModelView view(range);
    // At site index 24.5 and age 43 the four corners weigh 0.2 (24, age 40), 0.3 (24, age 45), 0.2
    // (25, age 40) and 0.3 (25, age 45).
    return rule::Corners<ModelView>(view, siteIndex, age).Value(column);
}

SiteIndexSearch FindSiteIndex(const GridRange& range, int heightColumn, int age, double height) {
    if (range.grids.empty() || age < kMinAge || age > kMaxAge || heightColumn < 0 ||
        heightColumn >= kColumnCount)
        return {};  // outside, covering nothing
    return rule::Search(ModelView(range), heightColumn, age, height);
}

// Tries the exact name, then a code, then the folded name. Null means empty, unknown or ambiguous
// alike, so the caller's message cannot tell these apart.
const SpeciesInfo* SpeciesOfText(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (text.empty()) return nullptr;
    // The exact name goes first, so a species whose name folds like another's can still be reached
    // by its exact spelling.
    if (const SpeciesInfo* s = FindSpecies(text)) return s;
    int code = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), code);
    // The number must use up the whole text: "12abc" is not code 12 but goes on to the comparison
    // of names. A whole number ends the search here even when no species has it. Its range is
    // tested before the cast, so that a number too large is not narrowed into some other species'
    // code.
    if (ec == std::errc() && ptr == text.data() + text.size())
        return code >= 0 && code <= 255 ? FindSpecies(static_cast<SpeciesCode>(code)) : nullptr;
    const std::string folded = FoldForMatch(text);
    const SpeciesInfo* match = nullptr;
    for (const SpeciesInfo& s : kSpeciesCatalogue) {
        if (FoldForMatch(s.name) != folded) continue;
        // A second name that folds the same makes the text ambiguous; giving the first one found
        // would be a guess.
        if (match != nullptr) return nullptr;
        match = &s;
    }
    return match;
}

// Moves the species' bounds inwards to even numbers: a range of 15 to 41 offers 16, 18, up to 40.
// A site index of 25 lies midway between 24 and 26 and becomes 26.
int SiteIndexClass(const SpeciesInfo& species, double siteIndex) {
    const int lowestClass = species.minSiteIndex + species.minSiteIndex % 2;
    const int highestClass = species.maxSiteIndex - species.maxSiteIndex % 2;
    // Room for the even numbers from 0 to kMaxCachedSiteIndex; the loop also stops at the array's
    // end. The classes are doubles because NearestClass is shared with tables whose classes need
    // not be whole numbers.
    std::array<double, ReferenceGrids::kMaxCachedSiteIndex / 2 + 1> offered{};
    std::size_t count = 0;
    for (int s = lowestClass; s <= highestClass && count < offered.size(); s += 2)
        offered[count++] = s;
    return static_cast<int>(
        rule::NearestClass(std::span<const double>(offered.data(), count), siteIndex));
}

// The built-in table only fills the parameter: with the last argument false the coefficients are
// not consulted.
std::optional<Error> CheckVariant(SpeciesCode species, StockingVariant variant) {
    return CheckSpeciesAndVariant(CoefficientTable::BuiltIn(), species, variant, false);
}

// A height of 0 passes here; whether any height curve reaches it is left to the search.
std::optional<Error> CheckHeight(HeightKind kind, double height, DecimalMark slovakMark) {
    return CheckMeasure(height, kMaxHeight, HeightEnglish(kind), HeightSlovak(kind), "m",
                        slovakMark);
}

std::optional<Error> CheckBasalArea(double basalArea, DecimalMark slovakMark) {
    return CheckMeasure(basalArea, kMaxBasalArea, "basal area", "Kruhová základňa", "m²/ha",
                        slovakMark);
}

Error BothStockings() {
    return Fail(ErrorKind::kWrongArgument,
                "both stocking and basal_area are filled; give one of them",
                "Vyplnené je zakmenenie aj kruhová základňa; zadajte len jedno z nich.");
}

std::optional<Error> CheckStocking(double stocking, DecimalMark slovakMark) {
    return CheckPositive(stocking, kMaxStocking, "stocking", "Zakmenenie", "", slovakMark);
}

std::optional<Error> CheckShare(double share, DecimalMark slovakMark) {
    return CheckPositive(share, 100, "share", "Zastúpenie", "%", slovakMark);
}

std::optional<Error> CheckArea(double area, DecimalMark slovakMark) {
    return CheckPositive(area, kMaxArea, "area", "Výmera", "ha", slovakMark);
}

// The first failing check decides the message. The species check runs twice: first without the
// coefficients, and once more with them at the very end, so that a slip in the input is reported
// even when the coefficients are not installed.
std::optional<Error> CheckStand(const CoefficientTable& table, const StandInput& stand,
                                DecimalMark slovakMark) {
    if (auto e = CheckSpeciesAndVariant(table, stand.species, stand.variant, false)) return e;
    if (auto e = CheckAge(stand.age)) return e;
    if (auto e = CheckHeight(stand.heightKind, stand.height, slovakMark)) return e;
    if (stand.basalArea)
        if (auto e = CheckBasalArea(*stand.basalArea, slovakMark)) return e;
    // Comes after the basal area's own check, so a basal area that is itself wrong is named before
    // the conflict with the stocking.
    if (stand.basalArea && stand.stocking) return BothStockings();
    if (stand.stocking)
        if (auto e = CheckStocking(*stand.stocking, slovakMark)) return e;
    if (auto e = CheckShare(stand.share, slovakMark)) return e;
    if (stand.area)
        if (auto e = CheckArea(*stand.area, slovakMark)) return e;
    return CheckSpeciesAndVariant(table, stand.species, stand.variant, true);
}

Outcome<StandAssessment> AssessStand(const ReferenceGrids& grids, const StandInput& stand,
                                     DecimalMark slovakMark) {
    if (auto e = CheckStand(grids.Table(), stand, slovakMark)) return *e;
    // Cannot be null here, since CheckStand has refused unknown codes.
    const SpeciesInfo& info = *FindSpecies(stand.species);
    const GridRange range = grids.CatalogueRange(stand.species, stand.variant);
    const int column = HeightColumn(stand.heightKind);
    // Looks over all ages and site indices, not just the stand's age. A species with no top height
    // at all gets the advice to use the mean height; one that lacks it only at this age goes on to
    // the search and its own failure message.
    if (stand.heightKind == HeightKind::kTop && !AnyValue(range, column))
        return Fail(
            ErrorKind::kWrongArgument,
            "the model gives no top height for " + Name(info) + "; assess it by the mean height",
            "Model nedáva hornú výšku dreviny " + Name(info) + "; použite strednú výšku.");
    const SiteIndexSearch search = FindSiteIndex(range, column, stand.age, stand.height);
    if (search.status != SiteIndexSearch::Status::kFound)
        return rule::SearchFailure(search, {true, Name(info)}, stand.heightKind, stand.height,
                                   stand.age, slovakMark);
    StandAssessment result;
    result.siteIndex = search.siteIndex;
    result.siteIndexClass = SiteIndexClass(info, search.siteIndex);
    const ModelView view(range);
    // The corners depend only on site index and age, so one object serves all the columns.
    const rule::Corners<ModelView> corners(view, search.siteIndex, stand.age);
    result.values[kVEK] = stand.age;
    // Starts at 1 because VEK, column 0, was set just above from the age itself.
    for (int c = 1; c < kColumnCount; ++c)
        result.values[static_cast<std::size_t>(c)] = corners.Value(c);
    // CheckStand has made sure that at most one of the two is given. A measured 30 m²/ha over a
    // table value of 40 gives 0.75; where G_ZP has no value the stocking stays empty. Adding 0.0
    // turns a negative zero, which passes the test for values below 0, into a plain 0.
    if (stand.stocking)
        result.stocking = *stand.stocking + 0.0;
    else if (stand.basalArea)
        if (const std::optional<double> g = result.values[kG_ZP])
            result.stocking = (*stand.basalArea + 0.0) / *g;  // never "-0.00"
    // The lambda reads site index and values out of result, so both must be filled in before this
    // call.
    result.plan = PlanOf(
        PlanStandOf(stand), result.stocking,
        [&](int column, int age) {
            // At the stand's own age the plan gets the very figures the result holds; other ages
            // are interpolated at the same site index.
            return age == stand.age ? result.values[static_cast<std::size_t>(column)]
                                    : Interpolate(range, column, result.siteIndex, age);
        },
        ThinningAges(stand.species, stand.age), kMaxAge);
    return result;
}

// Checks its arguments in the same manner as CheckStand, with the coefficients last. An Error
// means the question was wrong; an empty value inside the outcome means the table has none at that
// point.
Outcome<std::optional<double>> InterpolatedValue(const ReferenceGrids& grids, SpeciesCode species,
                                                 StockingVariant variant, int column,
                                                 double siteIndex, int age) {
    if (auto e = CheckSpeciesAndVariant(grids.Table(), species, variant, false)) return *e;
    if (auto e = CheckAge(age)) return *e;
    if (column < 0 || column >= kColumnCount)
        return Fail(ErrorKind::kWrongArgument, "column " + std::to_string(column) + " is no field",
                    "Stĺpec " + std::to_string(column) + " neexistuje.");
    const SpeciesInfo& info = *FindSpecies(species);
    // Negated so that a NaN is refused too. This must stand before the floor and cast to int
    // below, which would be undefined for a NaN.
    if (!(siteIndex >= info.minSiteIndex && siteIndex <= info.maxSiteIndex)) {
        return Fail(ErrorKind::kWrongArgument,
                    "site index " + Measured(siteIndex, kEnglishMark) + " is outside the range " +
                        std::to_string(info.minSiteIndex) + " to " +
                        std::to_string(info.maxSiteIndex) + " of " + Name(info),
                    "Bonita " + Measured(siteIndex, DecimalMark::kComma) + " je mimo rozsahu " +
                        std::to_string(info.minSiteIndex) + " až " +
                        std::to_string(info.maxSiteIndex) + " dreviny " + Name(info) + ".");
    }
    if (auto e = CheckSpeciesAndVariant(grids.Table(), species, variant, true)) return *e;
    // Only the grids the corners use.
    const int s0 = static_cast<int>(std::floor(siteIndex));
    // At the highest site index there is no grid above, so s1 stays at s0. With a maximum of 40, a
    // site index of 24.3 uses grids 24 and 25, while 40 uses only its own.
    const int s1 = std::min(s0 + 1, info.maxSiteIndex);
    std::array<const SeriesGrid*, 2> pointers{&grids.Grid(species, variant, s0),
                                              &grids.Grid(species, variant, s1)};
    // The span's length is 2, or 1 at the highest site index, where both pointers name the same
    // grid. It borrows the local array, so the range must not leave this function.
    const GridRange range{s0, std::span<const SeriesGrid* const>(
                                  pointers.data(), static_cast<std::size_t>(s1 - s0 + 1))};
    return Interpolate(range, column, siteIndex, age);
}

Outcome<std::optional<double>> InterpolatedHeight(const ReferenceGrids& grids, SpeciesCode species,
                                                  StockingVariant variant, HeightKind kind,
                                                  double siteIndex, int age) {
    return InterpolatedValue(grids, species, variant, HeightColumn(kind), siteIndex, age);
}

std::optional<Remark> StockingRemark(const StandInput& stand, const StandAssessment& result,
                                     DecimalMark slovakMark) {
    return StockingRemark(stand, result.stocking, slovakMark);
}

std::optional<Remark> StockingRemark(const StandInput& stand, const std::optional<double>& stocking,
                                     DecimalMark slovakMark) {
    // A stocking given in the field counts as well as a measured basal area; only without both is
    // this the reason.
    if (!stand.basalArea && !stand.stocking)
        return Remark{"no measured basal area", "bez nameranej kruhovej základne"};
    // With one of the two given, AssessStand leaves the stocking empty only where the table has no
    // G_ZP, which is what this text says.
    if (!stocking) {
        const std::string age = std::to_string(stand.age);
        return Remark{"the table gives no basal area at age " + age,
                      "tabuľky vo veku " + age + " rokov neudávajú kruhovú základňu"};
    }
    // As the figure is written, with two decimals.
    const double shown = Parsed(FormatFixed(*stocking, 2));
    // The rounded figure is compared: 1.304 is shown as 1.30 and gets no remark, 1.306 is shown as
    // 1.31 and does. Likewise 0.296 passes as 0.30, while 0.294 falls below.
    const bool below = shown < kLowestDescribedStocking;
    const bool above = shown > kHighestDescribedStocking;
    if (!below && !above) return std::nullopt;
    // Names the limit that was crossed; the whole range follows in the text.
    const double bound = below ? kLowestDescribedStocking : kHighestDescribedStocking;
    const auto n = [](double x, DecimalMark mark) { return Number(x, 1, mark); };
    return Remark{std::string(below ? "below " : "above ") + n(bound, kEnglishMark) +
                      ": the stand lies outside what the tables describe (" +
                      n(kLowestDescribedStocking, kEnglishMark) + " to " +
                      n(kHighestDescribedStocking, kEnglishMark) + ")",
                  std::string(below ? "pod " : "nad ") + n(bound, slovakMark) +
                      ": porast je mimo rozsahu tabuliek (" +
                      n(kLowestDescribedStocking, slovakMark) + " až " +
                      n(kHighestDescribedStocking, slovakMark) + ")"};
}

bool GivesTopHeight(const ReferenceGrids& grids, SpeciesCode species, StockingVariant variant) {
    const SpeciesInfo* info = FindSpecies(species);
    // An Error held by the optional counts as true here. Missing coefficients thus give false,
    // before the grids are asked for.
    if (info == nullptr || CheckSpeciesAndVariant(grids.Table(), species, variant, true))
        return false;
    return AnyValue(grids.CatalogueRange(species, variant), kHH_ZP);
}

std::string FixedText(double value, int decimals, Language language) {
    return Number(value, decimals,
                  language == Language::kSlovak ? DecimalMark::kComma : DecimalMark::kPoint);
}

std::string ShortestText(double value, Language language) {
    return Measured(value,
                    language == Language::kSlovak ? DecimalMark::kComma : DecimalMark::kPoint);
}

}  // namespace vovazed::assessment
