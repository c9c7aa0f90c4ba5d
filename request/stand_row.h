// One stand as people give it: a row of an inventory file, the arguments of the command line
// or of the Python module. Every front end fills a StandRow with what it has and ReadStand
// turns it into a StandInput or into the one error of that row, worded once in both
// languages.
//
// Adding a field: a value in StandField (before kCount), its row in kStandColumns (the names
// and aliases a header may use for it) and its reading in ReadStand. The batch's header
// reader, its output and the command line take the table as it is.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "assessment/assessment.h"
#include "series/number_format.h"
#include "words/csv_cells.h"

namespace vovazed::assessment {

enum class StandField {
    kSpecies,
    kAge,
    kMeanHeight,
    kTopHeight,
    kBasalArea,
    kLevel,
    kStocking,
    kShare,
    kArea,
    kStand,  // groups the rows of one stand's species; ReadStand leaves it to the caller
    kTable,
    kCount
};
inline constexpr std::size_t kStandFieldCount = static_cast<std::size_t>(StandField::kCount);

struct StandColumn {
    StandField field;
    std::string_view english;  // its name in English messages and the first header name
    std::string_view slovak;   // its name in Slovak messages, as a sentence starts
    // Header names that mean this field, compared after FoldForMatch (any case, diacritics
    // dropped): the English name, the Slovak name without diacritics, further aliases.
    std::array<std::string_view, 4> names;
};

inline constexpr std::array<StandColumn, kStandFieldCount> kStandColumns{{
    {StandField::kSpecies, "species", "Drevina", {"species", "drevina"}},
    {StandField::kAge, "age", "Vek", {"age", "vek"}},
    {StandField::kMeanHeight, "mean_height", "Stredná výška", {"mean_height", "stredna_vyska"}},
    {StandField::kTopHeight, "top_height", "Horná výška", {"top_height", "horna_vyska"}},
    {StandField::kBasalArea, "basal_area", "Kruhová základňa", {"basal_area", "kruhova_zakladna"}},
    {StandField::kLevel, "level", "Zásobová úroveň", {"level", "zasobova_uroven"}},
    {StandField::kStocking, "stocking", "Zakmenenie", {"stocking", "zakmenenie"}},
    {StandField::kShare, "share", "Zastúpenie", {"share", "zastupenie"}},
    {StandField::kArea, "area", "Výmera", {"area", "vymera"}},
    {StandField::kStand, "stand", "Porast", {"stand", "porast"}},
    {StandField::kTable, "table", "Tabuľka", {"table", "tabulka"}},
}};

constexpr const StandColumn& ColumnOf(StandField field) {
    return kStandColumns[static_cast<std::size_t>(field)];
}

// The field a header cell names (any case, with or without diacritics, blanks around
// ignored), or none.
std::optional<StandField> FieldOfColumnName(std::string_view name);

// One field's value: text as given (a cell, an argument; blanks and byte-order marks around
// are ignored), a number (a typed value; NaN is "not given"), or nothing.
struct FieldValue {
    std::string_view text;
    std::optional<double> number;

    bool Given() const;
};

struct StandRow {
    std::array<FieldValue, kStandFieldCount> fields;
    // How text numbers are written: "." always, "," too with kComma.
    DecimalMark mark = DecimalMark::kPoint;

    FieldValue& operator[](StandField f) { return fields[static_cast<std::size_t>(f)]; }
    const FieldValue& operator[](StandField f) const { return fields[static_cast<std::size_t>(f)]; }
};

// The stand of a row, checked as far as no coefficients are needed (AssessStand checks the
// rest), or the error of the row; `failed`, when given, is set to the field the error is
// about (kCount for none).
Outcome<StandInput> ReadStand(const StandRow& row, StandField* failed = nullptr);

// The species of a name or code as a row gives it (SpeciesOfText), or the row's error.
Outcome<SpeciesCode> ReadSpecies(std::string_view text);

// A number as a row writes it: blanks around, a leading "+", "," for "." with kComma; -0 is
// 0. Out of range (1e400) is an error of its own; `column` names the field in the messages.
Outcome<double> ReadNumber(std::string_view text, DecimalMark mark, const StandColumn& column);

}  // namespace vovazed::assessment
