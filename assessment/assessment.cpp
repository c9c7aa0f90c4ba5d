#include "assessment/assessment.h"

#include <charconv>
#include <cmath>
#include <string>

#include "assessment/text.h"
#include "model/compat.h"
#include "series/number_format.h"

namespace vovazed::assessment {

namespace {

// English messages always write ".".
constexpr DecimalMark kEnglishMark = DecimalMark::kPoint;

std::string Number(double value, int decimals, DecimalMark mark) {
    return WithDecimalMark(FormatFixed(value, decimals), mark);
}

// A measured figure as given (shortest form).
std::string Measured(double value, DecimalMark mark) {
    return WithDecimalMark(FormatShortest(value), mark);
}

double Parsed(const std::string& number) {
    double value = 0;
    FromChars(number.data(), number.data() + number.size(), value);
    return value;
}

// `value` rounded up (or down) to `decimals`, as the shortest text whose number is not below
// (not above) it. The product with the power of ten rounds too, so the unit next to it is
// tried as well.
std::string RoundedInward(double value, int decimals, bool up) {
    const double scale = std::pow(10.0, decimals);
    const double units = up ? std::ceil(value * scale) : std::floor(value * scale);
    const double step = up ? 1 : -1;
    for (int i = -1; i <= 1; ++i) {
        std::string text = FormatFixed((units + i * step) / scale, decimals);
        const double back = Parsed(text);
        if (up ? back >= value : back <= value) return text;
    }
    return FormatShortest(value);
}

Error Fail(ErrorKind kind, std::string english, std::string slovak) {
    return Error{kind, std::move(english), std::move(slovak)};
}

std::string Name(const SpeciesInfo& info) {
    return std::string(info.name);
}

bool AnyValue(const GridRange& range, int column) {
    for (const SeriesGrid* grid : range.grids)
        for (int r = 0; r < kGridPeriods; ++r)
            if ((*grid)(r, column) != 0) return true;
    return false;
}

// The corners of the bilinear interpolation at S and A that carry weight, in the order the rule
// sums them.
class Bilinear {
  public:
    Bilinear(const GridRange& range, double siteIndex, int age) {
        const double floorS = std::floor(siteIndex);
        const int s0 = static_cast<int>(floorS);
        const double t = siteIndex - floorS;
        const int a0 = 5 * (age / 5);
        const int row0 = (a0 - kGridStartAge) / 5;
        const double u = (age - a0) / 5.0;
        Add(range, s0, row0, (1 - t) * (1 - u));
        Add(range, s0, row0 + 1, (1 - t) * u);
        Add(range, s0 + 1, row0, t * (1 - u));
        Add(range, s0 + 1, row0 + 1, t * u);
    }

    std::optional<double> Value(int column) const {
        double sum = 0;
        for (int i = 0; i < count_; ++i) {
            const Corner& c = corners_[static_cast<std::size_t>(i)];
            const double x = (*c.grid)(c.row, column);
            if (x == 0) return std::nullopt;  // never towards a value the model does not give
            sum += c.weight * x;
        }
        return sum;
    }

  private:
    void Add(const GridRange& range, int siteIndex, int row, double weight) {
        if (weight == 0) return;
        corners_[static_cast<std::size_t>(count_++)] = {&range.At(siteIndex), row, weight};
    }

    struct Corner {
        const SeriesGrid* grid;
        int row;
        double weight;
    };
    std::array<Corner, 4> corners_{};
    int count_ = 0;
};

std::optional<Error> CheckAge(int age) {
    if (age >= kMinAge && age <= kMaxAge) return std::nullopt;
    return Fail(ErrorKind::kWrongArgument,
                "age " + std::to_string(age) + " is outside 5 to 175 years",
                "Vek " + std::to_string(age) + " je mimo rozsahu 5 až 175 rokov.");
}

std::optional<Error> CheckSpeciesAndVariant(const CoefficientTable& table, SpeciesCode species,
                                            StockingVariant variant, bool checkCoefficients) {
    const SpeciesInfo* info = FindSpecies(species);
    if (info == nullptr)
        return Fail(ErrorKind::kWrongArgument, "unknown species code " + std::to_string(species),
                    "Neznámy kód dreviny " + std::to_string(species) + ".");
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
    const std::string u = *unit ? std::string(" ") + unit : std::string();
    if (!std::isfinite(value) || value <= 0)
        return Fail(
            ErrorKind::kWrongArgument,
            std::string(english) + " " + Measured(value, kEnglishMark) + " is not a number above 0",
            std::string(slovak) + " " + Measured(value, slovakMark) +
                " nie je číslo väčšie ako 0.");
    if (value <= max) return std::nullopt;
    return Fail(ErrorKind::kWrongArgument,
                std::string(english) + " " + Measured(value, kEnglishMark) + " is above " +
                    Measured(max, kEnglishMark) + u,
                std::string(slovak) + " " + Measured(value, slovakMark) + " je nad " +
                    Measured(max, slovakMark) + u + ".");
}

const char* HeightEnglish(HeightKind kind) {
    return kind == HeightKind::kTop ? "top height" : "mean height";
}
const char* HeightSlovak(HeightKind kind) {
    return kind == HeightKind::kTop ? "Horná výška" : "Stredná výška";
}
const char* HeightSlovakLower(HeightKind kind) {
    return kind == HeightKind::kTop ? "hornú výšku" : "strednú výšku";
}

// A height outside the heights the table gives at the stand's age; the range is told as a
// reader types heights, so that a typed bound always lies inside it.
Error OutsideTable(const SpeciesInfo& info, const StandInput& stand,
                   const std::pair<double, double>& covered, DecimalMark slovakMark) {
    const std::string age = std::to_string(stand.age);
    const auto [low, high] =
        InwardBounds(covered.first, covered.second,
                     kFields[static_cast<std::size_t>(HeightColumn(stand.heightKind))].decimals);
    return Fail(
        ErrorKind::kOutsideTable,
        std::string(HeightEnglish(stand.heightKind)) + " " + Measured(stand.height, kEnglishMark) +
            " m at age " + age + " is outside the table of " + Name(info) + ", which covers " +
            low + " to " + high + " m at that age",
        std::string(HeightSlovak(stand.heightKind)) + " " + Measured(stand.height, slovakMark) +
            " m vo veku " + age + " rokov je mimo tabuliek dreviny " + Name(info) +
            ", ktoré v tomto veku siahajú od " + WithDecimalMark(low, slovakMark) + " do " +
            WithDecimalMark(high, slovakMark) + " m.");
}

Remark NoStocking(const StandInput& stand) {
    if (stand.basalArea) {
        const std::string age = std::to_string(stand.age);
        return {"no stocking: the table gives no basal area at age " + age,
                "bez zakmenenia: tabuľky vo veku " + age + " rokov neudávajú kruhovú základňu"};
    }
    return {"no stocking: give the stocking or the basal area",
            "bez zakmenenia: zadajte zakmenenie alebo kruhovú základňu"};
}

Remark NoValue(int column, int age) {
    const FieldInfo& f = kFields[static_cast<std::size_t>(column)];
    const std::string a = std::to_string(age);
    return {"the table gives no " + std::string(f.name) + " at age " + a,
            "tabuľky vo veku " + a + " rokov neudávajú " + std::string(f.name) + " (" +
                std::string(f.label) + ")"};
}

Figure Missing(Remark why) {
    return Figure{std::nullopt, std::move(why)};
}

// The per-hectare figure: the value times the stocking.
Figure PerHectare(const std::optional<double>& value, const std::optional<Remark>& lacking,
                  const StandInput& stand, const StandAssessment& a) {
    if (lacking) return Missing(*lacking);
    if (!a.stocking) return Missing(NoStocking(stand));
    return Figure{*value * *a.stocking, std::nullopt};
}

// The species' part of the stand.
Figure Part(const Figure& perHectare, const StandInput& stand) {
    if (!perHectare.value) return perHectare;
    if (!stand.area) return Missing({"no area given", "bez výmery"});
    return Figure{*perHectare.value * stand.share / 100 * *stand.area, std::nullopt};
}

PlanFigures Plan(const GridRange& range, const StandInput& stand, const StandAssessment& a) {
    const auto tableValue = [&](int column, int age, std::optional<double>& value) {
        value = age == stand.age ? a.values[static_cast<std::size_t>(column)]
                                 : Interpolate(range, column, a.siteIndex, age);
        return value ? std::nullopt : std::optional<Remark>(NoValue(column, age));
    };
    PlanFigures plan;
    std::optional<double> v;
    std::optional<Remark> lacking = tableValue(kV_HBK_ZP, stand.age, v);
    plan.growingStockHa = PerHectare(v, lacking, stand, a);
    lacking = tableValue(kCBP, stand.age, v);
    plan.incrementHa = PerHectare(v, lacking, stand, a);

    const std::array<int, 2> ages = ThinningAges(stand.species, stand.age);
    std::optional<double> thinning;
    if (ages[1] > kMaxAge) {
        const std::string last = std::to_string(ages[1]);
        lacking = Remark{
            "the table ends at age 175; the thinning of the next ten years needs "
            "its secondary stand at age " +
                last,
            "tabuľky končia vekom 175 rokov; prebierka na nasledujúcich desať rokov "
            "potrebuje ich podružný porast vo veku " +
                last + " rokov"};
    } else {
        std::optional<double> first, second;
        lacking = tableValue(kV_HBK_PP, ages[0], first);
        if (!lacking) lacking = tableValue(kV_HBK_PP, ages[1], second);
        if (!lacking) thinning = *first + *second;
    }
    plan.thinningHa = PerHectare(thinning, lacking, stand, a);

    plan.growingStock = Part(plan.growingStockHa, stand);
    plan.increment = Part(plan.incrementHa, stand);
    plan.thinning = Part(plan.thinningHa, stand);
    return plan;
}

}  // namespace

std::string_view FieldUnit(int column) {
    // "60 rokov" after a number, where the titles' "vek [roky]" names the quantity.
    if (column == kVEK) return "rokov";
    return kFields[static_cast<std::size_t>(column)].unit;
}

int HeightColumn(HeightKind kind) {
    return kind == HeightKind::kTop ? kHH_ZP : kHS_ZP;
}

std::optional<double> Interpolate(const GridRange& range, int column, double siteIndex, int age) {
    // Outside the grids there is nothing to read: no value rather than a stray read.
    if (range.grids.empty() || !(siteIndex >= range.firstSiteIndex) ||
        !(siteIndex <= range.LastSiteIndex()) || age < kMinAge || age > kMaxAge || column < 0 ||
        column >= kColumnCount)
        return std::nullopt;
    if (column == kVEK) return static_cast<double>(age);
    return Bilinear(range, siteIndex, age).Value(column);
}

SiteIndexSearch FindSiteIndex(const GridRange& range, int heightColumn, int age, double height) {
    SiteIndexSearch result;
    if (age < kMinAge || age > kMaxAge || heightColumn < 0 || heightColumn >= kColumnCount)
        return result;  // outside, covering nothing
    bool found = false;
    std::optional<double> low, high;
    std::optional<double> previous;
    // At an integer site index only the grid's own rows carry weight: 1 - u and u.
    const int a0 = 5 * (age / 5);
    const int row0 = (a0 - kGridStartAge) / 5;
    const double u = (age - a0) / 5.0;
    for (int s = range.firstSiteIndex; s <= range.LastSiteIndex(); ++s) {
        const SeriesGrid& grid = range.At(s);
        std::optional<double> h;
        const double x0 = grid(row0, heightColumn);
        if (u == 0) {
            if (x0 != 0) h = x0;
        } else {
            const double x1 = grid(row0 + 1, heightColumn);
            if (x0 != 0 && x1 != 0) h = (1 - u) * x0 + u * x1;
        }
        if (h) {
            low = low ? std::min(*low, *h) : *h;
            high = high ? std::max(*high, *h) : *h;
        }
        if (previous && h && *previous < *h && *previous <= height && height <= *h) {
            const double found_s = (s - 1) + (height - *previous) / (*h - *previous);
            if (!found) {
                found = true;
                result.siteIndex = found_s;
            } else if (found_s != result.siteIndex &&
                       result.status != SiteIndexSearch::Status::kCrossing) {
                result.status = SiteIndexSearch::Status::kCrossing;
                result.otherSiteIndex = found_s;
            }
        }
        previous = h;
    }
    if (found && result.status != SiteIndexSearch::Status::kCrossing)
        result.status = SiteIndexSearch::Status::kFound;
    if (!found && low) result.coveredHeights = std::pair{*low, *high};
    return result;
}

const SpeciesInfo* SpeciesOfText(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (text.empty()) return nullptr;
    if (const SpeciesInfo* s = FindSpecies(text)) return s;
    int code = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), code);
    if (ec == std::errc() && ptr == text.data() + text.size())
        return code >= 0 && code <= 255 ? FindSpecies(static_cast<SpeciesCode>(code)) : nullptr;
    const std::string folded = FoldForMatch(text);
    const SpeciesInfo* match = nullptr;
    for (const SpeciesInfo& s : kSpeciesCatalogue) {
        if (FoldForMatch(s.name) != folded) continue;
        if (match != nullptr) return nullptr;
        match = &s;
    }
    return match;
}

int SiteIndexClass(const SpeciesInfo& species, double siteIndex) {
    const int lowestClass = species.minSiteIndex + species.minSiteIndex % 2;
    const int highestClass = species.maxSiteIndex - species.maxSiteIndex % 2;
    const double below = 2 * std::floor(siteIndex / 2);
    const double above = below + 2;
    const double chosen = (siteIndex - below < above - siteIndex) ? below : above;
    if (chosen <= lowestClass) return lowestClass;
    if (chosen >= highestClass) return highestClass;
    return static_cast<int>(chosen);
}

std::pair<std::string, std::string> InwardBounds(double low, double high, int decimals) {
    for (int d = decimals; d <= decimals + 3; ++d) {
        std::string lowText = RoundedInward(low, d, true);
        std::string highText = RoundedInward(high, d, false);
        if (Parsed(lowText) <= Parsed(highText)) return {std::move(lowText), std::move(highText)};
    }
    return {FormatShortest(low), FormatShortest(high)};
}

std::optional<Error> CheckVariant(SpeciesCode species, StockingVariant variant) {
    return CheckSpeciesAndVariant(CoefficientTable::BuiltIn(), species, variant, false);
}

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

std::optional<Error> CheckStand(const CoefficientTable& table, const StandInput& stand,
                                DecimalMark slovakMark) {
    if (auto e = CheckSpeciesAndVariant(table, stand.species, stand.variant, false)) return e;
    if (auto e = CheckAge(stand.age)) return e;
    if (auto e = CheckHeight(stand.heightKind, stand.height, slovakMark)) return e;
    if (stand.basalArea)
        if (auto e = CheckBasalArea(*stand.basalArea, slovakMark)) return e;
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
    const SpeciesInfo& info = *FindSpecies(stand.species);
    const GridRange range = grids.CatalogueRange(stand.species, stand.variant);
    const int column = HeightColumn(stand.heightKind);
    if (stand.heightKind == HeightKind::kTop && !AnyValue(range, column))
        return Fail(
            ErrorKind::kWrongArgument,
            "the model gives no top height for " + Name(info) + "; assess it by the mean height",
            "Model nedáva hornú výšku dreviny " + Name(info) + "; použite strednú výšku.");
    const SiteIndexSearch search = FindSiteIndex(range, column, stand.age, stand.height);
    const std::string age = std::to_string(stand.age);
    switch (search.status) {
        case SiteIndexSearch::Status::kFound:
            break;
        case SiteIndexSearch::Status::kCrossing:
            return Fail(ErrorKind::kCrossingCurves,
                        std::string(HeightEnglish(stand.heightKind)) + " " +
                            Measured(stand.height, kEnglishMark) + " m at age " + age + ": the " +
                            HeightEnglish(stand.heightKind) + " curves of " + Name(info) +
                            " cross there; the height fits site index " +
                            Number(search.siteIndex, 2, kEnglishMark) + " and " +
                            Number(search.otherSiteIndex, 2, kEnglishMark),
                        std::string(HeightSlovak(stand.heightKind)) + " " +
                            Measured(stand.height, slovakMark) + " m vo veku " + age +
                            " rokov: výškové krivky dreviny " + Name(info) +
                            " sa tu krížia; výške zodpovedá bonita " +
                            Number(search.siteIndex, 2, slovakMark) + " aj " +
                            Number(search.otherSiteIndex, 2, slovakMark) + ".");
        case SiteIndexSearch::Status::kOutside:
            if (!search.coveredHeights)
                return Fail(ErrorKind::kOutsideTable,
                            "the table of " + Name(info) + " gives no " +
                                HeightEnglish(stand.heightKind) + " at age " + age,
                            "Tabuľky dreviny " + Name(info) + " vo veku " + age +
                                " rokov neudávajú " + HeightSlovakLower(stand.heightKind) + ".");
            return OutsideTable(info, stand, *search.coveredHeights, slovakMark);
    }
    StandAssessment result;
    result.siteIndex = search.siteIndex;
    result.siteIndexClass = SiteIndexClass(info, search.siteIndex);
    const Bilinear corners(range, search.siteIndex, stand.age);
    result.values[kVEK] = stand.age;
    for (int c = 1; c < kColumnCount; ++c)
        result.values[static_cast<std::size_t>(c)] = corners.Value(c);
    if (stand.stocking)
        result.stocking = *stand.stocking + 0.0;
    else if (stand.basalArea)
        if (const std::optional<double> g = result.values[kG_ZP])
            result.stocking = (*stand.basalArea + 0.0) / *g;  // never "-0.00"
    result.plan = Plan(range, stand, result);
    return result;
}

std::string PlanNotes(const PlanFigures& plan, Language language, bool withArea) {
    std::string notes;
    std::vector<const Remark*> said;
    for (const PlanFigureInfo& info : kPlanFigures) {
        const Figure& f = plan.*info.figure;
        if (!f.missing) continue;
        const bool part = !info.name.ends_with("_ha");
        if (part && !withArea) continue;
        bool repeated = false;
        for (const Remark* r : said) repeated = repeated || r->english == f.missing->english;
        if (repeated) continue;
        said.push_back(&*f.missing);
        if (!notes.empty()) notes += "; ";
        notes += f.missing->Message(language);
    }
    return notes;
}

std::array<int, 2> ThinningAges(SpeciesCode species, int age) {
    switch (species) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 6:
        case 8:
            return {age, age + 5};
        default:
            return {age + 5, age + 10};
    }
}

bool ScalesWithStocking(int column) {
    return column > 0 && column < kColumnCount &&
           kFields[static_cast<std::size_t>(column)].unit.find("/ha") != std::string_view::npos;
}

Outcome<std::vector<ProjectionRow>> ProjectStand(const ReferenceGrids& grids,
                                                 const StandInput& stand,
                                                 const StandAssessment& assessment, int periods) {
    if (auto e = CheckStand(grids.Table(), stand)) return *e;
    if (periods < 1 || periods > kGridPeriods)
        return Fail(ErrorKind::kWrongArgument,
                    "periods " + std::to_string(periods) + " is not a whole number from 1 to 35",
                    "Počet období " + std::to_string(periods) + " nie je celé číslo od 1 do 35.");
    if (!assessment.stocking) {
        const Remark why = NoStocking(stand);
        return Fail(ErrorKind::kWrongArgument,
                    "the stand's growth table needs its stocking: " + why.english,
                    "Rastová tabuľka porastu potrebuje jeho zakmenenie: " + why.slovak + ".");
    }
    const GridRange range = grids.CatalogueRange(stand.species, stand.variant);
    std::vector<ProjectionRow> rows;
    for (int age = stand.age; age <= kMaxAge && static_cast<int>(rows.size()) < periods; age += 5) {
        ProjectionRow& row = rows.emplace_back();
        row.values[kVEK] = age;
        for (int c = 1; c < kColumnCount; ++c) {
            std::optional<double> v = Interpolate(range, c, assessment.siteIndex, age);
            if (v && ScalesWithStocking(c)) *v *= *assessment.stocking;
            row.values[static_cast<std::size_t>(c)] = v;
        }
    }
    return rows;
}

Outcome<std::optional<double>> InterpolatedValue(const ReferenceGrids& grids, SpeciesCode species,
                                                 StockingVariant variant, int column,
                                                 double siteIndex, int age) {
    if (auto e = CheckSpeciesAndVariant(grids.Table(), species, variant, false)) return *e;
    if (auto e = CheckAge(age)) return *e;
    if (column < 0 || column >= kColumnCount)
        return Fail(ErrorKind::kWrongArgument, "column " + std::to_string(column) + " is no field",
                    "Stĺpec " + std::to_string(column) + " neexistuje.");
    const SpeciesInfo& info = *FindSpecies(species);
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
    const int s1 = std::min(s0 + 1, info.maxSiteIndex);
    std::array<const SeriesGrid*, 2> pointers{&grids.Grid(species, variant, s0),
                                              &grids.Grid(species, variant, s1)};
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
    if (!stand.basalArea && !stand.stocking)
        return Remark{"no measured basal area", "bez nameranej kruhovej základne"};
    if (!result.stocking) {
        const std::string age = std::to_string(stand.age);
        return Remark{"the table gives no basal area at age " + age,
                      "tabuľky vo veku " + age + " rokov neudávajú kruhovú základňu"};
    }
    // As the figure is written, with two decimals.
    const double shown = Parsed(FormatFixed(*result.stocking, 2));
    const bool below = shown < kLowestDescribedStocking;
    const bool above = shown > kHighestDescribedStocking;
    if (!below && !above) return std::nullopt;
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
    if (info == nullptr || CheckSpeciesAndVariant(grids.Table(), species, variant, true))
        return false;
    return AnyValue(grids.CatalogueRange(species, variant), kHH_ZP);
}

}  // namespace vovazed::assessment
