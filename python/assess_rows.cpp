// assess_rows(): the columns are written as the CSV bytes of an inventory file and run through
// BatchEngine, so every rule of a row (the stand column's area among them), every figure and
// every word is the batch's; the output's added cells are read back into arrays.
#include "python/assess_rows.h"

#include <pybind11/numpy.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/batch.h"
#include "batch/cells.h"
#include "model/compat.h"
#include "model/message_text.h"
#include "request/stand_row.h"
#include "series/fields.h"
#include "tables/table_cache.h"
#include "words/csv_cells.h"
#include "words/text.h"

namespace py = pybind11;

namespace vovazed::python {
namespace {

using assessment::BatchEngine;
using assessment::BatchError;
using assessment::BatchOptions;

// Input handed to the engine at a time: progress and Cancel are seen between two pieces.
constexpr std::size_t kPieceBytes = 256 * 1024;

// The file's separator: ";", so that numbers given as text may have a decimal comma, as in
// such a file. The output then writes its numbers with one.
constexpr char kSeparator = ';';

std::string TypeName(py::handle value) {
    return py::str(py::type::handle_of(value).attr("__name__"));
}

// ---- the columns as CSV bytes ---------------------------------------------------------------

void AppendNumber(std::string& out, double value) {
    if (std::isnan(value)) return;  // no value: an empty cell
    // The shortest form of a double needs at most 24 characters, so 64 leave ample room.
    char digits[64];
    // The shortest text that reads back as the same double; "inf" is read as a number too.
    const auto end = ToChars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// The rows of one column: a NumPy array of numbers, or any sequence of values.
class ColumnValues {
  public:
    // Text and bytes are sequences in Python too, so they are refused first; otherwise "abc" would
    // become a column of three rows. Afterwards exactly one store is filled: numbers_ when
    // ReadArray could take the column whole, otherwise items_.
    ColumnValues(std::string name, py::handle values) : name_(std::move(name)) {
        if (py::isinstance<py::str>(values) || py::isinstance<py::bytes>(values) ||
            PyByteArray_Check(values.ptr()) || !PySequence_Check(values.ptr()))
            throw py::type_error("columns: " + Quoted() + " must be a sequence of values (list, " +
                                 "tuple, NumPy array, pandas Series), got " + TypeName(values));
        if (py::hasattr(values, "dtype")) ReadArray(values);
        if (!numbers_) {
            // PySequence_Fast returns a new reference, to the same object for a list or tuple and
            // to a new list otherwise, so the reference is taken over here rather than counted
            // again.
            items_ = py::reinterpret_steal<py::object>(
                PySequence_Fast(values.ptr(), "columns: a column is not a sequence"));
            if (!items_) throw py::error_already_set();
            size_ = static_cast<std::size_t>(PySequence_Fast_GET_SIZE(items_.ptr()));
        }
    }

    const std::string& Name() const { return name_; }
    std::size_t Size() const { return size_; }

    void AppendCellOf(std::string& out, std::size_t row) const {
        // The cast to long long is exact because ReadArray keeps only integers below 2^53 in size.
        // A stored 120.0 is written as 120.
        if (numbers_) {
            const double value = numbers_->at(static_cast<py::ssize_t>(row));
            if (integers_)
                out += std::to_string(static_cast<long long>(value));
            else
                AppendNumber(out, value);
            return;
        }
        AppendValue(out, PySequence_Fast_GET_ITEM(items_.ptr(), static_cast<py::ssize_t>(row)),
                    row);
    }

  private:
    std::string Quoted() const { return QuotedText(name_); }

    // A NumPy array or pandas Series of numbers is read as doubles at once; whole numbers of
    // an integer dtype are written without a point. Other dtypes go value by value.
    void ReadArray(py::handle values) {
        // Either sets numbers_ and size_ together, or returns with numbers_ empty so that the
        // constructor falls back to single values. Booleans and arrays of numbers with another
        // number of dimensions than one are errors and do not fall back.
        const py::object dtype = values.attr("dtype");
        if (!py::hasattr(dtype, "kind")) return;
        const std::string kind = py::str(dtype.attr("kind"));
        if (kind == "b")
            throw py::type_error("columns: " + Quoted() + " holds booleans; give numbers or text");
        // Only floating, signed and unsigned dtypes pass. Object and text columns return here and
        // are read value by value.
        if (kind != "f" && kind != "i" && kind != "u") return;
        py::object array;
        try {
            array = py::module_::import("numpy").attr("asarray")(values, "float64");
        } catch (py::error_already_set&) {
            return;  // a nullable pandas column with missing values: value by value
        }
        if (array.attr("ndim").cast<int>() != 1)
            throw py::value_error("columns: " + Quoted() + " must be one-dimensional");
        integers_ = kind != "f";
        auto numbers = array.cast<py::array_t<double>>();
        // The limit itself is excluded as well, because 2^53 + 1 rounds to 2^53 and the two can no
        // longer be told apart. On this return integers_ stays true, which does no harm since it
        // is read only when numbers_ is set.
        if (integers_) {
            // Whole numbers beyond 2^53 would lose digits as doubles: value by value then.
            for (py::ssize_t i = 0; i < numbers.size(); ++i)
                if (std::fabs(numbers.at(i)) >= 9007199254740992.0) return;
        }
        numbers_ = std::move(numbers);
        size_ = static_cast<std::size_t>(numbers_->size());
    }

    // Writes one Python value as a cell, with the frequent types tested first. None and a NaN
    // write nothing and so leave an empty cell. The order of the tests matters, since several of
    // these types also pass a later test.
    void AppendValue(std::string& out, PyObject* value, std::size_t row) const {
        if (value == Py_None) return;
        if (PyUnicode_Check(value)) {
            Py_ssize_t size = 0;
            const char* text = PyUnicode_AsUTF8AndSize(value, &size);
            // The pending Python error is cleared because the exception thrown below replaces it
            // with one that names the column and row.
            if (text == nullptr) {
                PyErr_Clear();
                throw py::value_error("columns: " + Quoted() + ", row " + std::to_string(row) +
                                      ": the text is not valid Unicode (it holds a lone "
                                      "surrogate)");
            }
            assessment::batch::AppendCell(
                out, std::string_view(text, static_cast<std::size_t>(size)), kSeparator);
            return;
        }
        if (PyFloat_Check(value)) {  // float, numpy.float64
            AppendNumber(out, PyFloat_AS_DOUBLE(value));
            return;
        }
        // Python's bool is a subclass of int, so after the next test True would be written as 1.
        if (PyBool_Check(value)) Refuse(value, row);
        if (PyLong_Check(value)) {
            AppendInteger(out, value);
            return;
        }
        // The rarer kinds: NumPy's scalars, pandas' missing value.
        if (!others_) others_.emplace();
        // Asked before the index test, so that a NumPy bool is refused whatever it offers as an
        // index.
        if (py::isinstance(value, others_->numpyBool)) Refuse(value, row);
        if (PyIndex_Check(value)) {  // NumPy integers
            const py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(value));
            if (!index) throw py::error_already_set();
            AppendInteger(out, index.ptr());
            return;
        }
        // A narrower float is widened first and then written in full: a float32 of 0.1 becomes
        // 0.10000000149011612. A numpy.float64 never gets this far, being a Python float.
        if (py::isinstance(value, others_->numpyFloating)) {
            AppendNumber(out, py::handle(value).cast<double>());
            return;
        }
        // Compared by identity, since pandas.NA is a single object and comparing it with == gives
        // NA again instead of a truth value.
        if (!others_->pandasMissing.is_none() && value == others_->pandasMissing.ptr()) return;
        Refuse(value, row);
    }

    // Every digit of an int, however large.
    static void AppendInteger(std::string& out, PyObject* value) {
        // An int beyond 64 bits, such as 2^63, sets overflow and is written through Python's own
        // str. Without overflow, -1 is both a valid value and the error mark, so only then is the
        // error state asked.
        int overflow = 0;
        const long long small = PyLong_AsLongLongAndOverflow(value, &overflow);
        if (overflow == 0) {
            if (small == -1 && PyErr_Occurred()) throw py::error_already_set();
            out += std::to_string(small);
            return;
        }
        out += py::str(value).cast<std::string>();
    }

    // Types looked up once per column, where a value needs them.
    struct OtherKinds {
        py::object numpyBool = py::module_::import("numpy").attr("bool_");
        py::object numpyFloating = py::module_::import("numpy").attr("floating");
        py::object pandasMissing = PandasMissing();  // pandas.NA where pandas is in use

        static py::object PandasMissing() {
            // Looks among the modules already loaded instead of importing pandas. If pandas has
            // not been loaded, no value in the column can be its missing value, and the import
            // would only cost time.
            const py::dict modules = py::module_::import("sys").attr("modules");
            if (!modules.contains("pandas")) return py::none();
            return modules["pandas"].attr("NA");
        }
    };

    [[noreturn]] void Refuse(PyObject* value, std::size_t row) const {
        throw py::type_error("columns: " + Quoted() + ", row " + std::to_string(row) +
                             ": expected a number, a str or None, got " + TypeName(value) + " " +
                             EscapedText(std::string(py::repr(value))));
    }

    std::string name_;
    std::size_t size_ = 0;
    std::optional<py::array_t<double>> numbers_;
    // Has a meaning only while numbers_ is set.
    bool integers_ = false;
    py::object items_;  // the values as a list or tuple, for the other columns
    mutable std::optional<OtherKinds> others_;
};

// Lists the accepted columns for an error message, each as its English name with the second of its
// header names in brackets, as in "mean_height (stredna_vyska)".
std::string ColumnChoices() {
    std::string list;
    for (const assessment::StandColumn& c : assessment::kStandColumns) {
        if (!list.empty()) list += ", ";
        list += std::string(c.english) + " (" + std::string(c.names[1]) + ")";
    }
    return list;
}

// Asks only for an items() method, which serves a dict and a DataFrame alike. The order of the
// columns is kept and becomes the order of the header, and each column's length is compared with
// the first one's. An empty dict gives an empty list.
std::vector<ColumnValues> ReadColumns(py::handle columns) {
    if (!py::hasattr(columns, "items"))
        throw py::type_error(
            "columns: expected a dict (or a pandas DataFrame) of column name -> values, got " +
            TypeName(columns));
    std::vector<ColumnValues> read;
    for (const py::handle item : columns.attr("items")()) {
        const py::tuple pair = py::reinterpret_borrow<py::tuple>(item);
        if (!py::isinstance<py::str>(pair[0]))
            throw py::type_error("columns: a column's name must be a str, got " +
                                 TypeName(pair[0]) + " " +
                                 EscapedText(std::string(py::repr(pair[0]))));
        Py_ssize_t size = 0;
        const char* text = PyUnicode_AsUTF8AndSize(pair[0].ptr(), &size);
        if (text == nullptr) {
            PyErr_Clear();
            throw py::value_error("columns: a column's name is not valid Unicode");
        }
        std::string name(text, static_cast<std::size_t>(size));
        // Checks only that the name is known. Two names of the same field, such as mean_height and
        // stredna_vyska, both pass here and reach the engine as two columns.
        if (!assessment::FieldOfColumnName(name))
            throw py::value_error("columns: " + QuotedText(name) +
                                  " is not a column of an inventory; the columns are " +
                                  ColumnChoices());
        read.emplace_back(std::move(name), pair[1]);
        // The first column has nothing to be compared with; from the second on, a difference is
        // reported with both lengths.
        if (read.size() > 1 && read.back().Size() != read.front().Size())
            throw py::value_error("columns: " + QuotedText(read.back().Name()) + " has " +
                                  std::to_string(read.back().Size()) + " values, " +
                                  QuotedText(read.front().Name()) + " " +
                                  std::to_string(read.front().Size()));
    }
    return read;
}

// Writes the header line and then one line for each row. The row count must not exceed the size of
// any column, which ReadColumns ensures by refusing unequal lengths. Without columns the result is
// a single line end.
std::string InventoryText(const std::vector<ColumnValues>& columns, std::size_t rows) {
    std::string csv;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (c > 0) csv += kSeparator;
        assessment::batch::AppendCell(csv, columns[c].Name(), kSeparator);
    }
    csv += '\n';
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (c > 0) csv += kSeparator;
            columns[c].AppendCellOf(csv, r);
        }
        csv += '\n';
    }
    return csv;
}

// ---- the output read back -------------------------------------------------------------------

// A number cell of the batch's output (a decimal comma); NaN for an empty one.
double ReadOutputNumber(std::string_view cell, std::string_view column) {
    if (cell.empty()) return std::numeric_limits<double>::quiet_NaN();
    char digits[64];
    // The digits are copied into a fixed buffer, so a longer cell has to be refused before the
    // copy.
    if (cell.size() >= sizeof digits)
        throw std::logic_error("the batch wrote " + QuotedText(cell) + " in its number column " +
                               std::string(column));
    // Every comma becomes a point, so "12,5" is read as 12.5. A cell with two commas stops the
    // reader at the second point, and the end check below then throws.
    std::replace_copy(cell.begin(), cell.end(), digits, ',', '.');
    double value = 0;
    const auto [end, error] = FromChars(digits, digits + cell.size(), value);
    if (error != std::errc() || end != digits + cell.size())
        throw std::logic_error("the batch wrote " + QuotedText(cell) + " in its number column " +
                               std::string(column));
    return value;
}

// The CSV records of the batch's output (or of its totals) in pieces as they come, cut into
// cells per column: the columns from `firstColumn` on, numbers except those named as text.
class OutputColumns {
  public:
    // allText: every column as text (the totals, typed once all are read).
    OutputColumns(std::size_t firstColumn, std::vector<std::string_view> textColumns,
                  bool allText = false)
        : first_(firstColumn), text_(std::move(textColumns)), allText_(allText) {}

    // Pieces may end anywhere, even inside a quoted cell, so the unfinished record and the quote
    // state are kept between calls. A doubled quote inside a cell flips the state twice and leaves
    // it as it was, and a line end within quotes does not close the record.
    void Push(std::string_view bytes) {
        pending_ += bytes;
        std::size_t start = 0;
        for (std::size_t i = scanned_; i < pending_.size(); ++i) {
            const char c = pending_[i];
            if (c == '"') {
                quoted_ = !quoted_;
            } else if (c == '\n' && !quoted_) {
                // The view points into pending_, so Record must copy what it keeps before the
                // erase below.
                Record(std::string_view(pending_).substr(start, i - start));
                start = i + 1;
            }
        }
        pending_.erase(0, start);
        // What is left has been scanned already. After "1;2\n3" the record "1;2" is done, "3"
        // stays pending and the next call begins at index 1; scanning it again would count its
        // quotes twice.
        scanned_ = pending_.size();
    }

    // The end of the output: a last record without a line end.
    void Finish() {
        // Output that ends with a line end leaves nothing pending, so no extra empty row appears.
        if (!pending_.empty()) Record(pending_);
        pending_.clear();
        scanned_ = 0;
    }

    struct Column {
        std::string name;
        bool text = false;
        std::vector<double> numbers;
        std::vector<std::string> texts;
    };
    // Handed out for changing, so that the numbers can be moved into arrays instead of copied.
    std::vector<Column>& Columns() { return columns_; }
    std::size_t Rows() const { return rows_; }

  private:
    // The first record is taken as the header and sets up the columns; each later one adds exactly
    // one value to every column, so all columns stay rows_ long.
    void Record(std::string_view record) {
        if (!record.empty() && record.back() == '\r') record.remove_suffix(1);
        if (!header_) {
            if (record.starts_with(assessment::kUtf8Bom))
                record.remove_prefix(assessment::kUtf8Bom.size());
            cells_.Split(record, kSeparator);
            // Counts every cell of the header, including those before first_ that are not kept,
            // because the length check on later records compares whole records.
            header_ = cells_.Count();
            for (std::size_t i = first_; i < cells_.Count(); ++i) {
                Column column;
                column.name = std::string(cells_[i]);
                column.text =
                    allText_ || std::find(text_.begin(), text_.end(), column.name) != text_.end();
                columns_.push_back(std::move(column));
            }
            return;
        }
        // A row of empty cells comes back as a blank line when it has one column.
        const bool blank = record.empty();
        if (!blank && (!cells_.Split(record, kSeparator) || cells_.Count() != *header_))
            throw std::logic_error("the batch wrote a record of another length than its header");
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            // With three input columns first_ is 3, so column 0 here reads cell 3 of the record.
            // On a blank line each text column gets an empty string and each number column a NaN.
            const std::string_view cell = blank ? std::string_view() : cells_[first_ + c];
            Column& column = columns_[c];
            if (column.text)
                column.texts.emplace_back(cell);
            else
                column.numbers.push_back(ReadOutputNumber(cell, column.name));
        }
        ++rows_;
    }

    std::size_t first_;
    // Views, not copies: the names given to the constructor must live as long as this object.
    std::vector<std::string_view> text_;
    bool allText_;
    std::string pending_;
    std::size_t scanned_ = 0;
    bool quoted_ = false;
    std::optional<std::size_t> header_;
    assessment::Cells cells_;
    std::vector<Column> columns_;
    std::size_t rows_ = 0;
};

// The vector moves to the heap and the array uses its memory directly. The capsule is the array's
// base object and deletes the vector once nothing refers to that memory, so the numbers are not
// copied.
py::array NumberArray(std::vector<double>&& numbers) {
    auto* owned = new std::vector<double>(std::move(numbers));
    const py::capsule free(owned, [](void* p) { delete static_cast<std::vector<double>*>(p); });
    return py::array_t<double>(static_cast<py::ssize_t>(owned->size()), owned->data(), free);
}

// Whole numbers without a point in every cell (the totals' counts): an int64 array.
std::optional<py::array> IntegerArray(const std::vector<std::string>& cells) {
    // Filled while the cells are checked. The first cell that is empty or not wholly digits, such
    // as "12,5", drops the array, and the caller then reads the column as floating-point numbers.
    py::array_t<std::int64_t> array(static_cast<py::ssize_t>(cells.size()));
    std::int64_t* out = array.mutable_data();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::string& cell = cells[i];
        const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), out[i]);
        if (cell.empty() || error != std::errc() || end != cell.data() + cell.size())
            return std::nullopt;
    }
    return array;
}

py::array TextArray(const std::vector<std::string>& texts) {
    const py::object array = py::module_::import("numpy").attr("full")(
        static_cast<py::ssize_t>(texts.size()), py::str(""),
        py::module_::import("builtins").attr("object"));
    // The slots are written directly, without NumPy's own assignment. The temporary array object
    // shares the memory of `array`, which stays alive until the return.
    auto** cells = static_cast<PyObject**>(py::array(array).mutable_data());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].empty()) continue;  // the one empty str stands for every empty cell
        py::str text(texts[i]);
        // Each slot owns a reference. The new string's reference is handed over by release(), and
        // Py_SETREF drops the one held on the shared empty string.
        Py_SETREF(cells[i], text.release().ptr());
    }
    return array;
}

// The added columns; without the table's fields unless `tableValues`.
py::dict ResultDict(std::vector<OutputColumns::Column>& columns, bool tableValues) {
    // Moves the numbers out of the columns, so they can be turned into a dict only once.
    py::dict out;
    for (OutputColumns::Column& c : columns) {
        // The table's fields are recognised by name, against the same list the model uses, so a
        // field added to kFields is covered without a change here.
        const bool field = std::any_of(kFields.begin(), kFields.end(),
                                       [&](const FieldInfo& f) { return f.name == c.name; });
        if (field && !tableValues) continue;
        out[py::str(c.name)] = c.text ? TextArray(c.texts) : NumberArray(std::move(c.numbers));
    }
    return out;
}

// The totals: the stand as text, counts as int64, the rest as float64.
py::dict TotalsDict(std::string_view totalsText) {
    // All cells are kept as text at first, because a column's type is known only after its last
    // cell has been seen: a single empty cell turns a column of whole numbers into floating-point
    // numbers.
    OutputColumns read(0, {}, true);
    read.Push(totalsText);
    read.Finish();
    py::dict out;
    bool first = true;
    for (OutputColumns::Column& c : read.Columns()) {
        // The first column stays text even if every stand is named by a number, such as "12",
        // which the integer test would otherwise accept.
        if (first) {
            out[py::str(c.name)] = TextArray(c.texts);
            first = false;
        } else if (std::optional<py::array> counts = IntegerArray(c.texts)) {
            out[py::str(c.name)] = *counts;
        } else {
            std::vector<double> numbers;
            numbers.reserve(c.texts.size());
            for (const std::string& cell : c.texts)
                numbers.push_back(ReadOutputNumber(cell, c.name));
            out[py::str(c.name)] = NumberArray(std::move(numbers));
        }
    }
    return out;
}

// ---- the call -------------------------------------------------------------------------------

Language LanguageArg(py::handle value) {
    // None takes the module's current language. The two codes are compared exactly, so "EN" is
    // refused.
    if (value.is_none()) return ModuleLanguage();
    if (py::isinstance<py::str>(value)) {
        const std::string text = py::str(value);
        if (text == "en") return Language::kEnglish;
        if (text == "sk") return Language::kSlovak;
    }
    throw py::value_error("language: expected \"en\" or \"sk\", got " +
                          EscapedText(std::string(py::repr(value))));
}

std::string TableTextArg(py::handle value) {
    // An empty result means that no table was given, which is why an empty name from the caller is
    // an error below.
    if (value.is_none()) return {};
    std::string text;
    if (py::isinstance<py::str>(value)) {
        Py_ssize_t size = 0;
        const char* utf8 = PyUnicode_AsUTF8AndSize(value.ptr(), &size);
        if (utf8 == nullptr) {
            PyErr_Clear();
            throw py::value_error(
                "table: the text is not valid Unicode (it holds a lone surrogate)");
        }
        text.assign(utf8, static_cast<std::size_t>(size));
    } else if (py::hasattr(value, "__fspath__")) {
        // os.fsencode gives the path's bytes in the file system's encoding, so names that are not
        // valid Unicode can be passed as well.
        text = py::module_::import("os").attr("fsencode")(value).cast<std::string>();
        if (!assessment::NamesTableFile(text)) text = "./" + text;  // a file, never a name
    } else {
        throw py::type_error(
            "table: expected a table's name (str) or a file name "
            "(os.PathLike), got " +
            TypeName(value));
    }
    if (text.empty()) throw py::value_error("table: the name is empty");
    // A file name ends at its first NUL when it reaches the operating system, so the rest of the
    // text would be ignored without a word.
    if (text.find('\0') != std::string::npos)
        throw py::value_error("table: " + QuotedText(text) + " holds a NUL character");
    return text;
}

// Arguments are checked and the whole inventory is written as text while the interpreter lock is
// held. The engine then runs without the lock, and its output is collected in plain C++
// containers. Python objects are made and errors raised only after the lock is back.
py::object AssessRows(const ModuleData& data, const py::object& cancelled, py::handle columnsArg,
                      py::handle tableArg, py::handle languageArg, bool totals, bool tableValues,
                      py::handle progress) {
    const Language language = LanguageArg(languageArg);
    const std::string table = TableTextArg(tableArg);
    if (!progress.is_none() && !PyCallable_Check(progress.ptr()))
        throw py::type_error("progress: expected a callable(done, total), got " +
                             TypeName(progress));
    const std::vector<ColumnValues> columns = ReadColumns(columnsArg);
    // ReadColumns made all lengths equal, so the first column's speaks for all.
    const std::size_t rows = columns.empty() ? 0 : columns.front().Size();
    const std::string csv = InventoryText(columns, rows);

    // Held in a local for the whole call, since the engine is given the object behind it and not
    // the holder.
    const auto grids = data.grids();
    // The options carry only a pointer to this cache, so it is declared before the engine and
    // outlives it.
    const assessment::TableCache source(data.tableFolders());
    BatchOptions options;
    options.language = language;
    options.tables = &source;
    options.table = table;
    options.totals = totals;
    // The output repeats the input columns first, so the added ones begin at the number of columns
    // given. The three named here are kept as text, all others must read as numbers.
    OutputColumns output(columns.size(), {"notes", assessment::kTableColumnName, "error"});
    std::string totalsText;
    std::optional<std::string> failure;  // a refused input, in the language asked for
    bool stopped = false;
    {
        BatchEngine engine(*grids, options);
        engine.SetTotalBytes(csv.size());
        // Called while the interpreter lock is released, so nothing it reaches may touch a Python
        // object.
        const auto sink = [&](std::string_view bytes) { output.Push(bytes); };
        // Progress, Ctrl+C and the caller's exceptions between two pieces; any of them cancels.
        const auto goOn = [&]() -> bool {
            // Takes the lock back for the length of one check. A false answer has two meanings,
            // told apart later: with a Python error pending it was a signal or an exception from
            // the callback, without one the callback returned False.
            const py::gil_scoped_acquire acquire;
            if (PyErr_CheckSignals() != 0) return false;
            if (progress.is_none()) return true;
            // Capped at the row count, so the callback never sees more rows done than there are.
            const std::uint64_t done = std::min<std::uint64_t>(engine.Progress().rowsDone, rows);
            PyObject* answer =
                PyObject_CallFunction(progress.ptr(), "KK", static_cast<unsigned long long>(done),
                                      static_cast<unsigned long long>(rows));
            if (answer == nullptr) return false;
            // Only the object False cancels. None, 0 or an empty list go on, as they are other
            // objects.
            const bool stop = answer == Py_False;
            Py_DECREF(answer);
            return !stop;
        };
        // Declared after the engine, so it is destroyed first: the lock is held again by the time
        // the engine is torn down.
        const py::gil_scoped_release release;
        try {
            // For 600000 bytes the pieces are 262144, 262144 and 75712 long, as substr shortens
            // the last one. The check follows every piece, so a run can still be cancelled after
            // the last.
            for (std::size_t at = 0; at < csv.size() && !stopped; at += kPieceBytes) {
                engine.Feed(std::string_view(csv).substr(at, kPieceBytes), sink);
                if (!goOn()) {
                    stopped = true;
                    engine.Cancel();
                }
            }
            // Called after a cancel as well, because it delivers the summary. The last pending
            // record and the totals are taken only from a run that was not stopped.
            const assessment::BatchSummary summary = engine.Finish(sink);
            stopped = stopped || summary.cancelled;
            if (!stopped) {
                output.Finish();
                if (totals) totalsText = engine.TotalsText();
            }
        } catch (const BatchError& e) {
            // Only the message is kept. The Python exception is raised after the block, when the
            // lock is held again.
            failure = e.Message(language);
        }
    }
    // This order decides which error the caller sees. An exception from the callback also sets
    // stopped, so it has to be raised first; otherwise it would be replaced by Cancelled.
    if (PyErr_Occurred()) throw py::error_already_set();  // the callback's or a signal's
    if (failure) throw py::value_error(*failure);         // the batch says where: "line 1: ..."
    if (stopped) {
        PyErr_SetString(cancelled.ptr(), "assess_rows: cancelled by progress()");
        throw py::error_already_set();
    }
    // Every input row must come back as one output row, since the caller matches the arrays to its
    // own rows by index alone.
    if (output.Rows() != rows)
        throw std::logic_error("the batch wrote " + std::to_string(output.Rows()) + " rows for " +
                               std::to_string(rows));
    py::dict result = ResultDict(output.Columns(), tableValues);
    if (!totals) return result;
    return py::make_tuple(result, TotalsDict(totalsText));
}

bool FlagArg(py::handle value, const char* name) {
    // Only a real bool is accepted, so 1, "yes" or None raise a TypeError instead of being judged
    // by their truth value.
    if (!PyBool_Check(value.ptr()))
        throw py::type_error(std::string(name) + ": expected True or False, got " +
                             TypeName(value));
    return value.ptr() == Py_True;
}

py::object InventoryColumn(py::handle name) {
    if (!py::isinstance<py::str>(name))
        throw py::type_error("name: expected a str, got " + TypeName(name));
    Py_ssize_t size = 0;
    const char* text = PyUnicode_AsUTF8AndSize(name.ptr(), &size);
    // Unlike ReadColumns, which raises for such a name, this answers None, as for any other name
    // that is not a column.
    if (text == nullptr) {
        PyErr_Clear();
        return py::none();  // no column is named so
    }
    const std::optional<assessment::StandField> field =
        assessment::FieldOfColumnName(std::string_view(text, static_cast<std::size_t>(size)));
    if (!field) return py::none();
    return py::str(std::string(assessment::ColumnOf(*field).english));
}

py::list InventoryColumns() {
    py::list out;
    // Not every column fills all slots of its name list, so the empty ones are left out.
    for (const assessment::StandColumn& c : assessment::kStandColumns) {
        py::dict column;
        column["name"] = std::string(c.english);
        column["label"] = std::string(c.slovak);
        py::list names;
        for (const std::string_view n : c.names)
            if (!n.empty()) names.append(std::string(n));
        column["names"] = names;
        out.append(column);
    }
    return out;
}

}  // namespace

void RegisterAssessRows(py::module_& m, ModuleData data) {
    // The call returns a new reference, which is taken over here; a null means the class could not
    // be made and a Python error is pending.
    const py::object cancelled = py::reinterpret_steal<py::object>(PyErr_NewExceptionWithDoc(
        "vovazed_ider.Cancelled", "assess_rows() was cancelled by its progress callback.",
        PyExc_Exception, nullptr));
    if (!cancelled) throw py::error_already_set();
    m.attr("Cancelled") = cancelled;

    m.def(
        "assess_rows",
        [data, cancelled](py::handle columns, py::handle table, py::handle language,
                          py::handle totals, py::handle tableValues, py::handle progress) {
            // The function object holds its own copies of the module data and the exception class,
            // so both last as long as it does. The two flags are checked before AssessRows starts,
            // so a wrong flag is reported ahead of any other argument.
            return AssessRows(data, cancelled, columns, table, language, FlagArg(totals, "totals"),
                              FlagArg(tableValues, "table_values"), progress);
        },
        py::arg("columns"), py::kw_only(), py::arg("table") = py::none(),
        py::arg("language") = py::none(), py::arg("totals") = false, py::arg("table_values") = true,
        py::arg("progress") = py::none(),
        R"doc(assess_rows(columns, *, table=None, language=None, totals=False, table_values=True, progress=None)

An inventory assessed exactly as `vovazed-ider-cli assess --input` assesses the same rows in
a file: the same rules (the stand column among them: rows of one stand share its area),
the same figures as that command writes them and the same words.
  columns   a dict (or pandas DataFrame) from an inventory column's name to its values,
            all of one length: species|drevina (name or code), table|tabulka (a yield
            table's name or file, instead of a species), age|vek, mean_height|stredna_vyska,
            top_height|horna_vyska, basal_area|kruhova_zakladna, level|zasobova_uroven,
            stocking|zakmenenie, share|zastupenie, area|vymera, stand|porast; any case,
            with or without diacritics. A value is a str (read as a cell of a file with
            ";" is: a number in text may have a decimal comma), an int, a float (written
            so that it reads back exactly), or None or NaN for an empty cell; a NumPy
            array or pandas Series of numbers is taken whole. A name the batch does not
            read raises ValueError.
  table     a yield table (an installed table's name or a file) for every row that names
            none, as --table; then no row may give a species
  language  "en" (None) or "sk": the language of the notes and errors (--language)
  totals    also the sums by stand, as --totals writes them (needs a stand column)
  table_values  False leaves the 24 table fields out of the result
  progress  None, or a callable(done, total) called from time to time with the rows
            assessed so far and all rows; returning False cancels (None or True goes on)
Returns a dict of the columns the batch adds, in its order: site_index, site_index_class,
stocking, the 24 fields VEK ... CPP (with table_values), growing_stock_ha, growing_stock, increment_ha,
increment, thinning_ha, thinning as float64 arrays (the numbers as the command writes them,
rounded to its decimals; NaN for an empty cell), then notes, yield_table and error as object
arrays of str ("" for an empty cell). With totals=True a tuple (that dict, totals): totals a
dict of the columns stand (str), area, growing_stock, increment, thinning (float64, NaN
for none), rows, rows_with_errors, rows_incomplete (int64), one entry per stand in the
order the stands first appear and a last one for all rows ("(total)", "(spolu)").
A row that cannot be assessed gets its reason in error and the run goes on. Messages count
lines as the file would: line 1 is the header, the row at index k is line k + 2 (later when
a cell before it holds a line break).
Raises ValueError when the columns are refused (a column missing or given twice, a
name unknown, lengths that differ, a table that cannot be read), TypeError for values
that are neither numbers nor text, Cancelled when progress returned False; an exception
raised by progress, or KeyboardInterrupt, cancels the run and propagates. Uses every core
and releases the interpreter lock while it computes.)doc");

    m.def("inventory_columns", &InventoryColumns, R"(inventory_columns() -> list[dict]

The columns of an inventory that the batch reads (assess_rows(), assess --input), in its
order: name (the English name, the key of assess_rows()'s columns), label (its Slovak name
as messages use it: "Drevina", "Stredná výška") and names (the header names that give it,
English first, then Slovak without diacritics: ["mean_height", "stredna_vyska"]).)");

    m.def("inventory_column", &InventoryColumn, py::arg("name"),
          R"(inventory_column(name) -> str | None

The inventory column that a column named `name` gives the batch (assess_rows(), assess
--input): its English name ("species" for "Drevina", "mean_height" for "stredna_vyska"),
or None when the batch does not read such a column. Any case, with or without diacritics.)");
}

// One setting for the whole process, created at the first call as English. It is returned by
// reference, so a caller can change it, and LanguageArg reads it whenever no language is given.
Language& ModuleLanguage() {
    static Language language = Language::kEnglish;
    return language;
}

}  // namespace vovazed::python
