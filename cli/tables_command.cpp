/*
 * Carries out the tables subcommands: listing, showing, installing and importing yield table
 * files. TablesSubcommands hands out a static array that ties each name to its options, help text
 * and handler. A handler reads its arguments from the Call, writes results to out and diagnostics
 * to err, and returns an exit status. Wrong arguments leave as UsageError, while a table file
 * error that stops a handler is caught there, reported on err and answered with status 1. Once the
 * output is written, handlers end through FinishOutput, whose status becomes theirs unless an
 * import had failures.
 */
#include "cli/tables_command.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "cli/args.h"
#include "model/message_text.h"
#include "series/atomic_file.h"
#include "series/number_format.h"
#include "tables/table_import.h"
#include "tables/table_registry.h"

namespace vovazed::cli {

namespace {

using namespace assessment;

// A licence file is a page of text.
constexpr std::uint64_t kMaxLicenceSize = 64 * 1024;
// 64 MiB (67,108,864 bytes), applied to the data file and the metadata file separately.
constexpr std::uint64_t kMaxCollectionSize = 64u << 20;

// Characters on a terminal: UTF-8 lead bytes.
std::size_t Width(std::string_view text) {
    // Continuation bytes have the form 10xxxxxx and are skipped, so "Jedľa" takes 6 bytes but
    // counts as 5. Combining marks and double-width characters still count as one each.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char ch) {
        return (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    }));
}

// Rows of cells in aligned columns, the last one not padded.
std::string Aligned(const std::vector<std::vector<std::string>>& rows, bool rightAligned) {
    std::vector<std::size_t> width;
    for (const auto& row : rows) {
        // Rows may differ in length: the width list only grows, and new columns start at 0.
        width.resize(std::max(width.size(), row.size()));
        for (std::size_t i = 0; i < row.size(); ++i) width[i] = std::max(width[i], Width(row[i]));
    }
    std::string text;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            // The subtraction cannot wrap below zero, because the first pass made width[i] the
            // maximum over all rows, measured with the same Width.
            const std::string pad(width[i] - Width(row[i]), ' ');
            if (i > 0) line += "  ";
            if (rightAligned)
                line += pad + row[i];
            else
                line += row[i] + (i + 1 < row.size() ? pad : "");
        }
        text += line + '\n';
    }
    return text;
}

// The numbers in `columns` are indexes into kFields, not positions within this table, so they must
// lie inside that array.
std::string ColumnNames(const std::vector<int>& columns) {
    std::string names;
    for (const int c : columns)
        names +=
            (names.empty() ? "" : " ") + std::string(kFields[static_cast<std::size_t>(c)].name);
    return names;
}

int List(const Call& call) {
    std::ostream& out = call.out;
    std::ostream& err = call.err;
    const std::vector<std::filesystem::path> folders = TableFolders(RunningProgramFolder());
    const TableList list = ListTables(folders);
    // A file that cannot be read as a table costs only a line on err; the remaining tables are
    // still listed and the exit status does not change.
    for (const TableFileError& e : list.unreadable)
        err << call.program << ": not a valid table, left out: " << e.what() << '\n';
    if (list.tables.empty()) {
        out << "No tables are installed. Folders searched:\n";
        for (const auto& folder : folders) out << "  " << folder.string() << '\n';
        return FinishOutput(call);
    }
    std::vector<std::vector<std::string>> rows{
        {"NAME", "SPECIES", "COUNTRY", "COLUMNS", "CLASS SYSTEM"}};
    // An empty species or origin is shown as "-", so that the cell does not look like a gap
    // between columns.
    for (const InstalledTable& t : list.tables)
        rows.push_back({EscapedText(t.name, t.name.size()) + (t.user ? " (user)" : ""),
                        t.species.empty() ? "-" : ShownMetaValue(t.species),
                        t.origin.empty() ? "-" : ShownMetaValue(t.origin), ColumnNames(t.columns),
                        ShownMetaValue(t.classSystem)});
    out << Aligned(rows, false);
    return FinishOutput(call);
}

// Prints one table either as CSV, exactly the text YieldTableCsv makes, or as metadata lines,
// repair lines, a blank line and an aligned grid. The CSV branch returns early, so none of the
// readable layout gets into it.
int Show(const Call& call) {
    std::ostream& out = call.out;
    std::ostream& err = call.err;
    const std::optional<std::string> name = call.args.Value("TABLE");
    if (!name) throw UsageError("show: give one table, its name or its file; see tables --help");
    // Choice yields the position in the given list, so 1 means "csv"; without the option the
    // default 0 selects "table". Reordering the list would swap the meanings.
    const bool csv = call.args.Choice("--format", {"table", "csv"}).value_or(0) == 1;
    YieldTable table;
    try {
        table = LoadTable(*name, TableFolders(RunningProgramFolder()));
    } catch (const TableFileError& e) {
        err << call.program << ": " << e.what() << '\n';
        return 1;
    }
    if (csv) {
        out << YieldTableCsv(table);
        return FinishOutput(call);
    }
    out << "name: " << table.name << '\n';
    for (const auto& [key, value] : table.metadata)
        out << key << ": " << ShownMetaValue(value) << '\n';
    for (const CellRepair& repair : table.repairs)
        out << repair.Key() << ": " << repair.Text(Language::kEnglish) << '\n';
    out << '\n';
    std::vector<std::vector<std::string>> rows{{"BONITA", "VEK"}};
    for (const int c : table.columns)
        rows.front().emplace_back(kFields[static_cast<std::size_t>(c)].name);
    // Sorting pointers avoids copying rows and leaves the table's own order alone. They stay valid
    // because table.rows is not changed after this.
    std::vector<const TableRow*> sorted;
    for (const TableRow& r : table.rows) sorted.push_back(&r);
    std::stable_sort(sorted.begin(), sorted.end(), [](const TableRow* a, const TableRow* b) {
        // Site class comes first, then age: (2, 20), (1, 30), (1, 20) becomes (1, 20), (1, 30),
        // (2, 20). Rows equal in both keep their file order, as the sort is stable.
        return a->siteClass != b->siteClass ? a->siteClass < b->siteClass : a->age < b->age;
    });
    for (const TableRow* r : sorted) {
        std::vector<std::string> row{FormatShortest(r->siteClass), std::to_string(r->age)};
        for (const int c : table.columns) {
            // Values are indexed by field number, the same number that picked the heading from
            // kFields. A missing value becomes an empty cell rather than 0, which keeps the later
            // columns in place.
            const std::optional<double>& v = r->values[static_cast<std::size_t>(c)];
            row.push_back(v ? FormatShortest(*v) : "");
        }
        rows.push_back(std::move(row));
    }
    out << Aligned(rows, true);
    return FinishOutput(call);
}

// Settles the table's name, lets InstallTable do the checking and copying, then reports the
// outcome: repairs as warnings on err, the result on out. Both kinds of installation error end
// with status 1 before anything is printed on out.
int Install(const Call& call) {
    std::ostream& out = call.out;
    std::ostream& err = call.err;
    const std::optional<std::string> given = call.args.Value("FILE");
    if (!given) throw UsageError("install: give one table file; see tables --help");
    const std::filesystem::path file(*given);
    const std::optional<std::string> asked = call.args.Value("--name");
    const std::string name = asked ? *asked : TableNameOfFile(file);
    // A name taken from the file is held to the same rule as one given with --name; only the
    // message's prefix differs, pointing at the argument to change.
    if (!ValidTableName(name))
        throw UsageError((asked ? "--name: " : "FILE: ") + ArgumentText(name) +
                         " is not fit for a table name: give " + TableNameRule(Language::kEnglish));
    const std::filesystem::path userFolder = UserTableFolder();
    InstalledCopy copy;
    try {
        copy = InstallTable(file, name, userFolder, call.args.Has("--replace"),
                            call.args.Has("--strict"));
    } catch (const TableFileError& e) {
        err << call.program << ": " << e.what() << "; nothing installed\n";
        return 1;
    } catch (const TableInstallError& e) {
        err << call.program << ": " << e.what() << "; nothing installed\n";
        return 1;
    }
    for (const CellRepair& repair : copy.repairs)
        err << call.program
            << ": warning: " << RepairWarning(file.string(), repair, Language::kEnglish) << '\n';
    // The unchanged case is tested first, since the other branch words its message as a
    // replacement or a new installation.
    if (copy.unchanged)
        out << "The table " << name << " is installed already, unchanged: " << copy.path.string()
            << '\n';
    else
        out << (copy.replaced ? "Replaced the table " : "Installed the table ") << name << " as "
            << copy.path.string() << '\n';
    // A shipped table of the same name is hidden from now on: say so.
    for (const std::filesystem::path& folder : TableFolders(RunningProgramFolder())) {
        // With an error code, exists() reports a folder that cannot be examined as false instead
        // of throwing, so a failed lookup cannot turn a finished installation into an error.
        std::error_code error;
        const std::filesystem::path other = folder / (name + ".csv");
        // The user's folder is skipped because it now holds the table just installed, which would
        // otherwise be reported as replacing itself. The comparison is of path text only: "a/./b"
        // equals "a/b", but symbolic links are not resolved.
        if (folder.lexically_normal() == userFolder.lexically_normal() ||
            !std::filesystem::exists(other, error))
            continue;
        out << "It takes the place of the table of the same name in " << folder.string() << '\n';
        break;
    }
    return FinishOutput(call);
}

// Works in stages: read and convert everything in memory, check the targets against the inputs,
// create the folder, then write table by table. A failure in the stages before writing ends the
// import with no table written.
int Import(const Call& call) {
    std::ostream& out = call.out;
    std::ostream& err = call.err;
    const Arguments& a = call.args;
    // Testing META alone also covers DATA, provided positional arguments are filled in the order
    // kImportOptions lists them; the dereference of DATA below relies on that.
    if (!a.Has("META"))
        throw UsageError(
            "import: give the data file and the metadata file of the collection; see tables "
            "--help");
    const std::optional<std::string> output = a.Value("--output");
    if (!output) throw UsageError("--output: missing; give the folder to write the tables to");
    const std::filesystem::path dataFile(*a.Value("DATA"));
    const std::filesystem::path metaFile(*a.Value("META"));
    const std::optional<std::string> licence = a.Value("--licence");
    // The default sits beside the metadata file: "in/meta.csv" gives "in/LICENSE", and a bare
    // "meta.csv" gives "LICENSE" in the current directory.
    const std::filesystem::path licenceFile =
        licence ? std::filesystem::path(*licence) : metaFile.parent_path() / "LICENSE";
    const std::filesystem::path folder(*output);

    CollectionImport imported;
    try {
        const std::string data = ReadTableFileBytes(dataFile, kMaxCollectionSize);
        const std::string meta = ReadTableFileBytes(metaFile, kMaxCollectionSize);
        std::string licenceText;
        // The licence has its own handler so that its message can point to --licence; the outer
        // one would report it like an unreadable data file.
        try {
            licenceText = ReadTableFileBytes(licenceFile, kMaxLicenceSize);
        } catch (const TableFileError& e) {
            err << call.program
                << ": the collection's licence travels with its tables: " << e.what()
                << "; give it with --licence FILE\n";
            return 1;
        }
        imported = ImportCollection(data, dataFile.string(), meta, metaFile.string(), licenceText);
    } catch (const TableFileError& e) {
        err << call.program << ": " << e.what() << '\n';
        return 1;
    }
    // The converted files never replace what the import reads.
    for (const ConvertedTable& c : imported.converted) {
        // Targets are checked in a loop of their own, ahead of creating the folder, so a clash on
        // the last table is found before the first is written. The file name must be built just as
        // in the writing loop.
        const std::filesystem::path target = folder / (c.table.name + ".csv");
        RefuseSameFile({{"DATA", dataFile.string()},
                        {"META", metaFile.string()},
                        {licence ? "--licence" : "LICENSE", licenceFile.string()}},
                       {{"--output " + PathText(folder.string()), target.string()}});
    }
    std::error_code error;
    // Missing parent folders are created too, and a folder that already exists is not an error.
    std::filesystem::create_directories(folder, error);
    if (error) {
        err << call.program << ": --output " << folder.string()
            << ": the folder cannot be created: " << error.message() << '\n';
        return 1;
    }
    // One table's failure is counted and the loop goes on, so the other tables are still written.
    int failed = 0;
    for (const ConvertedTable& c : imported.converted) {
        const std::filesystem::path target = folder / (c.table.name + ".csv");
        const std::string csv = YieldTableCsv(c.table);
        try {
            // What is written must read back as a valid table.
            ParseYieldTable(csv, target.string(), c.table.name);
            // Reached only if the parse above did not throw, so text the reader refuses leaves an
            // existing target as it was. The parsed result itself is not used.
            io::WriteFileAtomically(target, csv);
        } catch (const TableFileError& e) {
            err << call.program << ": " << e.what() << "; not written\n";
            ++failed;
        } catch (const io::FileWriteError& e) {
            err << call.program << ": " << target.string() << ": " << e.Reason() << '\n';
            ++failed;
        }
    }
    out << imported.Report();
    if (failed > 0)
        err << call.program << ": " << failed << " of " << imported.converted.size()
            << " tables were not written\n";
    // The output is finished even after failed tables, so the report still gets out; failures then
    // force status 1 over whatever FinishOutput returned.
    const int status = FinishOutput(call);
    return failed > 0 ? 1 : status;
}

}  // namespace

// The raw string needs its TEXT delimiter: the help contains "(user)" in quotes, whose closing
// parenthesis and quote would end a plain raw string there.
std::string TablesHelpText() {
    return R"TEXT(Usage: vovazed-ider-cli tables list
       vovazed-ider-cli tables show NAME|FILE [--format table|csv]
       vovazed-ider-cli tables install FILE [--name NAME] [--replace] [--strict]
       vovazed-ider-cli tables import DATA.csv META.csv --output DIR [--licence FILE]

Yield tables as data: published growth tables read from files.

  list                   the installed tables: name, species, country, columns, class
                         system; "(user)" marks the user's own
  show NAME|FILE         a table's metadata and rows; an argument with "/" or ending in
                         ".csv" is a file, anything else the name of an installed table
    --format csv         the table file as the program writes it
  install FILE           checks the table file and copies it into the user's tables
                         (~/.local/share/vovazed-ider/tables, or $XDG_DATA_HOME/...),
                         whole or not at all
    --name NAME          install it under this name (default: the file name without .csv)
    --replace            replace an installed table of the same name
    --strict             refuse a table whose cells break the consistency checks (by default
                         they are mended or dropped, named in warnings, whenever it is read)
  import DATA.csv META.csv
                         converts the collection of published yield tables (its data and
                         metadata files, ";"-separated) into table files, one per table,
                         and reports per table what was converted, dropped or refused
    --output DIR         the folder to write them to (created if missing)
    --licence FILE       the collection's licence, kept in every table (default: LICENSE
                         beside META.csv)

Installed tables are looked for in the user's folder, then in vovazed-ider/tables of each
folder of $XDG_DATA_DIRS (/usr/local/share, /usr/share), then in the tables shipped with the
program; the first table of a name counts.

Exit status: 0 success, 1 a file not read, refused or not written, 2 wrong argument.
)TEXT";
}

namespace {

// "tables" alone, or with a word that is not one of its own.
int TablesWithoutCommand(const Call&) {
    throw UsageError("give list, show, install or import; see tables --help");
}

// These names must match the strings the handlers pass to Value, Has and Choice. The arrays have
// static storage, so the spans made from them below stay valid.
constexpr OptionInfo kShowOptions[] = {{"TABLE"}, {"--format"}};
constexpr OptionInfo kInstallOptions[] = {{"FILE", ValueKind::kInputFile},
                                          {"--name"},
                                          {"--replace", ValueKind::kFlag},
                                          {"--strict", ValueKind::kFlag}};
constexpr OptionInfo kImportOptions[] = {{"DATA", ValueKind::kInputFile},
                                         {"META", ValueKind::kInputFile},
                                         {"--output", ValueKind::kOutputFile},
                                         {"--licence", ValueKind::kInputFile}};

}  // namespace

std::span<const Subcommand> TablesSubcommands() {
    // Static, because Subcommands() keeps pointers to these elements for the rest of the run.
    // Names are split at single spaces by FindSubcommand, so each word must equal one argument.
    static const Subcommand all[] = {
        {"tables", std::span<const OptionInfo>(), TablesHelpText, TablesWithoutCommand},
        {"tables list", std::span<const OptionInfo>(), TablesHelpText, List},
        {"tables show", kShowOptions, TablesHelpText, Show},
        {"tables install", kInstallOptions, TablesHelpText, Install},
        {"tables import", kImportOptions, TablesHelpText, Import},
    };
    return all;
}

}  // namespace vovazed::cli
