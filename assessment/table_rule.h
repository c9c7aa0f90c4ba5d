// The assessment rule written once for every kind of table: the model's grids of consecutive
// integer site indices and the yield tables read from files both reach it through a view.
// Internal to the assessment library and the rule on yield tables; the public functions are in
// assessment.h and table_assessment.h.
//
// A view V offers:
//   int ClassCount() const;                       // at least 1
//   double ClassValue(int i) const;               // strictly ascending in i
//   bool HeightsRise() const;                     // heights rise with the class value
//   bool Bracket(int i, int age, AgeBracket& b) const;  // false: class i has no row there
//   bool Cell(int i, int row, int column, double& x) const;  // false: no value
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "assessment/outcome.h"
#include "series/fields.h"
#include "series/number_format.h"

namespace vovazed::assessment::rule {

// The rows of one class around an age: the age's own row (u = 0), or the two tabulated ages
// around it with the weight u of the upper one.
struct AgeBracket {
    int lower = 0;
    int upper = 0;
    double u = 0;
};

// The value of a column on one class's curve at an age: its row's cell, or the linear
// interpolation between the two rows around the age; none where a used cell has none.
template <class View>
std::optional<double> ClassCurve(const View& view, int i, int column, int age) {
    AgeBracket b;
    if (!view.Bracket(i, age, b)) return std::nullopt;
    double x0 = 0;
    if (!view.Cell(i, b.lower, column, x0)) return std::nullopt;
    if (b.u == 0) return x0;
    double x1 = 0;
    if (!view.Cell(i, b.upper, column, x1)) return std::nullopt;
    return (1 - b.u) * x0 + b.u * x1;
}

// The class from a height at an age: every pair of neighbouring classes whose heights both have
// a value and follow the table's direction, with the height between them, gives a class by
// inverse linear interpolation.
template <class View>
SiteIndexSearch Search(const View& view, int column, int age, double height) {
    SiteIndexSearch result;
    bool found = false;
    std::optional<double> low, high, previous;
    const bool rise = view.HeightsRise();
    for (int i = 0; i < view.ClassCount(); ++i) {
        const std::optional<double> h = ClassCurve(view, i, column, age);
        if (h) {
            low = low ? std::min(*low, *h) : *h;
            high = high ? std::max(*high, *h) : *h;
        }
        if (previous && h &&
            (rise ? (*previous < *h && *previous <= height && height <= *h)
                  : (*previous > *h && *h <= height && height <= *previous))) {
            const double q = (height - *previous) / (*h - *previous);
            const double from = view.ClassValue(i - 1);
            const double to = view.ClassValue(i);
            // At the upper class's own height exactly that class, whatever the spacing.
            const double s = q == 1 ? to : from + (to - from) * q;
            if (!found) {
                found = true;
                result.siteIndex = s;
            } else if (s != result.siteIndex &&
                       result.status != SiteIndexSearch::Status::kCrossing) {
                result.status = SiteIndexSearch::Status::kCrossing;
                result.otherSiteIndex = s;
            }
        }
        previous = h;
    }
    if (found && result.status != SiteIndexSearch::Status::kCrossing)
        result.status = SiteIndexSearch::Status::kFound;
    if (!found && low) result.coveredHeights = std::pair{*low, *high};
    return result;
}

// The cells that carry weight in the value at a class S (within the classes) and an age, in
// the order the rule sums them: the lower class's rows, then the upper class's.
template <class View>
class Corners {
  public:
    Corners(const View& view, double s, int age) : view_(view) {
        const int n = view.ClassCount();
        int lo = 0, hi = n - 1;  // the last class at or below s
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (view.ClassValue(mid) <= s)
                lo = mid;
            else
                hi = mid - 1;
        }
        const double t =
            lo + 1 < n ? (s - view.ClassValue(lo)) / (view.ClassValue(lo + 1) - view.ClassValue(lo))
                       : 0.0;
        AddClass(lo, age, 1 - t);
        AddClass(lo + 1, age, t);
    }

    std::optional<double> Value(int column) const {
        if (uncovered_) return std::nullopt;
        double sum = 0;
        for (int k = 0; k < count_; ++k) {
            const Corner& c = corners_[static_cast<std::size_t>(k)];
            double x = 0;
            if (!view_.Cell(c.classIndex, c.row, column, x)) return std::nullopt;
            sum += c.weight * x;
        }
        return sum;
    }

  private:
    void AddClass(int i, int age, double classWeight) {
        if (classWeight == 0) return;
        AgeBracket b;
        if (!view_.Bracket(i, age, b)) {
            uncovered_ = true;  // a class that carries weight has no row there
            return;
        }
        Add(i, b.lower, classWeight * (1 - b.u));
        Add(i, b.upper, classWeight * b.u);
    }
    void Add(int i, int row, double weight) {
        if (weight == 0) return;
        corners_[static_cast<std::size_t>(count_++)] = {i, row, weight};
    }

    struct Corner {
        int classIndex;
        int row;
        double weight;
    };
    const View& view_;
    std::array<Corner, 4> corners_{};
    int count_ = 0;
    bool uncovered_ = false;
};

// The offered class nearest to S; a tie goes to the higher class.
template <class Classes>
double NearestClass(const Classes& offered, double s) {
    double best = offered.front();
    for (const double c : offered) {
        const double d = std::abs(s - c), e = std::abs(s - best);
        if (d < e || (d == e && c > best)) best = c;
    }
    return best;
}

// Numbers in the assessment's messages: English ones always write ".", Slovak ones the mark
// they are given. Number with `decimals` fixed; Measured a measured figure as given (shortest
// form); Parsed reads such a text back.
inline constexpr DecimalMark kEnglishMark = DecimalMark::kPoint;
std::string Number(double value, int decimals, DecimalMark mark);
std::string Measured(double value, DecimalMark mark);
double Parsed(const std::string& number);

// How a table is named in the assessment's messages.
struct TableNaming {
    bool catalogue = true;  // the model's tables of a species, or a table read from a file
    std::string name;       // the species' name, or the table's name
};

const char* HeightEnglish(HeightKind kind);      // "mean height"
const char* HeightSlovak(HeightKind kind);       // "Stredná výška"
const char* HeightSlovakLower(HeightKind kind);  // "strednú výšku"

// The errors of a search that found no class, in both languages.
// Numbers in the Slovak text with `slovakMark`, as AssessStand writes them.
Error SearchFailure(const SiteIndexSearch& search, const TableNaming& table, HeightKind kind,
                    double height, int age, DecimalMark slovakMark = DecimalMark::kComma);

}  // namespace vovazed::assessment::rule

namespace vovazed::assessment {

// The heights a table covers as a reader types them: `low` rounded up and `high` rounded down
// to `decimals`, so that every number of that precision written between the two lies inside;
// with more decimals where no number of that precision does. Written with ".".
std::pair<std::string, std::string> InwardBounds(double low, double high, int decimals);

}  // namespace vovazed::assessment
