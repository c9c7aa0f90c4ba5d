// Where a stand is assessed, for every front end alike: on a yield table it names (by an
// installed table's name or a file), on the model's tables of its species, or, for a species
// whose coefficients are not installed, on the table that names that species. A result on a
// table carries the table, so that every front end marks it as tabulated.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "assessment/assessment.h"
#include "tables/table_assessment.h"
#include "tables/table_cache.h"

namespace vovazed::assessment {

// The assessment of a stand, on the model's tables or on a yield table.
struct StandResult {
    double siteIndex = 0;       // the model's site index, or the class value on the table
    double siteIndexClass = 0;  // the even site index, or the nearest tabulated class
    std::optional<double> stocking;
    std::array<std::optional<double>, kColumnCount> values;  // by Column; none = no value
    PlanFigures plan;
    TablePtr table;             // the yield table it was assessed on; null for the model's tables
    bool extrapolated = false;  // beyond the table's outermost class (StandInput::extrapolate)

    bool Tabulated() const { return table != nullptr; }
};

StandResult ResultOf(const StandAssessment& assessment);
StandResult ResultOf(const TableAssessment& assessment, TablePtr table);

// A stand on a given table (its species and variant not read).
Outcome<StandResult> AssessStand(const TablePtr& table, const StandInput& stand,
                                 DecimalMark slovakMark = DecimalMark::kComma);

// A stand where it belongs: on stand.table when it names one (through `tables`), else on the
// model's tables of its species, or, with the species' coefficients not installed and no
// stocking level asked for, on its table (TableOfSpecies). `tables` may be null: then only
// the model's tables. Numbers in the Slovak messages with `slovakMark`.
Outcome<StandResult> AssessStand(const ReferenceGrids& grids, const TableCache* tables,
                                 const StandInput& stand,
                                 DecimalMark slovakMark = DecimalMark::kComma);

// How a species is served where stands are assessed: on the model's tables when its
// coefficients are installed, else on the one yield table naming it. `tables` may be null.
struct SpeciesService {
    bool computable = false;
    TablePtr table;                     // the table serving it; only when not computable
    std::optional<Error> tableProblem;  // why none does: several name it, one cannot be read
};
SpeciesService ServiceOf(const ReferenceGrids& grids, const TableCache* tables,
                         SpeciesCode species);

// The yield table AssessStand assesses the stand on: the one it names, or the one serving its
// species (coefficients not installed, no level asked for); null for the model's tables or
// where no table can be had (then AssessStand says why). For what a form offers and the fan.
TablePtr TableOfStand(const ReferenceGrids& grids, const TableCache& tables,
                      const StandInput& stand);

// Whether a stand can be measured by its top height: its table (TableOfStand) gives one, or
// else the model gives the species' top height. For what a form offers.
bool OffersTopHeight(const ReferenceGrids& grids, const TableCache* tables,
                     const StandInput& stand);

// How a result says where it comes from, for a person: "" for the model's tables, else
// "tabulated: NAME" / "tabuľková: NAME".
std::string TabulatedNote(const StandResult& result, Language language);

// What every output says beside an extrapolated result, "" for any other.
std::string ExtrapolatedNote(const StandResult& result, Language language);

}  // namespace vovazed::assessment
