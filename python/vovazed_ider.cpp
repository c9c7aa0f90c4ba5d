// The Python module vovazed_ider: argument checking and conversion to and from NumPy around
// the core; every figure comes from the core.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "model/coefficient_file.h"
#include "model/growth_model.h"
#include "series/fields.h"
#include "series/series.h"

namespace py = pybind11;

namespace vovazed {
namespace {

// The coefficients installed for this process. Calls take a snapshot and compute on it
// without the interpreter lock, so a concurrent load_coefficients never changes a running
// computation.
std::mutex installedMutex;
std::shared_ptr<const CoefficientTable> installedTable = std::make_shared<CoefficientTable>();

std::shared_ptr<const CoefficientTable> InstalledTable() {
    const std::lock_guard lock(installedMutex);
    return installedTable;
}

void Install(std::shared_ptr<const CoefficientTable> table) {
    const std::lock_guard lock(installedMutex);
    installedTable = std::move(table);
}

// ---- arguments ----------------------------------------------------------------------------

std::string TypeName(py::handle value) {
    return py::str(py::type::handle_of(value).attr("__name__"));
}

std::string Repr(py::handle value) {
    std::string text = py::repr(value);
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

// An integer argument (Python int or NumPy integer; no bool, no float).
long long IntegerArg(py::handle value, const char* name) {
    if (PyBool_Check(value.ptr()) || !PyIndex_Check(value.ptr()))
        throw py::type_error(std::string(name) + ": expected an integer, got " + TypeName(value) +
                             " " + Repr(value));
    const py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
    if (!index) throw py::error_already_set();
    int overflow = 0;
    const long long result = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
    if (overflow != 0)
        throw py::value_error(std::string(name) + ": " + Repr(value) + " is out of range");
    if (result == -1 && PyErr_Occurred()) throw py::error_already_set();
    return result;
}

bool BoolArg(py::handle value, const char* name) {
    if (PyBool_Check(value.ptr())) return value.ptr() == Py_True;
    if (py::isinstance(value, py::module_::import("numpy").attr("bool_")))
        return value.cast<bool>();
    throw py::type_error(std::string(name) + ": expected True or False, got " + TypeName(value) +
                         " " + Repr(value));
}

std::string SpeciesChoices() {
    std::string list;
    for (const SpeciesInfo& s : kSpeciesCatalogue) {
        if (!list.empty()) list += ", ";
        list += std::string(s.name) + " (" + std::to_string(s.code) + ")";
    }
    return list;
}

// A species by its catalogue name (exactly as listed) or its code; nullptr with the reason
// in `error` when the value names no species, a TypeError when it is neither str nor int.
const SpeciesInfo* FindSpeciesArg(py::handle value, std::string& error) {
    if (py::isinstance<py::str>(value)) {
        const std::string name = value.cast<std::string>();
        if (const SpeciesInfo* s = FindSpecies(name)) return s;
        error = "unknown species \"" + name + "\"";
        return nullptr;
    }
    if (!PyBool_Check(value.ptr()) && PyIndex_Check(value.ptr())) {
        const py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
        if (!index) throw py::error_already_set();
        int overflow = 0;
        const long long code = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
        if (code == -1 && PyErr_Occurred()) throw py::error_already_set();
        if (overflow == 0 && code >= 0 && code <= 255)
            if (const SpeciesInfo* s = FindSpecies(static_cast<SpeciesCode>(code))) return s;
        error = "unknown species code " + Repr(value);
        return nullptr;
    }
    throw py::type_error("species: expected a species name (str) or code (int), got " +
                         TypeName(value) + " " + Repr(value));
}

const SpeciesInfo& SpeciesArg(py::handle value) {
    std::string error;
    if (const SpeciesInfo* s = FindSpeciesArg(value, error)) return *s;
    throw py::value_error("species: " + error +
                          "; give a name exactly as listed or its code: " + SpeciesChoices());
}

// The stocking level of the tables: None for the species' undifferentiated tables, 1 to 3
// for its differentiated ones.
StockingLevel LevelArg(const SpeciesInfo& species, py::handle value) {
    if (value.is_none()) return RunStockingLevel(species.code, false, -1);
    const long long level = IntegerArg(value, "level");
    if (level < 1 || level > 3)
        throw py::value_error("level: " + std::to_string(level) + " is not one of 1, 2, 3");
    if (!species.differentiatedTables)
        throw py::value_error("level: " + std::string(species.name) +
                              " has no differentiated tables; only Smrek, Jedľa, Borovica, Dub "
                              "and Buk take a level");
    return RunStockingLevel(species.code, true, static_cast<int>(level) - 1);
}

[[noreturn]] void ThrowNotInstalled(const SpeciesInfo& species) {
    PyErr_SetString(PyExc_LookupError,
                    ("species: the coefficients of " + std::string(species.name) +
                     " are not installed; install them with load_coefficients(path)")
                        .c_str());
    throw py::error_already_set();
}

std::shared_ptr<const CoefficientTable> ComputableTable(const SpeciesInfo& species) {
    auto table = InstalledTable();
    if (!table->CanCompute(species.code)) ThrowNotInstalled(species);
    return table;
}

// ---- results ------------------------------------------------------------------------------

// The core stores 0 where the model gives no value; Python gets NaN there.
double ValueOrNaN(double value) {
    return value == 0.0 ? std::numeric_limits<double>::quiet_NaN() : value;
}

std::string_view FieldName(int column) {
    return kFields[static_cast<std::size_t>(column)].name;
}

py::object Frame(py::dict columns, bool asFrame) {
    if (!asFrame) return columns;
    py::module_ pandas;
    try {
        pandas = py::module_::import("pandas");
    } catch (py::error_already_set& e) {
        if (!e.matches(PyExc_ImportError)) throw;
        PyErr_SetString(PyExc_ImportError,
                        "as_frame=True needs pandas (Debian package python3-pandas)");
        throw py::error_already_set();
    }
    return pandas.attr("DataFrame")(columns);
}

RunRequest MakeRequest(const SpeciesInfo& species, SiteIndex siteIndex, StockingLevel level,
                       int startAge, int periods) {
    RunRequest q;
    q.startAge = startAge;
    q.periodCount = periods;
    q.speciesName = species.name;
    q.species = species.code;
    q.siteIndex = siteIndex;
    q.stockingLevel = level;
    for (int c = 1; c < kColumnCount; ++c)
        q.characteristics.emplace_back(kFields[static_cast<std::size_t>(c)].label);
    return q;
}

// Rows 0 .. periods-1 of each grid, one after another, as the 24 columns; with a BONITA
// column of each grid's site index first when `siteIndices` is given.
py::dict Columns(const std::vector<SeriesGrid>& grids, int periods,
                 const std::vector<SiteIndex>* siteIndices) {
    const auto rows = static_cast<py::ssize_t>(grids.size()) * periods;
    py::dict out;
    if (siteIndices != nullptr) {
        py::array_t<std::int64_t> bonita(rows);
        auto b = bonita.mutable_unchecked<1>();
        for (std::size_t g = 0; g < grids.size(); ++g)
            for (int r = 0; r < periods; ++r)
                b(static_cast<py::ssize_t>(g) * periods + r) = (*siteIndices)[g];
        out["BONITA"] = bonita;
    }
    py::array_t<std::int64_t> age(rows);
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
    const auto table = InstalledTable();
    py::list list;
    for (const SpeciesInfo& s : kSpeciesCatalogue) {
        py::list classes;
        for (int n = s.minSiteIndex; n <= s.maxSiteIndex; ++n)
            if (n % 2 == 0) classes.append(n);
        const StockingLevel level = RunStockingLevel(s.code, false, -1);
        py::dict record;
        record["name"] = py::str(std::string(s.name));
        record["code"] = static_cast<int>(s.code);
        record["site_index_min"] = s.minSiteIndex;
        record["site_index_max"] = s.maxSiteIndex;
        record["site_index_classes"] = classes;
        record["default_level"] = level == 0 ? py::object(py::none()) : py::float_(level);
        record["differentiated_tables"] = s.differentiatedTables;
        record["computable"] = table->CanCompute(s.code);
        list.append(record);
    }
    return list;
}

void LoadCoefficients(py::handle path) {
    std::string file;
    try {
        file = py::module_::import("os").attr("fsencode")(path).cast<std::string>();
    } catch (py::error_already_set& e) {
        if (!e.matches(PyExc_TypeError)) throw;
        throw py::type_error("path: expected a file name (str, bytes or os.PathLike), got " +
                             TypeName(path) + " " + Repr(path));
    }
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        PyErr_SetObject(PyExc_FileNotFoundError,
                        py::make_tuple(ENOENT, std::strerror(ENOENT), path).ptr());
        throw py::error_already_set();
    }
    std::shared_ptr<const CoefficientTable> table;
    std::string error;
    {
        const py::gil_scoped_release release;
        try {
            table =
                std::make_shared<CoefficientTable>(LoadCoefficientFile(file, *InstalledTable()));
        } catch (const CoefficientFileError& e) {
            error = e.what();
        }
    }
    if (!table) throw py::value_error(error);
    Install(std::move(table));
}

py::object Series(py::handle speciesArg, py::handle siteIndexArg, py::handle levelArg,
                  py::handle startAgeArg, py::handle periodsArg, py::handle asFrameArg) {
    const SpeciesInfo& species = SpeciesArg(speciesArg);
    const long long siteIndex = IntegerArg(siteIndexArg, "site_index");
    if (siteIndex < species.minSiteIndex || siteIndex > species.maxSiteIndex)
        throw py::value_error("site_index: " + std::to_string(siteIndex) +
                              " is outside the range " + std::to_string(species.minSiteIndex) +
                              " to " + std::to_string(species.maxSiteIndex) + " of " +
                              std::string(species.name));
    const StockingLevel level = LevelArg(species, levelArg);
    const long long startAge = IntegerArg(startAgeArg, "start_age");
    if (startAge < kMinStartAge || startAge > kMaxStartAge || startAge % 5 != 0)
        throw py::value_error("start_age: " + std::to_string(startAge) +
                              " is not one of 5, 10, ..., 100");
    const long long periods = IntegerArg(periodsArg, "periods");
    if (periods < 1 || periods > kMaxPeriods)
        throw py::value_error("periods: " + std::to_string(periods) +
                              " is not an integer from 1 to 35");
    const bool asFrame = BoolArg(asFrameArg, "as_frame");
    const auto table = ComputableTable(species);

    const RunRequest request = MakeRequest(species, static_cast<SiteIndex>(siteIndex), level,
                                           static_cast<int>(startAge), static_cast<int>(periods));
    std::vector<SeriesGrid> grids(1);
    {
        const py::gil_scoped_release release;
        const GrowthModel model(*table);
        grids[0] = ComputeSeries(model, request);
    }
    return Frame(Columns(grids, static_cast<int>(periods), nullptr), asFrame);
}

py::object Book(py::handle speciesArg, py::handle levelArg, py::handle asFrameArg) {
    const SpeciesInfo& species = SpeciesArg(speciesArg);
    const StockingLevel level = LevelArg(species, levelArg);
    const bool asFrame = BoolArg(asFrameArg, "as_frame");
    const auto table = ComputableTable(species);

    std::vector<SiteIndex> siteIndices;
    for (int n = species.minSiteIndex; n <= species.maxSiteIndex; ++n)
        if (n % 2 == 0) siteIndices.push_back(n);
    std::vector<SeriesGrid> grids(siteIndices.size());
    {
        const py::gil_scoped_release release;
        const GrowthModel model(*table);
        for (std::size_t i = 0; i < siteIndices.size(); ++i)
            grids[i] = ComputeSeries(
                model, MakeRequest(species, siteIndices[i], level, kMinStartAge, kMaxPeriods));
    }
    return Frame(Columns(grids, kMaxPeriods, &siteIndices), asFrame);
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
}
