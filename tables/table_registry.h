// Installed yield tables, found without configuration. A table is a file NAME.csv in one of
// these folders, searched in this order (a name found in an earlier folder hides a later one):
//   1. the user's: $XDG_DATA_HOME/vovazed-ider/tables, by default
//      ~/.local/share/vovazed-ider/tables; `tables install` copies tables there;
//   2. $XDG_DATA_DIRS/vovazed-ider/tables for each folder of the list, by default
//      /usr/local/share and /usr/share;
//   3. the program's own: share/vovazed-ider/tables beside the folder of the running program
//      (../share/vovazed-ider/tables from bin/), where `cmake --install` puts the shipped
//      tables; the build puts them at the same place in the build tree.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/species.h"
#include "tables/yield_table.h"

namespace vovazed::assessment {

// The user's table folder; empty when neither XDG_DATA_HOME nor HOME says where it is.
std::filesystem::path UserTableFolder();

// The folders above in search order; programFolder is the folder of the running program
// (RunningProgramFolder()), or empty to leave the program's own folder out.
std::vector<std::filesystem::path> TableFolders(const std::filesystem::path& programFolder);

// The folder of the running program's executable; empty when it cannot be told.
std::filesystem::path RunningProgramFolder();

// A table as lists show it.
struct InstalledTable {
    std::string name;
    std::filesystem::path path;
    std::string title;
    std::string species;               // as the table names it; may be empty
    SpeciesCode catalogueSpecies = 0;  // the catalogue species it names, 0 for none
    std::string origin;
    std::string classSystem;  // the class metadata
    std::vector<int> columns;
    bool user = false;  // in the user's folder
};

// What a table file tells a list.
InstalledTable DescribeTable(const YieldTable& table, const std::filesystem::path& path);

struct TableList {
    std::vector<InstalledTable> tables;      // by name
    std::vector<TableFileError> unreadable;  // files in the folders that are not valid tables
};

// Every table in the folders (the first of each name); userFolder marks the user's tables.
// At most 1000 files are read from one folder.
TableList ListTables(const std::vector<std::filesystem::path>& folders,
                     const std::filesystem::path& userFolder = UserTableFolder());

// The tables of a list that name a catalogue species: they serve its assessment where its
// coefficients are not installed, marked as tabulated.
std::vector<InstalledTable> TablesOfSpecies(const TableList& list, SpeciesCode species);

// The tables of one species, as a list of tables grouped by species shows them.
struct SpeciesTables {
    std::string species;                 // as the tables name it; empty for tables naming none
    SpeciesCode catalogueSpecies = 0;    // the catalogue species, 0 for another or none
    std::vector<InstalledTable> tables;  // the user's own (InstalledTable::user) first, by name
};

// The tables grouped by the species they name: the catalogue's species in its order, then the
// other species by name, then the tables that name none.
std::vector<SpeciesTables> TablesBySpecies(const TableList& list);

// Whether an argument names a file rather than an installed table: it holds a "/" or ends in
// ".csv".
bool NamesTableFile(std::string_view nameOrFile);

// A table file, or an installed table by its name. Throws TableFileError, also for a name no
// folder holds.
YieldTable LoadTable(std::string_view nameOrFile,
                     const std::vector<std::filesystem::path>& folders);

// The file of an installed table: the first folder's NAME.csv; nothing for a name no folder
// holds or that is no table name (ValidTableName).
std::optional<std::filesystem::path> InstalledTableFile(
    std::string_view name, const std::vector<std::filesystem::path>& folders);

// The error for a name no folder holds, listing some of the installed `names`.
TableFileError UnknownTableError(std::string_view name, const std::vector<std::string>& names);

// The names of the installed tables (their files' names, not read), sorted.
std::vector<std::string> InstalledTableNames(const std::vector<std::filesystem::path>& folders);

// The longest name of a table, in characters.
inline constexpr std::size_t kMaxTableNameCharacters = 100;

// A name fit for an installed table, that a row or an argument can name again: 1 to
// kMaxTableNameCharacters characters of UTF-8 without "/", control or invisible characters,
// not starting with ".", not ending in ".csv" (that is a file) and without blanks at either
// end (a cell is read without them).
bool ValidTableName(std::string_view name);

// The rule above in words: "1 to 100 characters without ...".
std::string TableNameRule(Language language);

// The table name of a file: its name without ".csv".
std::string TableNameOfFile(const std::filesystem::path& file);

// An install that could not be done: what() is English; nothing was changed.
class TableInstallError : public std::runtime_error {
  public:
    TableInstallError(const std::string& english, std::string slovak)
        : std::runtime_error(english), slovak_(std::move(slovak)) {}
    std::string Message(Language language) const {
        return language == Language::kSlovak ? slovak_ : std::string(what());
    }

  private:
    std::string slovak_;
};

struct InstalledCopy {
    std::filesystem::path path;  // the table in the user's folder
    // The cells the checks mend or drop whenever the table is read (the file is copied as it
    // is): warnings to show, each with the file's line (CellRepair::Text, line).
    std::vector<CellRepair> repairs;
    bool unchanged = false;  // the same table was installed already
    bool replaced = false;   // another table of the name was replaced (replace was given)
};

// Checks the table file and copies it whole into the user's folder as NAME.csv, through a
// temporary file renamed into place, so that the folder holds the old table or the new one,
// never a part. An installed table of the name with other contents is replaced only when
// `replace` is set. A table whose cells the checks mend or drop is installed with them listed
// in the result, or, with `strict`, refused. Throws TableFileError (the file is refused) or
// TableInstallError.
InstalledCopy InstallTable(const std::filesystem::path& file, const std::string& name,
                           const std::filesystem::path& userFolder, bool replace,
                           bool strict = false);

// A cell the checks mended or dropped as a warning: "FILE:LINE: dropped: class ...".
std::string RepairWarning(const std::string& file, const CellRepair& repair, Language language);

}  // namespace vovazed::assessment
