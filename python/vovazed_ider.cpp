// The Python module vovazed_ider: argument checking and conversion to and from NumPy around
// the core; every figure comes from the core.
#include <dlfcn.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

#include "assessment/assessment.h"
#include "assessment/reference_grids.h"
#include "model/coefficient_file.h"
#include "model/growth_model.h"
#include "model/message_text.h"
#include "python/assess_rows.h"
#include "request/projection.h"
#include "request/request.h"
#include "request/stand_result.h"
#include "request/stand_row.h"
#include "series/fields.h"
#include "series/number_format.h"
#include "series/series.h"
#include "tables/table_registry.h"
#include "words/catalogue.h"
#include "words/csv_cells.h"

namespace py = pybind11;

namespace vovazed {
namespace {

// The coefficients installed for this process, with the reference grids of the assessment
// computed from them on first use. Calls take a snapshot and compute on it without the
// interpreter lock, so a concurrent load_coefficients never changes a running computation.
std::mutex installedMutex;
// The pointer is non-null from the start, and LoadCoefficients installs only a non-null one, so
// the callers of Installed() dereference it without a check. Keep that rule when adding another
// way to install.
std::shared_ptr<const assessment::ReferenceGrids> installed =
    std::make_shared<assessment::ReferenceGrids>(CoefficientTable());

// The lock covers only the copying of the pointer. The caller's copy then keeps its grids alive
// however long it computes, even when Install puts others in their place meanwhile. A function
// that calls this twice may get two different sets, so take one snapshot and use it to the end.
std::shared_ptr<const assessment::ReferenceGrids> Installed() {
    const std::lock_guard lock(installedMutex);
    return installed;
}

// Swaps the pointer and leaves the old grids as they are. They are freed when the last running
// call drops its snapshot.
void Install(std::shared_ptr<const assessment::ReferenceGrids> grids) {
    const std::lock_guard lock(installedMutex);
    installed = std::move(grids);
}

// ---- arguments ----------------------------------------------------------------------------

std::string TypeName(py::handle value) {
    // The bare type name without its module, so a numpy.float64 appears in a message as "float64".
    // It makes Python calls and needs the interpreter lock.
    return py::str(py::type::handle_of(value).attr("__name__"));
}

// A value's repr for a message, cut and escaped as every quoted text.
std::string Repr(py::handle value) {
    // repr() runs the object's own Python code. When that raises, its error leaves here instead of
    // the message that was being built.
    return EscapedText(std::string(py::repr(value)));
}

// The UTF-8 text of a str argument; a str that has no UTF-8 form (a lone surrogate) is a
// ValueError naming the argument, not the encoder's own error.
std::string TextArg(py::handle value, const std::string& name) {
    // The value must be a str, which the callers check first. Any failure below is reported as a
    // lone surrogate, so another type passed here would get the wrong reason.
    Py_ssize_t size = 0;
    // The buffer belongs to the str object, so it is copied into the result before returning. The
    // size is taken along because a str may hold NUL characters: "a\0b" stays three bytes long,
    // which lets TableArg find the NUL and refuse it.
    const char* text = PyUnicode_AsUTF8AndSize(value.ptr(), &size);
    if (text == nullptr) {
        // The encoder has left a Python error pending. It is cleared because another exception is
        // thrown in its place.
        PyErr_Clear();
        throw py::value_error(name + ": the text is not valid Unicode (it holds a lone surrogate)");
    }
    return std::string(text, static_cast<std::size_t>(size));
}

// An integer argument (Python int or NumPy integer; no bool, no float).
long long IntegerArg(py::handle value, const char* name) {
    // bool is a subclass of int and passes PyIndex_Check, so it is excluded by name; otherwise
    // level=True would be read as level 1. A float has no __index__ and fails the second test,
    // even 2.0.
    if (PyBool_Check(value.ptr()) || !PyIndex_Check(value.ptr()))
        throw py::type_error(std::string(name) + ": expected an integer, got " + TypeName(value) +
                             " " + Repr(value));
    // PyNumber_Index returns a new reference, which reinterpret_steal takes over without counting
    // it again. It turns a NumPy integer into a Python int, which the conversion below needs.
    const py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
    if (!index) throw py::error_already_set();
    int overflow = 0;
    // An int too large for long long sets overflow to 1 or -1 and leaves no Python error pending:
    // 10**40 becomes a ValueError here, not an OverflowError.
    const long long result = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
    if (overflow != 0)
        throw py::value_error(std::string(name) + ": " + Repr(value) + " is out of range");
    // -1 is both a valid result and the sign of failure, so only a pending Python error tells them
    // apart. A plain -1 is returned and left to the caller's range check.
    if (result == -1 && PyErr_Occurred()) throw py::error_already_set();
    return result;
}

// Only real booleans pass: 1, 0, "yes" and None are refused instead of being judged by truth.
// NumPy's bool_ is not a subclass of Python's bool and needs the second test; numpy is imported
// only when the first one fails.
bool BoolArg(py::handle value, const char* name) {
    if (PyBool_Check(value.ptr())) return value.ptr() == Py_True;
    if (py::isinstance(value, py::module_::import("numpy").attr("bool_")))
        return value.cast<bool>();
    throw py::type_error(std::string(name) + ": expected True or False, got " + TypeName(value) +
                         " " + Repr(value));
}

// A species by its catalogue name (exactly as listed) or its code; nullptr with the reason
// in `error` when the value names no species, a TypeError when it is neither str nor int.
const SpeciesInfo* FindSpeciesArg(py::handle value, std::string& error) {
    if (py::isinstance<py::str>(value)) {
        // The one lookup of every front end: any case, with or without diacritics, or a code.
        const assessment::Outcome<SpeciesCode> code =
            assessment::ReadSpecies(TextArg(value, "species"));
        // A text that is read gives a catalogue code, and the row found for it is returned as it
        // is. A text with a lone surrogate does not come this far: TextArg throws, and `error`
        // stays unset.
        if (code) return FindSpecies(code.Value());
        error = code.Failure().Message(python::ModuleLanguage());
        return nullptr;
    }
    if (!PyBool_Check(value.ptr()) && PyIndex_Check(value.ptr())) {
        const py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
        if (!index) throw py::error_already_set();
        int overflow = 0;
        // On overflow the result is -1 with no Python error pending, so the next line lets it
        // pass. The range test then fails and 10**40 ends as an unknown species code, like any
        // other number that names no species.
        const long long code = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
        if (code == -1 && PyErr_Occurred()) throw py::error_already_set();
        // The range is tested on the long long before the cast, so that no negative or larger
        // number is narrowed to a SpeciesCode. An int from 0 to 255 that is not in the catalogue
        // falls through to the same message.
        if (overflow == 0 && code >= 0 && code <= 255)
            if (const SpeciesInfo* s = FindSpecies(static_cast<SpeciesCode>(code))) return s;
        error = "unknown species code " + Repr(value);
        return nullptr;
    }
    throw py::type_error("species: expected a species name (str) or code (int), got " +
                         TypeName(value) + " " + Repr(value));
}

// Turns the null result of FindSpeciesArg into a ValueError that names the argument. The TypeError
// for a value that is neither str nor int passes through as it is.
const SpeciesInfo& SpeciesArg(py::handle value) {
    std::string error;
    if (const SpeciesInfo* s = FindSpeciesArg(value, error)) return *s;
    throw py::value_error("species: " + error);
}

// The stocking level of the tables: None for the species' undifferentiated tables, 1 to 3
// for its differentiated ones.
StockingLevel LevelArg(const SpeciesInfo& species, py::handle value) {
    // The user counts levels from 1, while RunStockingLevel takes an index from 0: level=2 is
    // checked as variant 2 and passed on as index 1. None goes in as index -1 with the flag false.
    if (value.is_none()) return RunStockingLevel(species.code, false, -1);
    const long long level = IntegerArg(value, "level");
    if (level < 1 || level > 3)
        throw py::value_error("level: " + std::to_string(level) + " is not one of 1, 2, 3");
    // The range comes first, so a 4 is refused in the same words for every species. Only a level
    // from 1 to 3 is then checked against the species itself.
    if (const auto e = assessment::CheckVariant(species.code, {static_cast<int>(level)}))
        throw py::value_error("level: " + e->Message(python::ModuleLanguage()));
    return RunStockingLevel(species.code, true, static_cast<int>(level) - 1);
}

// LookupError is set through the C API, and error_already_set then picks up the pending error and
// carries it through the C++ frames. The caller must hold the interpreter lock.
[[noreturn]] void ThrowNotInstalled(const SpeciesInfo& species) {
    PyErr_SetString(PyExc_LookupError,
                    ("species: the coefficients of " + std::string(species.name) +
                     " are not installed; install them with load_coefficients(path)")
                        .c_str());
    throw py::error_already_set();
}

// Returns the same snapshot that it has checked. Compute on the returned grids and do not call
// Installed() again: a load in another thread could have replaced them between the check and the
// computation.
std::shared_ptr<const assessment::ReferenceGrids> ComputableGrids(const SpeciesInfo& species) {
    auto grids = Installed();
    if (!grids->Table().CanCompute(species.code)) ThrowNotInstalled(species);
    return grids;
}

// ---- results ------------------------------------------------------------------------------

// The core stores 0 where the model gives no value; Python gets NaN there.
double ValueOrNaN(double value) {
    // The comparison is exact and also catches -0.0. A very small value other than 0 is kept.
    return value == 0.0 ? std::numeric_limits<double>::quiet_NaN() : value;
}

// The column is used as an index without a range check, so it must be from 0 to kColumnCount - 1.
// These names become the keys of the result dicts; the request carries the labels instead.
std::string_view FieldName(int column) {
    return kFields[static_cast<std::size_t>(column)].name;
}

// pandas is imported only when a frame is asked for, so the dict form works without it. The
// DataFrame takes its columns in the order in which they were put into the dict.
py::object Frame(py::dict columns, bool asFrame) {
    if (!asFrame) return columns;
    py::module_ pandas;
    try {
        pandas = py::module_::import("pandas");
    } catch (py::error_already_set& e) {
        // Only a failed import is reworded as a hint to install pandas. Any other error raised
        // while pandas loads goes on to the caller unchanged.
        if (!e.matches(PyExc_ImportError)) throw;
        PyErr_SetString(PyExc_ImportError,
                        "as_frame=True needs pandas (Debian package python3-pandas)");
        throw py::error_already_set();
    }
    return pandas.attr("DataFrame")(columns);
}

// Builds the request for one site index of a book. The arguments go in unchecked: the caller has
// validated species and level, and takes the site index from the species' own range.
RunRequest MakeRequest(const SpeciesInfo& species, SiteIndex siteIndex, StockingLevel level,
                       int startAge, int periods) {
    RunRequest q;
    q.startAge = startAge;
    q.periodCount = periods;
    q.speciesName = species.name;
    q.species = species.code;
    q.siteIndex = siteIndex;
    q.stockingLevel = level;
    // Starts at 1 because column 0, the age, is not asked for as a characteristic. Columns()
    // splits its work in the same way.
    for (int c = 1; c < kColumnCount; ++c)
        q.characteristics.emplace_back(kFields[static_cast<std::size_t>(c)].label);
    return q;
}

// Rows 0 .. periods-1 of each grid, one after another, as the 24 columns; with a BONITA
// column of each grid's site index first when `siteIndices` is given.
py::dict Columns(const std::vector<SeriesGrid>& grids, int periods,
                 const std::vector<SiteIndex>* siteIndices) {
    // Grid g fills the rows from g * periods on: with 35 periods, row 3 of grid 2 goes to 2 * 35 +
    // 3 = 73. Each grid must have at least `periods` rows, and `siteIndices`, when given, must
    // have one entry per grid in the same order.
    const auto rows = static_cast<py::ssize_t>(grids.size()) * periods;
    py::dict out;
    if (siteIndices != nullptr) {
        py::array_t<std::int64_t> bonita(rows);
        // mutable_unchecked does no bounds checks, so the loops must stay within the `rows`
        // elements allocated above. The same holds for the age and the value columns.
        auto b = bonita.mutable_unchecked<1>();
        for (std::size_t g = 0; g < grids.size(); ++g)
            for (int r = 0; r < periods; ++r)
                b(static_cast<py::ssize_t>(g) * periods + r) = (*siteIndices)[g];
        out["BONITA"] = bonita;
    }
    py::array_t<std::int64_t> age(rows);
    // The age is written as int64 and not passed through ValueOrNaN: an integer array cannot hold
    // NaN.
    auto a = age.mutable_unchecked<1>();
    for (std::size_t g = 0; g < grids.size(); ++g)
        for (int r = 0; r < periods; ++r)
            a(static_cast<py::ssize_t>(g) * periods + r) =
                static_cast<std::int64_t>(grids[g](r, kVEK));
    out[py::str(std::string(FieldName(kVEK)))] = age;
    for (int c = 1; c < kColumnCount; ++c) {
        py::array_t<double> column(rows);
        auto v = column.mutable_unchecked<1>();
        for (std::size_t g = 0; g < grids.size(); ++g)
            for (int r = 0; r < periods; ++r)
                v(static_cast<py::ssize_t>(g) * periods + r) = ValueOrNaN(grids[g](r, c));
        out[py::str(std::string(FieldName(c)))] = column;
    }
    return out;
}

// ---- functions ----------------------------------------------------------------------------

py::list Species() {
    // One snapshot serves the whole list, so the `computable` marks of all records describe the
    // same state even if coefficients are loaded meanwhile.
    const auto grids = Installed();
    py::list list;
    for (const SpeciesInfo& s : kSpeciesCatalogue) {
        py::list classes;
        // Only even site indices are listed, though the range may begin or end on an odd one: a
        // range of 15 to 21 would give 16, 18 and 20. Book uses the same rule, so its stacked
        // series match this list.
        for (int n = s.minSiteIndex; n <= s.maxSiteIndex; ++n)
            if (n % 2 == 0) classes.append(n);
        const StockingLevel level = RunStockingLevel(s.code, false, -1);
        py::dict record;
        record["name"] = py::str(std::string(s.name));
        record["code"] = static_cast<int>(s.code);
        record["site_index_min"] = s.minSiteIndex;
        record["site_index_max"] = s.maxSiteIndex;
        record["site_index_classes"] = classes;
        // A default level of 0 is shown as None. The cast to py::object gives both branches of the
        // conditional a common type.
        record["default_level"] = level == 0 ? py::object(py::none()) : py::float_(level);
        record["differentiated_tables"] = s.differentiatedTables;
        record["computable"] = grids->Table().CanCompute(s.code);
        list.append(record);
    }
    return list;
}

// A file name argument (str, bytes or os.PathLike) as bytes; TypeError or ValueError naming
// the argument, FileNotFoundError for a file that does not exist.
std::string ExistingFileArg(py::handle path, const char* name) {
    std::string file;
    try {
        // os.fsencode takes str, bytes and os.PathLike and encodes as Python does for its own file
        // calls. A name with undecodable bytes, as Python writes them in a str, comes back as the
        // original bytes; TextArg would refuse such a str for its lone surrogates.
        file = py::module_::import("os").attr("fsencode")(path).cast<std::string>();
    } catch (py::error_already_set& e) {
        // Only a wrong type is reworded to name the argument. Other errors of the conversion pass
        // on as Python raised them.
        if (!e.matches(PyExc_TypeError)) throw;
        throw py::type_error(std::string(name) +
                             ": expected a file name (str, bytes or os.PathLike), got " +
                             TypeName(path) + " " + Repr(path));
    }
    // Must come before the file is looked up: system calls stop at the first NUL, so "a\0b" would
    // be looked up as "a".
    if (file.find('\0') != std::string::npos)
        throw py::value_error(std::string(name) + ": " + QuotedText(file) +
                              " holds a NUL character; no file name does");
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        // Given a tuple of number, text and name, Python builds the exception with its errno,
        // strerror and filename set, as open() does. The filename is the object the caller passed,
        // not the encoded bytes.
        PyErr_SetObject(
            PyExc_FileNotFoundError,
            py::make_tuple(ENOENT, SystemErrorText(ENOENT, Language::kEnglish, FileRole::kRead),
                           path)
                .ptr());
        throw py::error_already_set();
    }
    return file;
}

// Builds the complete new set of grids first and installs it in one step at the end. A file that
// is refused therefore leaves the installed coefficients untouched.
void LoadCoefficients(py::handle path) {
    const std::string file = ExistingFileArg(path, "path");
    std::shared_ptr<const assessment::ReferenceGrids> grids;
    std::string error;
    {
        // Reading the file can take a while, so other Python threads may run. Nothing in this
        // block may touch a Python object; a refusal is kept as plain text and raised after the
        // block, when the interpreter lock is held again.
        const py::gil_scoped_release release;
        try {
            // The currently installed table is passed in as the base, which is how blocks that the
            // file does not hold stay in force.
            grids = std::make_shared<assessment::ReferenceGrids>(
                LoadCoefficientFile(file, Installed()->Table()));
        } catch (const CoefficientFileError& e) {
            error = e.what();
        }
    }
    // A null pointer means that the file was refused and `error` holds the reason. This test also
    // keeps a null pointer out of Install.
    if (!grids) throw py::value_error(error);
    Install(std::move(grids));
}

// ---- yield tables ---------------------------------------------------------------------------

// A yield table read once, as Python holds it.
struct Table {
    // Shared ownership lets a running assess() keep using the table after Python has dropped its
    // Table object.
    assessment::TablePtr table;
};

// The folders of installed tables as the program finds them, seen from this module's file: in
// the build tree build/python beside build/share, installed PREFIX/lib/python3*/dist-packages
// three folders below PREFIX/share.
std::vector<std::filesystem::path> ModuleTableFolders() {
    Dl_info info{};
    std::filesystem::path folder;
    // dladdr finds the shared object that holds the address of this very function, which is the
    // module's own file wherever Python loaded it from. The running program's path would only give
    // the Python interpreter.
    if (dladdr(reinterpret_cast<void*>(&ModuleTableFolders), &info) != 0 &&
        info.dli_fname != nullptr) {
        std::error_code ec;
        // With an error code, canonical() returns an empty path on failure instead of throwing.
        // `folder` then stays empty, and the step up to the share folder is skipped.
        folder = std::filesystem::canonical(info.dli_fname, ec).parent_path();
    }
    std::vector<std::filesystem::path> folders = assessment::TableFolders(folder);
    if (!folder.empty()) {
        // Three steps up lead from the module's folder to the prefix:
        // /usr/lib/python3/dist-packages gives /usr/share/vovazed-ider/tables. lexically_normal
        // works on the text alone, so the folder need not exist.
        const std::filesystem::path installed =
            (folder / "../../../share/vovazed-ider/tables").lexically_normal();
        // Added only when TableFolders has not named it already, so that its tables are not
        // searched twice. It goes to the end, behind the folders found before it.
        if (std::find(folders.begin(), folders.end(), installed) == folders.end())
            folders.push_back(installed);
    }
    return folders;
}

py::list FieldNames(const std::vector<int>& columns) {
    py::list names;
    for (const int c : columns) names.append(py::str(std::string(FieldName(c))));
    return names;
}

py::list Tables() {
    std::vector<std::filesystem::path> folders = ModuleTableFolders();
    assessment::TableList list;
    {
        // Only the reading of the folders runs without the interpreter lock. The warnings and the
        // records below are Python objects and must be made after this block.
        const py::gil_scoped_release release;
        list = assessment::ListTables(folders);
    }
    // One warning per refused file, and the valid tables are still returned. If Python is set to
    // turn warnings into errors, the first one ends the call with an exception.
    for (const assessment::TableFileError& e : list.unreadable)
        py::module_::import("warnings")
            .attr("warn")(std::string("not a valid table, left out: ") + e.what());
    py::list out;
    for (const assessment::InstalledTable& t : list.tables) {
        py::dict record;
        record["name"] = t.name;
        record["title"] = t.title;
        record["species"] = t.species;
        // Code 0 stands for a table whose species is not in the catalogue, and Python gets None
        // for it.
        record["species_code"] =
            t.catalogueSpecies == 0 ? py::object(py::none()) : py::int_(t.catalogueSpecies);
        record["origin"] = t.origin;
        record["class_system"] = t.classSystem;
        record["columns"] = FieldNames(t.columns);
        record["user"] = t.user;
        // The path goes from bytes through os.fsdecode, the reverse of the fsencode in
        // ExistingFileArg, so even a file name that is not valid UTF-8 can be handed back to
        // load_table().
        record["path"] = py::module_::import("os").attr("fsdecode")(py::bytes(t.path.string()));
        out.append(record);
    }
    return out;
}

Table LoadTable(py::handle path) {
    const std::string file = ExistingFileArg(path, "path");
    std::optional<Table> table;
    std::string error;
    {
        // The same pattern as in LoadCoefficients: the file is read and checked without the
        // interpreter lock, and the reason for a refusal is carried out as text. `table` stays
        // empty in that case.
        const py::gil_scoped_release release;
        try {
            table = Table{std::make_shared<const assessment::TabulatedTable>(
                assessment::ReadYieldTableFile(file))};
        } catch (const assessment::TableFileError& e) {
            error = e.what();
        }
    }
    if (!table) throw py::value_error(error);
    return *table;
}

// The table argument of assess(): a Table, an installed table's name, or a table file (a path
// or a str that names a file, as the command line's --table takes it).
assessment::TablePtr TableArg(py::handle value, const assessment::TableCache& source) {
    // A Table is already read and checked, so its pointer is shared and `source` is not asked.
    if (py::isinstance<Table>(value)) return value.cast<const Table&>().table;
    std::string text;
    if (py::isinstance<py::str>(value)) {
        text = TextArg(value, "table");
    } else if (py::hasattr(value, "__fspath__") || py::isinstance<py::bytes>(value)) {
        text = py::module_::import("os").attr("fsencode")(value).cast<std::string>();
        // An os.PathLike or bytes value means a file even when its text looks like a table's name:
        // Path("oak") becomes "./oak", while the str "oak" is looked up as an installed table.
        if (!assessment::NamesTableFile(text)) text = "./" + text;  // a file, never a name
    } else {
        throw py::type_error(
            "table: expected a Table, a table's name (str) or a file name "
            "(os.PathLike), got " +
            TypeName(value) + " " + Repr(value));
    }
    if (text.find('\0') != std::string::npos)
        throw py::value_error("table: " + QuotedText(text) + " holds a NUL character");
    // The outcome must hold something before the block, so it begins as an empty error. The lookup
    // inside replaces it.
    assessment::Outcome<assessment::TablePtr> table =
        assessment::Error{assessment::ErrorKind::kWrongArgument, {}, {}};
    {
        const py::gil_scoped_release release;
        // The lookup may read a file, so it runs without the interpreter lock. `text` is a C++
        // copy by now, and no Python object is used here.
        table = source.Table(text);
    }
    if (!table) throw py::value_error("table: " + table.Failure().english);
    return table.Value();
}

// A keyword's value as the request layer reads it: a str as given, an int (a species code, a
// site index) in digits; None is not given. Anything else is a TypeError naming the keyword.
std::string RequestText(py::handle value, const char* name, bool number) {
    // None is "not given" only for the numeric keywords. For the species it goes on to
    // FindSpeciesArg, which raises a TypeError.
    if (value.is_none() && number) return {};
    // Text as given: the reader takes "30" and "30,0" as a form or the address writes them.
    if (py::isinstance<py::str>(value)) return TextArg(value, name);
    if (!number) {
        // A code: an int, checked here for its range so that 10**40 is a species' error.
        std::string error;
        // The species goes on as its code in digits, a form that the shared reader also takes. An
        // int that names no species is refused here with the reason from FindSpeciesArg.
        if (const SpeciesInfo* s = FindSpeciesArg(value, error)) return std::to_string(s->code);
        throw py::value_error(std::string(name) + ": " + error);
    }
    return std::to_string(IntegerArg(value, name));
}

// Turns each keyword into text and lets ReadSeriesRequest do the checks and fill in what was not
// given. Only types are judged here; ranges and the match of level and species are the reader's
// matter.
py::object Series(py::handle speciesArg, py::handle siteIndexArg, py::handle levelArg,
                  py::handle startAgeArg, py::handle periodsArg, py::handle asFrameArg) {
    const std::string texts[] = {
        RequestText(speciesArg, "species", false), RequestText(siteIndexArg, "site_index", true),
        RequestText(levelArg, "level", true), RequestText(startAgeArg, "start_age", true),
        RequestText(periodsArg, "periods", true)};
    const assessment::NamedValue values[] = {{"species", texts[0]},
                                             {"site_index", texts[1]},
                                             {"level", texts[2]},
                                             {"start_age", texts[3]},
                                             {"periods", texts[4]}};
    const auto read = assessment::ReadSeriesRequest(values);
    // The failure carries the key of the keyword it concerns, so the message starts with the
    // argument's name as in the other functions.
    if (!read)
        throw py::value_error(read.failure->key + ": " +
                              read.failure->error.Message(python::ModuleLanguage()));
    const SpeciesInfo& species = *read.value->species;
    const int periods = read.value->periods;
    const bool asFrame = BoolArg(asFrameArg, "as_frame");
    // Must come before the interpreter lock is released, since it may set a Python error. The
    // snapshot lives until the function returns, longer than the model that is built on its table.
    const auto grids = ComputableGrids(species);

    const RunRequest request = assessment::RunRequestOf(*read.value);
    // A list of one, because Columns takes a list of grids. Without site indices it adds no BONITA
    // column.
    std::vector<SeriesGrid> series(1);
    {
        const py::gil_scoped_release release;
        const GrowthModel model(grids->Table());
        series[0] = ComputeSeries(model, request);
    }
    return Frame(Columns(series, periods, nullptr), asFrame);
}

// All arguments are checked before the coefficients are looked at, so a wrong level is a
// ValueError even for a species whose coefficients are not installed.
py::object Book(py::handle speciesArg, py::handle levelArg, py::handle asFrameArg) {
    const SpeciesInfo& species = SpeciesArg(speciesArg);
    const StockingLevel level = LevelArg(species, levelArg);
    const bool asFrame = BoolArg(asFrameArg, "as_frame");
    const auto grids = ComputableGrids(species);

    // Position i links this list with `series` below, and Columns relies on that link when it
    // fills in BONITA. Change the two together.
    std::vector<SiteIndex> siteIndices;
    for (int n = species.minSiteIndex; n <= species.maxSiteIndex; ++n)
        if (n % 2 == 0) siteIndices.push_back(n);
    std::vector<SeriesGrid> series(siteIndices.size());
    {
        // The whole book is computed without the interpreter lock. `species` and `level` are plain
        // C++ values by now, so the loop needs nothing from Python.
        const py::gil_scoped_release release;
        const GrowthModel model(grids->Table());
        // Each series covers the full span of the tables: 35 rows in steps of five years from age
        // 5, so the last is 5 + 34 * 5 = 175.
        for (std::size_t i = 0; i < siteIndices.size(); ++i)
            series[i] = ComputeSeries(
                model, MakeRequest(species, siteIndices[i], level, kMinStartAge, kMaxPeriods));
    }
    return Frame(Columns(series, kMaxPeriods, &siteIndices), asFrame);
}

// ---- many stands --------------------------------------------------------------------------

// NumPy, which many stands need; its absence said as such, not as a fault of an argument.
py::module_ NumPy() {
    // After the first import this only looks the module up again, so the functions below call it
    // freely. It needs the interpreter lock.
    try {
        return py::module_::import("numpy");
    } catch (py::error_already_set& e) {
        if (!e.matches(PyExc_ImportError)) throw;
        throw py::import_error(
            "assessing many stands needs NumPy, which cannot be imported (" +
            py::str(e.value()).cast<std::string>() +
            "); install it (Debian: python3-numpy) or assess one stand at a time");
    }
}

// The one-letter kind that NumPy gives a dtype: i and u for integers, f for floats, U for str, O
// for Python objects. The width does not matter, so int8 and int64 are treated alike.
char DtypeKind(const py::object& array) {
    return py::str(array.attr("dtype").attr("kind")).cast<std::string>().at(0);
}

// NumPy's conversion of an argument, its errors naming the argument.
py::object AsArray(py::handle value, const char* name, bool objects = false) {
    // Outside the try block on purpose: a failed import of NumPy must keep its own message and not
    // be blamed on the argument.
    const py::module_ numpy = NumPy();
    try {
        // Text as objects: a fixed-width copy would make every name as long as the longest.
        if (objects && !py::hasattr(value, "dtype"))
            return numpy.attr("asarray")(value, py::module_::import("builtins").attr("object"));
        return numpy.attr("asarray")(value);
    } catch (py::error_already_set& e) {
        // Whatever NumPy objects to, such as lists nested unevenly, becomes a ValueError with the
        // argument's name in front of NumPy's own words.
        throw py::value_error(std::string(name) + ": " + py::str(e.value()).cast<std::string>());
    }
}

// Numbers given as text (a column read from a Slovak file: "24,5"), each read as every front
// end reads a number; an empty text or None is "not given".
py::object TextNumberArray(const py::object& array, const char* name) {
    std::string english = name;
    std::string slovak = name;
    // The messages need the column's name in both languages, since the module language decides
    // only when the failure is worded. A name that is not in the column list keeps the argument's
    // own name for both.
    for (const assessment::StandColumn& column : assessment::kStandColumns)
        if (column.english == name) slovak = column.slovak;
    if (english == "site_index") {
        english = words::Say(words::Word::kFieldSiteIndex, Language::kEnglish);
        slovak = words::Say(words::Word::kFieldSiteIndex, Language::kSlovak);
    }
    // Worked through as one row of elements and given its shape back at the end, so a 2 x 3 array
    // of texts returns as a 2 x 3 array of numbers.
    const py::object flat = array.attr("reshape")(-1);
    const auto n = static_cast<py::ssize_t>(py::len(flat));
    py::array_t<double> numbers(n);
    for (py::ssize_t i = 0; i < n; ++i) {
        const py::object item = flat[py::int_(i)];
        double& number = numbers.mutable_at(i);
        // Elements of a NumPy text array are a subclass of str, so they pass this test like the
        // plain str elements of an object array.
        if (item.is_none() || py::isinstance<py::str>(item)) {
            const std::string text = item.is_none() ? std::string() : item.cast<std::string>();
            // Text is trimmed before it is judged empty, so a cell with nothing but blanks also
            // counts as "not given".
            if (assessment::TrimmedCell(text).empty()) {
                number = std::numeric_limits<double>::quiet_NaN();
                continue;
            }
            const assessment::Outcome<double> read =
                assessment::ReadTextNumber(text, english, slovak);
            if (!read)
                throw py::value_error(std::string(name) + ": " +
                                      read.Failure().Message(python::ModuleLanguage()));
            number = read.Value();
        } else {
            // An element that is neither text nor None is converted as float() does it. For
            // something that is no number this raises a Python error, which NumericArray catches
            // and replaces with its own.
            number = py::float_(item).cast<double>();
        }
    }
    return numbers.attr("reshape")(array.attr("shape"));
}

// A numeric argument as a float64 array: numbers of any NumPy dtype, objects that are numbers
// (as pandas gives them), or numbers as text; NaN stands for "not given".
py::object NumericArray(py::handle value, const char* name) {
    // Works by the dtype's kind. Booleans, dates and complex numbers match none of the branches
    // and reach the TypeError at the end.
    py::object array = AsArray(value, name);
    const char kind = DtypeKind(array);
    if (kind == 'i' || kind == 'u' || kind == 'f')
        return array.attr("astype")(NumPy().attr("float64"));
    if (kind == 'U') return TextNumberArray(array, name);
    if (kind == 'O') {
        try {
            // Tried first because it converts the whole array in one step. One element such as
            // "24,5" makes it fail, and the attempt below then reads element by element.
            return array.attr("astype")(NumPy().attr("float64"));
        } catch (py::error_already_set&) {
        }
        // A text that is no number leaves TextNumberArray as py::value_error. Neither handler
        // below matches that type, so its exact message reaches the caller; only elements of an
        // unsuitable type are caught and end in the general TypeError. A broader catch here would
        // lose the message.
        try {
            return TextNumberArray(array, name);
        } catch (py::error_already_set&) {
        } catch (const py::cast_error&) {
        }
    }
    throw py::type_error(
        std::string(name) + ": expected numbers, got " +
        (py::isinstance(value, NumPy().attr("ndarray"))
             ? "an array of dtype " + py::str(array.attr("dtype")).cast<std::string>()
             : TypeName(value) + " " + Repr(value)));
}

// Species of a species argument: a catalogue row, or the row's error (as the batch words it).
struct StandSpecies {
    // Valid only while `error` is empty. With a reason in `error` the code stays 0 and must not be
    // used.
    SpeciesCode code = 0;
    std::string error;
};

// An unknown name is no exception here: the reason is stored and becomes the error of each stand
// that uses the name, so the others are still assessed.
StandSpecies OneStandSpecies(const std::string& text) {
    const assessment::Outcome<SpeciesCode> code = assessment::ReadSpecies(text);
    if (code) return {code.Value(), {}};
    return {0, code.Failure().english};
}

// Numbers as the batch's error messages show them.
std::string Shown(double value) {
    return FormatShortest(value);
}

// The arguments of many stands, broadcast against each other and flattened.
struct Stands {
    // Empty when every argument is a scalar, and `count` is then 1. Results uses this to give back
    // plain values instead of arrays. A dimension of 0 makes `count` 0.
    std::vector<py::ssize_t> shape;
    std::size_t count = 0;
    std::vector<StandSpecies> distinct;    // the different species texts' species or errors
    std::vector<std::uint32_t> speciesOf;  // one for all, or one per stand: index in distinct
    // The stands that cannot be assessed (position, reason), in no particular order.
    std::vector<std::pair<std::size_t, std::string>> errors;
    // A view of one argument for the worker threads, which may read `values` without the
    // interpreter lock but must not touch `array`. `values` is null when the argument was not
    // given.
    struct Column {
        py::object array;  // keeps the values alive
        const double* values = nullptr;
        bool single = true;
        // Valid only when `values` is not null. A single value answers for every stand.
        double At(std::size_t i) const { return values[single ? 0 : i]; }
    };
};

// Broadcasts the named arguments (None: left out) like NumPy and fills in the values.
std::vector<py::object> Broadcast(const std::vector<std::pair<const char*, py::object>>& arrays,
                                  Stands& stands) {
    py::list shapes;
    for (const auto& [name, array] : arrays)
        if (!array.is_none()) shapes.append(array.attr("shape"));
    py::tuple shape;
    try {
        // NumPy's own rules: shapes (3, 1) and (4,) give (3, 4), which is 12 stands. Arguments
        // that are None are left out and place no demand on the shape.
        shape = NumPy().attr("broadcast_shapes")(*shapes);
    } catch (py::error_already_set&) {
        // NumPy's error does not know the arguments' names, so the message lists each given
        // argument with its shape.
        std::string names;
        for (const auto& [name, array] : arrays) {
            if (array.is_none()) continue;
            if (!names.empty()) names += ", ";
            names += std::string(name) + " " + py::str(array.attr("shape")).cast<std::string>();
        }
        throw py::value_error("arguments of different lengths: " + names);
    }
    stands.count = 1;
    for (py::handle n : shape) {
        stands.shape.push_back(n.cast<py::ssize_t>());
        stands.count *= n.cast<std::size_t>();
    }
    std::vector<py::object> flat;
    for (const auto& [name, array] : arrays) {
        if (array.is_none() || array.attr("size").cast<std::size_t>() == 1) {
            // An argument of one element stays one element instead of being repeated for all
            // stands; NumericColumn recognises it by its size. None keeps its place in the list,
            // because callers pick the results by position.
            flat.push_back(array.is_none() ? array : array.attr("reshape")(-1));
            continue;
        }
        // broadcast_to gives a read-only view that repeats elements without storing them. The copy
        // lays them out one after another in row order, so stand i is the same element in every
        // argument and in the reshaped result.
        flat.push_back(NumPy()
                           .attr("ascontiguousarray")(NumPy().attr("broadcast_to")(array, shape))
                           .attr("reshape")(-1));
    }
    return flat;
}

Stands::Column NumericColumn(const py::object& flat, std::size_t count) {
    Stands::Column column;
    // An argument that was not given leaves `values` null. Callers must test for that before using
    // At.
    if (flat.is_none()) return column;
    column.array = flat;
    const auto array = py::array_t<double, py::array::c_style>::ensure(flat);
    if (!array) throw py::error_already_set();
    // ensure() may return a converted copy, so that array is the one kept: `values` points into
    // its memory, and dropping it would leave the pointer dangling.
    column.array = array;
    column.values = array.data();
    // A size other than `count` can only be the one-element case that Broadcast left as it was.
    // With one stand both readings come to element 0.
    column.single = static_cast<std::size_t>(array.size()) != count || count == 1;
    return column;
}

// Runs body(begin, end) over 0 .. count on every core, without the interpreter lock; the
// stands are handed out in blocks, so that threads waiting for a grid do not hold up others.
template <class Body>
void ForAllStands(std::size_t count, const Body& body) {
    // Released once here for all threads. `body` must therefore not create, copy or drop a Python
    // object; it may use only C++ values and the raw memory of arrays prepared beforehand.
    const py::gil_scoped_release release;
    constexpr std::size_t kBlock = 2048;
    // hardware_concurrency may return 0 when the number is unknown, hence the lower limit of 1.
    const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
    // No more threads than blocks: 5000 stands make (5000 + 2047) / 2048 = 3 blocks, so at most 3
    // threads work. Up to 2048 stands the calling thread does everything alone.
    const auto threads =
        static_cast<unsigned>(std::min<std::size_t>(cores, (count + kBlock - 1) / kBlock));
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    const auto work = [&] {
        try {
            // fetch_add hands each starting position to exactly one thread. For 5000 stands these
            // are 0, 2048 and 4096, and the last block is cut at 5000; the next value, 6144, ends
            // the loop.
            for (std::size_t begin; (begin = next.fetch_add(kBlock)) < count;)
                body(begin, std::min(count, begin + kBlock));
        } catch (...) {
            // An exception that leaves a thread's function ends the process, so it is kept and
            // thrown again by the caller. Only the first one is kept.
            const std::lock_guard lock(failureMutex);
            if (!failure) failure = std::current_exception();
            // Moves the counter to the end, so the other threads finish their current block and
            // take no new one.
            next = count;
        }
    };
    std::vector<std::thread> pool;
    try {
        // Starts at 1 because the calling thread is the first worker.
        for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    } catch (const std::system_error&) {  // no more threads: the ones there do the work
    }
    work();
    // Every thread must be joined before leaving: they use the local variables by reference, and
    // destroying a thread that was not joined ends the process. Only then may the failure be
    // thrown.
    for (std::thread& t : pool) t.join();
    if (failure) std::rethrow_exception(failure);
}

// Species of every element of a species array (names or codes, as the batch reads them).
void ReadSpecies(const py::object& flat, Stands& stands) {
    // tolist() turns NumPy numbers into plain Python ones, so code 3 of any integer width is
    // written as "3" below. The list owns the items that the loop only borrows.
    const py::list items = flat.attr("tolist")();
    stands.speciesOf.assign(items.size(), 0);
    // Entry 0 is reserved for stands without a species. speciesOf starts out filled with 0, so
    // skipping None or NaN below is enough to give the stand this error.
    stands.distinct.assign(1, StandSpecies{0, "no species"});
    // Each distinct text is looked up once, however many stands carry it. The key is the text as
    // given, so two spellings of one species get two entries with the same code.
    std::unordered_map<std::string, std::uint32_t> seen;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const py::handle item = items[i];
        if (item.is_none() || (PyFloat_Check(item.ptr()) && std::isnan(item.cast<double>())))
            continue;  // "no species"
        const std::string text = py::isinstance<py::str>(item)
                                     ? TextArg(item, "species (at index " + std::to_string(i) + ")")
                                     : std::string(py::str(item));
        auto it = seen.find(text);
        if (it == seen.end()) {
            it = seen.emplace(text, static_cast<std::uint32_t>(stands.distinct.size())).first;
            stands.distinct.push_back(OneStandSpecies(text));
        }
        stands.speciesOf[i] = it->second;
    }
}

// One species for all stands: a name as the batch reads it (also ignoring case and
// diacritics) or a code; ValueError or TypeError naming the argument otherwise.
const SpeciesInfo& StandSpeciesArg(py::handle value) {
    // A text that cannot be read is not refused here: it falls through to SpeciesArg, which reads
    // it again and words the error. Integer codes take that path as well.
    if (py::isinstance<py::str>(value))
        if (const auto code = assessment::ReadSpecies(TextArg(value, "species")))
            return *FindSpecies(code.Value());
    return SpeciesArg(value);
}

// The species argument's array: names (str) or codes (integers).
py::object SpeciesArray(py::handle value) {
    // Accepts text, integers and objects. An array of floats is refused, while a plain list
    // holding None or NaN arrives as objects and passes, so single stands may lack a species.
    py::object array = AsArray(value, "species", true);
    const char kind = DtypeKind(array);
    if (kind == 'U') return array.attr("astype")(py::module_::import("builtins").attr("object"));
    if (kind == 'i' || kind == 'u' || kind == 'O') return array;
    throw py::type_error(
        "species: expected species names (str) or codes (int), got an array of "
        "dtype " +
        py::str(array.attr("dtype")).cast<std::string>());
}

// The handles are borrowed from the running Python call and hold no references, so a value of this
// type must not outlive that call.
struct AssessArgs {
    py::handle species, age, meanHeight, topHeight, basalArea, level, stocking, share, area, table;
    bool extrapolate = false;
};

// Results of many stands: float64 arrays (and object arrays of str: the tables, the errors).
py::object Results(std::vector<std::pair<std::string, py::array_t<double>>>& numbers,
                   const std::vector<std::pair<std::string, py::object>>& texts,
                   const Stands& stands, bool asFrame) {
    py::dict out;
    py::tuple shape(stands.shape.size());
    // The flat arrays get back the broadcast shape here. This relies on Broadcast having laid out
    // the stands in row order.
    for (std::size_t d = 0; d < stands.shape.size(); ++d) shape[d] = py::int_(stands.shape[d]);
    for (auto& [name, array] : numbers) {
        if (stands.shape.empty())
            out[py::str(name)] = py::float_(array.at(0));
        else
            out[py::str(name)] = array.attr("reshape")(shape);
    }
    for (const auto& [name, text] : texts) {
        if (stands.shape.empty())
            out[py::str(name)] = text.attr("item")(0);
        else
            out[py::str(name)] = text.attr("reshape")(shape);
    }
    if (!asFrame) return out;
    py::dict flat;
    for (const auto& [name, column] : out) {
        // Column by column a DataFrame needs sequences, so a single result becomes a tuple of one
        // and gives a frame of one row. Arrays of several dimensions are flattened to one row per
        // stand.
        if (stands.shape.empty())
            flat[name] = py::make_tuple(column);
        else
            flat[name] = column.attr("reshape")(-1);
    }
    return Frame(flat, true);
}

// First checks what concerns all stands and raises for it. Then it broadcasts the arguments,
// assesses the stands in threads on raw memory, and builds the Python texts afterwards. A fault of
// a single stand goes into the error column and does not raise.
py::object Assess(const AssessArgs& args, bool asFrame) {
    // The one snapshot used for the checks and for every stand of this call.
    auto grids = Installed();
    // The tables of this call, each read once.
    const assessment::TableCache source(ModuleTableFolders());
    const bool onTable = !args.table.is_none();
    // Age is a required argument, but it defaults to None in the binding so that species can be
    // left out. Its absence is therefore reported here.
    if (args.age.is_none()) throw py::type_error("age: missing; give the stands' ages");
    if (onTable && !args.species.is_none())
        throw py::value_error("table: not with species; give one of them");
    if (!onTable && args.species.is_none())
        throw py::type_error("species: missing; give a species, or a yield table as table");
    const assessment::TablePtr table = onTable ? TableArg(args.table, source) : nullptr;
    // Read early because the checks of the species and of the yield table depend on whether a
    // level was given.
    py::object levelArray =
        args.level.is_none() ? py::object(py::none()) : NumericArray(args.level, "level");
    // A scalar NaN is "not given", as in an array: the undifferentiated tables.
    if (!levelArray.is_none() && levelArray.attr("ndim").cast<int>() == 0 &&
        std::isnan(levelArray.attr("item")().cast<double>()))
        levelArray = py::none();
    if (onTable && !levelArray.is_none())
        throw py::value_error("level: a yield table has no stocking levels; give no level");
    // One species for all stands is checked at once, as series() checks it.
    const py::object speciesArray = onTable ? py::object(py::none()) : SpeciesArray(args.species);
    // An array with no dimensions is a scalar. ["Smrek"] has one dimension and takes the path per
    // stand, where an unknown name becomes an error text instead of an exception.
    const bool oneSpecies = onTable || speciesArray.attr("ndim").cast<int>() == 0;
    SpeciesCode commonSpecies = 0;
    if (oneSpecies && !onTable) {
        const SpeciesInfo& s = StandSpeciesArg(speciesArray.attr("item")());
        commonSpecies = s.code;
        // Without its coefficients, the one table naming the species serves it (no level).
        const assessment::SpeciesService service = assessment::ServiceOf(*grids, &source, s.code);
        // Without coefficients a yield table can stand in, but only when no level is given. The
        // order decides the message: first a given level, then the reason why the tables cannot
        // serve, then that there is no table at all.
        if (!service.computable) {
            if (!levelArray.is_none()) ThrowNotInstalled(s);
            if (service.tableProblem) {
                PyErr_SetString(PyExc_LookupError,
                                ("species: " + service.tableProblem->english).c_str());
                throw py::error_already_set();
            }
            if (!service.table) ThrowNotInstalled(s);
        }
    }
    if (!levelArray.is_none() && levelArray.attr("ndim").cast<int>() == 0) {
        const double level = levelArray.attr("item")().cast<double>();
        // The value is a double, so 2.5 is refused here and is not cut to 2. This concerns one
        // level for all stands; levels in an array are judged stand by stand.
        if (!(level == 1 || level == 2 || level == 3))
            throw py::value_error("level: " + words::Say(words::Word::kLevelNotOneToThree,
                                                         python::ModuleLanguage(),
                                                         {QuotedText(Shown(level))}));
        // LevelArg is called only for the exception it raises for a species without differentiated
        // tables. commonSpecies is a real code here, because a level together with a yield table
        // was refused above.
        if (oneSpecies && !FindSpecies(commonSpecies)->differentiatedTables)
            LevelArg(*FindSpecies(commonSpecies), py::int_(static_cast<int>(level)));  // raises
    }
    // The order of this list is a contract: the columns are taken from `flat` by position, from 0
    // for the species to 8 for the area. A new argument belongs at the end, with its own index
    // below.
    std::vector<std::pair<const char*, py::object>> named{
        {"species", speciesArray},
        {"age", NumericArray(args.age, "age")},
        {"mean_height", args.meanHeight.is_none() ? py::object(py::none())
                                                  : NumericArray(args.meanHeight, "mean_height")},
        {"top_height", args.topHeight.is_none() ? py::object(py::none())
                                                : NumericArray(args.topHeight, "top_height")},
        {"basal_area", args.basalArea.is_none() ? py::object(py::none())
                                                : NumericArray(args.basalArea, "basal_area")},
        {"level", levelArray},
    };
    for (const auto& [name, arg] : {std::pair{"stocking", args.stocking},
                                    std::pair{"share", args.share}, std::pair{"area", args.area}})
        named.emplace_back(name, arg.is_none() ? py::object(py::none()) : NumericArray(arg, name));
    if (args.meanHeight.is_none() && args.topHeight.is_none())
        throw py::type_error(
            "mean_height, top_height: give one of them (or both, filled "
            "alternately: per stand the one that is not NaN is used)");
    Stands stands;
    const std::vector<py::object> flat = Broadcast(named, stands);
    const std::size_t n = stands.count;
    if (oneSpecies) {
        // One entry for all stands. On a yield table its code is 0 and its error empty, so
        // assessOne goes on and uses the table instead.
        stands.distinct.assign(1, StandSpecies{commonSpecies, {}});
        stands.speciesOf.assign(1, 0);
    } else {
        ReadSpecies(flat[0], stands);
    }
    const Stands::Column age = NumericColumn(flat[1], n);
    const Stands::Column mean = NumericColumn(flat[2], n);
    const Stands::Column top = NumericColumn(flat[3], n);
    const Stands::Column basal = NumericColumn(flat[4], n);
    const Stands::Column level = NumericColumn(flat[5], n);
    const Stands::Column stocking = NumericColumn(flat[6], n);
    const Stands::Column share = NumericColumn(flat[7], n);
    const Stands::Column area = NumericColumn(flat[8], n);

    // The order fixes the positions in `out`: 0 to 2 are the three figures named here, the fields
    // follow from 3, and the plan figures from 3 + kColumnCount. assessOne writes by these
    // numbers.
    std::vector<std::pair<std::string, py::array_t<double>>> numbers;
    for (const char* name : {"site_index", "site_index_class", "stocking"})
        numbers.emplace_back(name, py::array_t<double>(static_cast<py::ssize_t>(n)));
    for (int c = 0; c < kColumnCount; ++c)
        numbers.emplace_back(std::string(FieldName(c)),
                             py::array_t<double>(static_cast<py::ssize_t>(n)));
    for (const assessment::PlanFigureInfo& f : assessment::kPlanFigures)
        numbers.emplace_back(std::string(f.name), py::array_t<double>(static_cast<py::ssize_t>(n)));
    // The raw pointers are taken while the interpreter lock is held, so that the threads can write
    // the results without it. `numbers` keeps the memory alive until Results has used it.
    std::vector<double*> out;
    for (auto& [name, array] : numbers) out.push_back(array.mutable_data());
    // The yield table each stand was assessed on; null for the model's tables.
    std::vector<const assessment::TabulatedTable*> usedTable(n, nullptr);
    // char and not bool: vector<bool> packs several stands into one byte, and threads writing
    // neighbouring stands would then disturb each other.
    std::vector<char> extrapolated(n, 0);

    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    // Assesses one stand and returns an empty text, or the reason why it could not be done. It
    // runs in several threads without the interpreter lock, writes only to position i of the
    // shared arrays and uses no Python object.
    const auto assessOne = [&](std::size_t i) -> std::string {
        // speciesOf has one entry when the species was given once, as a scalar or as an array of
        // one. All stands then share entry 0.
        const StandSpecies& species =
            stands.distinct[stands.speciesOf[stands.speciesOf.size() == 1 ? 0 : i]];
        if (!species.error.empty()) return species.error;
        // The batch's reading of a row, on the typed values.
        assessment::StandRow row;
        if (table)
            row[assessment::StandField::kTable].text = table->Name();
        else
            row[assessment::StandField::kSpecies].number = species.code;
        // An argument that was not given and a NaN in an array look the same from here on: both
        // put NaN into the row.
        const auto put = [&](assessment::StandField field, const Stands::Column& column) {
            row[field].number =
                column.values != nullptr ? column.At(i) : std::numeric_limits<double>::quiet_NaN();
        };
        put(assessment::StandField::kAge, age);
        put(assessment::StandField::kMeanHeight, mean);
        put(assessment::StandField::kTopHeight, top);
        put(assessment::StandField::kBasalArea, basal);
        put(assessment::StandField::kLevel, level);
        put(assessment::StandField::kStocking, stocking);
        put(assessment::StandField::kShare, share);
        put(assessment::StandField::kArea, area);
        const assessment::Outcome<assessment::StandInput> read = assessment::ReadStand(row);
        if (!read) return read.Failure().Message(python::ModuleLanguage());
        assessment::StandInput stand = read.Value();
        // Set after reading because it is an option of the call and not a field of the row.
        stand.extrapolate = args.extrapolate;
        // With a table for the whole call, the model's grids are not used. Otherwise `source` goes
        // along, so that a species without coefficients can be served by an installed table.
        const assessment::Outcome<assessment::StandResult> outcome =
            table ? assessment::AssessStand(table, stand)
                  : assessment::AssessStand(*grids, &source, stand);
        if (!outcome) return outcome.Failure().Message(python::ModuleLanguage());
        const assessment::StandResult& r = outcome.Value();
        // A bare pointer, read again after the threads are done, when `outcome` is gone. The table
        // must be owned elsewhere until then, by `table` or by `source`, so both have to outlive
        // the loop that writes the names.
        usedTable[i] = r.table.get();
        extrapolated[i] = r.extrapolated;
        out[0][i] = r.siteIndex;
        out[1][i] = r.siteIndexClass;
        out[2][i] = r.stocking.value_or(kNaN);
        // Field c goes to column 3 + c, behind the three figures above. A field without a value
        // becomes NaN.
        for (std::size_t c = 0; c < kColumnCount; ++c) out[3 + c][i] = r.values[c].value_or(kNaN);
        for (std::size_t f = 0; f < assessment::kPlanFigures.size(); ++f)
            out[3 + kColumnCount + f][i] =
                (r.plan.*assessment::kPlanFigures[f].figure).value.value_or(kNaN);
        return {};
    };
    std::mutex errorsMutex;
    ForAllStands(n, [&](std::size_t begin, std::size_t end) {
        // Errors are collected per block and handed over under the lock once, so threads do not
        // queue for every failed stand. Each carries its position, so the order in which the
        // blocks finish does not matter.
        std::vector<std::pair<std::size_t, std::string>> errors;
        for (std::size_t i = begin; i < end; ++i) {
            std::string error = assessOne(i);
            if (error.empty()) continue;
            // The arrays were created without initial values and a failed stand returns before
            // writing any, so every column must be set to NaN here. Otherwise the row would hold
            // whatever was in memory.
            for (double* column : out) column[i] = kNaN;
            errors.emplace_back(i, std::move(error));
        }
        const std::lock_guard lock(errorsMutex);
        std::move(errors.begin(), errors.end(), std::back_inserter(stands.errors));
    });

    // The errors as str objects; the one empty str stands for every assessed stand.
    const py::object errors = NumPy().attr("full")(static_cast<py::ssize_t>(n), py::str(""),
                                                   py::module_::import("builtins").attr("object"));
    // An object array stores plain PyObject pointers, which are replaced directly from here on.
    // The interpreter lock is held again, as the reference counts require.
    auto** cells = static_cast<PyObject**>(py::array(errors).mutable_data());
    for (const auto& [i, error] : stands.errors) {
        py::str text(error);
        // Each cell owns a reference to the empty str. Py_SETREF stores the new text and drops
        // that reference, and release() hands over the new one without counting it twice.
        Py_SETREF(cells[i], text.release().ptr());
    }
    // The tables' names likewise, one str per table.
    const py::object tables = NumPy().attr("full")(static_cast<py::ssize_t>(n), py::str(""),
                                                   py::module_::import("builtins").attr("object"));
    auto** names = static_cast<PyObject**>(py::array(tables).mutable_data());
    // One str per table is shared by all its stands, found by the table's address.
    std::unordered_map<const assessment::TabulatedTable*, py::str> nameOf;
    for (std::size_t i = 0; i < n; ++i) {
        if (usedTable[i] == nullptr) continue;
        auto it = nameOf.find(usedTable[i]);
        if (it == nameOf.end())
            it = nameOf.emplace(usedTable[i], py::str(usedTable[i]->Name())).first;
        // The map keeps its own reference to the name, so each cell needs one more. Without
        // inc_ref the str would be freed while cells still point to it.
        Py_SETREF(names[i], it->second.inc_ref().ptr());
    }
    std::vector<std::pair<std::string, py::object>> texts{{"table", tables}};
    // The column exists only when extrapolation was asked for. It is added between the tables and
    // the errors, so "error" stays the last column.
    if (args.extrapolate) {
        py::array_t<bool> marks(static_cast<py::ssize_t>(n));
        std::copy(extrapolated.begin(), extrapolated.end(), marks.mutable_data());
        texts.emplace_back("extrapolated", marks);
    }
    texts.emplace_back("error", errors);
    return Results(numbers, texts, stands, asFrame);
}

// One number of one stand; None is "not given" (NaN).
double StandNumberArg(py::handle value, const char* name) {
    if (value.is_none()) return std::numeric_limits<double>::quiet_NaN();
    const py::object array = NumericArray(value, name);
    // Only a value without dimensions counts as one number: 30 passes, while [30] is refused
    // although it has a single element.
    if (py::len(array.attr("shape")) != 0)
        throw py::type_error(std::string(name) + ": expected one number, got an array");
    return array.attr("item")().cast<double>();
}

py::object Projection(py::handle speciesArg, py::handle ageArg, py::handle meanArg,
                      py::handle topArg, py::handle basalArg, py::handle stockingArg,
                      py::handle levelArg, py::handle periodsArg, py::handle asFrameArg) {
    // The species is read as assess() reads it, but it needs its own coefficients: no yield table
    // steps in for it here.
    const SpeciesInfo& species = StandSpeciesArg(speciesArg);
    const long long periods = IntegerArg(periodsArg, "periods");
    if (periods < 1 || periods > kMaxPeriods)
        throw py::value_error("periods: " + std::to_string(periods) +
                              " is not an integer from 1 to 35");
    const bool asFrame = BoolArg(asFrameArg, "as_frame");
    // The stand as assess() reads it.
    assessment::StandRow row;
    row[assessment::StandField::kSpecies].number = species.code;
    const std::pair<assessment::StandField, double> numbers[] = {
        {assessment::StandField::kAge, StandNumberArg(ageArg, "age")},
        {assessment::StandField::kMeanHeight, StandNumberArg(meanArg, "mean_height")},
        {assessment::StandField::kTopHeight, StandNumberArg(topArg, "top_height")},
        {assessment::StandField::kBasalArea, StandNumberArg(basalArg, "basal_area")},
        {assessment::StandField::kStocking, StandNumberArg(stockingArg, "stocking")},
        {assessment::StandField::kLevel, StandNumberArg(levelArg, "level")},
    };
    // The fields get NaN for what was not given, as in assess(), so ReadStand applies the same
    // rules to both: which height to use, and whether stocking and basal area may go together.
    for (const auto& [field, value] : numbers) row[field].number = value;
    const assessment::Outcome<assessment::StandInput> read = assessment::ReadStand(row);
    if (!read) throw py::value_error(read.Failure().english);
    // Checked after the stand has been read, so a stand with a wrong age is a ValueError even when
    // the coefficients are not installed.
    const auto grids = ComputableGrids(species);
    // The model's tables only: a stand's growth table is not made on a yield table.
    const auto outcome = assessment::AssessStand(*grids, nullptr, read.Value());
    if (!outcome) throw py::value_error(outcome.Failure().english);
    // Starts from the assessment just made, on the same grids, so the rows use the site index and
    // the stocking found there. `periods` is an upper limit: the table ends earlier when the stand
    // reaches the last age.
    const auto rows =
        assessment::ProjectStand(*grids, read.Value(), outcome.Value(), static_cast<int>(periods));
    if (!rows) throw py::value_error(rows.Failure().english);
    const auto n = static_cast<py::ssize_t>(rows.Value().size());
    py::dict out;
    py::array_t<std::int64_t> age(n);
    // The age of a row is dereferenced without a test, so ProjectStand must fill it in every row.
    // The other columns may lack a value and get NaN.
    for (py::ssize_t r = 0; r < n; ++r)
        age.mutable_at(r) = static_cast<std::int64_t>(*rows.Value()[r].values[kVEK]);
    out[py::str(std::string(FieldName(kVEK)))] = age;
    for (int c = 1; c < kColumnCount; ++c) {
        py::array_t<double> column(n);
        for (py::ssize_t r = 0; r < n; ++r)
            column.mutable_at(r) = rows.Value()[static_cast<std::size_t>(r)]
                                       .values[static_cast<std::size_t>(c)]
                                       .value_or(std::numeric_limits<double>::quiet_NaN());
        out[py::str(std::string(FieldName(c)))] = column;
    }
    return Frame(out, asFrame);
}

py::object Height(py::handle speciesArg, py::handle siteIndexArg, py::handle ageArg,
                  py::handle kindArg, py::handle levelArg) {
    if (!py::isinstance<py::str>(kindArg))
        throw py::type_error("kind: expected \"mean\" or \"top\", got " + TypeName(kindArg) + " " +
                             Repr(kindArg));
    const std::string kindText = TextArg(kindArg, "kind");
    if (kindText != "mean" && kindText != "top")
        throw py::value_error("kind: " + QuotedText(kindText) + " is not \"mean\" or \"top\"");
    const auto kind =
        kindText == "top" ? assessment::HeightKind::kTop : assessment::HeightKind::kMean;
    const SpeciesInfo& species = StandSpeciesArg(speciesArg);
    assessment::StockingVariant variant;
    // NaN, as in assess(), is "not given".
    const bool noLevel = levelArg.is_none() || (PyFloat_Check(levelArg.ptr()) &&
                                                std::isnan(PyFloat_AsDouble(levelArg.ptr())));
    // LevelArg is called for its checks and its result is dropped, because the interpolation takes
    // the level as the user counts it, from 1. Without a level the variant keeps its default.
    if (!noLevel) {
        LevelArg(species, levelArg);  // raises for a wrong level
        variant.level = static_cast<int>(IntegerArg(levelArg, "level"));
    }
    // All grids needed below come from this snapshot, which the threads read without the
    // interpreter lock.
    const auto grids = ComputableGrids(species);
    std::vector<std::pair<const char*, py::object>> named{
        {"site_index", NumericArray(siteIndexArg, "site_index")},
        {"age", NumericArray(ageArg, "age")},
    };
    Stands stands;
    const std::vector<py::object> flat = Broadcast(named, stands);
    const std::size_t n = stands.count;
    const Stands::Column siteIndex = NumericColumn(flat[0], n);
    const Stands::Column age = NumericColumn(flat[1], n);
    std::vector<std::pair<std::string, py::array_t<double>>> numbers;
    numbers.emplace_back("height", py::array_t<double>(static_cast<py::ssize_t>(n)));
    double* out = numbers[0].second.mutable_data();

    // The first wrong stand by position, whichever thread finds it.
    std::mutex firstMutex;
    // n, which no stand has as its position, means that no error was found.
    std::size_t firstIndex = n;
    assessment::Error firstError;
    ForAllStands(n, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            // Set first, so a stand that is skipped or fails does not keep the uninitialised
            // memory of the array.
            out[i] = std::numeric_limits<double>::quiet_NaN();
            const double s = siteIndex.At(i), a = age.At(i);
            if (std::isnan(s) || std::isnan(a)) continue;  // not given: no height
            std::optional<assessment::Error> error;
            // The range is checked before the cast to int further down, so an infinite or huge age
            // does not reach the cast. An age of 30.5 is in range and is refused by the next
            // branch.
            if (!(a >= assessment::kMinAge && a <= assessment::kMaxAge)) {
                error = assessment::Error{assessment::ErrorKind::kWrongArgument,
                                          "age " + Shown(a) + " is outside 5 to 175 years",
                                          {}};
            } else if (a != std::floor(a)) {
                error = assessment::Error{assessment::ErrorKind::kWrongArgument,
                                          "age " + Shown(a) + " is not a whole number of years",
                                          {}};
            } else {
                const auto h = assessment::InterpolatedHeight(*grids, species.code, variant, kind,
                                                              s, static_cast<int>(a));
                // There are two ways to have no height: a failure is an error, while a success
                // without a value means that the table gives none there and becomes NaN.
                if (h)
                    out[i] = h.Value().value_or(std::numeric_limits<double>::quiet_NaN());
                else
                    error = h.Failure();
            }
            if (error) {
                const std::lock_guard lock(firstMutex);
                // The lowest position wins: if one thread fails at 2100 and another at 1500, stand
                // 1500 is reported, whichever came first.
                if (i < firstIndex) {
                    firstIndex = i;
                    firstError = *error;
                }
                // The rest of this block lies at higher positions and cannot hold an earlier
                // error. The other blocks go on, since one of them may.
                return;
            }
        }
    });
    if (firstIndex < n) {
        // The position counts through the broadcast arguments in row order. With scalars alone
        // there is no position to name.
        const std::string where =
            stands.shape.empty() ? std::string() : " (at index " + std::to_string(firstIndex) + ")";
        if (firstError.kind == assessment::ErrorKind::kNotComputable) {
            PyErr_SetString(PyExc_LookupError, (firstError.english + where).c_str());
            throw py::error_already_set();
        }
        throw py::value_error(firstError.english + where);
    }
    // Results gives the height the broadcast shape, or makes it a float for scalars. Only that one
    // entry is taken out of the dict.
    py::dict result = Results(numbers, {}, stands, false);
    return result["height"];
}

}  // namespace
}  // namespace vovazed

PYBIND11_MODULE(vovazed_ider, m) {
    using namespace vovazed;
    // Each docstring opens with the Python signature; pybind11's would show C++ types.
    py::options options;
    options.disable_function_signatures();
    m.doc() = R"(Growth tables of even-aged stands: series, books and stand assessment.

Every figure is computed by the same core as the program and its command line.
Species are given by catalogue name exactly as listed (e.g. "Smrek", "Jedľa") or by
code (see species()). Units: ages in years, heights in m, diameters in cm, stem
numbers per ha, basal areas in m²/ha, volumes in m³/ha, increments in m³/ha a year.
Where the model gives no value the result holds NaN, never 0.)";

    // The two functions are passed and not their results, so each later call gets the coefficients
    // installed at that time and searches the folders afresh.
    python::RegisterAssessRows(m, {Installed, ModuleTableFolders});
    m.def(
        "set_language",
        [](py::handle value) {
            // The two codes must match exactly: "EN" or "sk_SK" is refused and leaves the language
            // as it was. ModuleLanguage() returns a reference, so the assignment changes the
            // language for the whole module.
            if (py::isinstance<py::str>(value)) {
                const std::string text = py::str(value);
                if (text == "en" || text == "sk") {
                    python::ModuleLanguage() =
                        text == "sk" ? Language::kSlovak : Language::kEnglish;
                    return;
                }
            }
            throw py::value_error("language: expected \"en\" or \"sk\", got " + Repr(value));
        },
        py::arg("language"),
        R"(set_language(language)

The language of the module's messages from now on: "en" (the default) or "sk". A call that
takes language= still decides for itself.)");
    m.def(
        "language", [] { return python::ModuleLanguage() == Language::kSlovak ? "sk" : "en"; },
        "language() -> str: the language of the module's messages, \"en\" or \"sk\".");

    m.def("species", &Species, R"(species() -> list[dict]

The species catalogue, in the order of the program's species list. Each record:
  name                   catalogue name (str)
  code                   species code (int)
  site_index_min/_max    the range of integer site indices the model covers
  site_index_classes     the site indices the program offers (the even ones), list[int]
  default_level          stocking level of the undifferentiated tables, or None
  differentiated_tables  whether level=1, 2 or 3 is accepted
  computable             whether the coefficients are installed (see load_coefficients))");

    m.def("load_coefficients", &LoadCoefficients, py::arg("path"), R"(load_coefficients(path)

Installs the coefficient blocks of a CSV file (header "code,k,value") for this process.
A block in the file replaces the one installed before; the other blocks stay.
A file with any error installs nothing and raises ValueError naming the file, the
line and the reason; a missing file raises FileNotFoundError.)");

    // The defaults are plain integers and take the same path as given values: RequestText writes
    // them as digits and ReadSeriesRequest checks them.
    m.def("series", &Series, py::arg("species"), py::arg("site_index"), py::kw_only(),
          py::arg("level") = py::none(), py::arg("start_age") = kMinStartAge,
          py::arg("periods") = kMaxPeriods, py::arg("as_frame") = false,
          R"(series(species, site_index, *, level=None, start_age=5, periods=35, as_frame=False)

The growth series of one stand, as the program computes it.
  species     catalogue name or code
  site_index  integer site index within the species' range
  level       None: undifferentiated tables (the species' default stocking level);
              1, 2 or 3: the differentiated tables of that stocking level
  start_age   age of the first row in years: 5, 10, ..., 100
  periods     number of five-year periods (rows): 1 to 35
Returns a dict from field name (VEK, HH_ZP, ..., CPP, in table order) to a NumPy array
of one value per age (VEK int64, the others float64, NaN where the model gives no value),
or a pandas DataFrame of these columns with as_frame=True.
Raises ValueError or TypeError for a wrong argument, LookupError when the species'
coefficients are not installed.)");

    m.def("book", &Book, py::arg("species"), py::kw_only(), py::arg("level") = py::none(),
          py::arg("as_frame") = false, R"(book(species, *, level=None, as_frame=False)

The growth-table book of a species: the series (ages 5 to 175) of every site index the
program offers, stacked, with the site index in a BONITA column (int64) before VEK.
Otherwise as series().)");

    m.def(
        "assess",
        [](py::handle species, py::handle age, py::handle meanHeight, py::handle topHeight,
           py::handle basalArea, py::handle level, py::handle stocking, py::handle share,
           py::handle area, py::handle table, py::handle extrapolate, py::handle asFrame) {
            const bool frame = BoolArg(asFrame, "as_frame");
            // AssessArgs is filled by position, and ten of its members have the same type. The
            // compiler would not notice two of them swapped, so keep this order equal to that of
            // the struct.
            return Assess({species, age, meanHeight, topHeight, basalArea, level, stocking, share,
                           area, table, BoolArg(extrapolate, "extrapolate")},
                          frame);
        },
        py::arg("species") = py::none(), py::arg("age") = py::none(), py::kw_only(),
        py::arg("mean_height") = py::none(), py::arg("top_height") = py::none(),
        py::arg("basal_area") = py::none(), py::arg("level") = py::none(),
        py::arg("stocking") = py::none(), py::arg("share") = py::none(),
        py::arg("area") = py::none(), py::arg("table") = py::none(), py::arg("extrapolate") = false,
        py::arg("as_frame") = false,
        R"(assess(species, age, *, mean_height=None, top_height=None, basal_area=None, level=None, stocking=None, share=None, area=None, table=None, extrapolate=False, as_frame=False)

Assesses measured stands: the site index from age and height, its class, the stocking,
and the table's values at the stand's age and site index, as the command line's
`assess` and its batch do.
  species      catalogue name or code; names also match ignoring case and diacritics
  age          age in whole years, 5 to 175
  mean_height  measured mean height in m (the table's HS_ZP)
  top_height   measured top height in m (the table's HH_ZP)
  basal_area   measured basal area in m²/ha (optional; gives the stocking)
  level        None or NaN: undifferentiated tables; 1, 2 or 3: differentiated tables
  stocking     stocking estimated in the field (above 0, at most 2), instead of a
               basal area (both given for a stand: its error)
  share        the species' share of the stand in % (above 0 to 100; None or NaN: 100)
  area         area of the whole stand in ha (None or NaN: none)
  table        a yield table for all stands instead of a species (species=None): an
               installed table's name (see tables()), a table file (a path, or a str
               holding "/" or ending in ".csv"), or a Table from load_table(); ages
               1 to 500, no level. A species whose coefficients are not installed is
               assessed on the one installed table naming it (the user's own first).
  extrapolate  True: on a yield table, a stand up to one class step beyond the
               outermost class at its age is assessed by linear extrapolation from
               the two outermost classes (the model's tables are not extrapolated)
Each argument is a scalar or an array; they broadcast against each other like NumPy.
Per stand the height that is given and not NaN is used; NaN means "not measured".
Returns a dict of arrays of the broadcast shape (scalars when every argument is one):
  site_index        real site index (on a yield table: the class value)
  site_index_class  the offered site index nearest to it (a tie to the higher; on a
                    yield table the nearest tabulated class)
  stocking          the stocking given, or basal_area over the table's G_ZP (NaN
                    without either)
  VEK ... CPP       the table's values at that age and site index (NaN: no value)
  growing_stock_ha, growing_stock, increment_ha, increment, thinning_ha, thinning
                    what a plan writes down: V_HBK_ZP, CBP and the V_HBK_PP of the
                    next ten years times the stocking, per hectare and for the
                    species' part (× share / 100 × area); NaN where there is no value
                    (no stocking, no area, past the table's last age)
  table             the yield table the stand was assessed on, "" for the model's tables
  extrapolated      with extrapolate=True: whether the stand lay beyond the outermost
                    class (bool)
  error             "" where assessed, else why the stand could not be (the others
                    are NaN in that row); one bad stand never raises for the others
With as_frame=True a pandas DataFrame of these columns (one row per stand).
One species, level or table for all stands is checked at once: ValueError when wrong
(a table file that is refused: its file, line and reason), LookupError when the
species' coefficients are not installed and no one table serves it. TypeError for arguments
that are not numbers, ValueError for shapes that do not broadcast. Uses every core.)");

    m.def(
        "projection", &Projection, py::arg("species"), py::arg("age"), py::kw_only(),
        py::arg("mean_height") = py::none(), py::arg("top_height") = py::none(),
        py::arg("basal_area") = py::none(), py::arg("stocking") = py::none(),
        py::arg("level") = py::none(), py::arg("periods") = 35, py::arg("as_frame") = false,
        R"(projection(species, age, *, mean_height=None, top_height=None, basal_area=None, stocking=None, level=None, periods=35, as_frame=False)

The stand's own growth table: from its age in five-year steps to 175 (at most `periods`
rows, 1 to 35), the table's values at the site index assess() finds for it, with stem
numbers, basal areas, volumes and increments (the per-hectare columns) times its stocking;
heights, diameters and the form factor as the table gives them. One stand: the arguments
are numbers, read as assess() reads them; the stocking is given or comes from basal_area
(one of them is needed). Returns a dict of arrays VEK ... CPP (NaN: no value), or a pandas
DataFrame with as_frame=True. At the stand's age the row equals assess()'s values times
the stocking. ValueError for a stand that cannot be assessed, LookupError when the
species' coefficients are not installed.)");
    // No constructor is bound, so Python code gets a Table only from load_table(). The
    // registration is also what lets TableArg recognise one.
    py::class_<Table>(m, "Table",
                      R"(A yield table read from a file (load_table) or installed (tables()).)")
        .def_property_readonly("name", [](const Table& t) { return t.table->Name(); })
        .def_property_readonly("title",
                               [](const Table& t) { return t.table->Data().Meta("title"); })
        .def_property_readonly("species",
                               [](const Table& t) { return t.table->Data().Meta("species"); })
        .def_property_readonly("class_system",
                               [](const Table& t) { return t.table->Data().Meta("class"); })
        .def_property_readonly("columns",
                               [](const Table& t) { return FieldNames(t.table->Data().columns); })
        .def_property_readonly("classes",
                               [](const Table& t) {
                                   // A new list on each access, so changing it in Python leaves
                                   // the table as it is. The same holds for the ages and the
                                   // columns.
                                   py::list classes;
                                   for (const double c : t.table->Classes()) classes.append(c);
                                   return classes;
                               })
        .def_property_readonly("ages",
                               [](const Table& t) {
                                   py::list ages;
                                   for (const int a : t.table->Ages()) ages.append(a);
                                   return ages;
                               })
        .def("__repr__", [](const Table& t) {
            return "<Table " + QuotedText(t.table->Name()) + ": " +
                   QuotedText(t.table->Data().Meta("title")) + ">";
        });

    m.def("tables", &Tables, R"(tables() -> list[dict]

The installed yield tables, as `vovazed-ider-cli tables list` shows them: the user's
(~/.local/share/vovazed-ider/tables), the system's and those shipped with the program,
the first of each name. Each record: name, title, species (as the table names it),
species_code (the catalogue species it names, or None), origin, class_system, columns
(field names), user (in the user's folder), path. A file that is not a valid table is
left out with a warning.)");

    m.def("load_table", &LoadTable, py::arg("path"), R"(load_table(path) -> Table

Reads and checks a yield table file (the format of the README) for assess(table=...).
A refused file raises ValueError naming the file, the line and the reason; a missing
one FileNotFoundError.)");

    m.def("height", &Height, py::arg("species"), py::arg("site_index"), py::arg("age"),
          py::kw_only(), py::arg("kind") = "mean", py::arg("level") = py::none(),
          R"(height(species, site_index, age, *, kind="mean", level=None)

The table's height in m at a real site index and a whole age in years (5 to 175), by the
interpolation assess() uses: its inverse, for the site index found from a height.
  species  catalogue name or code, read as assess() reads it
  kind   "mean" (HS_ZP) or "top" (HH_ZP)
  level  None: undifferentiated tables; 1, 2 or 3: differentiated tables
site_index and age are scalars or arrays broadcast like NumPy; the result is a float or
an array of that shape, NaN where the table gives no height or where site_index or age
is NaN. A site index outside the species' range or an age outside 5 to 175 raises
ValueError (naming the first such element), a species without coefficients LookupError.)");
}
