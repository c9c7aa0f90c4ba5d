/*
 * Finds yield tables by looking through an ordered list of folders and puts new ones into the
 * user's folder. TableFolders builds the list from the environment and the running program's
 * place, and the listing, naming and loading functions walk it in that order, so an earlier folder
 * wins. One rule, ValidTableName, decides which names can be looked up, suggested in an error or
 * installed. Listing reads and parses the files, then groups them by species; a lookup only tests
 * whether NAME.csv exists. InstallTable parses the file first, then compares and writes under a
 * lock on the folder. No state is kept between calls: the folders are read afresh.
 */
#include "tables/table_registry.h"

#include <fcntl.h>
#include <sys/file.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <set>
#include <system_error>

#include "model/message_text.h"
#include "series/atomic_file.h"
#include "series/file_io.h"
#include "words/csv_cells.h"

#ifndef VOVAZED_TABLES_FROM_BINDIR
// Joined to the program's folder, after which TableFolders folds the "..": /usr/bin becomes
// /usr/share/vovazed-ider/tables. A build may define another path; an absolute one would replace
// the program's folder altogether, as joining paths does.
#define VOVAZED_TABLES_FROM_BINDIR "../share/vovazed-ider/tables"
#endif

namespace vovazed::assessment {

namespace {

// Counts the .csv files taken from one folder, not its other entries. Directory order is
// unspecified, so which files of a larger folder are taken is not fixed.
constexpr std::size_t kMaxFilesPerFolder = 1000;
// In the user's folder; a hidden name, so no list takes it for a table.
constexpr const char* kLockFile = ".lock";
// Names an unknown name's error shows.
constexpr std::size_t kNamesShown = 12;
const std::filesystem::path kSubfolder = std::filesystem::path("vovazed-ider") / "tables";

// An unset variable and an empty one both give an empty path, which is not absolute, so callers
// need a single test for both.
std::filesystem::path FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::filesystem::path(value) : std::filesystem::path();
}

// Asks the file system first, so two spellings or a symlink of one folder match. That needs
// folders that exist; for missing ones the cleaned-up paths are compared instead. An empty path
// matches nothing, so without a user folder no table is marked as the user's.
bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
    if (a.empty() || b.empty()) return false;
    std::error_code e1, e2;
    if (std::filesystem::equivalent(a, b, e1)) return true;
    return std::filesystem::weakly_canonical(a, e1) == std::filesystem::weakly_canonical(b, e2);
}

// An exclusive lock on a folder, through the lock file in it, held while it lives.
class FolderLock {
  public:
    // The folder must exist already, since O_CREAT makes the lock file but not its folder. The
    // file is left in place afterwards; the lock belongs to the open handle, so the system drops
    // it even when the process dies.
    explicit FolderLock(const std::filesystem::path& folder) {
        const std::filesystem::path file = folder / kLockFile;
        int error = 0;
        handle_ = io::FileHandle(io::OpenRegularFile(file, O_RDWR | O_CREAT | O_NOFOLLOW, error));
        if (!handle_.IsOpen()) Fail(file, error);
        // Waits until the other holder lets go. A signal can interrupt the wait, which is no
        // failure, so the call is repeated.
        while (::flock(handle_.Get(), LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            if (errno == ENOSYS || errno == EOPNOTSUPP) break;  // no locks here: none to take
            Fail(file, errno);
        }
    }

  private:
    [[noreturn]] static void Fail(const std::filesystem::path& file, int error) {
        throw TableInstallError(PathText(file.string()) + ": the folder cannot be locked: " +
                                    SystemErrorText(error, Language::kEnglish, FileRole::kWritten),
                                PathText(file.string()) + ": priečinok sa nedá zamknúť: " +
                                    SystemErrorText(error, Language::kSlovak, FileRole::kWritten));
    }

    io::FileHandle handle_;  // closing it lets the lock go
};

}  // namespace

std::filesystem::path UserTableFolder() {
    // Relative values are not meant for this (the XDG rules): they are ignored.
    const std::filesystem::path data = FromEnvironment("XDG_DATA_HOME");
    // An unset, empty or relative XDG_DATA_HOME fails this test and falls through to HOME; if HOME
    // is no better, the empty path tells callers there is no user folder.
    if (data.is_absolute()) return data / kSubfolder;
    const std::filesystem::path home = FromEnvironment("HOME");
    if (home.is_absolute()) return home / ".local" / "share" / kSubfolder;
    return {};
}

std::vector<std::filesystem::path> TableFolders(const std::filesystem::path& programFolder) {
    std::vector<std::filesystem::path> folders;
    // Keeps the first place of a folder met twice, so its rank in the search order stays. The
    // comparison is on the text alone, after "." and ".." are folded; the disk is not asked, and
    // folders that do not exist stay in the list.
    const auto add = [&](const std::filesystem::path& folder) {
        if (folder.empty()) return;
        const std::filesystem::path normal = folder.lexically_normal();
        if (std::find(folders.begin(), folders.end(), normal) == folders.end())
            folders.push_back(normal);
    };
    add(UserTableFolder());
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    // A variable set to nothing counts as unset, as the XDG rules ask.
    std::string_view list = dirs != nullptr && *dirs != '\0' ? dirs : "/usr/local/share:/usr/share";
    while (!list.empty()) {
        // With "/a::b" the turns see "/a", "" and "b"; only "/a" is absolute and is added. In the
        // last turn colon is npos, so substr takes the rest and the list is emptied, which ends
        // the loop.
        const std::size_t colon = list.find(':');
        const std::filesystem::path dir(list.substr(0, colon));
        if (dir.is_absolute()) add(dir / kSubfolder);
        list.remove_prefix(colon == std::string_view::npos ? list.size() : colon + 1);
    }
    if (!programFolder.empty()) add(programFolder / VOVAZED_TABLES_FROM_BINDIR);
    return folders;
}

// /proc/self/exe is Linux's link to the running executable. Where it cannot be read the result is
// empty, and TableFolders then leaves the program's own folder out.
std::filesystem::path RunningProgramFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}

// Takes off one ".csv" at most: "a.csv.csv" gives "a.csv", which ValidTableName refuses.
std::string TableNameOfFile(const std::filesystem::path& file) {
    std::string name = file.filename().string();
    if (name.ends_with(".csv")) name.resize(name.size() - 4);
    return name;
}

// catalogueSpecies stays 0 when the species text is not recognised; the grouping and filtering
// below rely on 0 meaning none.
InstalledTable DescribeTable(const YieldTable& table, const std::filesystem::path& path) {
    InstalledTable d;
    d.name = table.name;
    d.path = path;
    d.title = table.Meta("title");
    d.species = table.Meta("species");
    if (const SpeciesInfo* info = SpeciesOfText(d.species)) d.catalogueSpecies = info->code;
    d.origin = table.Meta("origin");
    d.classSystem = table.Meta("class");
    d.columns = table.columns;
    return d;
}

// Folders must come in search order, because the first table to claim a name in byName keeps it.
// The map also gives the result its order by name.
TableList ListTables(const std::vector<std::filesystem::path>& folders,
                     const std::filesystem::path& userFolder) {
    TableList list;
    std::map<std::string, InstalledTable> byName;
    for (const std::filesystem::path& folder : folders) {
        std::error_code error;
        std::vector<std::filesystem::path> files;
        // The error-code forms are used so that a folder that is missing or cannot be read ends
        // the loop instead of throwing; most of the searched folders may well not exist.
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            const std::filesystem::path& p = it->path();
            if (p.extension() != ".csv" || p.filename().string().starts_with(".")) continue;
            files.push_back(p);
            if (files.size() == kMaxFilesPerFolder) break;
        }
        // Directory order is arbitrary; sorting makes the order of the unreadable files
        // repeatable.
        std::sort(files.begin(), files.end());
        const bool user = SameFolder(folder, userFolder);
        for (const std::filesystem::path& file : files) {
            const std::string name = TableNameOfFile(file);
            if (byName.contains(name)) continue;  // hidden by an earlier folder's table
            try {
                // The name is claimed only after the file has parsed, so an unreadable file does
                // not keep a later folder's table of that name out of the list.
                InstalledTable d = DescribeTable(ReadYieldTableFile(file), file);
                d.user = user;
                byName.emplace(name, std::move(d));
            } catch (const TableFileError& e) {
                // One bad file must not cost the user the whole list: its error is kept and the
                // loop goes on.
                list.unreadable.push_back(e);
            }
        }
    }
    for (auto& [name, table] : byName) list.tables.push_back(std::move(table));
    return list;
}

// Tables naming no catalogue species carry code 0, so without the test for 0 a query for 0 would
// return all of them.
std::vector<InstalledTable> TablesOfSpecies(const TableList& list, SpeciesCode species) {
    std::vector<InstalledTable> tables;
    for (const InstalledTable& t : list.tables)
        if (species != 0 && t.catalogueSpecies == species) tables.push_back(t);
    return tables;
}

std::vector<SpeciesTables> TablesBySpecies(const TableList& list) {
    std::vector<SpeciesTables> groups;
    for (const InstalledTable& t : list.tables) {
        // One group per species however a table spells it: the catalogue's by its code.
        const SpeciesInfo* info =
            t.catalogueSpecies != 0 ? FindSpecies(t.catalogueSpecies) : nullptr;
        // With the catalogue's name in place of the table's own text, two spellings with the same
        // code fall into one group. Other species are grouped by their text exactly as written.
        const std::string species = info != nullptr ? std::string(info->name) : t.species;
        auto group = std::find_if(groups.begin(), groups.end(), [&](const SpeciesTables& g) {
            return g.catalogueSpecies == t.catalogueSpecies && g.species == species;
        });
        // The insertion may move the vector's storage, so the iterator it returns replaces the old
        // one before the table is added.
        if (group == groups.end())
            group = groups.insert(groups.end(), {species, t.catalogueSpecies, {}});
        group->tables.push_back(t);
    }
    // With n species in the catalogue, theirs rank 0 to n-1 by position, any other named species
    // n, and the group without a name n+1, so it comes last.
    const auto rank = [](const SpeciesTables& g) -> std::size_t {
        for (std::size_t i = 0; i < kSpeciesCatalogue.size(); ++i)
            if (g.catalogueSpecies != 0 && kSpeciesCatalogue[i].code == g.catalogueSpecies)
                return i;
        return g.species.empty() ? kSpeciesCatalogue.size() + 1 : kSpeciesCatalogue.size();
    };
    std::stable_sort(groups.begin(), groups.end(),
                     [&](const SpeciesTables& a, const SpeciesTables& b) {
                         // Every species outside the catalogue shares rank n, so the name decides
                         // among them.
                         if (rank(a) != rank(b)) return rank(a) < rank(b);
                         return a.species < b.species;
                     });
    for (SpeciesTables& g : groups)
        std::stable_sort(g.tables.begin(), g.tables.end(),
                         [](const InstalledTable& a, const InstalledTable& b) {
                             if (a.user != b.user) return a.user;
                             return a.name < b.name;
                         });
    return groups;
}

// A file without ".csv" in the current folder must be given as "./name" to be taken for a file.
bool NamesTableFile(std::string_view nameOrFile) {
    return nameOrFile.find('/') != std::string_view::npos || nameOrFile.ends_with(".csv");
}

std::optional<std::filesystem::path> InstalledTableFile(
    std::string_view name, const std::vector<std::filesystem::path>& folders) {
    // A valid name holds no "/" and does not start with ".", so the path built below stays
    // directly inside the folder.
    if (!ValidTableName(name)) return std::nullopt;
    for (const std::filesystem::path& folder : folders) {
        std::filesystem::path file = folder / (std::string(name) + ".csv");
        std::error_code error;
        // Existence is enough here; the contents are checked when the caller reads the file. A
        // folder that cannot be examined counts as not holding the name.
        if (std::filesystem::exists(file, error)) return file;
    }
    return std::nullopt;
}

// The names are put into the message as they come, so they must be escaped already, as
// InstalledTableNames returns them. With 15 names the text shows the first 12, then "…", and gives
// the count as 15.
TableFileError UnknownTableError(std::string_view name, const std::vector<std::string>& names) {
    // The installed names, cut: a typo is seen at a glance.
    std::string shown;
    for (std::size_t i = 0; i < names.size() && i < kNamesShown; ++i)
        shown += (i ? ", " : "") + names[i];
    if (names.size() > kNamesShown) shown += ", …";
    const std::string count = std::to_string(names.size());
    if (names.empty())
        return TableFileError(EscapedText(name), 0,
                              {"no installed table has this name; no table is installed",
                               "žiadna nainštalovaná tabuľka nemá tento názov; nie je "
                               "nainštalovaná žiadna tabuľka"});
    return TableFileError(EscapedText(name), 0,
                          {"no installed table has this name; installed (" + count + "): " + shown +
                               "; see \"tables list\"",
                           "žiadna nainštalovaná tabuľka nemá tento názov; nainštalované (" +
                               count + "): " + shown + "; pozri „tables list“"});
}

// No valid table name passes NamesTableFile, so the two readings of the argument cannot clash. The
// folders are listed only once the lookup has failed, to fill the error.
YieldTable LoadTable(std::string_view nameOrFile,
                     const std::vector<std::filesystem::path>& folders) {
    if (NamesTableFile(nameOrFile)) return ReadYieldTableFile(std::filesystem::path(nameOrFile));
    if (const auto file = InstalledTableFile(nameOrFile, folders)) return ReadYieldTableFile(*file);
    throw UnknownTableError(nameOrFile, InstalledTableNames(folders));
}

// The set sorts the names and merges one found in several folders. Names that InstalledTableFile
// would refuse are left out, so the error does not suggest a name that cannot be used.
std::vector<std::string> InstalledTableNames(const std::vector<std::filesystem::path>& folders) {
    std::set<std::string> names;
    for (const std::filesystem::path& folder : folders) {
        std::error_code error;
        std::size_t files = 0;
        for (std::filesystem::directory_iterator it(folder, error), end;
             !error && it != end && files < kMaxFilesPerFolder; it.increment(error)) {
            const std::filesystem::path& p = it->path();
            if (p.extension() != ".csv" || p.filename().string().starts_with(".")) continue;
            ++files;
            const std::string name = TableNameOfFile(p);
            if (ValidTableName(name)) names.insert(EscapedText(name));
        }
    }
    return {names.begin(), names.end()};
}

bool ValidTableName(std::string_view name) {
    // Refusing whatever NamesTableFile accepts keeps an installed name from being read as a file
    // path by LoadTable.
    if (name.empty() || name.front() == '.' || NamesTableFile(name)) return false;
    if (TrimmedCell(name) != name) return false;  // a row's cell is read without its blanks
    for (const char ch : name) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x20 || b == 0x7F) return false;
    }
    std::size_t characters = 0;
    // Counts the bytes that do not continue a UTF-8 character (those not of the form 10xxxxxx):
    // "žltá" has 6 bytes and counts as 4. Malformed text may be miscounted here, but the last
    // check refuses it.
    for (const char ch : name) characters += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    if (characters > kMaxTableNameCharacters) return false;
    return EscapedText(name, name.size()) == name;  // valid UTF-8 without C1 controls
}

// The limit comes from the constant, but the other conditions are written out, so a change in
// ValidTableName needs both texts changed too.
std::string TableNameRule(Language language) {
    const std::string n = std::to_string(kMaxTableNameCharacters);
    return language == Language::kSlovak
               ? "1 až " + n +
                     " znakov bez „/“, riadiacich a neviditeľných znakov, nezačínajúcich „.“, "
                     "nekončiacich „.csv“, bez medzier na začiatku a na konci"
               : "1 to " + n +
                     " characters without \"/\", control or invisible characters, not starting "
                     "with \".\", not ending in \".csv\", without blanks at either end";
}

std::string RepairWarning(const std::string& file, const CellRepair& repair, Language language) {
    const bool sk = language == Language::kSlovak;
    const std::string key =
        repair.mended ? (sk ? "opravené" : "mended") : (sk ? "vypustené" : "dropped");
    return file + (repair.line > 0 ? ":" + std::to_string(repair.line) : std::string()) + ": " +
           key + ": " + repair.Text(language);
}

// Whatever can refuse the name or the file comes before the folder is created, so a refused table
// leaves the disk as it was. From the lock on, the existence test, the comparison and the write
// must stay together.
InstalledCopy InstallTable(const std::filesystem::path& file, const std::string& name,
                           const std::filesystem::path& userFolder, bool replace, bool strict) {
    if (!ValidTableName(name))
        throw TableInstallError(
            "the table name " + QuotedText(name) + " could not be named again: give " +
                TableNameRule(Language::kEnglish),
            "názov tabuľky " + QuotedText(name, Language::kSlovak) +
                " by sa nedal znova uviesť: zadajte " + TableNameRule(Language::kSlovak));
    if (userFolder.empty())
        throw TableInstallError(
            "there is no folder for the user's tables: neither XDG_DATA_HOME nor HOME is set",
            "chýba priečinok pre tabuľky používateľa: nie je nastavené XDG_DATA_HOME ani HOME");
    // What is checked is what is copied: the bytes read once.
    const std::string bytes = ReadTableFileBytes(file);
    const YieldTable table = ParseYieldTable(bytes, file.string(), name);
    // Parsing has already mended or dropped the cells in memory, so the list of repairs tells
    // whether the file broke a check. The error points at the first one and gives the count of
    // all.
    if (strict && !table.repairs.empty()) {
        const CellRepair& first = table.repairs.front();
        const std::string count = std::to_string(table.repairs.size());
        throw TableFileError(
            file.string(), first.line,
            {std::string(first.Key()) + ": " + first.Text(Language::kEnglish) + " (" + count +
                 " cell" + (table.repairs.size() == 1 ? "" : "s") +
                 " break the consistency checks; without --strict they are mended or dropped "
                 "and the table installed)",
             std::string(first.mended ? "opravené" : "vypustené") + ": " +
                 first.Text(Language::kSlovak) + " (buniek, ktoré nevyhovujú kontrolám: " + count +
                 "; bez --strict sa opravia alebo vypustia a tabuľka sa nainštaluje)"});
    }

    InstalledCopy copy;
    // Filled in before the early return below, so the warnings are shown for a table that was
    // installed already as well.
    copy.repairs = table.repairs;
    copy.path = userFolder / (name + ".csv");
    std::error_code error;
    std::filesystem::create_directories(userFolder, error);
    if (error)
        throw TableInstallError(
            userFolder.string() + ": the folder cannot be created: " + error.message(),
            userFolder.string() + ": priečinok sa nedá vytvoriť: " + error.message());
    // One install at a time in the folder: a second one of the name waits, then finds it taken.
    const FolderLock lock(userFolder);
    // Tested only once the lock is held; tested earlier, two installs of one name could both find
    // it free, and the later would overwrite the other without --replace.
    if (std::filesystem::exists(copy.path, error)) {
        std::string old;
        try {
            old = ReadTableFileBytes(copy.path);
        } catch (const TableFileError&) {
            // Unreadable or not a table: replaced only when asked to.
        }
        // Equal bytes need no --replace and no write: installing the same file again succeeds,
        // with replaced left false.
        if (old == bytes) {
            copy.unchanged = true;
            return copy;
        }
        if (!replace)
            throw TableInstallError(copy.path.string() + ": a table named " + QuotedText(name) +
                                        " is installed already; give --replace to replace it",
                                    copy.path.string() + ": tabuľka s názvom " +
                                        QuotedText(name, Language::kSlovak) +
                                        " už je nainštalovaná; nahradí sa s --replace");
        // Set before the write, which is sound because a failed write throws and the result is
        // never returned.
        copy.replaced = true;
    }
    try {
        io::WriteFileAtomically(copy.path, bytes);
    } catch (const io::FileWriteError& e) {
        // Turned into the error type callers are told to expect, so a full disk or a missing
        // permission reaches them with a message in both languages.
        throw TableInstallError(copy.path.string() + ": " + e.Reason(),
                                copy.path.string() + ": nedá sa zapísať (" + e.Reason() + ")");
    }
    return copy;
}

}  // namespace vovazed::assessment
