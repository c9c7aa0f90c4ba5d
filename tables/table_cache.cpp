#include "tables/table_cache.h"

#include <utility>

#include "model/message_text.h"

namespace vovazed::assessment {

namespace {

Error TableError(const TableFileError& e) {
    return Error{ErrorKind::kWrongArgument, e.Message(Language::kEnglish),
                 e.Message(Language::kSlovak)};
}

}  // namespace

TableCache::TableCache(std::vector<std::filesystem::path> folders) : folders_(std::move(folders)) {}

Outcome<TablePtr> TableCache::Table(std::string_view nameOrFile) const {
    const std::lock_guard lock(mutex_);
    if (const auto it = byName_.find(nameOrFile); it != byName_.end()) return it->second;
    Outcome<TablePtr> outcome = [&]() -> Outcome<TablePtr> {
        try {
            return TablePtr(
                std::make_shared<const TabulatedTable>(LoadTable(nameOrFile, folders_)));
        } catch (const TableFileError& e) {
            return TableError(e);
        }
    }();
    return byName_.emplace(std::string(nameOrFile), std::move(outcome)).first->second;
}

TableList TableCache::List() const {
    const std::lock_guard lock(mutex_);
    if (!list_) list_ = ListTables(folders_);
    return *list_;
}

Outcome<std::optional<TablePtr>> TableCache::TableOfSpecies(SpeciesCode species) const {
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
    const std::vector<InstalledTable>& candidates = own.empty() ? tables : own;
    Outcome<std::optional<TablePtr>> outcome = std::optional<TablePtr>();
    if (candidates.size() == 1) {
        // By its file: the name may be hidden by nothing else, but the list read this file.
        const Outcome<TablePtr> table = Table(candidates.front().path.string());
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
    return bySpecies_.emplace(species, std::move(outcome)).first->second;
}

}  // namespace vovazed::assessment
