// Where a stand is assessed, for every front end alike: on a yield table it names (by an
// installed table's name or a file), on the model's tables of its species, or, for a species
// whose coefficients are not installed, on the table that names that species. A result on a
// table carries the table, so that every front end marks it as tabulated.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assessment/assessment.h"
#include "tables/table_assessment.h"
#include "tables/table_registry.h"

namespace vovazed::assessment {

using TablePtr = std::shared_ptr<const TabulatedTable>;

// The tables of one run, each read once (on first use) and kept unchanged; safe to use from
// several threads at once.
class TableCache {
  public:
    // Installed tables are looked for in `folders` (TableFolders(RunningProgramFolder())).
    explicit TableCache(std::vector<std::filesystem::path> folders);

    // A table by the name of an installed table or by its file (NamesTableFile); the error
    // (kWrongArgument) gives the file, line and reason, or for an unknown name the installed
    // ones. A failure is kept too: the file is read once per run.
    Outcome<TablePtr> Table(std::string_view nameOrFile) const;

    // The table that serves a catalogue species whose coefficients are not installed: of the
    // installed tables naming the species, the user's own if it is one, else the only one.
    // Nothing when no table names it; an error (kNotComputable) naming them when several do.
    Outcome<std::optional<TablePtr>> TableOfSpecies(SpeciesCode species) const;

    const std::vector<std::filesystem::path>& Folders() const { return folders_; }

    // The installed tables (ListTables of the folders), read once.
    TableList List() const;

  private:
    std::vector<std::filesystem::path> folders_;
    mutable std::mutex mutex_;
    mutable std::map<std::string, Outcome<TablePtr>, std::less<>> byName_;
    mutable std::optional<TableList> list_;  // read when a species first asks
    mutable std::map<SpeciesCode, Outcome<std::optional<TablePtr>>> bySpecies_;
};

// The assessment of a stand, on the model's tables or on a yield table.
struct StandResult {
    double siteIndex = 0;       // the model's site index, or the class value on the table
    double siteIndexClass = 0;  // the even site index, or the nearest tabulated class
    std::optional<double> stocking;
    std::array<std::optional<double>, kColumnCount> values;  // by Column; none = no value
    PlanFigures plan;
    TablePtr table;  // the yield table it was assessed on; null for the model's tables

    bool Tabulated() const { return table != nullptr; }
};

StandResult ResultOf(const StandAssessment& assessment);
// The model's assessment a result on the model's tables came from (not for a tabulated one).
StandAssessment ModelAssessmentOf(const StandResult& result);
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

// The yield table AssessStand assesses the stand on: the one it names, or the one serving its
// species (coefficients not installed, no level asked for); null for the model's tables or
// where no table can be had (then AssessStand says why). For what a form offers and the fan.
TablePtr TableOfStand(const ReferenceGrids& grids, const TableCache& tables,
                      const StandInput& stand);

// How a result says where it comes from, for a person: "" for the model's tables, else
// "tabulated: NAME" / "tabuľková: NAME".
std::string TabulatedNote(const StandResult& result, Language language);

}  // namespace vovazed::assessment
