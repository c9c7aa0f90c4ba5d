// The yield tables of one run: read once each, by name or file, and the table that serves a
// species whose coefficients are not installed.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assessment/assessment.h"
#include "tables/table_registry.h"
#include "tables/yield_table.h"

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

}  // namespace vovazed::assessment
