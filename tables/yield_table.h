// Yield tables as data: a growth table read from a file instead of computed, assessed by the
// same rule as the model's tables (table_assessment.h).
//
// The file is UTF-8 text (a byte-order mark is skipped), lines ended by LF or CR LF:
//
//   # title: Fichte Bayern
//   # class: dgz_100: celkový priemerný prírastok objemu vo veku 100 rokov [m³/ha/rok]
//   # species: Smrek
//   # origin: AT,DE
//   BONITA,VEK,HH_ZP [m],HS_HP,DS_HP,N_HP,G_HP
//   8,20,6.1,4.9,6.8,,12.3
//   ...
//
// - Metadata first, one "# key: value" per line. title and class (the class system, what a
//   class means and its unit) are required; species (a catalogue name or any other), source,
//   licence and origin (country codes) are optional; other keys are kept and not read. Other
//   lines starting with # are comments, also among the rows.
// - Then the header: BONITA (the class), VEK (the age), then fields of the result table, each
//   by its name (HH_ZP) or by the title reports give it (horná výška ZP), either optionally
//   followed by its unit in brackets as the export writes it (HH_ZP [m], VEK [roky]). Cells are
//   separated by "," or ";" (the one the header holds more of); with ";" numbers may have a
//   decimal comma. Cells may be quoted as spreadsheets write them.
// - Then one row per class and age: the class any number (-1000 to 1000), the age a whole number of
// years
//   1 to 500; an empty cell is no value (never 0). A class and age given twice must carry the
//   same values.
//
// A table is refused with the file, the line and the reason when a cell is not a number, is
// negative or lies far outside its column's plausible range, when a class and age repeat with
// other values, when the consistency checks (RepairYieldTable) leave no height the table could
// give a class by where it had some, and when a line is not UTF-8 or holds a control character
// other than the tab. Cells the checks mend or drop are listed in the table's repairs. The file is
// at most 4 MiB, a line at most 16384 bytes, at most 10000 rows.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assessment/assessment.h"
#include "series/fields.h"

namespace vovazed::assessment {

inline constexpr std::uint64_t kMaxTableFileSize = 4u << 20;
inline constexpr std::size_t kMaxTableLineLength = 16384;
inline constexpr std::size_t kMaxTableRows = 10000;
inline constexpr int kMaxTableAge = 500;
// The class column BONITA where a column is asked for; the fields are 0 (VEK) to 23.
inline constexpr int kClassColumn = -1;

// A text in both languages the program speaks.
struct TableText {
    std::string english;
    std::string slovak;

    const std::string& In(Language language) const {
        return language == Language::kSlovak ? slovak : english;
    }
};

struct TableRow {
    double siteClass = 0;                                    // BONITA
    int age = 0;                                             // VEK
    std::array<std::optional<double>, kColumnCount> values;  // by Column; VEK is not used
    std::uint64_t line = 0;                                  // in the file, 0 if none
};

// A cell the consistency checks mended or dropped (RepairYieldTable).
struct CellRepair {
    bool mended = false;  // else dropped
    std::uint64_t line = 0;
    double siteClass = 0;
    int age = 0;
    int column = 0;
    double value = 0;        // as given
    double mendedValue = 0;  // mended: the value now
    TableText reason;        // "falls to 7.2 at age 20"; for a whole column, its first fault
    // A column more than kFaultyShare of whose cells break the checks (and at least
    // kFaultyColumnCells) is dropped whole: it does
    // not follow them, and what would be left of it is no better than what was dropped.
    bool wholeColumn = false;
    int faultyCells = 0, columnCells = 0;  // wholeColumn

    // The metadata key: "mended" or "dropped".
    std::string_view Key() const { return mended ? "mended" : "dropped"; }
    // "class 9.7, age 15, DS_HP 49: falls to 7.2 at age 20" ("... N_HP 1.49 -> 1490: ..."), or
    // "N_HP, every cell: 9 of 45 break the checks, such as class 7, age 40, N_HP 3420: ...".
    std::string Text(Language language) const;
};

struct YieldTable {
    std::string name;  // as commands and lists call it: the file name without ".csv"
    std::vector<std::pair<std::string, std::string>> metadata;  // keys in lower case, in order
    std::vector<int> columns;  // the fields the header gives, in its order (VEK not among them)
    std::vector<TableRow> rows;
    // What the checks mended and dropped when the table was read; a file written from the table
    // lists them as "# mended: ..." and "# dropped: ..." after its metadata.
    std::vector<CellRepair> repairs;

    // The value of a metadata key, empty when the table has none.
    std::string Meta(std::string_view key) const;
    // The same as shown to a person: invisible characters and direction overrides, which
    // would make a title read otherwise than it is, escaped (EscapedText), not cut.
    std::string ShownMeta(std::string_view key) const;
    bool HasColumn(int column) const;
};

// A metadata value as shown to a person (YieldTable::ShownMeta).
std::string ShownMetaValue(std::string_view value);

// A table file that cannot be read or is refused. what() is "<file>:<line>: <reason>" in
// English ("<file>: <reason>" for the file as a whole).
class TableFileError : public std::runtime_error {
  public:
    TableFileError(std::string file, std::uint64_t line, TableText reason);

    const std::string& File() const { return file_; }
    std::uint64_t Line() const { return line_; }  // 0 for the file as a whole
    const TableText& Reason() const { return reason_; }
    // File, line and reason in a language.
    std::string Message(Language language) const;

  private:
    std::string file_;
    std::uint64_t line_ = 0;
    TableText reason_;
};

// A cell's text as a number: "." always, with a decimal comma too when commaAllowed. Blanks
// around are ignored.
enum class CellRead { kEmpty, kNumber, kNotNumber };
CellRead ReadNumberCell(std::string_view text, bool commaAllowed, double& value);

// Why a value cannot stand in a column (kClassColumn for BONITA, kVEK for the age), or
// nothing: negative, not a whole age, or far outside the column's plausible range.
std::optional<TableText> CellFault(int column, double value);

// The field a header cell names (kClassColumn for BONITA), or nothing; `fault` says why a
// known name was refused (a unit that is not the field's).
std::optional<int> ColumnOfTitle(std::string_view title, std::optional<TableText>& fault);

// The columns a table gives its site index by: HH_ZP for the top height; HS_ZP for the mean
// height, or HS_HP where the table gives only the main stand (as published yield tables do).
// The stocking divides by G_ZP, or else G_HP. Nothing where the table has no such column.
std::optional<int> SiteIndexHeightColumn(const YieldTable& table, HeightKind kind);
std::optional<int> BasalAreaColumn(const YieldTable& table);

// What is wrong with a table as a whole: a class and age twice with other values, no rows or no
// field. In the order of their lines.
enum class TableFault { kNoRows, kNoField, kConflictingRows };
struct TableProblem {
    TableFault fault = TableFault::kNoRows;
    std::uint64_t line = 0;
    double siteClass = 0;  // kConflictingRows: the key
    int age = 0;
    TableText reason;
};
std::vector<TableProblem> CheckYieldTable(const YieldTable& table);

// The consistency of a table's cells, each check with its reason:
// - the basal area against the stem number and the mean diameter: G = N·π·d²/40000 for the
//   quadratic mean diameter; a table printing the arithmetic mean (a little smaller) or
//   rounded figures stays well within a factor kBasalAreaFactor either way, a misprint does not;
// - within a class, heights and diameters of the whole and the main stand do not fall with age
//   (by more than kFallTolerance m or cm, the rounding of printed figures), and stem numbers do
//   not rise (by more than kRiseShare of the earlier one);
// - at every age the heights a class is found by follow the classes in one direction (the
//   table's): the curves do not cross.
// A cell is mended only where the evidence is exact: a stem number a thousand times too small
// (a thousands separator read as a decimal point) whose thousandfold is a whole number and makes
// the basal area agree. Otherwise the fewest cells are dropped that leave the rest consistent;
// a row whose basal area disagrees with its stem number and diameter loses all three, as which
// one is wrong cannot be told. A column that would lose more than kFaultyShare of its cells (and
// at least kFaultyColumnCells) is
// dropped whole (CellRepair::wholeColumn). Returns what was done, in the order of class, age and
// column, and appends it to table.repairs.
inline constexpr double kBasalAreaFactor = 2;
inline constexpr double kFallTolerance = 0.5;
inline constexpr double kRiseShare = 0.01;
inline constexpr double kFaultyShare = 0.1;
inline constexpr int kFaultyColumnCells = 3;  // and at least as many cells
std::vector<CellRepair> RepairYieldTable(YieldTable& table);

// Removes rows that repeat an earlier row's class, age and values; returns the removed ones.
std::vector<TableRow> RemoveRepeatedRows(YieldTable& table);

// Parses and checks a table file's text; fileName names it in errors. Throws TableFileError.
YieldTable ParseYieldTable(std::string_view text, std::string_view fileName, std::string name);

// The bytes of a table file: a regular file of at most maxSize bytes. Throws TableFileError.
std::string ReadTableFileBytes(const std::filesystem::path& path,
                               std::uint64_t maxSize = kMaxTableFileSize);

// Reads, parses and checks a table file; its name is the file name without ".csv".
YieldTable ReadYieldTableFile(const std::filesystem::path& path);

// The table as a file: UTF-8 with a byte-order mark, the metadata, the header with the field
// names, rows by class and age, each number in its shortest exact form, "," between cells.
std::string YieldTableCsv(const YieldTable& table);

// A yield table ordered for the rule: classes ascending, each with its rows by age. Any table
// can be prepared; a checked one (ParseYieldTable, CheckYieldTable) has no crossing curves.
class TabulatedTable {
  public:
    explicit TabulatedTable(YieldTable table);

    const YieldTable& Data() const { return data_; }
    const std::string& Name() const { return data_.name; }
    // The tabulated classes, ascending; the classes the assessment offers.
    const std::vector<double>& Classes() const { return classes_; }
    // Every age some class tabulates, ascending.
    std::vector<int> Ages() const;
    // Whether heights rise with the class value (most pairs of neighbouring classes say so).
    bool HeightsRise() const { return rise_; }
    // SiteIndexHeightColumn and BasalAreaColumn of the table.
    std::optional<int> HeightColumnOf(HeightKind kind) const;
    std::optional<int> BasalColumn() const { return basal_; }

    // The value of a column on class i's curve at an age (see the rule).
    std::optional<double> ClassCurve(int classIndex, int column, int age) const;

    // The rule's view (assessment/table_rule.h).
    int ClassCount() const { return static_cast<int>(classes_.size()); }
    double ClassValue(int i) const { return classes_[static_cast<std::size_t>(i)]; }
    template <class AgeBracket>
    bool Bracket(int i, int age, AgeBracket& b) const {
        int lower = 0, upper = 0;
        double u = 0;
        if (!FindRows(i, age, lower, upper, u)) return false;
        b.lower = lower;
        b.upper = upper;
        b.u = u;
        return true;
    }
    bool Cell(int i, int row, int column, double& x) const;
    static constexpr bool kBridgesHoles = true;  // an empty cell is a gap in the print
    int RowCount(int i) const {
        return static_cast<int>(first_[static_cast<std::size_t>(i) + 1] -
                                first_[static_cast<std::size_t>(i)]);
    }
    int RowAge(int i, int row) const {
        return data_
            .rows[order_[first_[static_cast<std::size_t>(i)] + static_cast<std::size_t>(row)]]
            .age;
    }
    // The file line of class i's row, 0 when the table was made in memory.
    std::uint64_t RowLine(int i, int row) const;
    // The rows of class i: its tabulated ages, ascending.
    std::vector<int> ClassAges(int i) const;

  private:
    bool FindRows(int i, int age, int& lower, int& upper, double& u) const;

    YieldTable data_;
    std::vector<double> classes_;
    std::vector<std::size_t> first_;  // per class its first row in order_, then the end
    std::vector<std::size_t> order_;  // rows of data_ by class, then age; a repeat left out
    bool rise_ = true;
    std::optional<int> mean_, top_, basal_;
};

}  // namespace vovazed::assessment
