// The yield tables of one run: read once each, by name or file, and the table that serves a
// species whose coefficients are not installed.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "assessment/assessment.h"
#include "tables/table_registry.h"
#include "tables/yield_table.h"

namespace vovazed::assessment {

using TablePtr = std::shared_ptr<const TabulatedTable>;

// What the tables of one run keep in memory at most, about: a table is about 2 kB per row and
// a table file at most kMaxTableFileSize, so a few of the largest fit. A table beyond it is
// still read and used; the least recently used ones are let go first.
inline constexpr std::size_t kTableCacheBytes = 64u << 20;
// Different table files one run reads at most: the files it read are remembered (a few dozen
// bytes each), so that no output of the run replaces one of them.
inline constexpr std::size_t kMaxTableFilesPerRun = 10000;

// The tables of one run, each read once (on first use) and kept unchanged while it fits in
// the cache; safe to use from several threads at once. Tables are keyed by their file (device
// and inode), so however many ways a run spells one file, it is read once and kept once; a
// run's memory stays bounded whatever its rows name.
class TableCache {
  public:
    // Installed tables are looked for in `folders` (TableFolders(RunningProgramFolder())).
    explicit TableCache(std::vector<std::filesystem::path> folders,
                        std::size_t maxBytes = kTableCacheBytes);

    // A table by the name of an installed table or by its file (NamesTableFile); the error
    // (kWrongArgument) gives the file, line and reason, or for an unknown name the installed
    // ones. A file's failure is kept too: a file is read once per run while it fits.
    Outcome<TablePtr> Table(std::string_view nameOrFile) const;

    // The table that serves a catalogue species whose coefficients are not installed: of the
    // installed tables naming the species, the user's own if it is one, else the only one.
    // Nothing when no table names it; an error (kNotComputable) naming them when several do.
    Outcome<std::optional<TablePtr>> TableOfSpecies(SpeciesCode species) const;

    const std::vector<std::filesystem::path>& Folders() const { return folders_; }

    // The installed tables (ListTables of the folders), read once.
    TableList List() const;

    // Whether `file` is one of the table files this run opened (the same file by any path or
    // link): an output that is one would replace an input.
    bool HasRead(const std::filesystem::path& file) const;

    // The bytes the kept tables take, about; at most the bound given, or one table's.
    std::size_t KeptBytes() const;

  private:
    struct FileId {
        dev_t device = 0;
        ino_t inode = 0;
        auto operator<=>(const FileId&) const = default;
    };
    struct Kept {
        FileId id;
        Outcome<TablePtr> table;
        std::size_t bytes = 0;
    };
    Outcome<TablePtr> FileTable(const std::filesystem::path& file) const;

    std::vector<std::filesystem::path> folders_;
    std::size_t maxBytes_;
    mutable std::mutex mutex_;
    mutable std::list<Kept> kept_;  // most recently used first
    mutable std::map<FileId, std::list<Kept>::iterator> byFile_;
    mutable std::size_t keptBytes_ = 0;
    mutable std::set<FileId> read_;
    mutable std::optional<std::vector<std::string>> installedNames_;  // for unknown names
    mutable std::optional<TableList> list_;  // read when a species first asks
    mutable std::map<SpeciesCode, Outcome<std::optional<TablePtr>>> bySpecies_;
};

}  // namespace vovazed::assessment
