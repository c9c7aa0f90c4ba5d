/*
 * Assesses a CSV of stands row by row on several threads and writes each row back with its results
 * or an error text, in the order of the input. Batch's constructor opens the file and settles
 * encoding, separator and columns; Run then cuts the rest into chunks of whole lines, queues them
 * for the workers and hands the finished ones to a sink. Each worker has its own RowProcessor,
 * which parses the cells and calls AssessStand. One mutex guards the queues and the done flags,
 * and a chunk's contents belong to one thread at a time. A bad row costs only its own results,
 * while an unusable file ends the run with a BatchError.
 */
#include "assessment/batch.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "assessment/text.h"
#include "model/compat.h"
#include "series/atomic_file.h"
#include "series/file_io.h"
#include "series/number_format.h"

namespace vovazed::assessment {

namespace {

using Clock = std::chrono::steady_clock;

// ---- Reading the input ----

// The reason of an errno in Slovak, for the window.
std::string SlovakErrorText(int error) {
    switch (error) {
        // A code of the io layer's own, which it reports through the same int as the errno values.
        case io::kNotRegularFile:
            return "nie je obyčajný súbor (je to odkaz, priečinok, rúra alebo zariadenie)";
        case ENOENT:
            return "súbor neexistuje";
        case EACCES:
        case EPERM:
            return "prístup odmietnutý";
        case ENOSPC:
            return "na disku nie je miesto";
        case EFBIG:
            return "súbor je väčší, ako je dovolené";
        case EISDIR:
            return "je to priečinok";
        default:
            // The system's own text stands in brackets, in whatever language it comes, so an
            // unlisted error still says something definite.
            return "chyba vstupu/výstupu (" + io::ErrorText(error) + ")";
    }
}

// Puts the path before both texts, so callers give only the reason.
[[noreturn]] void Refuse(const std::filesystem::path& path, const std::string& english,
                         const std::string& slovak) {
    throw BatchError(path.string() + ": " + english, path.string() + ": " + slovak);
}

// The input, read by absolute offset: the pass that detects the encoding and the later reading of
// chunks share no read position that one could move for the other.
class InputFile {
  public:
    explicit InputFile(const std::filesystem::path& path) : path_(path) {
        int error = 0;
        const int fd = io::OpenRegularFile(path, O_RDONLY, error);
        if (fd < 0) Refuse(path, io::ErrorText(error), SlovakErrorText(error));
        file_ = io::FileHandle(fd);
        struct stat st {};
        // If fstat fails the size stays 0. Only the progress total uses it; the end of the file is
        // recognised by a read that returns nothing.
        if (::fstat(fd, &st) == 0) size_ = static_cast<std::uint64_t>(st.st_size);
    }

    std::uint64_t Size() const { return size_; }
    const std::filesystem::path& Path() const { return path_; }

    // Up to `size` bytes at `offset`; fewer only at the end of the file.
    std::size_t ReadAt(char* data, std::size_t size, std::uint64_t offset) const {
        std::size_t got = 0;
        if (const int error = io::ReadAt(file_.Get(), data, size, static_cast<off_t>(offset), got))
            Refuse(path_, io::ErrorText(error), SlovakErrorText(error));
        return got;
    }

  private:
    std::filesystem::path path_;
    io::FileHandle file_;
    std::uint64_t size_ = 0;
};

// Only these two are told apart: whatever is not valid UTF-8 is taken for Windows-1250.
enum class Encoding { kUtf8, kWindows1250 };

// Whether the file after its byte-order mark is valid UTF-8: one pass over the whole file,
// since a Windows-1250 letter may first appear in its last line.
Encoding DetectEncoding(const InputFile& file, std::uint64_t start,
                        const std::atomic<bool>* cancel) {
    std::string block(1 << 20, '\0');
    Utf8Validator validator;
    for (std::uint64_t offset = start;;) {
        if (cancel != nullptr && cancel->load()) break;  // the run stops before any row
        const std::size_t got = file.ReadAt(block.data(), block.size(), offset);
        if (got == 0) break;
        // One invalid sequence settles it, so the rest of the file need not be read.
        if (!validator.Feed(std::string_view(block.data(), got))) return Encoding::kWindows1250;
        offset += got;
    }
    // The text arrives in blocks, so a letter may be split between two of them; Finish decides
    // about a sequence still open at the end of the file.
    return validator.Finish() ? Encoding::kUtf8 : Encoding::kWindows1250;
}

// ---- CSV cells ----

// Splits one line (without its end) into cells; quoted cells may hold the separator and
// doubled quotes. False for a quote left open.
bool SplitCells(std::string_view line, char sep, std::vector<std::string>& cells,
                std::size_t& count) {
    // Only the first count entries of cells belong to this line. The vector is not shrunk, so what
    // lies behind them is left over from earlier rows and must not be read.
    count = 0;
    std::size_t i = 0;
    // Hands out the next cell, reusing the string and its memory from earlier lines. Growing the
    // vector may move the older cells, so only the reference returned last may be used.
    const auto next = [&]() -> std::string& {
        if (count == cells.size()) cells.emplace_back();
        std::string& cell = cells[count++];
        cell.clear();
        return cell;
    };
    // Each round reads one cell. The line a,"b ""c""", gives three: a, then b "c", then an empty
    // one, because a separator at the end opens one more cell. An empty line gives one empty cell.
    while (true) {
        std::string& cell = next();
        if (i < line.size() && line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '"') {
                    // Two quotes inside a quoted cell stand for one; a single one closes the cell.
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        cell += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                cell += line[i++];
            }
            // The open cell keeps the text gathered so far and is counted, so the caller can still
            // write the row back.
            if (!closed) return false;
            // Text after the closing quote is kept as it stands.
            const std::size_t end = std::min(line.find(sep, i), line.size());
            // A cell written "ab"c thus reads as abc.
            cell.append(line.substr(i, end - i));
            i = end;
        } else {
            // Without a further separator find gives npos, and min turns that into the end of the
            // line.
            const std::size_t end = std::min(line.find(sep, i), line.size());
            cell.assign(line.substr(i, end - i));
            i = end;
        }
        if (i >= line.size()) return true;
        ++i;  // the separator
    }
}

// Quotes a cell only where it would otherwise read back differently: for the separator in use, a
// quote, a line break or a blank at either end. In a file with ";" the text 1,5 stays bare, in one
// with "," it is quoted.
void AppendCell(std::string& out, std::string_view text, char sep) {
    const bool quote = text.find_first_of(std::string_view(sep == ';' ? ";\"\r\n" : ",\"\r\n")) !=
                           std::string_view::npos ||
                       (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote) {
        out.append(text);
        return;
    }
    out += '"';
    for (const char ch : text) {
        // A quote inside the cell is doubled, which SplitCells undoes.
        if (ch == '"') out += '"';
        out += ch;
    }
    out += '"';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // A view into the caller's text, valid only as long as that text.
    return text;
}

// ---- The header ----

enum Known { kSpecies, kAge, kMeanHeight, kTopHeight, kBasalArea, kLevel, kKnownCount };

struct KnownName {
    std::string_view english;
    std::string_view slovak;  // folded: lower case, no diacritics
};
// In the order of Known, whose values index both this table and Layout::position.
constexpr std::array<KnownName, kKnownCount> kKnownNames{{
    {"species", "drevina"},
    {"age", "vek"},
    {"mean_height", "stredna_vyska"},
    {"top_height", "horna_vyska"},
    {"basal_area", "kruhova_zakladna"},
    {"level", "zasobova_uroven"},
}};

// What the header row tells about the whole file. ReadHeader fills it in before the workers start
// and nothing changes it afterwards, so they read it without the lock.
struct Layout {
    char sep = ',';
    DecimalMark mark = DecimalMark::kPoint;
    // A view of a string literal, so it needs no owner.
    std::string_view eol = "\n";
    Encoding encoding = Encoding::kUtf8;
    std::size_t columns = 0;                  // cells of the header
    std::array<int, kKnownCount> position{};  // cell of each known column, -1 = absent
};

// Counts only outside quotes, so a column name with commas in it does not decide; a doubled quote
// flips the state twice and leaves it as it was. A tie, or a header with neither, gives the comma.
char HeaderSeparator(std::string_view header) {
    std::size_t commas = 0, semicolons = 0;
    bool quoted = false;
    for (const char ch : header) {
        if (ch == '"') quoted = !quoted;
        if (quoted) continue;
        commas += ch == ',';
        semicolons += ch == ';';
    }
    return semicolons > commas ? ';' : ',';
}

// ---- Rows ----

struct RowFailure {
    std::string english;
    std::string slovak;
};

RowFailure Failure(std::string english, std::string slovak) {
    return RowFailure{std::move(english), std::move(slovak)};
}

// Each row counted as read ends up in one of the other two; blank lines and rows of empty cells
// are in none.
struct Counts {
    std::uint64_t read = 0;
    std::uint64_t assessed = 0;
    std::uint64_t withErrors = 0;
};

// A number cell: "." always, "," too when the separator is ";".
std::optional<double> ParseNumber(std::string_view text, const Layout& layout,
                                  std::string& scratch) {
    text = Trimmed(text);
    if (text.empty()) return std::nullopt;
    // With ";" as separator both 1,5 and 1.5 read as 1.5. A thousands point does not pass: 1.234,5
    // becomes 1.234.5, which does not parse to its end.
    if (layout.mark == DecimalMark::kComma && text.find(',') != std::string_view::npos) {
        scratch.assign(text);
        std::replace(scratch.begin(), scratch.end(), ',', '.');
        text = scratch;
    }
    // std::from_chars knows no leading plus sign, so one is taken off first.
    if (text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [ptr, ec] = FromChars(text.data(), text.data() + text.size(), value);
    // The whole cell must be a number: "12 m" is refused. Empty and unreadable cells both give
    // nullopt, so ReadStand tests for an empty cell before it calls.
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

void AppendFixed(std::string& out, double value, int decimals, DecimalMark mark) {
    // Room for the fixed form of the largest double, which has 309 digits before the point, with
    // its sign and decimals.
    std::array<char, 400> buffer;
    const auto [end, ec] = ToChars(buffer.data(), buffer.data() + buffer.size(), value,
                                         std::chars_format::fixed, decimals);
    if (ec != std::errc()) {
        out += '?';
        return;
    }
    // ToChars writes a point whatever the locale, so the mark is put in afterwards.
    if (mark == DecimalMark::kComma) std::replace(buffer.data(), end, '.', ',');
    out.append(buffer.data(), end);
}

// Turns input lines into output lines. Its buffers are reused from row to row to spare
// allocations, so one object must not be shared between threads; Work makes one for each worker.
class RowProcessor {
  public:
    RowProcessor(const ReferenceGrids& grids, const Layout& layout, const BatchOptions& options)
        : grids_(grids), layout_(layout), options_(options) {}

    // Appends the output line of one input line (without its end) to out.
    void Process(std::string_view raw, std::uint64_t lineNumber, std::string& out, Counts& counts,
                 std::vector<RowError>& errors) {
        std::string_view line = raw;
        // Chunks are cut at the line feed alone, so a Windows line end leaves its carriage return
        // here. The output gets the header's line end instead.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Decoded before the cells are split, so that all later steps, the echoed cells included,
        // work on UTF-8. line then points into decoded_, which stays unchanged until the next row.
        if (layout_.encoding == Encoding::kWindows1250) {
            decoded_.clear();
            AppendWindows1250AsUtf8(decoded_, line);
            line = decoded_;
        }
        if (line.empty()) {  // a blank line is no stand; it stays a blank line
            out.append(layout_.eol);
            return;
        }
        std::size_t count = 0;
        const bool closed = SplitCells(line, layout_.sep, cells_, count);
        bool anyCell = false;
        for (std::size_t i = 0; i < count; ++i) anyCell = anyCell || !Trimmed(cells_[i]).empty();
        // Writes exactly as many cells as the header has: a short row is filled up with empty ones
        // and surplus cells are left out, so the results stand under their own headings.
        for (std::size_t i = 0; i < layout_.columns; ++i) {
            if (i > 0) out += layout_.sep;
            if (i < count) AppendCell(out, cells_[i], layout_.sep);
        }
        // An unclosed quote is excluded, so a line that holds nothing but a quote still gets its
        // error.
        if (closed && !anyCell) {  // a row of empty cells, as spreadsheets leave them
            // One separator before each result column: site index, class and stocking, then the
            // table's columns, then the error.
            out.append(3 + kColumnCount + 1, layout_.sep);
            out.append(layout_.eol);
            return;
        }
        // From here on the row counts as a stand, whether or not it can be assessed.
        ++counts.read;
        std::optional<RowFailure> failure;
        std::optional<StandAssessment> result;
        // Tested before the number of cells: an open quote swallows the separators behind it, so
        // the count would mislead.
        if (!closed) {
            failure =
                Failure("a quoted cell is not closed", "Bunka v úvodzovkách nie je uzavretá.");
        } else if (count > layout_.columns && ExtraCellsFilled(count)) {
            failure = Failure("the row has " + std::to_string(count) + " cells, the header " +
                                  std::to_string(layout_.columns),
                              "Riadok má " + std::to_string(count) + " buniek, hlavička " +
                                  std::to_string(layout_.columns) + ".");
        } else {
            // ReadStand makes sure that the cells are numbers; whether heights and basal areas are
            // possible ones is left to AssessStand.
            std::variant<StandInput, RowFailure> stand = ReadStand(count);
            if (auto* f = std::get_if<RowFailure>(&stand)) {
                failure = std::move(*f);
            } else {
                const Outcome<StandAssessment> outcome =
                    AssessStand(grids_, std::get<StandInput>(stand));
                if (outcome)
                    result = outcome.Value();
                else
                    failure = Failure(outcome.Failure().english, outcome.Failure().slovak);
            }
        }
        const DecimalMark mark = layout_.mark;
        const char sep = layout_.sep;
        // Exactly one of result and failure is set by now, which the else branch relies on when it
        // reads failure.
        if (result) {
            ++counts.assessed;
            out += sep;
            AppendFixed(out, result->siteIndex, 2, mark);
            out += sep;
            AppendFixed(out, result->siteIndexClass, 0, mark);
            out += sep;
            // The separator is written even without a value, so a missing figure leaves an empty
            // cell and the later ones keep their place.
            if (result->stocking) AppendFixed(out, *result->stocking, 2, mark);
            for (int c = 0; c < kColumnCount; ++c) {
                out += sep;
                if (const auto& v = result->values[static_cast<std::size_t>(c)])
                    AppendFixed(out, *v, kFields[static_cast<std::size_t>(c)].decimals, mark);
            }
            // Opens the error cell, which stays empty for an assessed row.
            out += sep;
        } else {
            ++counts.withErrors;
            const std::string& message =
                options_.language == Language::kSlovak ? failure->slovak : failure->english;
            // The same number of separators as in the branch above, so the message lands in the
            // error column.
            out.append(3 + kColumnCount + 1, sep);
            AppendCell(out, message, sep);
            // Each chunk keeps up to the whole file's limit, because it cannot know how many
            // errors stand before it; Merge cuts the list down. The Slovak text is kept besides
            // the chosen one, so that a summary can be written in Slovak either way.
            if (errors.size() < options_.firstErrorsKept)
                errors.push_back(RowError{lineNumber, message, failure->slovak});
        }
        out.append(layout_.eol);
    }

  private:
    // Surplus cells that are empty are forgiven, such as those from separators at the end of a
    // row; text in one of them means the row does not fit the header.
    bool ExtraCellsFilled(std::size_t count) const {
        for (std::size_t i = layout_.columns; i < count; ++i)
            if (!Trimmed(cells_[i]).empty()) return true;
        return false;
    }

    // A column missing in the header and a cell missing in a short row both give an empty view, so
    // ReadStand treats them like a cell left blank. The view points into cells_ and holds only
    // until the next row.
    std::string_view Cell(int known, std::size_t count) const {
        const int p = layout_.position[static_cast<std::size_t>(known)];
        if (p < 0 || static_cast<std::size_t>(p) >= count) return {};
        return Trimmed(cells_[static_cast<std::size_t>(p)]);
    }

    static RowFailure NotNumber(std::string_view column, std::string_view slovakColumn,
                                std::string_view text) {
        return Failure(std::string(column) + " \"" + std::string(text) + "\" is not a number",
                       std::string(slovakColumn) + " \"" + std::string(text) + "\" nie je číslo.");
    }

    // Stops at the first fault, so a row reports one reason even when several cells are wrong.
    // Stocking, share and area have no column here and keep StandInput's defaults.
    std::variant<StandInput, RowFailure> ReadStand(std::size_t count) {
        StandInput stand;
        const std::string_view species = Cell(kSpecies, count);
        if (species.empty()) return Failure("no species", "Chýba drevina.");
        const SpeciesInfo* info = SpeciesOfText(species);
        if (info == nullptr)
            return Failure("unknown species \"" + std::string(species) + "\"",
                           "Neznáma drevina \"" + std::string(species) + "\".");
        stand.species = info->code;

        const std::string_view ageText = Cell(kAge, count);
        if (ageText.empty()) return Failure("no age", "Chýba vek.");
        const std::optional<double> age = ParseNumber(ageText, layout_, scratch_);
        if (!age) return NotNumber("age", "Vek", ageText);
        // Negated so that a NaN, which the parser may accept as a number, is refused too. It has
        // to come before the floor and the cast to int.
        if (!(*age >= kMinAge && *age <= kMaxAge))
            return Failure("age " + std::string(ageText) + " is outside 5 to 175 years",
                           "Vek " + std::string(ageText) + " je mimo rozsahu 5 až 175 rokov.");
        // 45.0, as a spreadsheet may write it, is accepted; 45.5 is refused rather than rounded.
        if (*age != std::floor(*age))
            return Failure("age " + std::string(ageText) + " is not a whole number of years",
                           "Vek " + std::string(ageText) + " nie je celý počet rokov.");
        stand.age = static_cast<int>(*age);

        const std::string_view mean = Cell(kMeanHeight, count);
        const std::string_view top = Cell(kTopHeight, count);
        if (!mean.empty() && !top.empty())
            return Failure("both mean_height and top_height are filled; give one of them",
                           "Vyplnená je stredná aj horná výška; zadajte len jednu z nich.");
        if (mean.empty() && top.empty())
            return Failure("no height: fill mean_height or top_height",
                           "Chýba výška: vyplňte strednú alebo hornú výšku.");
        // After the two tests above exactly one height is filled, so an empty mean height means
        // the top height was given.
        stand.heightKind = mean.empty() ? HeightKind::kTop : HeightKind::kMean;
        const std::string_view heightText = mean.empty() ? top : mean;
        const std::optional<double> height = ParseNumber(heightText, layout_, scratch_);
        if (!height)
            return mean.empty() ? NotNumber("top_height", "Horná výška", heightText)
                                : NotNumber("mean_height", "Stredná výška", heightText);
        stand.height = *height;

        const std::string_view basal = Cell(kBasalArea, count);
        if (!basal.empty()) {
            stand.basalArea = ParseNumber(basal, layout_, scratch_);
            if (!stand.basalArea) return NotNumber("basal_area", "Kruhová základňa", basal);
        }

        const std::string_view level = Cell(kLevel, count);
        // An empty cell leaves the level at its default, the undifferentiated tables.
        if (!level.empty()) {
            // "2" or, from a spreadsheet, "2.0".
            const std::optional<double> number = ParseNumber(level, layout_, scratch_);
            if (!number || !(*number == 1 || *number == 2 || *number == 3))
                return Failure("level \"" + std::string(level) +
                                   "\" is not one of 1, 2, 3 (empty: undifferentiated tables)",
                               "Zásobová úroveň \"" + std::string(level) +
                                   "\" nie je 1, 2 ani 3 (prázdna: nediferencované tabuľky).");
            stand.variant.level = static_cast<int>(*number);
        }
        return stand;
    }

    // The references must outlive the processor; Batch keeps all three for longer than its workers
    // run.
    const ReferenceGrids& grids_;
    const Layout& layout_;
    const BatchOptions& options_;
    std::vector<std::string> cells_;
    std::string decoded_;
    // Holds a number while its decimal comma is replaced; each call of ParseNumber overwrites it.
    std::string scratch_;
};

// ---- The pipeline: one thread reads and writes in order, workers assess chunks ----

struct Chunk {
    std::string input;  // whole lines
    // Number of the first line in the file, so that errors name the line an editor shows.
    std::uint64_t firstLine = 0;
    std::string output;
    Counts counts;
    std::vector<RowError> errors;
    std::optional<RowFailure> failure;  // refuses the whole file
    bool cancelled = false;             // left unfinished: never written
    // Set and read under Batch's mutex. Until it is set the chunk belongs to its worker,
    // afterwards to the thread in Run, which may then read the other members without the lock.
    bool done = false;
};

using Sink = std::function<void(std::string_view)>;

// One run over one file. Reading position, line number and summary only move forward and are not
// reset, so Run is meant to be called once for each object.
class Batch {
  public:
    Batch(const ReferenceGrids& grids, const std::filesystem::path& input,
          const BatchOptions& options, const ProgressCallback& progress,
          const std::atomic<bool>* cancel)
        : grids_(grids), file_(input), options_(options), progress_(progress), cancel_(cancel) {
        // An unusable header throws from here, before there is any worker to stop or any output to
        // undo.
        ReadHeader();
    }

    // Needed when Run is left by an exception, from the sink or from Refuse: destroying a
    // std::thread that was not joined ends the program.
    ~Batch() { StopWorkers(); }

    // Runs the rows through the workers and hands the output to sink in input order.
    BatchSummary Run(const Sink& sink) {
        sink(headerOutput_);
        BatchProgress progress;
        progress.totalBytes = file_.Size();
        // The bytes in carry_ have been read but not assessed, so only the byte-order mark and the
        // header count as done at the start.
        progress.bytesDone = offset_ - carry_.size();
        StartWorkers();
        // Four workers give at most 10 chunks. The limit bounds the memory used when the chunk at
        // the front is slow and finished ones pile up behind it.
        const std::size_t maxInFlight = 2 * workers_.size() + 2;
        std::unique_lock lock(mutex_);
        while (true) {
            if (Cancelled()) {
                summary_.cancelled = true;
                break;
            }
            // Only the front of the queue is taken, which keeps the output in input order however
            // the workers finish. A cancelled chunk stays there for the test below.
            while (!inOrder_.empty() && inOrder_.front()->done && !inOrder_.front()->cancelled) {
                std::shared_ptr<Chunk> chunk = std::move(inOrder_.front());
                inOrder_.pop_front();
                // Writing and the progress callback may be slow, so they run without the lock
                // while the workers fetch more work. The chunk has left the queue and is done, so
                // no worker touches it any more.
                lock.unlock();
                // The refusal comes when the chunk's turn does: the rows before it have already
                // gone to the sink, and of several bad chunks the first in the file is reported.
                if (chunk->failure) Refuse(chunk->failure->english, chunk->failure->slovak);
                sink(chunk->output);
                Merge(*chunk);
                progress.rowsDone = summary_.rowsRead;
                progress.bytesDone += chunk->input.size();
                if (progress_) progress_(progress);
                lock.lock();
            }
            if (!inOrder_.empty() && inOrder_.front()->done) {  // left unfinished on cancel
                summary_.cancelled = true;
                break;
            }
            if (end_ && inOrder_.empty()) break;
            if (!end_ && inOrder_.size() < maxInFlight) {
                // Reading needs no lock: offset_, carry_, nextLine_ and end_ are used by this
                // thread alone.
                lock.unlock();
                auto chunk = std::make_shared<Chunk>();
                const bool any = NextChunk(*chunk);
                lock.lock();
                // Without a chunk there is nothing to queue; NextChunk has then set end_, and the
                // loop ends once the queue is empty.
                if (any) {
                    // The same chunk stands in both queues: here for its place in the output, in
                    // pending_ for the next free worker.
                    inOrder_.push_back(chunk);
                    pending_.push_back(chunk);
                    workAvailable_.notify_one();
                }
                continue;
            }
            // Reached when the front is not finished and nothing more may be read. The time limit
            // is there for the cancel flag: setting it wakes nobody, so it is looked at again
            // after at most 50 ms.
            chunkDone_.wait_for(lock, std::chrono::milliseconds(50));
        }
        // StopWorkers takes the same mutex, so holding on to it here would block for ever.
        lock.unlock();
        StopWorkers();
        return summary_;
    }

  private:
    bool Cancelled() const { return cancel_ != nullptr && cancel_->load(); }

    [[noreturn]] void Refuse(const std::string& english, const std::string& slovak) const {
        // Qualified because the member hides the free function of the same name; without the
        // prefix this would not reach it.
        assessment::Refuse(file_.Path(), english, slovak);
    }

    // Used by the reading thread through RefuseLine and by the workers in Assess, so both report a
    // long line in the same words.
    RowFailure LineTooLong(std::uint64_t line) const {
        const std::string n = std::to_string(line), max = std::to_string(options_.maxLineBytes);
        return Failure("line " + n + " is longer than " + max + " bytes",
                       "riadok " + n + " je dlhší ako " + max + " bajtov");
    }

    [[noreturn]] void RefuseLine(std::uint64_t line) const {
        const RowFailure f = LineTooLong(line);
        Refuse(f.english, f.slovak);
    }

    // The next piece of whole lines into chunk.input; false at the end of the file.
    bool NextChunk(Chunk& chunk) {
        chunk.firstLine = nextLine_;
        // carry_ holds what followed the last line feed of the previous piece, so a line cut in
        // two by a read is joined again here.
        chunk.input.swap(carry_);
        carry_.clear();
        const std::size_t block = std::max<std::size_t>(options_.chunkBytes, 4096);
        // Marks how many bytes are known to hold no line feed, so a line longer than one block
        // goes on reading until its end comes.
        std::size_t searched = 0;
        while (true) {
            if (chunk.input.size() > searched) {
                const std::size_t pos = chunk.input.rfind('\n');
                if (pos != std::string::npos && pos >= searched) {
                    // With a\nb\nc read so far, the chunk keeps a\nb\n and c is carried over to
                    // the next one.
                    carry_.assign(chunk.input, pos + 1);
                    chunk.input.resize(pos + 1);
                    break;
                }
                searched = chunk.input.size();
                // Stops a file without line ends from being gathered in memory whole. This is the
                // coarse limit, with room for the line end; Assess applies the exact one. No line
                // feed has been found yet, so nextLine_ is still the number of this line.
                if (chunk.input.size() > options_.maxLineBytes + 2) RefuseLine(nextLine_);
            }
            if (end_) break;
            const std::size_t old = chunk.input.size();
            chunk.input.resize(old + block);
            const std::size_t got = file_.ReadAt(chunk.input.data() + old, block, offset_);
            chunk.input.resize(old + got);
            offset_ += got;
            // Only a read of nothing means the end; a short one is simply followed by another.
            if (got == 0) end_ = true;
        }
        nextLine_ +=
            static_cast<std::uint64_t>(std::count(chunk.input.begin(), chunk.input.end(), '\n'));
        if (end_ && !chunk.input.empty() && chunk.input.back() != '\n') ++nextLine_;
        return !chunk.input.empty();
    }

    // Settles the encoding, the separator, the line end and the columns' places, builds the
    // output's header and gives the rows read along with it back to carry_. It must finish before
    // the workers start, since they read layout_.
    void ReadHeader() {
        std::string start(3, '\0');
        // A file shorter than three bytes shrinks the text accordingly, so it cannot pass for a
        // byte-order mark.
        start.resize(file_.ReadAt(start.data(), 3, 0));
        const bool bom = start == kUtf8Bom;
        offset_ = bom ? 3 : 0;
        // Reads the file through once without moving offset_; the rows are read again afterwards.
        layout_.encoding = DetectEncoding(file_, offset_, cancel_);

        Chunk first;
        nextLine_ = 1;
        if (!NextChunk(first))
            Refuse("the file is empty: no header row", "súbor je prázdny: chýba riadok hlavičky");
        const std::size_t eol = first.input.find('\n');
        std::string_view header(first.input.data(),
                                eol == std::string::npos ? first.input.size() : eol);
        // The one extra byte allows for a carriage return.
        if (header.size() > options_.maxLineBytes + 1) RefuseLine(1);
        if (!header.empty() && header.back() == '\r') {
            header.remove_suffix(1);
            // The header's line end is used for the whole output, whatever the single rows have.
            layout_.eol = "\r\n";
        }
        std::string text;
        if (layout_.encoding == Encoding::kWindows1250)
            AppendWindows1250AsUtf8(text, header);
        else
            text.assign(header);
        if (Trimmed(text).empty())
            Refuse("line 1: the header row is empty", "riadok 1: hlavička je prázdna");
        layout_.sep = HeaderSeparator(text);
        // Separator and decimal mark go together: ";" makes room for the decimal comma, both when
        // numbers are read and when they are written.
        layout_.mark = layout_.sep == ';' ? DecimalMark::kComma : DecimalMark::kPoint;
        std::vector<std::string> cells;
        std::size_t count = 0;
        if (!SplitCells(text, layout_.sep, cells, count))
            Refuse("line 1: a quoted column name is not closed",
                   "riadok 1: názov stĺpca v úvodzovkách nie je uzavretý");
        layout_.columns = count;
        layout_.position.fill(-1);
        for (std::size_t i = 0; i < count; ++i) {
            // Folding lets Vek and vek name the same column. Names that match nothing are no
            // error: their cells are only written back.
            const std::string name = FoldForMatch(cells[i]);
            for (int k = 0; k < kKnownCount; ++k) {
                const KnownName& known = kKnownNames[static_cast<std::size_t>(k)];
                if (name != known.english && name != known.slovak) continue;
                int& p = layout_.position[static_cast<std::size_t>(k)];
                // An English and a Slovak name for the same thing, such as age and vek, also count
                // as twice. The message counts columns from 1.
                if (p >= 0) {
                    const std::string a = std::to_string(p + 1), b = std::to_string(i + 1);
                    Refuse("line 1: the column " + std::string(known.english) +
                               " appears twice (columns " + a + " and " + b + ")",
                           "riadok 1: stĺpec " + std::string(known.slovak) +
                               " je uvedený dvakrát (stĺpce " + a + " a " + b + ")");
                }
                p = static_cast<int>(i);
            }
        }
        std::string missing, chybajuce;
        // Collects the missing columns before refusing, so that one message names them all.
        const auto require = [&](bool present, std::string_view english, std::string_view slovak) {
            if (present) return;
            missing += missing.empty() ? "" : ", ";
            missing += english;
            chybajuce += chybajuce.empty() ? "" : ", ";
            chybajuce += slovak;
        };
        require(layout_.position[kSpecies] >= 0, "species (drevina)", "drevina (species)");
        require(layout_.position[kAge] >= 0, "age (vek)", "vek (age)");
        // Either height will do for the header; each row must then fill exactly one.
        require(layout_.position[kMeanHeight] >= 0 || layout_.position[kTopHeight] >= 0,
                "mean_height (stredna_vyska) or top_height (horna_vyska)",
                "stredna_vyska (mean_height) alebo horna_vyska (top_height)");
        if (!missing.empty())
            Refuse("line 1: the header has no column " + missing,
                   "riadok 1: hlavičke chýba stĺpec " + chybajuce);

        // The output is UTF-8 with a byte-order mark whatever the input was, since Process decodes
        // Windows-1250 rows.
        headerOutput_.assign(kUtf8Bom);
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0) headerOutput_ += layout_.sep;
            AppendCell(headerOutput_, cells[i], layout_.sep);
        }
        // These names and the columns after them must keep the order in which Process writes its
        // results.
        for (std::string_view name : {"site_index", "site_index_class", "stocking"}) {
            headerOutput_ += layout_.sep;
            headerOutput_ += name;
        }
        for (const FieldInfo& f : kFields) {
            headerOutput_ += layout_.sep;
            headerOutput_ += f.name;
        }
        headerOutput_ += layout_.sep;
        headerOutput_ += "error";
        headerOutput_ += layout_.eol;

        // The rest of the first piece is rows.
        first.input.erase(0, eol == std::string::npos ? first.input.size() : eol + 1);
        // carry_ holds the bytes that followed the first piece in the file, so it goes behind the
        // rows left over from that piece.
        first.input.append(carry_);
        carry_.swap(first.input);
        // NextChunk has counted all the lines of the first piece; as its rows are handed out
        // again, counting restarts behind the header.
        nextLine_ = 2;
        end_ = false;  // at the end of the file a further read finds nothing again
    }

    void StartWorkers() {
        int threads = options_.threads > 0 ? options_.threads
                                           : static_cast<int>(std::thread::hardware_concurrency());
        // hardware_concurrency may give 0 when it cannot tell; at least one worker is needed, or
        // no chunk would ever be finished.
        threads = std::max(threads, 1);
        for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
    }

    // Runs at the end of Run and again in the destructor, where it finds no threads left and does
    // nothing more.
    void StopWorkers() {
        {
            std::lock_guard lock(mutex_);
            // Set under the lock, so that a worker which has just tested its condition cannot fall
            // asleep after the notification has passed.
            stop_ = true;
        }
        workAvailable_.notify_all();
        for (std::thread& t : workers_) t.join();
        workers_.clear();
    }

    void Work() {
        // One for each thread, because of the buffers it reuses.
        RowProcessor rows(grids_, layout_, options_);
        std::unique_lock lock(mutex_);
        while (true) {
            workAvailable_.wait(lock, [&] { return stop_ || !pending_.empty(); });
            // Stopping goes before waiting work: after a cancel or a refusal the queued chunks are
            // left alone. In a normal run none are left, as Run has already written them all.
            if (stop_) return;
            std::shared_ptr<Chunk> chunk = std::move(pending_.front());
            pending_.pop_front();
            lock.unlock();
            try {
                Assess(rows, *chunk);
            } catch (const std::exception& e) {
                // An exception leaving the thread would end the program. It is kept as the chunk's
                // failure instead, and Run throws it on its own thread; both languages get the
                // same text.
                chunk->failure = Failure(e.what(), e.what());
            }
            lock.lock();
            // Set only after the output is complete and under the lock, which is what lets Run
            // read the chunk afterwards.
            chunk->done = true;
            chunkDone_.notify_all();
        }
    }

    void Assess(RowProcessor& rows, Chunk& chunk) {
        // Only a rough size, since the result columns make a row much longer than it was; the
        // string still grows if that falls short.
        chunk.output.reserve(chunk.input.size() * 6);
        std::string_view rest = chunk.input;
        std::uint64_t line = chunk.firstLine;
        while (!rest.empty()) {
            // Looked at before each row, so a cancel does not wait for the whole chunk. The
            // half-finished output is marked and Run does not write it.
            if (Cancelled()) {
                chunk.cancelled = true;
                return;
            }
            const std::size_t eol = rest.find('\n');
            // Without a line feed this takes the whole rest, the last line of a file that does not
            // end in one.
            const std::string_view raw = rest.substr(0, eol);
            // The exact limit for one line; the extra byte again allows for a carriage return.
            if (raw.size() > options_.maxLineBytes + 1) {
                chunk.failure = LineTooLong(line);
                return;
            }
            rows.Process(raw, line, chunk.output, chunk.counts, chunk.errors);
            rest.remove_prefix(eol == std::string_view::npos ? rest.size() : eol + 1);
            ++line;
        }
    }

    // Called in input order by the thread in Run, so the errors kept are the first ones of the
    // file and summary_ needs no lock.
    void Merge(const Chunk& chunk) {
        summary_.rowsRead += chunk.counts.read;
        summary_.assessed += chunk.counts.assessed;
        summary_.withErrors += chunk.counts.withErrors;
        for (const RowError& e : chunk.errors)
            if (summary_.firstErrors.size() < options_.firstErrorsKept)
                summary_.firstErrors.push_back(e);
    }

    const ReferenceGrids& grids_;
    InputFile file_;
    const BatchOptions& options_;
    const ProgressCallback& progress_;
    // May be null, for a run that cannot be cancelled; Cancelled tests for that.
    const std::atomic<bool>* cancel_;

    Layout layout_;
    std::string headerOutput_;
    // Where the next read starts. The bytes in carry_ lie before it and have already been read.
    std::uint64_t offset_ = 0;
    std::string carry_;
    std::uint64_t nextLine_ = 1;
    bool end_ = false;

    // Guards the two queues, stop_ and the done flag of the chunks.
    std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::condition_variable chunkDone_;
    std::deque<std::shared_ptr<Chunk>> pending_;
    std::deque<std::shared_ptr<Chunk>> inOrder_;
    std::vector<std::thread> workers_;
    bool stop_ = false;

    BatchSummary summary_;
};

std::string Seconds(double seconds, Language language) {
    return WithDecimalMark(FormatFixed(seconds, 2), language == Language::kSlovak
                                                        ? DecimalMark::kComma
                                                        : DecimalMark::kPoint);
}

}  // namespace

BatchSummary RunBatch(const ReferenceGrids& grids, const std::filesystem::path& input,
                      const std::filesystem::path& output, const BatchOptions& options,
                      const ProgressCallback& progress, const std::atomic<bool>* cancel) {
    // A steady clock, so setting the system's time during a run does not falsify the duration.
    const auto start = Clock::now();
    std::error_code ec;
    // Compares the files themselves, so another spelling of the same path is caught too. An output
    // that does not exist yet only sets ec and gives false, and the run goes on.
    if (std::filesystem::equivalent(input, output, ec))
        Refuse(output, "the output file is the input file", "výstupný súbor je vstupný súbor");
    // Built before the output file is opened, so an input with an unusable header leaves the
    // output untouched.
    Batch batch(grids, input, options, progress, cancel);
    try {
        io::AtomicFile file(output);
        BatchSummary summary = batch.Run([&](std::string_view bytes) { file.Write(bytes); });
        // A cancelled run is not committed but still returns the counts of the rows written so
        // far.
        if (!summary.cancelled) file.Commit();
        summary.time = Clock::now() - start;
        return summary;
    } catch (const io::FileWriteError& e) {
        // A failed write becomes a BatchError, so that it reaches the caller with a Slovak text
        // like the refusals.
        throw BatchError(e.what(),
                         e.Path().string() + ": súbor sa nepodarilo zapísať (" + e.Reason() + ")");
    }
}

// The same run into an open stream. There is no commit here: rows written before a cancel or a
// refusal stay in the stream.
BatchSummary RunBatch(const ReferenceGrids& grids, const std::filesystem::path& input,
                      std::ostream& output, const BatchOptions& options,
                      const ProgressCallback& progress, const std::atomic<bool>* cancel) {
    const auto start = Clock::now();
    Batch batch(grids, input, options, progress, cancel);
    BatchSummary summary = batch.Run([&](std::string_view bytes) {
        output.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Tested after each write, so a full disk or a closed pipe stops the run at once instead
        // of after all the rows.
        if (!output)
            throw BatchError("the output could not be written", "výstup sa nepodarilo zapísať");
    });
    // Some of the output may still be buffered, and its failure shows only after the flush.
    output.flush();
    if (!output)
        throw BatchError("the output could not be written", "výstup sa nepodarilo zapísať");
    summary.time = Clock::now() - start;
    return summary;
}

std::string SummaryText(const BatchSummary& summary, Language language) {
    std::string text;
    if (language == Language::kSlovak) {
        text = "Načítané porasty: " + std::to_string(summary.rowsRead) +
               ", posúdené: " + std::to_string(summary.assessed) +
               ", s chybou: " + std::to_string(summary.withErrors) +
               ", čas: " + Seconds(summary.time.count(), language) + " s" +
               (summary.cancelled ? " (prerušené)" : "") + "\n";
        // Falls back to the row's message when an error carries no Slovak text.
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
    // With 25 faulty rows and 10 kept, the last line speaks of 15 more.
    if (summary.withErrors > summary.firstErrors.size())
        text += language == Language::kSlovak
                    ? "… a ďalšie chyby (" +
                          std::to_string(summary.withErrors - summary.firstErrors.size()) + ")\n"
                    : "... and " + std::to_string(summary.withErrors - summary.firstErrors.size()) +
                          " more errors\n";
    return text;
}

}  // namespace vovazed::assessment
