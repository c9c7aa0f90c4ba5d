/*
 * Assesses a stand on a yield table: the measured height and age give a class value, and that
 * value with the age gives the table's other columns and the stocking. AssessStand checks the
 * input, searches the height column and interpolates; TableValue does the last part alone for a
 * class the caller names. The searching and interpolating are left to the shared rule code. Bad
 * input comes back as an Error with an English and a Slovak message, while a cell without a value
 * is an empty optional.
 */
#include "tables/table_assessment.h"

#include <algorithm>
#include <cmath>

#include "assessment/table_rule.h"
#include "series/number_format.h"

namespace vovazed::assessment {

namespace {

Error WrongArgument(std::string english, std::string slovak) {
    return Error{ErrorKind::kWrongArgument, std::move(english), std::move(slovak)};
}

}  // namespace

double NearestTableClass(const TabulatedTable& table, double siteClass) {
    return rule::NearestClass(table.Classes(), siteClass);
}

SiteIndexSearch FindTableClass(const TabulatedTable& table, int heightColumn, int age,
                               double height) {
    // A table without classes, the age column or a column outside the fields gives a default
    // search result instead of reaching the search.
    if (table.ClassCount() == 0 || heightColumn <= kVEK || heightColumn >= kColumnCount) return {};
    return rule::Search(table, heightColumn, age, height);
}

std::optional<Error> CheckTableStand(const TabulatedTable& table, const StandInput& stand,
                                     DecimalMark slovakMark) {
    (void)table;
    // The first failing check decides the message: age, then height, then the basal area if one
    // was measured.
    if (stand.age < 1)
        return WrongArgument("age " + std::to_string(stand.age) + " is not a number of years >= 1",
                             "Vek " + std::to_string(stand.age) + " nie je kladný počet rokov.");
    if (auto e = CheckHeight(stand.heightKind, stand.height, slovakMark)) return e;
    if (stand.basalArea)
        if (auto e = CheckBasalArea(*stand.basalArea, slovakMark)) return e;
    return std::nullopt;
}

Outcome<TableAssessment> AssessStand(const TabulatedTable& table, const StandInput& stand,
                                     DecimalMark slovakMark) {
    // Comes first, so the search below runs with an age of at least 1 and a height that passed its
    // check.
    if (auto e = CheckTableStand(table, stand, slovakMark)) return *e;
    const std::string english = QuotedText(table.Name(), Language::kEnglish);
    const std::string slovak = QuotedText(table.Name(), Language::kSlovak);
    const std::optional<int> column = table.HeightColumnOf(stand.heightKind);
    if (!column || table.ClassCount() == 0) {
        const HeightKind other =
            stand.heightKind == HeightKind::kTop ? HeightKind::kMean : HeightKind::kTop;
        // The stand was measured by a height this table lacks. If the table has the other kind,
        // the message points the user to it.
        if (table.HeightColumnOf(other) && table.ClassCount() > 0)
            return WrongArgument(
                "the table " + english + " gives no " + rule::HeightEnglish(stand.heightKind) +
                    "; assess it by the " + rule::HeightEnglish(other),
                "Tabuľka " + slovak + " neudáva " + rule::HeightSlovakLower(stand.heightKind) +
                    "; použite " + rule::HeightSlovakLower(other) + ".");
        return WrongArgument(
            "the table " + english + " gives neither a mean nor a top height, so no class",
            "Tabuľka " + slovak + " neudáva strednú ani hornú výšku, a teda ani bonitu.");
    }
    // The result may lie between two classes, or beyond the outermost one if the stand allows
    // extrapolation.
    const SiteIndexSearch search =
        rule::Search(table, *column, stand.age, stand.height, stand.extrapolate);
    if (search.status != SiteIndexSearch::Status::kFound)
        return rule::SearchFailure(search, {false, table.Name()}, stand.heightKind, stand.height,
                                   stand.age, slovakMark);
    TableAssessment result;
    result.siteIndex = search.siteIndex;
    result.siteIndexClass = NearestTableClass(table, search.siteIndex);
    result.extrapolated = search.extrapolated;
    // The values are taken at the class value found, not at the nearest class. With classes 26 and
    // 28 and a value of 27.4, the upper class weighs (27.4 - 26) / 2 = 0.7, although the class
    // reported is 28.
    const rule::Corners<TabulatedTable> corners(table, search.siteIndex, stand.age,
                                                search.extrapolated);
    // The stand's own age, not a table cell; the loop below therefore starts at 1.
    result.values[kVEK] = stand.age;
    for (int c = 1; c < kColumnCount; ++c)
        result.values[static_cast<std::size_t>(c)] = corners.Value(c);
    // Stocking stays empty unless the stand has a basal area, the table has a column for it and
    // that column has a value here. A measured 24 against 30 in the table gives 0.8.
    if (stand.basalArea && table.BasalColumn())
        if (const std::optional<double> g =
                result.values[static_cast<std::size_t>(*table.BasalColumn())])
            result.stocking = (*stand.basalArea + 0.0) / *g;  // never "-0.00"
    return result;
}

Outcome<std::optional<double>> TableValue(const TabulatedTable& table, int column, double siteClass,
                                          int age, bool extrapolate) {
    if (column < 0 || column >= kColumnCount)
        return WrongArgument("column " + std::to_string(column) + " is no field",
                             "Stĺpec " + std::to_string(column) + " neexistuje.");
    if (age < 1)
        return WrongArgument("age " + std::to_string(age) + " is not a number of years >= 1",
                             "Vek " + std::to_string(age) + " nie je kladný počet rokov.");
    // The larger of the first and last class steps, applied at both ends: classes 20, 24, 26 give
    // 4 and admit 16 to 30. A single class has no step, so its reach is 0.
    const double reach =
        extrapolate && table.ClassCount() >= 2
            ? std::max(table.Classes()[1] - table.Classes()[0],
                       table.Classes().back() - table.Classes()[table.Classes().size() - 2])
            : 0.0;
    // The empty table is tested first because front() and back() need a class. The comparisons are
    // negated so that a NaN class value is refused as well.
    if (table.ClassCount() == 0 || !(siteClass >= table.Classes().front() - reach) ||
        !(siteClass <= table.Classes().back() + reach)) {
        const std::string range =
            table.ClassCount() == 0
                ? std::string()
                : ShortestText(table.Classes().front(), Language::kEnglish) + " to " +
                      ShortestText(table.Classes().back(), Language::kEnglish);
        const std::string rangeSlovak =
            table.ClassCount() == 0
                ? std::string()
                : ShortestText(table.Classes().front(), Language::kSlovak) + " až " +
                      ShortestText(table.Classes().back(), Language::kSlovak);
        return WrongArgument(
            "class " + ShortestText(siteClass, Language::kEnglish) + " is outside the classes " +
                range + " of the table " + QuotedText(table.Name(), Language::kEnglish),
            "Bonita " + ShortestText(siteClass, Language::kSlovak) + " je mimo bonít " +
                rangeSlovak + " tabuľky " + QuotedText(table.Name(), Language::kSlovak) + ".");
    }
    // The age column needs no lookup, but the class has already had to pass the range check.
    if (column == kVEK) return std::optional<double>(age);
    // An empty optional here is still a successful outcome: the arguments were valid, but the
    // table has no value at that point.
    return rule::Corners<TabulatedTable>(table, siteClass, age, extrapolate).Value(column);
}

}  // namespace vovazed::assessment
