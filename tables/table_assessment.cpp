#include "tables/table_assessment.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "assessment/table_rule.h"
#include "series/number_format.h"

namespace vovazed::assessment {

namespace {

Error WrongArgument(std::string english, std::string slovak) {
    return Error{ErrorKind::kWrongArgument, std::move(english), std::move(slovak)};
}

}  // namespace

TabulatedTable::TabulatedTable(YieldTable table) : data_(std::move(table)) {
    const std::vector<TableRow>& rows = data_.rows;
    std::vector<std::size_t> all;
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (std::isfinite(rows[r].siteClass)) all.push_back(r);  // a file never has another
    std::stable_sort(all.begin(), all.end(), [&](std::size_t a, std::size_t b) {
        if (rows[a].siteClass != rows[b].siteClass) return rows[a].siteClass < rows[b].siteClass;
        return rows[a].age < rows[b].age;
    });
    for (const std::size_t r : all) {
        const TableRow& row = rows[r];
        if (classes_.empty() || classes_.back() != row.siteClass) {
            classes_.push_back(row.siteClass);
            first_.push_back(order_.size());
        } else if (rows[order_.back()].age == row.age) {
            continue;  // the same class and age again: the first row counts
        }
        order_.push_back(r);
    }
    first_.push_back(order_.size());
    top_ = SiteIndexHeightColumn(data_, HeightKind::kTop);
    mean_ = SiteIndexHeightColumn(data_, HeightKind::kMean);
    basal_ = BasalAreaColumn(data_);

    // The direction most neighbouring curves follow, at every age some class tabulates.
    long balance = 0;
    const std::vector<int> ages = Ages();
    for (const std::optional<int> column : {top_, mean_}) {
        if (!column) continue;
        for (const int age : ages) {
            std::optional<double> previous;
            for (int i = 0; i < ClassCount(); ++i) {
                const std::optional<double> h = ClassCurve(i, *column, age);
                if (!h) continue;
                if (previous && *h != *previous) balance += *h > *previous ? 1 : -1;
                previous = h;
            }
        }
    }
    rise_ = balance >= 0;
}

std::vector<int> TabulatedTable::Ages() const {
    std::set<int> ages;
    for (const std::size_t r : order_) ages.insert(data_.rows[r].age);
    return {ages.begin(), ages.end()};
}

std::vector<int> TabulatedTable::ClassAges(int i) const {
    std::vector<int> ages;
    for (std::size_t k = first_[static_cast<std::size_t>(i)];
         k < first_[static_cast<std::size_t>(i) + 1]; ++k)
        ages.push_back(data_.rows[order_[k]].age);
    return ages;
}

std::optional<int> TabulatedTable::HeightColumnOf(HeightKind kind) const {
    return kind == HeightKind::kTop ? top_ : mean_;
}

bool TabulatedTable::FindRows(int i, int age, int& lower, int& upper, double& u) const {
    const std::size_t begin = first_[static_cast<std::size_t>(i)];
    const std::size_t end = first_[static_cast<std::size_t>(i) + 1];
    const auto at = [&](std::size_t k) { return data_.rows[order_[begin + k]].age; };
    std::size_t lo = 0, hi = end - begin;  // the first row at or above the age
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (at(mid) < age)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo < end - begin && at(lo) == age) {
        lower = upper = static_cast<int>(lo);
        u = 0;
        return true;
    }
    if (lo == 0 || lo == end - begin) return false;  // before the first or after the last age
    lower = static_cast<int>(lo - 1);
    upper = static_cast<int>(lo);
    u = static_cast<double>(age - at(lo - 1)) / (at(lo) - at(lo - 1));
    return true;
}

bool TabulatedTable::Cell(int i, int row, int column, double& x) const {
    const TableRow& r =
        data_.rows[order_[first_[static_cast<std::size_t>(i)] + static_cast<std::size_t>(row)]];
    const std::optional<double>& value = r.values[static_cast<std::size_t>(column)];
    if (!value) return false;
    x = *value;
    return true;
}

std::uint64_t TabulatedTable::RowLine(int i, int row) const {
    return data_.rows[order_[first_[static_cast<std::size_t>(i)] + static_cast<std::size_t>(row)]]
        .line;
}

std::optional<double> TabulatedTable::ClassCurve(int classIndex, int column, int age) const {
    if (column <= kVEK || column >= kColumnCount) return std::nullopt;
    return rule::ClassCurve(*this, classIndex, column, age);
}

double NearestTableClass(const TabulatedTable& table, double siteClass) {
    return rule::NearestClass(table.Classes(), siteClass);
}

SiteIndexSearch FindTableClass(const TabulatedTable& table, int heightColumn, int age,
                               double height) {
    if (table.ClassCount() == 0 || heightColumn <= kVEK || heightColumn >= kColumnCount) return {};
    return rule::Search(table, heightColumn, age, height);
}

std::optional<Error> CheckTableStand(const TabulatedTable& table, const StandInput& stand,
                                     DecimalMark slovakMark) {
    (void)table;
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
    if (auto e = CheckTableStand(table, stand, slovakMark)) return *e;
    const std::string english = QuotedText(table.Name(), Language::kEnglish);
    const std::string slovak = QuotedText(table.Name(), Language::kSlovak);
    const std::optional<int> column = table.HeightColumnOf(stand.heightKind);
    if (!column || table.ClassCount() == 0) {
        const HeightKind other =
            stand.heightKind == HeightKind::kTop ? HeightKind::kMean : HeightKind::kTop;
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
    const SiteIndexSearch search = rule::Search(table, *column, stand.age, stand.height);
    if (search.status != SiteIndexSearch::Status::kFound)
        return rule::SearchFailure(search, {false, table.Name()}, stand.heightKind, stand.height,
                                   stand.age, slovakMark);
    TableAssessment result;
    result.siteIndex = search.siteIndex;
    result.siteIndexClass = NearestTableClass(table, search.siteIndex);
    const rule::Corners<TabulatedTable> corners(table, search.siteIndex, stand.age);
    result.values[kVEK] = stand.age;
    for (int c = 1; c < kColumnCount; ++c)
        result.values[static_cast<std::size_t>(c)] = corners.Value(c);
    if (stand.basalArea && table.BasalColumn())
        if (const std::optional<double> g =
                result.values[static_cast<std::size_t>(*table.BasalColumn())])
            result.stocking = (*stand.basalArea + 0.0) / *g;  // never "-0.00"
    return result;
}

Outcome<std::optional<double>> TableValue(const TabulatedTable& table, int column, double siteClass,
                                          int age) {
    if (column < 0 || column >= kColumnCount)
        return WrongArgument("column " + std::to_string(column) + " is no field",
                             "Stĺpec " + std::to_string(column) + " neexistuje.");
    if (age < 1)
        return WrongArgument("age " + std::to_string(age) + " is not a number of years >= 1",
                             "Vek " + std::to_string(age) + " nie je kladný počet rokov.");
    if (table.ClassCount() == 0 || !(siteClass >= table.Classes().front()) ||
        !(siteClass <= table.Classes().back())) {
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
    if (column == kVEK) return std::optional<double>(age);
    return rule::Corners<TabulatedTable>(table, siteClass, age).Value(column);
}

}  // namespace vovazed::assessment
