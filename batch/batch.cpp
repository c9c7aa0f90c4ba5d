/*
 * Turns a CSV inventory of stands, fed in arbitrary pieces, into the same rows with assessment
 * columns added. The feeding thread cuts the bytes into records; the first fixes the layout, and
 * later ones pass the stand book, when one is kept, in input order. With one thread they are
 * assessed at once; otherwise they are packed into chunks for workers, whose output reaches the
 * sink in input order. Queues and done marks are shared under one mutex, progress and cancel
 * through atomics. Callers feed everything, then finish, which drains and joins the workers and
 * fills the summary.
 */
#include "batch/batch.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "words/csv_cells.h"
#include "request/stand_row.h"
#include "request/stand_result.h"
#include "words/text.h"
#include "model/message_text.h"
#include "series/atomic_file.h"
#include "series/file_io.h"
#include "series/number_format.h"

namespace vovazed::assessment {

namespace {

using Clock = std::chrono::steady_clock;

// Takes the message in both languages, since the language shown to the user is picked later. Being
// noreturn, it ends a failed check by itself: code after the check may rely on the condition
// having held.
[[noreturn]] void Refuse(const std::string& english, const std::string& slovak) {
    throw BatchError(english, slovak);
}

// An input file that cannot be read; its message names it already.
class InputError : public BatchError {
  public:
    using BatchError::BatchError;
};

// An unclosed quote makes the lines below it part of one cell, so the line named is where the
// record began, which may be far above the place where the limit was hit.
std::string LineTooLongEnglish(std::uint64_t line, std::size_t max, bool quoted) {
    return "line " + std::to_string(line) + " is longer than " + std::to_string(max) + " bytes" +
           (quoted ? " (a quoted cell opened there is not closed?)" : "");
}

std::string LineTooLongSlovak(std::uint64_t line, std::size_t max, bool quoted) {
    return "riadok " + std::to_string(line) + " je dlhší ako " + std::to_string(max) + " bajtov" +
           (quoted ? " (nie je v ňom neuzavretá bunka v úvodzovkách?)" : "");
}

// ---- Records: the input cut where a line ends outside quotes ----

struct Record {
    // A view into the fed piece, into carry_ or into a chunk's input. From the splitter it is
    // valid during the callback alone, so bytes needed later have to be copied, as OnRecord does
    // for the workers.
    std::string_view bytes;  // without its line end
    std::string_view eol;    // "\n", "\r\n", "\r", or "" at the end of the input
    // Counted from 1, with the line ends inside quoted cells included, so it agrees with the line
    // numbers of a text editor.
    std::uint64_t line = 0;  // where it starts
    bool openQuote = false;  // the input ended inside a quoted cell
};

// Cuts bytes fed in pieces of any size into records. A quote opens a quoted cell only at the
// start of a cell (after a separator or at the start of the record); inside one, a doubled
// quote is a quote and line ends belong to the cell.
class RecordSplitter {
  public:
    explicit RecordSplitter(std::size_t maxRecordBytes) : max_(maxRecordBytes) {
        for (unsigned char c : {'"', '\n', '\r'}) special_[c] = true;
    }

    // Separators a quote may follow to open a cell; before the header is read, both.
    void SetSeparator(char sep) { separators_ = {sep, sep}; }

    // Calls onRecord(const Record&) for each record the bytes complete; it returns false to
    // stop (the rest of the bytes is dropped).
    template <class OnRecord>
    void Feed(std::string_view bytes, OnRecord&& onRecord) {
        // An empty piece says nothing about what follows a pending CR, so that record goes on
        // waiting; the code below also reads bytes[0].
        if (bytes.empty()) return;
        std::size_t pos = 0;
        if (crPending_) {  // the record before ended with a CR at the end of the last piece
            crPending_ = false;
            const bool lf = bytes[0] == '\n';
            // carry_ ends with the pending CR, which is not part of the record's content.
            const std::size_t contentSize = carry_.size() - 1;
            if (lf) carry_ += '\n';
            // The view is taken after the '\n' was appended, because the append may move carry_'s
            // buffer.
            const Record record = MakeRecord(std::string_view(carry_).substr(0, contentSize),
                                             lf ? "\r\n" : "\r", false);
            pos = lf ? 1 : 0;
            const bool go = onRecord(record);
            // Counted after the callback: during it Consumed() still stops before this record, and
            // InputEnd adds the record's own length to that.
            consumed_ += carry_.size();
            carry_.clear();
            if (!go) return;
        } else if (!carry_.empty()) {
            // The carried size tells the scan that bytes[0] continues a record, so a quote there
            // is judged by the last byte of carry_ and not taken for the start of a cell.
            const std::optional<End> end = Scan(bytes, 0, carry_.size());
            if (!end) {
                carry_.append(bytes);
                CheckLength(carry_.size());
                return;
            }
            // The scan's offsets are relative to the new piece. With "ab" carried and the piece
            // "c\r\nd", content is 1 and next is 3: the record is carry_'s first 3 bytes, carry_
            // grows to "abc\r\n", and cutting goes on at "d".
            const std::size_t contentSize = carry_.size() + end->content;
            carry_.append(bytes.substr(0, end->next));
            const Record record = MakeRecord(std::string_view(carry_).substr(0, contentSize),
                                             Eol(carry_, contentSize), false);
            pos = end->next;
            const bool go = onRecord(record);
            consumed_ += carry_.size();
            carry_.clear();
            if (!go) return;
        }
        while (pos < bytes.size()) {
            // Records that lie wholly inside the piece are handed out as views of it, without a
            // copy; just the unfinished tail goes to carry_.
            const std::optional<End> end = Scan(bytes, pos, 0);
            if (!end) {
                carry_.assign(bytes.substr(pos));
                CheckLength(carry_.size());
                return;
            }
            const Record record =
                MakeRecord(bytes.substr(pos, end->content - pos), Eol(bytes, end->content), false);
            const std::size_t next = end->next;
            const bool go = onRecord(record);
            consumed_ += next - pos;
            pos = next;
            if (!go) return;
        }
    }

    // The last record, when the input does not end with a line end.
    template <class OnRecord>
    void Finish(OnRecord&& onRecord) {
        if (carry_.empty() && !crPending_) return;
        // A quote as the very last byte has set quoteSeen_ and counts as the closing one, so "x"
        // at the end of the input is complete, while "x without it is open.
        const bool open = inQuotes_ && !quoteSeen_;
        std::string_view content = carry_;
        std::string_view eol;
        if (crPending_) {
            // The input ended right after a CR, so no LF can follow any more and the CR alone is
            // the line end.
            content.remove_suffix(1);
            eol = "\r";
        }
        const Record record = MakeRecord(content, eol, open);
        onRecord(record);
        consumed_ += carry_.size();
        carry_.clear();
        crPending_ = false;
    }

    // Bytes of the input in the records handed out.
    std::uint64_t Consumed() const { return consumed_; }
    std::uint64_t NextLine() const { return nextLine_; }

  private:
    struct End {
        std::size_t content;  // where the record's bytes end
        std::size_t next;     // where the next record starts
    };

    // Returns literals and not views of the bytes, so the result does not depend on carry_ or the
    // fed piece. An index past the end means the record had no line end.
    std::string_view Eol(std::string_view bytes, std::size_t at) const {
        if (at >= bytes.size()) return {};
        if (bytes[at] == '\n') return "\n";
        return at + 1 < bytes.size() && bytes[at + 1] == '\n' ? "\r\n" : "\r";
    }

    Record MakeRecord(std::string_view content, std::string_view eol, bool open) {
        // Checked before nextLine_ moves on, so the refusal names the line where this record
        // starts.
        if (content.size() > max_) Refuse(content.size());
        Record r{content, eol, nextLine_, open};
        nextLine_ += 1 + innerLines_;
        innerLines_ = 0;
        // The quote state belongs to one record; carried over, it would make the next record start
        // inside a cell.
        inQuotes_ = quoteSeen_ = innerCr_ = false;
        return r;
    }

    // Stops an unfinished record from growing without bound in carry_. The 2 leaves room for a
    // line end that is already carried; the exact limit is applied to the content in MakeRecord.
    // With a limit of 10, a carry of 12 bytes passes and 13 is refused.
    void CheckLength(std::size_t size) const {
        if (size > max_ + 2) Refuse(size);
    }

    [[noreturn]] void Refuse(std::size_t) const {
        const bool quoted = inQuotes_ && !quoteSeen_;
        // Qualified, because this member hides the free function of the same name.
        assessment::Refuse(LineTooLongEnglish(nextLine_, max_, quoted),
                           LineTooLongSlovak(nextLine_, max_, quoted));
    }

    // Decides whether a quote at i begins a quoted cell, by the byte before it. That byte may lie
    // in this piece or, at the start of a continued record, at the end of carry_. With neither,
    // the record itself starts here and the quote opens a cell.
    bool OpensCell(std::string_view bytes, std::size_t i, std::size_t recordStart,
                   std::size_t carried) const {
        char previous;
        if (i > recordStart)
            previous = bytes[i - 1];
        else if (carried > 0)
            previous = carry_.back();
        else
            return true;
        return previous == separators_[0] || previous == separators_[1];
    }

    // Continues the record from `from`; `carried` bytes of it are in carry_ already.
    std::optional<End> Scan(std::string_view bytes, std::size_t from, std::size_t carried) {
        // The quote flags and line counters are members, so a record may be split at any byte,
        // even between the two quotes of a doubled one, and the scan goes on as if the bytes had
        // come together.
        const std::size_t recordStart = from;
        std::size_t i = from;
        const char* data = bytes.data();
        const std::size_t size = bytes.size();
        while (i < size) {
            if (!inQuotes_) {
                while (i < size && !special_[static_cast<unsigned char>(data[i])]) ++i;
                if (i == size) break;
                const char c = data[i];
                if (c == '"') {
                    // A quote in the middle of a cell, as in 5"x, is an ordinary byte; it must not
                    // open a cell, or the following lines would be swallowed.
                    if (OpensCell(bytes, i, recordStart, carried)) inQuotes_ = true;
                    ++i;
                    continue;
                }
                if (c == '\n') return End{i, i + 1};
                // CR: its record ends here; a LF right after belongs to the same line end.
                if (i + 1 < size) return End{i, data[i + 1] == '\n' ? i + 2 : i + 1};
                // Whether a LF belongs to this line end is known with the next piece. The caller
                // stores the bytes with the CR in carry_, and Feed or Finish completes the record
                // from there.
                crPending_ = true;
                return std::nullopt;
            }
            const char c = data[i];
            if (quoteSeen_) {  // the quote before was a closing one or the first of two
                // For "x""y" followed by a line end: the quote after x sets the flag, the next
                // quote clears it and the cell goes on; the quote after y sets it again, and the
                // line end then closes the cell and ends the record.
                quoteSeen_ = false;
                if (c == '"') {
                    ++i;
                    continue;
                }
                // Going round again without moving i lets a separator or line end after the
                // closing quote be handled by the branch for unquoted bytes.
                inQuotes_ = false;
                continue;  // this byte again, outside the quotes
            }
            if (c == '"') {
                quoteSeen_ = true;
                innerCr_ = false;
            } else if (c == '\n') {
                // The LF of a CRLF was counted with its CR, so the pair adds one line. innerCr_ is
                // a member because the two bytes may come in different pieces.
                if (!innerCr_) ++innerLines_;
                innerCr_ = false;
            } else if (c == '\r') {
                ++innerLines_;
                innerCr_ = true;
            } else {
                // Stops on the last plain byte, not past it, so that the increment below lands on
                // the next special byte.
                innerCr_ = false;
                while (i + 1 < size && !special_[static_cast<unsigned char>(data[i + 1])]) ++i;
            }
            ++i;
        }
        // The piece ran out inside the record; the caller keeps its bytes and the members keep the
        // state.
        return std::nullopt;
    }

    std::size_t max_;
    // Marks the quote, CR and LF, so the scan skips other bytes with one lookup. Indexed by the
    // byte as unsigned char, since a plain char may be negative.
    std::array<bool, 256> special_{};
    std::array<char, 2> separators_{',', ';'};
    std::string carry_;  // the record not complete yet
    bool inQuotes_ = false;
    bool quoteSeen_ = false;
    bool innerCr_ = false;    // inside quotes, the last byte was a CR
    bool crPending_ = false;  // carry_ ends with the CR that ended its record
    // Line ends met inside quoted cells of the current record; MakeRecord adds them to nextLine_
    // and clears them.
    std::uint64_t innerLines_ = 0;
    std::uint64_t nextLine_ = 1;
    std::uint64_t consumed_ = 0;
};

// ---- Cells ----

// Whether the bytes are valid UTF-8; ASCII is checked eight bytes at a time.
bool IsUtf8(std::string_view bytes) {
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        // ASCII bytes have the top bit clear, so one test covers eight bytes whatever the byte
        // order. A hit just stops this loop; the next one finds the exact byte.
        if (word & 0x8080808080808080ULL) break;
    }
    for (; i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80; ++i) {
    }
    if (i == bytes.size()) return true;
    Utf8Validator validator;
    // The bytes before i are ASCII, so i stands at the start of a character and the validator
    // needs nothing from before it. Finish is needed to reject a sequence cut off by the end.
    return validator.Feed(bytes.substr(i)) && validator.Finish();
}

// Whether a record has a quote or a blank, which a cell written again may lose or gain.
// (find_first_of looks each byte up in the set with a call of its own.)
bool HasQuoteOrBlank(std::string_view line) {
    return std::any_of(line.begin(), line.end(), [](char c) { return c == '"' || c == ' '; });
}

void AppendCell(std::string& out, std::string_view text, char sep) {
    // Blanks at either end are kept by quoting, since a reader may trim them from a bare cell.
    // Other cells are quoted just for the separator, a quote or a line break.
    bool quote = !text.empty() && (text.front() == ' ' || text.back() == ' ');
    for (const char ch : text)
        if (ch == sep || ch == '"' || ch == '\r' || ch == '\n') {
            quote = true;
            break;
        }
    if (!quote) {
        out.append(text);
        return;
    }
    out += '"';
    for (const char ch : text) {
        // Inside a quoted cell a quote is written twice: 5" becomes "5""".
        if (ch == '"') out += '"';
        out += ch;
    }
    out += '"';
}

// A number written at p with the mark; "?" for one too long.
char* PutFixed(char* p, double value, int decimals, DecimalMark mark) {
    // The caller must leave kMaxFixedLength bytes at p. The result is one past the last byte
    // written, so calls can be chained through a buffer.
    char* end = WriteFixed(p, p + kMaxFixedLength, value, decimals);
    if (end == nullptr) {
        *p = '?';
        return p + 1;
    }
    if (mark == DecimalMark::kComma) std::replace(p, end, '.', ',');
    return end;
}

// A class value in its shortest form; the model's whole site indices without a mark.
char* PutShortest(char* p, double value, DecimalMark mark) {
    // A whole value goes without decimals: 28.0 is written as 28, while 5.1 takes the path below
    // and becomes 5.1 or 5,1. The bound of 1e15 stays within the range where a double holds whole
    // numbers exactly.
    if (value == std::floor(value) && std::abs(value) < 1e15) return PutFixed(p, value, 0, mark);
    const std::string text = WithDecimalMark(FormatShortest(value), mark);
    // Cut to the room a cell has in the caller's buffer, which is sized by kMaxFixedLength.
    const std::size_t n = std::min(text.size(), kMaxFixedLength);
    std::memcpy(p, text.data(), n);
    return p + n;
}

// ---- The header ----

struct Layout {
    char sep = ',';
    DecimalMark mark = DecimalMark::kPoint;
    // Taken from the header's line end and written after each output line, so an input with mixed
    // line ends comes out with one kind. A header without a line end leaves the default.
    std::string eol = "\n";
    std::size_t columns = 0;                       // cells of the header
    std::array<int, kStandFieldCount> position{};  // cell of each known column, -1 = absent
};

// Reads the header record: the layout of the rows and the output's header line.
Layout ReadHeader(const Record& record, const BatchOptions& options, std::string& headerOutput) {
    std::string_view bytes = record.bytes;
    std::string decoded;
    // The encoding is judged for the header by itself; the rows are tested one by one later. From
    // here on `bytes` may refer to `decoded`, which therefore lives as long as the function.
    if (!IsUtf8(bytes)) {
        AppendWindows1250AsUtf8(decoded, bytes);
        bytes = decoded;
    }
    Layout layout;
    if (!record.eol.empty()) layout.eol = std::string(record.eol);
    if (TrimmedCell(bytes).empty())
        Refuse("line 1: the header row is empty", "riadok 1: hlavička je prázdna");
    if (record.openQuote)
        Refuse("line 1: a quoted column name is not closed",
               "riadok 1: názov stĺpca v úvodzovkách nie je uzavretý");
    layout.sep = HeaderSeparator(bytes);
    // A semicolon file is read and written with decimal commas, others with points; the separator
    // and the mark thus cannot collide in a comma-separated row.
    layout.mark = layout.sep == ';' ? DecimalMark::kComma : DecimalMark::kPoint;
    Cells cells;
    if (!cells.Split(bytes, layout.sep))
        Refuse("line 1: a quoted column name is not closed",
               "riadok 1: názov stĺpca v úvodzovkách nie je uzavretý");
    const std::size_t count = cells.Count();
    if (count > options.maxColumns) {
        const std::string n = std::to_string(count), max = std::to_string(options.maxColumns);
        Refuse("line 1: the header has " + n + " columns, more than the " + max +
                   " an inventory may have",
               "riadok 1: hlavička má " + n + " stĺpcov, viac ako " + max +
                   ", ktoré môže mať inventarizácia");
    }
    layout.columns = count;
    // Zero is a real column, so absent fields have to be marked with -1 before the loop.
    layout.position.fill(-1);
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<StandField> field = FieldOfColumnName(cells[i]);
        // An unknown column is no error: it has no position, but it counts in `columns` and is
        // copied to the output like the others.
        if (!field) continue;
        int& p = layout.position[static_cast<std::size_t>(*field)];
        const StandColumn& column = ColumnOf(*field);
        if (p >= 0) {
            // Positions are kept from 0 and shown from 1: a column found at 2 and again at 6 is
            // reported as columns 3 and 7.
            const std::string a = std::to_string(p + 1), b = std::to_string(i + 1);
            Refuse("line 1: the column " + std::string(column.english) +
                       " appears twice (columns " + a + " and " + b + ")",
                   "riadok 1: stĺpec " + std::string(column.names[1]) +
                       " je uvedený dvakrát (stĺpce " + a + " a " + b + ")");
        }
        p = static_cast<int>(i);
    }
    std::string missing, chybajuce;
    const auto present = [&](StandField f) {
        return layout.position[static_cast<std::size_t>(f)] >= 0;
    };
    // Collects what is missing in both languages instead of refusing at the first gap, so one
    // message names the whole list.
    const auto require = [&](bool ok, std::string_view english, std::string_view slovak) {
        if (ok) return;
        missing += missing.empty() ? "" : ", ";
        missing += english;
        chybajuce += chybajuce.empty() ? "" : ", ";
        chybajuce += slovak;
    };
    // With a table for every row, a row needs neither.
    require(present(StandField::kSpecies) || present(StandField::kTable) || !options.table.empty(),
            "species (drevina) or table (tabulka)", "drevina (species) alebo tabulka (table)");
    require(present(StandField::kAge), "age (vek)", "vek (age)");
    require(present(StandField::kMeanHeight) || present(StandField::kTopHeight),
            "mean_height (stredna_vyska) or top_height (horna_vyska)",
            "stredna_vyska (mean_height) alebo horna_vyska (top_height)");
    if (!missing.empty())
        Refuse("line 1: the header has no column " + missing,
               "riadok 1: hlavičke chýba stĺpec " + chybajuce);

    // The output begins with a byte-order mark whether or not the input had one, as rows in
    // Windows-1250 are converted and the result is UTF-8 throughout.
    headerOutput.assign(kUtf8Bom);
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) headerOutput += layout.sep;
        AppendCell(headerOutput, cells[i], layout.sep);
    }
    // The order of the added names here must match the order in which AppendResult writes the
    // values; nothing else ties a value to its column.
    for (std::string_view name : {"site_index", "site_index_class", "stocking"}) {
        headerOutput += layout.sep;
        headerOutput += name;
    }
    for (const FieldInfo& f : kFields) {
        headerOutput += layout.sep;
        headerOutput += f.name;
    }
    for (const PlanFigureInfo& f : kPlanFigures) {
        headerOutput += layout.sep;
        headerOutput += f.name;
    }
    headerOutput += layout.sep;
    headerOutput += "notes";
    headerOutput += layout.sep;
    headerOutput += kTableColumnName;
    headerOutput += layout.sep;
    headerOutput += "error";
    headerOutput += layout.eol;
    return layout;
}

// ---- Rows ----

struct Counts {
    std::uint64_t read = 0;
    std::uint64_t assessed = 0;
    std::uint64_t withErrors = 0;
};

// site_index, site_index_class, stocking, the fields, the plan, notes, yield_table, error.
constexpr std::size_t kAddedColumns = 3 + kColumnCount + kPlanFigures.size() + 3;

// What the rows before a record said of its stand, worked out in input order.
struct RowContext {
    std::int32_t stand = -1;     // index in the stand book; -1: no stand named
    std::optional<double> area;  // the area an earlier row of the stand gave
    std::uint64_t areaLine = 0;  // and where
};

// What a row adds to the totals.
struct RowFigures {
    // -1 when the row names no stand; such a row counts in the whole but in no stand's sums.
    std::int32_t stand = -1;
    bool failed = false;
    // An empty part means that the figure is missing, which is not the same as zero; in a failed
    // row the three are empty.
    std::array<std::optional<double>, 3> parts;  // growing stock, increment, thinning
};

// `mark` shapes the numbers of the Slovak text alone; the English text uses the shortest form as
// it stands. `line` is that of the earlier row which set the stand's area.
Error AreaConflict(std::string_view stand, double area, double standArea, std::uint64_t line,
                   DecimalMark mark) {
    const std::string l = std::to_string(line);
    return Error{ErrorKind::kWrongArgument,
                 "area " + FormatShortest(area) + " differs from the area " +
                     FormatShortest(standArea) + " of stand " + QuotedText(stand) +
                     " given on line " + l,
                 "Výmera " + WithDecimalMark(FormatShortest(area), mark) + " sa líši od výmery " +
                     WithDecimalMark(FormatShortest(standArea), mark) + " porastu " +
                     QuotedText(stand) + " z riadku " + l + "."};
}

// Turns records into output lines; one per thread.
class RowProcessor {
  public:
    // Keeps references, so the grids, layout and options must outlive it. Its cells and text
    // buffers are reused from row to row, which is why two threads must not share one object.
    RowProcessor(const ReferenceGrids& grids, const Layout& layout, const BatchOptions& options)
        : grids_(grids), layout_(layout), options_(options) {}

    // Appends the output record of one input record.
    void Process(const Record& record, const RowContext& context, std::string& out, Counts& counts,
                 std::vector<RowError>& errors, std::vector<RowFigures>* figures) {
        std::string_view line = record.bytes;
        if (line.empty() && !record.openQuote) {  // a blank line is no stand; it stays one
            out.append(layout_.eol);
            return;
        }
        // Tested per record, so a file may mix both encodings. `line` then refers to decoded_,
        // which must stay untouched until the row is finished.
        if (!IsUtf8(line)) {
            decoded_.clear();
            AppendWindows1250AsUtf8(decoded_, line);
            line = decoded_;
        }
        // Closed needs both: the split must find the quotes paired, and the splitter must not have
        // reached the end of the input inside a cell.
        const bool closed = cells_.Split(line, layout_.sep) && !record.openQuote;
        const std::size_t count = cells_.Count();
        bool anyCell = false;
        for (std::size_t i = 0; i < count && !anyCell; ++i)
            anyCell = !TrimmedCell(cells_[i]).empty();
        // A plain line (no quotes, no blanks to keep) passes through as it is.
        if (count == layout_.columns && !HasQuoteOrBlank(line)) {
            out.append(line);
        } else {
            // Brings the row to the header's width, so that the added columns line up: missing
            // cells become empty, and extra ones are left out. With 5 columns and 3 cells, two
            // bare separators follow the third cell.
            for (std::size_t i = 0; i < layout_.columns; ++i) {
                if (i > 0) out += layout_.sep;
                if (i < count) AppendCell(out, cells_[i], layout_.sep);
            }
        }
        // Such a row gets empty added cells and is not counted as read; an unclosed row goes on
        // and is reported, even with nothing in its cells.
        if (closed && !anyCell) {  // a row of empty cells, as spreadsheets leave them
            out.append(kAddedColumns, layout_.sep);
            out.append(layout_.eol);
            return;
        }
        // From here the row ends as assessed or with an error, exactly one of them, so read equals
        // assessed plus withErrors.
        ++counts.read;
        std::optional<Error> failure;
        if (!closed) {
            failure = Error{ErrorKind::kWrongArgument, "a quoted cell is not closed",
                            "Bunka v úvodzovkách nie je uzavretá."};
        } else if (count > layout_.columns && ExtraCellsFilled(count)) {
            // Reached when a cell beyond the header holds text. Empty extra cells, such as
            // trailing separators leave, are tolerated.
            const std::string n = std::to_string(count), h = std::to_string(layout_.columns);
            failure =
                Error{ErrorKind::kWrongArgument, "the row has " + n + " cells, the header " + h,
                      "Riadok má " + n + " buniek, hlavička " + h + "."};
        } else {
            StandRow row;
            row.mark = layout_.mark;
            for (std::size_t f = 0; f < kStandFieldCount; ++f) {
                const int p = layout_.position[f];
                // A known column may be absent from the header or lie beyond the end of a short
                // row; in both cases the field stays as it was made.
                if (p >= 0 && static_cast<std::size_t>(p) < count)
                    row.fields[f].text = cells_[static_cast<std::size_t>(p)];
            }
            // The run's table for every row that names none itself.
            FieldValue& table = row[StandField::kTable];
            if (!options_.table.empty() && !table.Given()) table.text = options_.table;
            Outcome<StandInput> stand = ReadStand(row);
            // The stand's area comes from an earlier row. It fills in a row that gives none; one
            // that gives a different value is refused, since the totals count one area per stand.
            // The comparison is exact: 2.5 and 2.50 agree, 2.5 and 2.51 do not.
            if (stand && context.area) {
                if (!stand.Value().area) {
                    StandInput taken = stand.Value();
                    taken.area = context.area;
                    stand = taken;
                } else if (*stand.Value().area != *context.area) {
                    stand =
                        AreaConflict(TrimmedCell(row[StandField::kStand].text), *stand.Value().area,
                                     *context.area, context.areaLine, DecimalMark::kComma);
                }
            }
            if (!stand) {
                failure = stand.Failure();
            } else {
                const Outcome<StandResult> outcome =
                    AssessStand(grids_, options_.tables, stand.Value());
                if (outcome) {
                    AppendResult(outcome.Value(), out);
                    if (figures) {
                        const PlanFigures& plan = outcome.Value().plan;
                        figures->push_back(RowFigures{
                            context.stand,
                            false,
                            {plan.growingStock.value, plan.increment.value, plan.thinning.value}});
                    }
                } else {
                    failure = outcome.Failure();
                }
            }
        }
        // A failed row gets an entry as well, so the totals can count it under its stand.
        if (failure && figures) figures->push_back(RowFigures{context.stand, true, {}});
        if (!failure) {
            ++counts.assessed;
        } else {
            ++counts.withErrors;
            const std::string& message = failure->Message(options_.language);
            // One separator per added column puts the message into the last of them, the error
            // column; the cells between stay empty.
            out.append(kAddedColumns, layout_.sep);
            AppendCell(out, message, layout_.sep);
            // The cap holds per list, that is per chunk with workers. KeepErrors applies it again
            // for the run, so the first errors in input order remain.
            if (errors.size() < options_.firstErrorsKept)
                errors.push_back(RowError{record.line, message, failure->slovak});
        }
        out.append(layout_.eol);
    }

  private:
    // The added cells of an assessed stand, written in one piece.
    void AppendResult(const StandResult& result, std::string& out) {
        // Cells are written as a separator followed by the value, with nothing after the separator
        // when the value is missing. The number of separators has to come to kAddedColumns, as in
        // the error path, or the columns shift.
        const DecimalMark mark = layout_.mark;
        const char sep = layout_.sep;
        char* p = cellsBuffer_.data();
        *p++ = sep;
        p = PutFixed(p, result.siteIndex, 2, mark);
        *p++ = sep;
        // A table's classes may be fractional (5.1, 0.5 steps); the model's are whole.
        p = PutShortest(p, result.siteIndexClass, mark);
        *p++ = sep;
        if (result.stocking) p = PutFixed(p, *result.stocking, 2, mark);
        for (int c = 0; c < kColumnCount; ++c) {
            *p++ = sep;
            if (const auto& v = result.values[static_cast<std::size_t>(c)])
                p = PutFixed(p, *v, kFields[static_cast<std::size_t>(c)].decimals, mark);
        }
        for (const PlanFigureInfo& f : kPlanFigures) {
            *p++ = sep;
            if (const auto& v = (result.plan.*f.figure).value)
                p = PutFixed(p, *v, kPlanDecimals, mark);
        }
        *p++ = sep;
        // cellsBuffer_ has room for kAddedColumns + 1 cells of full width with a separator, so the
        // numeric cells fit whatever their values; the texts below are of unknown length and go
        // straight to `out`.
        out.append(cellsBuffer_.data(), static_cast<std::size_t>(p - cellsBuffer_.data()));
        const PlanFigures& plan = result.plan;
        // Notes explain figures that could not be worked out; with none missing the cell stays
        // empty.
        if (plan.growingStockHa.missing || plan.incrementHa.missing || plan.thinningHa.missing) {
            notes_.clear();
            AppendPlanNotes(notes_, plan, options_.language);
            AppendCell(out, notes_, sep);
        }
        out += sep;
        if (result.Tabulated()) AppendCell(out, result.table->Name(), sep);
        // The separator before the error cell, which is empty for an assessed row.
        out += sep;
    }

    bool ExtraCellsFilled(std::size_t count) const {
        for (std::size_t i = layout_.columns; i < count; ++i)
            if (!TrimmedCell(cells_[i]).empty()) return true;
        return false;
    }

    const ReferenceGrids& grids_;
    const Layout& layout_;
    const BatchOptions& options_;
    Cells cells_;
    std::string decoded_;
    std::string notes_;
    std::array<char, (kAddedColumns + 1) * (kMaxFixedLength + 1)> cellsBuffer_;
};

// ---- Chunks of records for the workers ----

struct Chunk {
    std::string input;  // the records' bytes, one after another
    // Offsets and not views, because `input` may move while records are still being appended. They
    // are 32 bits wide, so a chunk's input has to stay below 4 GiB. The line end is not kept, as
    // rows are written with the layout's own.
    struct Piece {
        std::uint32_t begin, size;
        std::uint64_t line;
        bool openQuote;
    };
    std::vector<Piece> records;
    std::vector<RowContext> contexts;  // by record, when the engine keeps a stand book
    std::uint64_t inputEnd = 0;        // input bytes consumed once this chunk is done
    // Upper guess of the output size, used to close the chunk in time and to reserve `output`
    // once.
    std::size_t outputEstimate = 0;
    std::string output;
    std::vector<RowFigures> figures;
    Counts counts;
    std::vector<RowError> errors;
    // An exception of the worker, carried over to the feeding thread, which rethrows it when the
    // chunk's turn comes.
    std::exception_ptr failure;
    bool cancelled = false;  // left unfinished
    // Written and read under the engine's mutex. Once it is set the worker no longer touches the
    // chunk, so its results can be read without the lock.
    bool done = false;

    // As new, with the room of its buffers kept.
    void Reset() {
        input.clear();
        records.clear();
        contexts.clear();
        inputEnd = 0;
        outputEstimate = 0;
        output.clear();
        figures.clear();
        counts = {};
        errors.clear();
        failure = nullptr;
        cancelled = false;
        done = false;
    }
};

// The stands of a file in the order they first appear, and their sums; kept by the thread
// that reads the input, in input order.
class StandBook {
  public:
    // Keeps a reference, so the layout must stay in place as long as the book.
    StandBook(const Layout& layout) : layout_(layout) {}

    // What the rows before say of this record's stand; registers the stand and its area.
    RowContext Enter(const Record& record) {
        RowContext context;
        std::string_view line = record.bytes;
        if (line.empty() || record.openQuote) return context;
        if (!IsUtf8(line)) {
            decoded_.clear();
            AppendWindows1250AsUtf8(decoded_, line);
            line = decoded_;
        }
        if (!cells_.Split(line, layout_.sep)) return context;
        const std::string_view stand = Cell(StandField::kStand);
        if (stand.empty()) return context;
        // The number is the place in stands_, given at the first appearance; a name seen before
        // keeps the one it has.
        auto [it, added] = index_.try_emplace(std::string(stand), 0);
        if (added) {
            it->second = static_cast<std::int32_t>(stands_.size());
            stands_.emplace_back().totals.stand = it->first;
        }
        Entry& entry = stands_[static_cast<std::size_t>(it->second)];
        context.stand = it->second;
        // The first valid area stays for the rest of the file; later rows are compared with it and
        // do not replace it.
        if (entry.totals.area) {
            context.area = entry.totals.area;
            context.areaLine = entry.areaLine;
            return context;
        }
        const std::string_view areaText = Cell(StandField::kArea);
        if (areaText.empty()) return context;
        const Outcome<double> area =
            ReadNumber(areaText, layout_.mark, ColumnOf(StandField::kArea));
        // An unreadable or refused area is not registered, so a bad cell is not handed on to the
        // stand's later rows. The row itself is judged again when it is processed.
        if (area && !CheckArea(area.Value())) {
            entry.totals.area = area.Value();
            entry.areaLine = record.line;
        }
        return context;
    }

    void Add(const RowFigures& row) {
        Count(whole_, row);
        if (row.stand >= 0) Count(stands_[static_cast<std::size_t>(row.stand)].totals, row);
    }

    StandTotals Whole() const {
        // Areas are added per stand, not per row: a stand of 2.5 with three rows adds 2.5 and not
        // 7.5. That is why whole_ holds no area and it is summed here.
        StandTotals whole = whole_;
        for (const Entry& e : stands_)
            if (e.totals.area) whole.area = whole.area.value_or(0) + *e.totals.area;
        return whole;
    }

    std::string Text(Language language) const {
        const char sep = layout_.sep;
        std::string out(kUtf8Bom);
        for (std::string_view name : {"stand", "area", "growing_stock", "increment", "thinning",
                                      "rows", "rows_with_errors", "rows_incomplete"}) {
            if (name != "stand") out += sep;
            out += name;
        }
        out += layout_.eol;
        // stands_ keeps the order of first appearance, which the hash index would lose.
        for (const Entry& e : stands_) Line(out, e.totals, e.totals.stand);
        Line(out, Whole(), language == Language::kSlovak ? "(spolu)" : "(total)");
        return out;
    }

  private:
    struct Entry {
        StandTotals totals;
        std::uint64_t areaLine = 0;
    };

    std::string_view Cell(StandField field) const {
        const int p = layout_.position[static_cast<std::size_t>(field)];
        // Covers both a column the header lacks and a row too short to reach it.
        if (p < 0 || static_cast<std::size_t>(p) >= cells_.Count()) return {};
        return TrimmedCell(cells_[static_cast<std::size_t>(p)]);
    }

    static void Count(StandTotals& t, const RowFigures& row) {
        ++t.rows;
        // A failed row counts in rows and withErrors but adds nothing to the sums and is not
        // called incomplete.
        if (row.failed) {
            ++t.withErrors;
            return;
        }
        std::array<std::optional<double>*, 3> sums{&t.growingStock, &t.increment, &t.thinning};
        bool incomplete = false;
        // A row with the parts 120, none and 8 raises the first and third sums and counts once as
        // incomplete. A sum stays empty until a part reaches it, so "no figure" remains distinct
        // from 0.
        for (std::size_t i = 0; i < sums.size(); ++i) {
            if (row.parts[i])
                *sums[i] = sums[i]->value_or(0) + *row.parts[i];
            else
                incomplete = true;
        }
        t.incomplete += incomplete;
    }

    void Line(std::string& out, const StandTotals& t, std::string_view name) const {
        const char sep = layout_.sep;
        AppendCell(out, name, sep);
        std::array<char, kMaxFixedLength + 1> buffer;
        for (const std::optional<double>* v :
             {&t.area, &t.growingStock, &t.increment, &t.thinning}) {
            out += sep;
            // An empty sum leaves its cell empty instead of writing 0.
            if (*v) {
                const int decimals = v == &t.area ? 2 : kPlanDecimals;
                out.append(buffer.data(), PutFixed(buffer.data(), **v, decimals, layout_.mark));
            }
        }
        for (std::uint64_t n : {t.rows, t.withErrors, t.incomplete}) {
            out += sep;
            out += std::to_string(n);
        }
        out += layout_.eol;
    }

    const Layout& layout_;
    Cells cells_;
    std::string decoded_;
    std::unordered_map<std::string, std::int32_t> index_;
    std::deque<Entry> stands_;
    StandTotals whole_;
};

}  // namespace

// ---- The engine ----

class BatchEngine::Impl {
  public:
    Impl(const ReferenceGrids& grids, const BatchOptions& options, const std::atomic<bool>* cancel)
        : grids_(grids),
          options_(options),
          splitter_(options.maxLineBytes),
          start_(Clock::now()),
          externalCancel_(cancel) {
        // 0 or less asks for the machine's number of threads. hardware_concurrency may return 0
        // when it cannot tell, hence the lower bound of 1 below.
        threads_ = options_.threads > 0 ? options_.threads
                                        : static_cast<int>(std::thread::hardware_concurrency());
        threads_ = std::max(threads_, 1);
    }

    // Joins the workers before the members they use are destroyed; it also covers a run that ended
    // in an exception before Finish could do so. Destroying a joinable std::thread would end the
    // program.
    ~Impl() { StopWorkers(); }

    void Feed(std::string_view input, const OutputSink& sink) {
        if (Cancelled() || finished_) return;
        if (!bomChecked_) {
            // A byte-order mark at the start is skipped; its bytes may come one by one.
            const std::size_t take = std::min(input.size(), kUtf8Bom.size() - bomStart_.size());
            bomStart_.append(input.substr(0, take));
            input.remove_prefix(take);
            // What has come so far could still become the mark: wait for more. An empty piece ends
            // here too.
            if (bomStart_.size() < kUtf8Bom.size() && kUtf8Bom.starts_with(bomStart_)) return;
            bomChecked_ = true;
            std::string start;
            start.swap(bomStart_);
            // Real data held back by the test goes in ahead of the rest of the piece, so no byte
            // is lost or reordered. The mark itself is counted in bomBytes_, which keeps the
            // progress in step with the file's size.
            if (start == kUtf8Bom)
                bomBytes_ = kUtf8Bom.size();
            else
                Run(start, sink);
        }
        Run(input, sink);
    }

    BatchSummary Finish(const OutputSink& sink) {
        // A second call does no work and returns the same summary.
        if (!finished_) {
            if (!Cancelled()) {
                // An input shorter than the mark, or one ending within it, is still held in
                // bomStart_ and has to be cut now.
                if (!bomChecked_) {
                    bomChecked_ = true;
                    std::string start;
                    start.swap(bomStart_);
                    Run(start, sink);
                }
                // The order matters: the last record goes into the current chunk, Submit sends
                // that chunk off, WaitAll writes the results, and the workers are stopped last,
                // since WaitAll depends on them.
                splitter_.Finish([&](const Record& r) { return OnRecord(r, sink); });
                if (!layout_)
                    Refuse("the file is empty: no header row",
                           "súbor je prázdny: chýba riadok hlavičky");
                Submit(sink);
            }
            WaitAll(sink);
            if (!Cancelled()) Flush(sink);
            StopWorkers();
            finished_ = true;
            summary_.cancelled = Cancelled();
            summary_.time = Clock::now() - start_;
            // Read after the last chunk was merged; earlier the sums would lack rows.
            if (options_.totals && book_) summary_.total = book_->Whole();
        }
        return summary_;
    }

    void SetTotalBytes(std::uint64_t bytes) { totalBytes_.store(bytes); }

    std::string TotalsText() const {
        // A book may also be kept just to share areas between rows. The row figures are collected
        // when options_.totals is set, and without it the sums stay empty.
        return book_ ? book_->Text(options_.language) : std::string();
    }

    BatchProgress Progress() const {
        // Atomics, so another thread may ask while the engine runs. The three are read one after
        // another and may belong to slightly different moments.
        return BatchProgress{rowsDone_.load(), bytesDone_.load(), totalBytes_.load()};
    }

    void Cancel() { cancel_.store(true); }
    bool Cancelled() const {
        // Two sources: the engine's own flag and one that belongs to the caller, which must then
        // outlive the engine.
        return cancel_.load() || (externalCancel_ != nullptr && externalCancel_->load());
    }

    void OnProgress(ProgressCallback f) { onProgress_ = std::move(f); }

  private:
    void Run(std::string_view input, const OutputSink& sink) {
        splitter_.Feed(input, [&](const Record& r) { return OnRecord(r, sink); });
        // Tested after the feed, because Submit may have dropped to one thread in the meantime.
        if (threads_ == 1)
            Flush(sink);
        else
            Drain(sink);
    }

    std::uint64_t InputEnd(const Record& record) const {
        // Works inside the record callback alone, where the splitter has not yet counted the
        // record. With a 3-byte mark, 100 bytes consumed, 40 of content and "\r\n" it gives 145.
        return bomBytes_ + splitter_.Consumed() + record.bytes.size() + record.eol.size();
    }

    bool OnRecord(const Record& record, const OutputSink& sink) {
        if (Cancelled()) return false;
        if (!layout_) {
            layout_ = ReadHeader(record, options_, out_);
            // Must happen before the next record is scanned, as the scan still accepts both
            // separators after the header.
            splitter_.SetSeparator(layout_->sep);
            const auto has = [&](StandField f) {
                return layout_->position[static_cast<std::size_t>(f)] >= 0;
            };
            if (options_.totals && !has(StandField::kStand))
                Refuse("line 1: the header has no column stand (porast), which the totals need",
                       "riadok 1: hlavičke chýba stĺpec porast (stand), ktorý súčty potrebujú");
            // Entering each row costs a second split on the feeding thread, so the book is kept
            // when there are areas to share or totals to sum, and not otherwise.
            if (has(StandField::kStand) && (has(StandField::kArea) || options_.totals))
                book_.emplace(*layout_);
            if (threads_ == 1) rows_.emplace(grids_, *layout_, options_);
            bytesDone_.store(InputEnd(record));
            return true;
        }
        // On the feeding thread and in input order, whatever the number of threads, so the results
        // do not depend on it.
        const RowContext context = book_ ? book_->Enter(record) : RowContext{};
        if (threads_ == 1) {
            Counts counts;
            rows_->Process(record, context, out_, counts, errors_,
                           options_.totals ? &figures_ : nullptr);
            Merge(counts);
            AddFigures(figures_);
            bytesDone_.store(InputEnd(record));
            if (out_.size() >= options_.chunkOutputBytes) Flush(sink);
            return true;
        }
        if (!current_) current_ = NewChunk();
        Chunk& chunk = *current_;
        const auto begin = static_cast<std::uint32_t>(chunk.input.size());
        chunk.input.append(record.bytes);
        chunk.records.push_back(Chunk::Piece{begin, static_cast<std::uint32_t>(record.bytes.size()),
                                             record.line, record.openQuote});
        // With a book there is one context per record; without one the list stays empty, and
        // Assess uses a blank context.
        if (book_) chunk.contexts.push_back(context);
        chunk.inputEnd = InputEnd(record);
        // What the record's output may take: its cells quoted, the empty cells of a short
        // row, the added columns. A chunk is bounded by this as much as by its input.
        // Added cells are short (the table's figures); notes and an error message take a few
        // hundred bytes.
        chunk.outputEstimate += 2 * record.bytes.size() + layout_->columns + 800;
        // Tested after the record was added, so a chunk holds at least one record and passes a
        // bound by no more than its last one.
        if (chunk.input.size() >= options_.chunkBytes ||
            chunk.outputEstimate >= options_.chunkOutputBytes)
            Submit(sink);
        return true;
    }

    void Merge(const Counts& counts) {
        summary_.rowsRead += counts.read;
        summary_.assessed += counts.assessed;
        summary_.withErrors += counts.withErrors;
        // Stored on the feeding thread after the merge, so the progress shows rows whose results
        // are in the summary.
        rowsDone_.store(summary_.rowsRead);
    }

    void AddFigures(std::vector<RowFigures>& figures) {
        if (book_)
            for (const RowFigures& f : figures) book_->Add(f);
        figures.clear();
    }

    void KeepErrors(std::vector<RowError>& errors) {
        // Called in input order, so the ones kept are the first of the file and not of whichever
        // worker was fastest.
        for (RowError& e : errors)
            if (summary_.firstErrors.size() < options_.firstErrorsKept)
                summary_.firstErrors.push_back(std::move(e));
        errors.clear();
    }

    void Flush(const OutputSink& sink) {
        KeepErrors(errors_);
        if (out_.empty()) return;
        sink(out_);
        out_.clear();
        if (onProgress_) onProgress_(Progress());
    }

    // ---- with workers: one thread (the caller's) cuts and writes, the workers assess ----

    void Submit(const OutputSink& sink) {
        if (threads_ == 1 || Cancelled()) return;
        // With workers, out_ holds just the header. Drain writes chunks straight to the sink, so
        // the header has to leave before the first one.
        if (!out_.empty()) Flush(sink);  // the header first
        if (!current_ || current_->records.empty()) return;
        std::shared_ptr<Chunk> chunk = std::move(current_);
        current_.reset();
        // Workers start with the first chunk, so an input without rows starts none. Since they are
        // tried while nothing is in flight, falling back to one thread leaves no chunk behind.
        if (workers_.empty() && !StartWorkers()) {
            // No thread to be had (a build without threads): this chunk and the rest inline.
            threads_ = 1;
            // The chunk was packed with its contexts, so it is assessed as a worker would do it;
            // later records take the one-thread branch of OnRecord.
            rows_.emplace(grids_, *layout_, options_);
            Assess(*rows_, *chunk);
            if (chunk->cancelled) return;
            out_ += chunk->output;
            Merge(chunk->counts);
            AddFigures(chunk->figures);
            KeepErrors(chunk->errors);
            bytesDone_.store(chunk->inputEnd);
            Flush(sink);
            return;
        }
        {
            const std::lock_guard lock(mutex_);
            // Both queues share the chunk: pending_ gives it to a worker, while inOrder_ remembers
            // its place in the output.
            inOrder_.push_back(chunk);
            pending_.push_back(chunk);
        }
        workAvailable_.notify_one();
        // Bounds the memory when the reading is faster than the assessing: 8 workers allow 18
        // chunks before the feeding thread waits.
        const std::size_t maxInFlight = 2 * workers_.size() + 2;
        while (true) {
            Drain(sink);
            std::unique_lock lock(mutex_);
            if (inOrder_.size() < maxInFlight || Cancelled()) return;
            // The wait is timed because a cancel does not signal this condition, and a chunk may
            // be finished between Drain and the lock.
            chunkDone_.wait_for(lock, std::chrono::milliseconds(50));
        }
    }

    // Hands out the output of the chunks done, in order; after a cancel, none.
    void Drain(const OutputSink& sink) {
        while (true) {
            std::shared_ptr<Chunk> chunk;
            {
                const std::lock_guard lock(mutex_);
                // Looks at the front alone: a later chunk that is ready waits until those before
                // it are out.
                if (inOrder_.empty() || !inOrder_.front()->done) return;
                chunk = std::move(inOrder_.front());
                inOrder_.pop_front();
            }
            // Rethrown on the caller's thread when the chunk is at the front, so the output before
            // it has been handed out.
            if (chunk->failure) std::rethrow_exception(chunk->failure);
            if (chunk->cancelled || Cancelled()) continue;
            // Called without the mutex, so a slow sink does not hold up the workers.
            sink(chunk->output);
            Merge(chunk->counts);
            AddFigures(chunk->figures);
            KeepErrors(chunk->errors);
            bytesDone_.store(chunk->inputEnd);
            spare_.push_back(std::move(chunk));
            if (onProgress_) onProgress_(Progress());
        }
    }

    // A chunk whose output was handed out, or a new one: reused, its buffers need neither be
    // allocated nor their pages be faulted in again for every chunk of a file. No more chunks
    // exist than are in flight at once.
    std::shared_ptr<Chunk> NewChunk() {
        if (spare_.empty()) {
            auto chunk = std::make_shared<Chunk>();
            // The reservation is capped at 16 MiB, so a large chunkBytes does not claim its full
            // size for a small file.
            chunk->input.reserve(std::min(options_.chunkBytes, std::size_t{16} << 20));
            return chunk;
        }
        std::shared_ptr<Chunk> chunk = std::move(spare_.back());
        spare_.pop_back();
        chunk->Reset();
        return chunk;
    }

    void WaitAll(const OutputSink& sink) {
        // With one thread the rows went into out_ directly, and nothing is queued.
        if (threads_ == 1) return;
        while (true) {
            Drain(sink);
            std::unique_lock lock(mutex_);
            if (inOrder_.empty()) return;
            // After a cancel the queue still empties: workers take the remaining chunks, mark them
            // cancelled at the first record, and Drain drops them.
            chunkDone_.wait_for(lock, std::chrono::milliseconds(50));
        }
    }

    // False when not one thread could be started.
    bool StartWorkers() {
        try {
            // When the system refuses a thread part of the way, those already started carry the
            // run; asking for 8 and getting 3 is enough.
            for (int i = 0; i < threads_; ++i) workers_.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
        }
        return !workers_.empty();
    }

    void StopWorkers() {
        {
            const std::lock_guard lock(mutex_);
            // Set under the mutex, so a worker between its test and its wait cannot miss it. It is
            // not reset, so the workers do not start again. A second call finds no threads and
            // does nothing.
            stop_ = true;
        }
        workAvailable_.notify_all();
        for (std::thread& t : workers_) t.join();
        workers_.clear();
    }

    void Work() {
        // One processor per thread, made without the lock. The layout is set by then, because
        // workers start with the first chunk of rows.
        RowProcessor rows(grids_, *layout_, options_);
        std::unique_lock lock(mutex_);
        while (true) {
            workAvailable_.wait(lock, [&] { return stop_ || !pending_.empty(); });
            // Stopping comes before the remaining work: chunks still queued are abandoned, so a
            // normal end has to wait for them first.
            if (stop_) return;
            std::shared_ptr<Chunk> chunk = std::move(pending_.front());
            pending_.pop_front();
            // The assessment runs unlocked; this is what lets the workers run side by side. The
            // chunk is out of pending_, so no other worker can take it.
            lock.unlock();
            try {
                Assess(rows, *chunk);
            } catch (...) {
                // An exception leaving a thread's function would end the program, so it is kept in
                // the chunk, which is then marked done like the others.
                chunk->failure = std::current_exception();
            }
            lock.lock();
            chunk->done = true;
            chunkDone_.notify_all();
        }
    }

    void Assess(RowProcessor& rows, Chunk& chunk) const {
        chunk.output.reserve(chunk.outputEstimate);
        const std::string_view eol = layout_->eol;
        std::vector<RowFigures>* figures = options_.totals ? &chunk.figures : nullptr;
        for (std::size_t i = 0; i < chunk.records.size(); ++i) {
            // Looked at before each record, so a cancel takes effect within a chunk. Its part of
            // the output is dropped by the caller.
            if (Cancelled()) {
                chunk.cancelled = true;
                return;
            }
            const Chunk::Piece& p = chunk.records[i];
            const Record record{std::string_view(chunk.input).substr(p.begin, p.size), eol, p.line,
                                p.openQuote};
            rows.Process(record, chunk.contexts.empty() ? RowContext{} : chunk.contexts[i],
                         chunk.output, chunk.counts, chunk.errors, figures);
        }
    }

    const ReferenceGrids& grids_;
    // A copy, so later changes by the caller have no effect and the workers may read it without a
    // lock.
    const BatchOptions options_;
    RecordSplitter splitter_;
    const Clock::time_point start_;
    const std::atomic<bool>* externalCancel_;
    // The number asked for; it becomes 1 when no worker can be started, and the later branches
    // follow it.
    int threads_ = 1;

    bool bomChecked_ = false;
    std::string bomStart_;
    std::uint64_t bomBytes_ = 0;
    // Set once by the header and not replaced, as the book and the row processors hold references
    // to it.
    std::optional<Layout> layout_;
    std::optional<RowProcessor> rows_;
    std::optional<StandBook> book_;
    std::vector<RowFigures> figures_;
    std::string out_;
    std::vector<RowError> errors_;
    BatchSummary summary_;
    bool finished_ = false;

    std::atomic<bool> cancel_{false};
    std::atomic<std::uint64_t> rowsDone_{0};
    std::atomic<std::uint64_t> bytesDone_{0};
    std::atomic<std::uint64_t> totalBytes_{0};
    ProgressCallback onProgress_;

    std::shared_ptr<Chunk> current_;
    std::vector<std::shared_ptr<Chunk>> spare_;  // only the feeding thread touches these
    // Guards pending_, inOrder_, stop_ and the done marks of the chunks.
    std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::condition_variable chunkDone_;
    std::deque<std::shared_ptr<Chunk>> pending_;
    std::deque<std::shared_ptr<Chunk>> inOrder_;
    std::vector<std::thread> workers_;
    bool stop_ = false;
};

BatchEngine::BatchEngine(const ReferenceGrids& grids, const BatchOptions& options,
                         const std::atomic<bool>* cancel)
    : impl_(std::make_unique<Impl>(grids, options, cancel)) {}

BatchEngine::~BatchEngine() = default;

void BatchEngine::Feed(std::string_view input, const OutputSink& output) {
    impl_->Feed(input, output);
}

// Returns what became ready during this call. With workers this may belong to earlier pieces or be
// empty; the rest comes from Finish.
std::string BatchEngine::Feed(std::string_view input) {
    std::string out;
    impl_->Feed(input, [&](std::string_view bytes) { out.append(bytes); });
    return out;
}

BatchSummary BatchEngine::Finish(const OutputSink& output) {
    return impl_->Finish(output);
}

BatchSummary BatchEngine::Finish(std::string& output) {
    return impl_->Finish([&](std::string_view bytes) { output.append(bytes); });
}

std::string BatchEngine::TotalsText() const {
    return impl_->TotalsText();
}

void BatchEngine::SetTotalBytes(std::uint64_t bytes) {
    impl_->SetTotalBytes(bytes);
}

BatchProgress BatchEngine::Progress() const {
    return impl_->Progress();
}

void BatchEngine::OnProgress(ProgressCallback progress) {
    impl_->OnProgress(std::move(progress));
}

void BatchEngine::Cancel() {
    impl_->Cancel();
}

bool BatchEngine::Cancelled() const {
    return impl_->Cancelled();
}

// ---- Files ----

namespace {

class InputFile {
  public:
    explicit InputFile(const std::filesystem::path& path) : path_(path) {
        int error = 0;
        const int fd = io::OpenRegularFile(path, O_RDONLY, error);
        if (fd < 0) Fail(error);
        // From here the handle owns the descriptor.
        file_ = io::FileHandle(fd);
        struct stat st {};
        // Serves the progress alone, so a failure here is no error and the size stays 0; the
        // reading goes on until the end of the file is found.
        if (::fstat(fd, &st) == 0) size_ = static_cast<std::uint64_t>(st.st_size);
    }

    const std::filesystem::path& Path() const { return path_; }
    std::uint64_t Size() const { return size_; }

    // Up to `size` bytes at `offset`; fewer only at the end of the file.
    std::size_t ReadAt(char* data, std::size_t size, std::uint64_t offset) const {
        std::size_t got = 0;
        if (const int error = io::ReadAt(file_.Get(), data, size, static_cast<off_t>(offset), got))
            Fail(error);
        return got;
    }

  private:
    [[noreturn]] void Fail(int error) const {
        throw InputError(
            path_.string() + ": " + io::ErrorText(error, Language::kEnglish, io::FileRole::kRead),
            path_.string() + ": " + io::ErrorText(error, Language::kSlovak, io::FileRole::kRead));
    }

    std::filesystem::path path_;
    io::FileHandle file_;
    std::uint64_t size_ = 0;
};

// The input file through an engine into the sink; a refusal names the file.
BatchSummary RunEngine(const ReferenceGrids& grids, const InputFile& file,
                       const BatchOptions& options, const OutputSink& sink,
                       const ProgressCallback& progress, const std::atomic<bool>* cancel,
                       std::string* totals = nullptr) {
    const std::string name = file.Path().string() + ": ";
    try {
        BatchEngine engine(grids, options, cancel);
        engine.SetTotalBytes(file.Size());
        if (progress) engine.OnProgress(progress);
        // The lower bound keeps a tiny chunkBytes from turning into a great many small reads; at 0
        // the block would be empty and the loop would end at once.
        std::string block(std::max<std::size_t>(options.chunkBytes, 4096), '\0');
        for (std::uint64_t offset = 0; !engine.Cancelled();) {
            const std::size_t got = file.ReadAt(block.data(), block.size(), offset);
            if (got == 0) break;
            offset += got;
            engine.Feed(std::string_view(block.data(), got), sink);
        }
        // Also called after a cancel: it stops the workers and fills in the counts and the
        // cancelled mark.
        BatchSummary summary = engine.Finish(sink);
        // Asked for after Finish, when the last figures have been added.
        if (totals) *totals = engine.TotalsText();
        return summary;
    } catch (const InputError&) {
        // Must come before the handler for its base class, or the file's name would be put in
        // front of the message twice.
        throw;
    } catch (const BatchError& e) {
        throw BatchError(name + e.what(), name + e.Message(Language::kSlovak));
    } catch (const std::bad_alloc&) {
        throw BatchError(name + "not enough memory to assess the file",
                         name + "na posúdenie súboru nie je dosť pamäte");
    }
}

// A stream that failed.
struct StreamFailed {};

BatchError WriteFailed(const io::FileWriteError& e) {
    return BatchError(
        e.what(), e.Path().string() + ": súbor sa nepodarilo zapísať (" +
                      (e.Error() != 0 ? io::ErrorText(e.Error(), Language::kSlovak) : e.Reason()) +
                      ")");
}

void RefuseSame(const std::filesystem::path& input, const std::filesystem::path& output,
                const std::filesystem::path& totals) {
    // For an output that does not exist yet, equivalent reports through ec and returns false, so
    // it passes.
    std::error_code ec;
    for (const std::filesystem::path* out : {&output, &totals})
        if (!out->empty() && std::filesystem::equivalent(input, *out, ec))
            throw BatchError(out->string() + ": the output file is the input file",
                             out->string() + ": výstupný súbor je vstupný súbor");
    // Two files that do not exist yet cannot be compared by identity, so their absolute,
    // normalized paths are compared as well: "out.csv" and "./out.csv" are found to be the same.
    if (!output.empty() && !totals.empty() &&
        (std::filesystem::equivalent(output, totals, ec) ||
         std::filesystem::absolute(output, ec).lexically_normal() ==
             std::filesystem::absolute(totals, ec).lexically_normal()))
        throw BatchError(totals.string() + ": the totals file is the output file",
                         totals.string() + ": súbor súčtov je výstupný súbor");
}

// The totals, written whole or not at all.
void WriteTotals(const std::filesystem::path& path, const std::string& text) {
    io::AtomicFile file(path);
    file.Write(text);
    file.Commit();
}

}  // namespace

BatchSummary RunBatch(const ReferenceGrids& grids, const std::filesystem::path& input,
                      const std::filesystem::path& output, const BatchOptions& options,
                      const ProgressCallback& progress, const std::atomic<bool>* cancel,
                      const std::filesystem::path& totals) {
    RefuseSame(input, output, totals);
    // Opened before the output, so an unreadable input is reported before an output file is begun.
    const InputFile file(input);
    BatchOptions run = options;
    // Naming a totals file switches the totals on, even when the options leave them off.
    run.totals = options.totals || !totals.empty();
    try {
        io::AtomicFile out(output);
        std::string totalsText;
        BatchSummary summary = RunEngine(
            grids, file, run, [&](std::string_view bytes) { out.Write(bytes); }, progress, cancel,
            &totalsText);
        // Returns before the commits, so a cancelled run puts no partial result in place.
        if (summary.cancelled) return summary;
        if (!totals.empty()) {
            io::AtomicFile sums(totals);
            sums.Write(totalsText);
            // Both files are synced before either is committed, so a write error that shows up in
            // the sync stops the run while neither is in place.
            out.Sync();
            sums.Sync();
            out.Commit();
            sums.Commit();
        } else {
            out.Commit();
        }
        return summary;
    } catch (const io::FileWriteError& e) {
        throw WriteFailed(e);
    }
}

BatchSummary RunBatch(const ReferenceGrids& grids, const std::filesystem::path& input,
                      std::ostream& output, const BatchOptions& options,
                      const ProgressCallback& progress, const std::atomic<bool>* cancel,
                      const std::filesystem::path& totals) {
    // The stream has no path to compare; the empty one is skipped.
    RefuseSame(input, {}, totals);
    const InputFile file(input);
    BatchOptions run = options;
    run.totals = options.totals || !totals.empty();
    try {
        std::string totalsText;
        BatchSummary summary = RunEngine(
            grids, file, run,
            [&](std::string_view bytes) {
                output.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
                // StreamFailed is not a BatchError, so it passes the handlers in RunEngine and the
                // message is not headed with the input's name.
                if (!output) throw StreamFailed{};
            },
            progress, cancel, &totalsText);
        // Buffered bytes may fail as late as here, so the stream is flushed and tested before the
        // totals are written.
        output.flush();
        if (!output) throw StreamFailed{};
        if (!totals.empty() && !summary.cancelled) WriteTotals(totals, totalsText);
        return summary;
    } catch (const StreamFailed&) {
        throw BatchError("the output could not be written", "výstup sa nepodarilo zapísať");
    } catch (const io::FileWriteError& e) {
        throw WriteFailed(e);
    }
}

bool NamesStands(const std::filesystem::path& input) {
    try {
        const InputFile file(input);
        std::string start(64 * 1024, '\0');
        start.resize(file.ReadAt(start.data(), start.size(), 0));
        if (start.starts_with(kUtf8Bom)) start.erase(0, kUtf8Bom.size());
        std::string_view header(start);
        // Without a line end the search returns npos, and min then keeps the whole text.
        header = header.substr(0, std::min(header.find_first_of("\r\n"), header.size()));
        std::string decoded;
        if (!IsUtf8(header)) {
            AppendWindows1250AsUtf8(decoded, header);
            header = decoded;
        }
        Cells cells;
        cells.Split(header, HeaderSeparator(header));
        for (std::size_t i = 0; i < cells.Count(); ++i)
            if (FieldOfColumnName(cells[i]) == StandField::kStand) return true;
    } catch (const BatchError&) {
    }
    // A file that cannot be read ends here too; the reason is not reported, and the caller just
    // learns that no stand column was found.
    return false;
}

namespace {

std::string Seconds(double seconds, Language language) {
    return WithDecimalMark(FormatFixed(seconds, 2), language == Language::kSlovak
                                                        ? DecimalMark::kComma
                                                        : DecimalMark::kPoint);
}

}  // namespace

std::string SummaryText(const BatchSummary& summary, Language language) {
    std::string text;
    if (language == Language::kSlovak) {
        text = "Načítané porasty: " + std::to_string(summary.rowsRead) +
               ", posúdené: " + std::to_string(summary.assessed) +
               ", s chybou: " + std::to_string(summary.withErrors) +
               ", čas: " + Seconds(summary.time.count(), language) + " s" +
               (summary.cancelled ? " (prerušené)" : "") + "\n";
        // Falls back to the general message for errors that carry no Slovak text.
        for (const RowError& e : summary.firstErrors)
            text += "riadok " + std::to_string(e.line) + ": " +
                    (e.slovak.empty() ? e.message : e.slovak) + "\n";
    } else {
        text = "stands read: " + std::to_string(summary.rowsRead) +
               ", assessed: " + std::to_string(summary.assessed) +
               ", with errors: " + std::to_string(summary.withErrors) +
               ", time: " + Seconds(summary.time.count(), language) + " s" +
               (summary.cancelled ? " (cancelled)" : "") + "\n";
        for (const RowError& e : summary.firstErrors)
            text += "line " + std::to_string(e.line) + ": " + e.message + "\n";
    }
    if (summary.total) {
        const bool sk = language == Language::kSlovak;
        const auto n = [&](const std::optional<double>& v, std::string_view unit) {
            // A figure that no row supplied is shown as a dash, not as 0.
            if (!v) return std::string("–");
            return WithDecimalMark(FormatFixed(*v, kPlanDecimals),
                                   sk ? DecimalMark::kComma : DecimalMark::kPoint) +
                   " " + std::string(unit);
        };
        const StandTotals& t = *summary.total;
        text += sk ? "Spolu: zásoba " + n(t.growingStock, "m³") + ", bežný prírastok " +
                         n(t.increment, "m³/rok") + ", prebierka " + n(t.thinning, "m³") +
                         " na 10 rokov\n"
                   : "total: growing stock " + n(t.growingStock, "m³") + ", increment " +
                         n(t.increment, "m³/year") + ", thinning " + n(t.thinning, "m³") +
                         " in ten years\n";
    }
    // The list holds the first errors up to the cap: with 130 rows in error and 100 kept, the text
    // ends by naming the other 30.
    if (summary.withErrors > summary.firstErrors.size())
        text += language == Language::kSlovak
                    ? "… a ďalšie chyby (" +
                          std::to_string(summary.withErrors - summary.firstErrors.size()) + ")\n"
                    : "... and " + std::to_string(summary.withErrors - summary.firstErrors.size()) +
                          " more errors\n";
    return text;
}

}  // namespace vovazed::assessment
