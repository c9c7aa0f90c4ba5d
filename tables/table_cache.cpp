/*
 * Turns a table name, a file path or a species into a shared, unchanging table. A name or species
 * is first resolved to a file; FileTable then looks that file up by device and inode, reads it if
 * needed and keeps the outcome, failures included. One mutex guards the mutable members, and
 * FileTable takes it itself, so its callers must not hold it. kept_, byFile_ and keptBytes_
 * describe the same entries and change together, while read_ only grows.
 */
#include "tables/table_cache.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <utility>

#include "model/message_text.h"
#include "series/file_io.h"

namespace vovazed::assessment {

namespace {

Error TableError(const TableFileError& e) {
    return Error{ErrorKind::kWrongArgument, e.Message(Language::kEnglish),
                 e.Message(Language::kSlovak)};
}

// What a table takes in memory, about: its rows twice (the table and its order), its
// metadata and its repairs.
std::size_t TableBytes(const TabulatedTable& table) {
    const YieldTable& data = table.Data();
    std::size_t bytes = sizeof(TabulatedTable) + data.rows.size() * (sizeof(TableRow) + 32);
    for (const auto& [key, value] : data.metadata) bytes += key.size() + value.size() + 64;
    bytes += data.repairs.size() * 256;
    return bytes;
}

std::size_t ErrorBytes(const Error& e) {
    return sizeof(Error) + e.english.size() + e.slovak.size() + 64;
}

}  // namespace

TableCache::TableCache(std::vector<std::filesystem::path> folders, std::size_t maxBytes)
    : folders_(std::move(folders)), maxBytes_(maxBytes) {}

Outcome<TablePtr> TableCache::Table(std::string_view nameOrFile) const {
    if (NamesTableFile(nameOrFile)) return FileTable(std::filesystem::path(nameOrFile));
    if (const auto file = InstalledTableFile(nameOrFile, folders_)) return FileTable(*file);
    // Taken only now, because FileTable above locks the same non-recursive mutex. The names are
    // listed at the first unknown name and reused for later ones.
    const std::lock_guard lock(mutex_);
    if (!installedNames_) installedNames_ = InstalledTableNames(folders_);
    return TableError(UnknownTableError(nameOrFile, *installedNames_));
}

Outcome<TablePtr> TableCache::FileTable(const std::filesystem::path& file) const {
    const auto read = [&]() -> Outcome<TablePtr> {
        try {
            return TablePtr(std::make_shared<const TabulatedTable>(ReadYieldTableFile(file)));
        } catch (const TableFileError& e) {
            return TableError(e);
        }
    };
    // The file by what it is, not by how it is spelt: opened once to know it.
    int openError = 0;
    io::FileHandle handle(io::OpenRegularFile(file, O_RDONLY, openError));
    struct stat st {};
    // Without an id there is no key, so this outcome is neither kept nor entered in read_.
    if (!handle.IsOpen() || ::fstat(handle.Get(), &st) != 0) return read();  // says why
    const FileId id{st.st_dev, st.st_ino};

    // Held through the read below, so a second thread asking for the same file waits and then
    // finds it in byFile_.
    const std::lock_guard lock(mutex_);
    if (const auto it = byFile_.find(id); it != byFile_.end()) {
        // splice relinks the node without copying it, so the iterators in byFile_ stay valid.
        kept_.splice(kept_.begin(), kept_, it->second);
        return it->second->table;
    }
    // A file let go from the cache is still in read_, so reading it again does not count against
    // the limit.
    if (!read_.contains(id)) {
        if (read_.size() >= kMaxTableFilesPerRun) {
            const std::string count = std::to_string(kMaxTableFilesPerRun);
            return Error{ErrorKind::kWrongArgument,
                         PathText(file.string()) + ": not read: a run reads at most " + count +
                             " different table files",
                         PathText(file.string()) + ": nečíta sa: jeden beh číta najviac " + count +
                             " rôznych súborov tabuliek"};
        }
        read_.insert(id);
    }
    Outcome<TablePtr> outcome = read();
    const std::size_t bytes =
        outcome ? TableBytes(*outcome.Value()) : ErrorBytes(outcome.Failure());
    kept_.push_front(Kept{id, outcome, bytes});
    byFile_[id] = kept_.begin();
    keptBytes_ += bytes;
    // The least recently used go first; the one just read stays while it is in use.
    while (keptBytes_ > maxBytes_ && kept_.size() > 1) {
        const Kept& last = kept_.back();
        keptBytes_ -= last.bytes;
        byFile_.erase(last.id);
        kept_.pop_back();
    }
    return outcome;
}

bool TableCache::HasRead(const std::filesystem::path& file) const {
    struct stat st {};
    // stat follows symbolic links, so a link to a table compares as the table itself.
    if (::stat(file.c_str(), &st) != 0) return false;
    const std::lock_guard lock(mutex_);
    return read_.contains(FileId{st.st_dev, st.st_ino});
}

std::size_t TableCache::KeptBytes() const {
    const std::lock_guard lock(mutex_);
    return keptBytes_;
}

TableList TableCache::List() const {
    const std::lock_guard lock(mutex_);
    if (!list_) list_ = ListTables(folders_);
    return *list_;
}

Outcome<std::optional<TablePtr>> TableCache::TableOfSpecies(SpeciesCode species) const {
    // Copied out so that the lock ends with the block; FileTable below needs the same mutex.
    std::vector<InstalledTable> tables;
    {
        const std::lock_guard lock(mutex_);
        if (const auto it = bySpecies_.find(species); it != bySpecies_.end()) return it->second;
        if (!list_) list_ = ListTables(folders_);
        tables = TablesOfSpecies(*list_, species);
    }
    std::vector<InstalledTable> own;
    for (const InstalledTable& t : tables)
        if (t.user) own.push_back(t);
    // If one of two tables is the user's, that one is served; with two of the user's, the error
    // counts and names just those.
    const std::vector<InstalledTable>& candidates = own.empty() ? tables : own;
    Outcome<std::optional<TablePtr>> outcome = std::optional<TablePtr>();
    if (candidates.size() == 1) {
        // By its file: the name may be hidden by nothing else, but the list read this file.
        const Outcome<TablePtr> table = FileTable(candidates.front().path);
        outcome = table ? Outcome<std::optional<TablePtr>>(std::optional(table.Value()))
                        : Outcome<std::optional<TablePtr>>(table.Failure());
    } else if (candidates.size() > 1) {
        const SpeciesInfo* info = FindSpecies(species);
        const std::string name = info != nullptr ? std::string(info->name) : "?";
        std::string names;
        for (const InstalledTable& t : candidates)
            names += (names.empty() ? "" : ", ") + EscapedText(t.name);
        outcome = Error{ErrorKind::kNotComputable,
                        "the coefficients of " + name + " are not installed, and " +
                            std::to_string(candidates.size()) + " tables name it (" + names +
                            "); give one of them as the table, with or without the species",
                        "Koeficienty dreviny " + name +
                            " nie sú nainštalované a uvádza ju viac tabuliek (" +
                            std::to_string(candidates.size()) + "): " + names +
                            "; zadajte jednu z nich ako tabuľku, s drevinou alebo bez nej."};
    }
    const std::lock_guard lock(mutex_);
    // Another thread may have stored an answer while the lock was free; emplace then keeps the
    // first and both callers get it. The entry holds its own reference, so its table outlives
    // removal from kept_.
    return bySpecies_.emplace(species, std::move(outcome)).first->second;
}

}  // namespace vovazed::assessment
