// A whole inventory in one run: a CSV file of stands in, the same rows with their assessment
// out, in input order, with bounded memory.
//
// Input: a header row naming the columns (the names and aliases of kStandColumns in
// request/stand_row.h: any case, any order, Slovak names with or without diacritics):
// species|drevina (name or code), age|vek, mean_height|stredna_vyska and/or
// top_height|horna_vyska (per row whichever is filled), optional basal_area|kruhova_zakladna
// and level|zasobova_uroven; a row may instead of a species name a yield table in a
// table|tabulka column (an installed table's name or a file; BatchOptions::tables), or
// BatchOptions::table gives one for every row. At most BatchOptions::maxColumns columns. The
// separator is "," or ";" as the header shows; with ";" numbers may have a decimal comma. Lines end
// with LF, CR LF or CR alone; a quoted cell may hold separators, doubled quotes and line ends, as
// spreadsheets write them: such a record is one stand. Each record is UTF-8 (a byte-order
// mark at the start of the file is skipped), or Windows-1250 when it is not valid UTF-8.
//
// Output: UTF-8 with a byte-order mark, the input's separator and decimal mark, the line end
// of the header; one record per input record (a blank line stays a blank line): every input
// column passed through, then site_index, site_index_class, stocking, the 24 result fields with
// the decimals of the result table, the plan's figures (growing_stock_ha, growing_stock,
// increment_ha, increment, thinning_ha, thinning; see PlanFigures), notes (why a figure is
// missing, in BatchOptions::language), yield_table (the name of the yield table a row was
// assessed on, empty for the model's tables) and error (in BatchOptions::language). No value
// is an empty cell.
//
// Optional columns stocking|zakmenenie (instead of basal_area), share|zastupenie (%, default
// 100), area|vymera (ha of the whole stand) and stand|porast, which names the stand a row's
// species belongs to. The rows of one stand share its area: a row without one takes the area
// an earlier row of its stand gave, and a row giving a different one is an error.
//
// On a yield table site_index is the class value the height gives and site_index_class the
// nearest tabulated class, in its shortest form (5.1).
//
// Two ways to run it, one format:
// - BatchEngine, push-style, for any source of bytes (a browser's Web Worker among them):
//
//       BatchOptions options;
//       options.threads = 1;                // no thread is ever started
//       BatchEngine engine(grids, options);
//       for (each piece of the file, of any size)
//           send(engine.Feed(piece));       // output bytes so far, possibly empty
//       std::string rest;
//       const BatchSummary summary = engine.Finish(rest);
//       send(rest);
//
//   Memory stays bounded whatever the file's size: the engine keeps at most one incomplete
//   record (maxLineBytes) and, with threads, a few chunks of chunkBytes input and
//   chunkOutputBytes output; the output of one Feed grows with the piece fed, so feed pieces
//   of a bounded size (or pass an OutputSink, which gets the output in pieces of about
//   chunkOutputBytes). Progress() may be read and Cancel() called from any thread; after
//   Cancel() Feed ignores its input and Finish reports cancelled. A refused file (no header,
//   a header without the required columns, a line too long) throws BatchError from Feed or
//   Finish; the output handed out so far must then be thrown away.
// - RunBatch, for files: reads the input file into a BatchEngine on every core and writes
//   the output file whole or not at all (or to a stream).
// - Parts, for cores in other processes (a browser's Web Workers, each with a core of its
//   own): BatchEngine::HandOutParts makes the engine cut the records and keep the stands in
//   input order as for its threads, but hand each chunk out as bytes instead of assessing it;
//   a PartAssessor anywhere assesses a part into its output records and a result, which the
//   engine takes back in the order handed out (TakePart). The header, the output records
//   joined in that order and the summary are the engine's own, byte for byte.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "assessment/assessment.h"

namespace vovazed::assessment {

// The input could not be read or was refused (see above), or the output could not be
// written. Nothing was written to an output file then; an existing one is as it was.
// what() is the English text.
class BatchError : public std::runtime_error {
  public:
    BatchError(const std::string& english, std::string slovak)
        : std::runtime_error(english), slovak_(std::move(slovak)) {}
    std::string Message(Language language) const {
        return language == Language::kSlovak ? slovak_ : std::string(what());
    }

  private:
    std::string slovak_;
};

// An output that is one of the run's inputs (the input file, a yield table a row named) or the
// other output: refused before anything is written.
class OutputIsInputError : public BatchError {
  public:
    using BatchError::BatchError;
};

class TableCache;

// The output's column before error: the yield table a row was assessed on.
inline constexpr std::string_view kTableColumnName = "yield_table";
// With BatchOptions::extrapolate, the column after it: 1 where a row's result lies beyond its
// table's outermost class (StandInput::extrapolate), 0 where not, empty for a row with an error.
inline constexpr std::string_view kExtrapolatedColumnName = "extrapolated";

struct BatchOptions {
    Language language = Language::kEnglish;  // of the error column and the summary's errors
    // The yield tables a row may name (its table column) and that serve a species whose
    // coefficients are not installed; null: the model's tables only. Must outlive the engine.
    const TableCache* tables = nullptr;
    // A table (name or file) for every row that names none: then no row may give a species.
    std::string table;
    // The folder whose files a row's table cell may name (relative ones are taken from it);
    // RunBatch sets it to the input file's folder. Empty: a row names installed tables only. A file
    // elsewhere is refused unread, so that a received inventory cannot read the local disk.
    std::filesystem::path tableFolder;
    int threads = 0;                         // 0: every core; 1: none started (inline)
    std::size_t maxLineBytes = 64 * 1024;    // a longer record refuses the file
    std::size_t maxColumns = 1000;           // a header with more refuses the file
    std::size_t chunkBytes = 256 * 1024;     // input handed to one worker at a time, at most
    std::size_t chunkOutputBytes = 4 << 20;  // output of one chunk, about (also: sink pieces)
    std::size_t firstErrorsKept = 10;
    // Sum the rows by stand (the stand|porast column) for BatchEngine::TotalsText.
    bool totals = false;
    // Assess a stand up to one class step beyond its yield table's outermost class by
    // extrapolation, marked in the added column kExtrapolatedColumnName; the output without it
    // is the same as before, byte for byte.
    bool extrapolate = false;
};

// The sums of a stand's rows, or of the whole file's. Figures are the species' parts (m³,
// m³/rok), summed over the assessed rows that have them; a row with an error adds nothing.
struct StandTotals {
    std::string stand;           // as the rows give it; empty for the whole file
    std::optional<double> area;  // ha: the first area its rows give; whole file: the stands'
    std::optional<double> growingStock, increment, thinning;
    std::uint64_t rows = 0;        // species rows
    std::uint64_t withErrors = 0;  // of them with an error
    std::uint64_t incomplete = 0;  // assessed, but without one of the three figures
};

struct BatchProgress {
    std::uint64_t rowsDone = 0;    // stand rows written so far
    std::uint64_t bytesDone = 0;   // input bytes of those rows
    std::uint64_t totalBytes = 0;  // size of the input, when known (0 otherwise)
};

struct RowError {
    std::uint64_t line = 0;  // line number in the input file where the record starts (header: 1)
    std::string message;     // in the language of the error column
    std::string slovak;      // the same in Slovak, for a window whatever the column's language
};

struct BatchSummary {
    std::uint64_t rowsRead = 0;  // stand rows (blank lines and rows of empty cells are none)
    std::uint64_t assessed = 0;
    std::uint64_t withErrors = 0;  // rowsRead = assessed + withErrors
    std::vector<RowError> firstErrors;
    std::chrono::duration<double> time{};
    bool cancelled = false;            // nothing was written to an output file then
    std::optional<StandTotals> total;  // the whole file's sums, with BatchOptions::totals
};

// Gets output bytes in order.
using OutputSink = std::function<void(std::string_view)>;

// Told after each piece of output handed to the sink.
using ProgressCallback = std::function<void(const BatchProgress&)>;

class BatchEngine {
  public:
    // `grids` must outlive the engine; so must `cancel`, a flag that cancels as Cancel() does.
    explicit BatchEngine(const ReferenceGrids& grids, const BatchOptions& options = {},
                         const std::atomic<bool>* cancel = nullptr);
    ~BatchEngine();
    BatchEngine(const BatchEngine&) = delete;
    BatchEngine& operator=(const BatchEngine&) = delete;

    // The next bytes of the input, any number of them; the output they complete goes to
    // `output`. Throws BatchError for a refused file.
    void Feed(std::string_view input, const OutputSink& output);
    std::string Feed(std::string_view input);

    // The end of the input: the last record, then the summary.
    BatchSummary Finish(const OutputSink& output);
    BatchSummary Finish(std::string& output);

    // With BatchOptions::totals, after Finish: one CSV line per stand in the order the stands
    // first appear (stand, area, growing_stock, increment, thinning, rows, rows_with_errors,
    // rows_incomplete), then the whole file's; the batch output's separator, decimal mark,
    // line end and byte-order mark. Memory grows with the number of stands, not of rows.
    std::string TotalsText() const;

    // Hands the records out in parts, in input order, instead of assessing them; call before
    // the first Feed. The header's output still goes to Feed's output, before the first part.
    void HandOutParts(std::function<void(std::string part)> parts);
    // What a PartAssessor made of the next part handed out; the part's output records are
    // the caller's to write in the same order. Throws BatchError for a result out of order.
    void TakePart(std::string_view result);
    // The end of the input: the last part is handed out (or the file refused). Finish then
    // gives the summary, once every part handed out was taken back.
    void EndInput(const OutputSink& output);

    // The size of the whole input, for Progress() only.
    void SetTotalBytes(std::uint64_t bytes);
    BatchProgress Progress() const;
    // Called on the thread that feeds, after output was handed out.
    void OnProgress(ProgressCallback progress);
    void Cancel();
    bool Cancelled() const;

  private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

// Assesses the parts a BatchEngine hands out, with the options (language, tables, extrapolate)
// of that engine; one per process, any number of parts in any order.
class PartAssessor {
  public:
    PartAssessor(const ReferenceGrids& grids, const BatchOptions& options);
    ~PartAssessor();
    PartAssessor(const PartAssessor&) = delete;
    PartAssessor& operator=(const PartAssessor&) = delete;

    // Appends the part's output records to `output`; returns the rest of what became of it,
    // for BatchEngine::TakePart. Throws BatchError for bytes that are not a part.
    std::string Assess(std::string_view part, std::string& output);

  private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

// RunBatch calls `progress` from the thread that called it, after each written chunk of rows.
// Writes to `output` through a temporary file beside it, renamed into place only when the
// whole batch succeeded; so the totals, when `totals` is not empty (BatchOptions::totals is
// then implied). Neither output may be the input, nor the one the other. Throws BatchError
// naming the file.
BatchSummary RunBatch(const ReferenceGrids& grids, const std::filesystem::path& input,
                      const std::filesystem::path& output, const BatchOptions& options = {},
                      const ProgressCallback& progress = {},
                      const std::atomic<bool>* cancel = nullptr,
                      const std::filesystem::path& totals = {});

// The same to a stream (standard output): the header is checked before anything is written;
// a failure later leaves what was written. Throws BatchError, also when the stream fails.
BatchSummary RunBatch(const ReferenceGrids& grids, const std::filesystem::path& input,
                      std::ostream& output, const BatchOptions& options = {},
                      const ProgressCallback& progress = {},
                      const std::atomic<bool>* cancel = nullptr,
                      const std::filesystem::path& totals = {});

// Whether the header of an inventory file names a stand column (stand|porast), so that its
// rows can be summed by stand; false also for a file that cannot be read.
bool NamesStands(const std::filesystem::path& input);

// The summary for a person: stands read, assessed, with errors, time, and the first errors
// with their line numbers, one line each, and how many more there are; then the sums by stand
// where they were asked for, last.
std::string SummaryText(const BatchSummary& summary, Language language);

}  // namespace vovazed::assessment
