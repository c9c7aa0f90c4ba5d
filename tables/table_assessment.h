// The stand assessment on a yield table read from a file, by the rule the model's tables are
// assessed with (assessment/assessment.h): the table's classes take the place of the integer
// site indices.
//
// The rule:
// - A class's curve: at an age the class tabulates, that row's cell; at an age between two
//   tabulated ages of the class (a ragged start or a hole in its ages), the linear
//   interpolation of those two rows' cells; outside its ages, nothing. An empty cell is no
//   value, and so is what would be interpolated from it.
// - Value of a column at a class value S and an age A: c <= S <= c' the neighbouring classes
//   around S, t = (S - c) / (c' - c); the curves' rows summed with the weights (1 - t) and t
//   times their age weights, in the order lower class, upper class; a class or row that
//   carries weight and has no value leaves the result without one. At a tabulated class and
//   age this is exactly that row's cell. VEK is the age itself.
// - Class from a height h at age A: every pair of neighbouring classes whose heights at A both
//   have a value and follow the table's direction (rising or falling with the class value),
//   with h between them, gives S = c + (c' - c) (h - H) / (H' - H). No pair: outside the
//   table; pairs giving different S: the curves cross there.
// - The class is the tabulated class nearest to S, a tie going to the higher class value.
// - Stocking: the measured basal area over the table's G_ZP, or G_HP (BasalAreaColumn).
// The model's grids are such a table (classes the consecutive integer site indices, ages 5 to
// 175 in steps of 5, a 0 cell no value, heights rising; its classes offered are the even site
// indices), and AssessStand on them runs this same code.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "assessment/assessment.h"
#include "tables/yield_table.h"

namespace vovazed::assessment {

struct TableAssessment {
    double siteIndex = 0;            // the class value the height gives
    double siteIndexClass = 0;       // the nearest tabulated class
    bool extrapolated = false;       // beyond the outermost class (StandInput::extrapolate)
    std::optional<double> stocking;  // none without a basal area or where the table has none
    std::array<std::optional<double>, kColumnCount> values;  // by Column; none = no value
};

// The checks of a stand's age and measures on a table; nullopt when it can be assessed. The
// stand's species and variant are not read. Numbers in the Slovak messages with `slovakMark`.
std::optional<Error> CheckTableStand(const TabulatedTable& table, const StandInput& stand,
                                     DecimalMark slovakMark = DecimalMark::kComma);

// The whole assessment of one stand on a table (the stand's species and variant not read).
Outcome<TableAssessment> AssessStand(const TabulatedTable& table, const StandInput& stand,
                                     DecimalMark slovakMark = DecimalMark::kComma);

// The value of a column at a class value within the table's classes and an age >= 1; nullopt
// inside the outcome where the table has no value there. With `extrapolate` the class may lie
// up to one class step beyond the outermost class with a value at that age.
Outcome<std::optional<double>> TableValue(const TabulatedTable& table, int column, double siteClass,
                                          int age, bool extrapolate = false);

// The tabulated class nearest to a class value, a tie going to the higher.
double NearestTableClass(const TabulatedTable& table, double siteClass);

// The search of the rule on a table's height column (for tests and charts).
SiteIndexSearch FindTableClass(const TabulatedTable& table, int heightColumn, int age,
                               double height);

}  // namespace vovazed::assessment
