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
//   int RowAge(int i, int row) const;             // class i's rows ascend by age
//   int RowCount(int i) const;
//   bool Cell(int i, int row, int column, double& x) const;  // false: no value
//   static constexpr bool kBridgesHoles;          // whether an empty cell is a gap (below)
//
// The rule, per column: a class's value at an age lies on the line between that class's own
// neighbouring rows that hold a value in the column (a hole inside a column is bridged); the
// classes without a value at the age are skipped, and those with one pair with their
// neighbours among them. Extrapolated (only where asked): up to one class step beyond the
// outermost class with a value, on the line through the two outermost ones.
// Only a printed table's empty cell is a gap in the print, to be bridged; the model's grids
// (kBridgesHoles false) hold no value where the model gives none, and no value is made up
// across it: a class or row without one ends the curve there.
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

// The rows of class i around an age that hold a value in a column: the view's rows where they
// do, else the nearest ones below and above that do. False where there are none on a side.
template <class View>
bool ColumnBracket(const View& view, int i, int column, int age, AgeBracket& b) {
    if (!view.Bracket(i, age, b)) return false;
    double x = 0;
    int lower = b.lower, upper = b.upper;
    const bool lowerHolds = view.Cell(i, lower, column, x);
    if (b.u == 0 && lowerHolds) return true;
    const bool upperHolds = b.u != 0 && view.Cell(i, upper, column, x);
    if (lowerHolds && upperHolds) return true;
    if constexpr (!View::kBridgesHoles) return false;
    if (!lowerHolds) {
        do --lower;
        while (lower >= 0 && !view.Cell(i, lower, column, x));
        if (lower < 0) return false;
    }
    if (!upperHolds) {
        const int rows = view.RowCount(i);
        do ++upper;
        while (upper < rows && !view.Cell(i, upper, column, x));
        if (upper >= rows) return false;
    }
    const int from = view.RowAge(i, lower);
    b.lower = lower;
    b.upper = upper;
    b.u = static_cast<double>(age - from) / (view.RowAge(i, upper) - from);
    return true;
}

// The value of a column on one class's curve at an age: its row's cell, or the linear
// interpolation between its neighbouring rows holding one; none outside them.
template <class View>
std::optional<double> ClassCurve(const View& view, int i, int column, int age) {
    AgeBracket b;
    if (!ColumnBracket(view, i, column, age, b)) return std::nullopt;
    double x0 = 0;
    view.Cell(i, b.lower, column, x0);
    if (b.u == 0) return x0;
    double x1 = 0;
    view.Cell(i, b.upper, column, x1);
    return (1 - b.u) * x0 + b.u * x1;
}

// Whether two heights of neighbouring classes follow the table's direction.
inline bool InDirection(bool rise, double lower, double upper) {
    return rise ? lower < upper : lower > upper;
}

// The class from a height at an age: every pair of neighbouring classes among those with a
// height there, whose heights follow the table's direction, with the height between them,
// gives a class by inverse linear interpolation. With `extrapolate`, a height beyond the
// outermost class by at most one class step gives a class on the line through the two
// outermost classes.
template <class View>
SiteIndexSearch Search(const View& view, int column, int age, double height,
                       bool extrapolate = false) {
    SiteIndexSearch result;
    bool found = false;
    std::optional<double> low, high, previous;
    int previousClass = -1;
    // The two outermost classes with a height at each end: index and height.
    std::array<std::pair<int, double>, 2> first{{{-1, 0}, {-1, 0}}}, last{{{-1, 0}, {-1, 0}}};
    const bool rise = view.HeightsRise();
    for (int i = 0; i < view.ClassCount(); ++i) {
        const std::optional<double> h = ClassCurve(view, i, column, age);
        if (!h) {
            if constexpr (!View::kBridgesHoles) previous.reset();
            continue;
        }
        low = low ? std::min(*low, *h) : *h;
        high = high ? std::max(*high, *h) : *h;
        if (first[0].first < 0)
            first[0] = {i, *h};
        else if (first[1].first < 0)
            first[1] = {i, *h};
        last[1] = last[0];
        last[0] = {i, *h};
        if (previous && InDirection(rise, *previous, *h) &&
            (rise ? (*previous <= height && height <= *h)
                  : (*h <= height && height <= *previous))) {
            const double q = (height - *previous) / (*h - *previous);
            const double from = view.ClassValue(previousClass);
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
        previousClass = i;
    }
    if (found && result.status != SiteIndexSearch::Status::kCrossing)
        result.status = SiteIndexSearch::Status::kFound;
    if (found || !low) return result;
    result.coveredHeights = std::pair{*low, *high};
    if (!extrapolate || first[1].first < 0) return result;
    // Beyond the outermost class with a height by at most one class step: q in [-1, 0) on the
    // line through the outermost two (q = 0 at the outer class, 1 at its neighbour).
    for (const bool below : {true, false}) {
        const auto& [outer, inner] = below ? first : std::array{last[0], last[1]};
        if (!(below ? InDirection(rise, outer.second, inner.second)
                    : InDirection(rise, inner.second, outer.second)))
            continue;
        const double q = (height - outer.second) / (inner.second - outer.second);
        if (!(q >= -1 && q < 0)) continue;
        const double from = view.ClassValue(outer.first);
        result.status = SiteIndexSearch::Status::kFound;
        result.siteIndex = from + (view.ClassValue(inner.first) - from) * q;
        result.extrapolated = true;
        break;
    }
    return result;
}

// The value of every column at a class S and an age: the cells that carry weight, in the order
// the rule sums them (the lower class's rows, then the upper class's). The neighbouring
// classes around S are found once; a column where one of their cells is empty looks further
// by the rule. With `extrapolate`, S may lie up to one class step beyond the classes.
// What rounding may add to one class step when a class found by extrapolation is used again.
inline constexpr double kStepSlack = 1e-9;

template <class View>
class Corners {
  public:
    Corners(const View& view, double s, int age, bool extrapolate = false)
        : view_(view), s_(s), age_(age), extrapolate_(extrapolate) {
        const int n = view.ClassCount();
        int lo = 0, hi = n - 1;  // the last class at or below s
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (view.ClassValue(mid) <= s)
                lo = mid;
            else
                hi = mid - 1;
        }
        if (extrapolate && n >= 2 && lo == n - 1 && s > view.ClassValue(lo)) lo = n - 2;
        const double t =
            lo + 1 < n ? (s - view.ClassValue(lo)) / (view.ClassValue(lo + 1) - view.ClassValue(lo))
                       : 0.0;
        if (t < -1 - kStepSlack || t > 2 + kStepSlack)
            uncovered_ = true;  // beyond one class step: left to the rule
        outside_ = t < 0 || t > 1;
        AddClass(lo, age, 1 - t);
        AddClass(lo + 1, age, t);
    }

    std::optional<double> Value(int column) const {
        if (!uncovered_) {
            double sum = 0;
            bool all = true;
            for (int k = 0; k < count_ && all; ++k) {
                const Corner& c = corners_[static_cast<std::size_t>(k)];
                double x = 0;
                all = view_.Cell(c.classIndex, c.row, column, x);
                sum += c.weight * x;
            }
            if (all) return Measured(sum, outside_);
        }
        return ByColumn(column);
    }

  private:
    // A measured quantity is never negative: an extrapolated one below 0 is none.
    static std::optional<double> Measured(double x, bool extrapolated) {
        if (extrapolated && x < 0) return std::nullopt;
        return x;
    }

    void AddClass(int i, int age, double classWeight) {
        if (classWeight == 0 || uncovered_) return;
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

    // The rule for one column, where the neighbouring classes' cells are not all there.
    std::optional<double> ByColumn(int column) const {
        if constexpr (!View::kBridgesHoles) return std::nullopt;
        const int n = view_.ClassCount();
        const auto holds = [&](int i) {
            AgeBracket b;
            return ColumnBracket(view_, i, column, age_, b);
        };
        int lower = -1, upper = -1;
        for (int i = 0; i < n; ++i) {
            const double c = view_.ClassValue(i);
            if (c == s_ && holds(i)) return Sum(column, i, 1, i, 0, false);
            if (c < s_ && holds(i)) lower = i;
            if (c > s_ && upper < 0 && holds(i)) upper = i;
        }
        if (lower >= 0 && upper >= 0) {
            const double t = (s_ - view_.ClassValue(lower)) /
                             (view_.ClassValue(upper) - view_.ClassValue(lower));
            return Sum(column, lower, 1 - t, upper, t, false);
        }
        if (!extrapolate_) return std::nullopt;
        // The two outermost classes with a value on the side S lies beyond.
        int outer = lower >= 0 ? lower : upper, inner = -1;
        if (outer < 0) return std::nullopt;
        if (lower >= 0) {
            for (int i = outer - 1; i >= 0 && inner < 0; --i)
                if (holds(i)) inner = i;
        } else {
            for (int i = outer + 1; i < n && inner < 0; ++i)
                if (holds(i)) inner = i;
        }
        if (inner < 0) return std::nullopt;
        const double step = std::abs(view_.ClassValue(outer) - view_.ClassValue(inner));
        if (std::abs(s_ - view_.ClassValue(outer)) > step * (1 + kStepSlack)) return std::nullopt;
        const int a = std::min(outer, inner), b = std::max(outer, inner);
        const double t = (s_ - view_.ClassValue(a)) / (view_.ClassValue(b) - view_.ClassValue(a));
        return Sum(column, a, 1 - t, b, t, true);
    }

    std::optional<double> Sum(int column, int a, double wa, int b, double wb,
                              bool extrapolated) const {
        double sum = 0;
        for (const auto& [i, w] : {std::pair{a, wa}, std::pair{b, wb}}) {
            if (w == 0) continue;
            AgeBracket r;
            ColumnBracket(view_, i, column, age_, r);
            for (const auto& [row, rw] : {std::pair{r.lower, 1 - r.u}, std::pair{r.upper, r.u}}) {
                const double weight = w * rw;
                if (weight == 0) continue;
                double x = 0;
                view_.Cell(i, row, column, x);
                sum += weight * x;
            }
        }
        return Measured(sum, extrapolated);
    }

    struct Corner {
        int classIndex;
        int row;
        double weight;
    };
    const View& view_;
    double s_;
    int age_;
    bool extrapolate_;
    std::array<Corner, 4> corners_{};
    int count_ = 0;
    bool uncovered_ = false;
    bool outside_ = false;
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
