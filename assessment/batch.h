// A whole inventory in one run: a CSV file of stands in, the same rows with their assessment
// out, in input order, computed on every core with bounded memory.
//
// Input: a header row naming the columns (case-insensitive, any order, Slovak names with or
// without diacritics too): species|drevina (name or code), age|vek, mean_height|stredna_vyska
// and/or top_height|horna_vyska (per row whichever is filled), optional
// basal_area|kruhova_zakladna and level|zasobova_uroven. The separator is "," or ";" as the
// header shows; with ";" numbers may have a decimal comma. UTF-8 with or without a byte-order
// mark; a file that is not valid UTF-8 is read as Windows-1250.
//
// Output: UTF-8 with a byte-order mark, the input's separator, decimal mark and line ending;
// every input column passed through, then site_index, site_index_class, stocking, the 24
// result fields with the decimals of the result table, and error. No value is an empty cell.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "assessment/assessment.h"

namespace vovazed::assessment {

// The input could not be read (missing, not a regular file, a line too long, a header
// without the required columns) or the output could not be written. Nothing was written to
// an output file then; an existing one is as it was.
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

struct BatchOptions {
    Language language = Language::kEnglish;  // of the error column and the summary's errors
    int threads = 0;                         // 0: every core
    std::size_t maxLineBytes = 64 * 1024;    // a longer line refuses the file
    std::size_t chunkBytes = 256 * 1024;     // input handed to one worker at a time
    std::size_t firstErrorsKept = 10;
};

struct BatchProgress {
    std::uint64_t rowsDone = 0;    // stand rows written so far
    std::uint64_t bytesDone = 0;   // input bytes of those rows
    std::uint64_t totalBytes = 0;  // size of the input file
};

struct RowError {
    std::uint64_t line = 0;  // line number in the input file, the header being line 1
    std::string message;     // in the language of the error column
    std::string slovak;      // the same in Slovak, for a window whatever the column's language
};

struct BatchSummary {
    std::uint64_t rowsRead = 0;  // stand rows (blank lines are not stands)
    std::uint64_t assessed = 0;
    std::uint64_t withErrors = 0;
    std::vector<RowError> firstErrors;
    std::chrono::duration<double> time{};
    bool cancelled = false;  // nothing was written to an output file then
};

// Called from the thread that called RunBatch, after each written chunk of rows.
using ProgressCallback = std::function<void(const BatchProgress&)>;

// Writes to `output` through a temporary file beside it, renamed into place only when the
// whole batch succeeded. The output must not be the input. Throws BatchError.
BatchSummary RunBatch(const ReferenceGrids& grids, const std::filesystem::path& input,
                      const std::filesystem::path& output, const BatchOptions& options = {},
                      const ProgressCallback& progress = {},
                      const std::atomic<bool>* cancel = nullptr);

// The same to a stream (standard output): the header is checked before anything is written;
// a failure later leaves what was written. Throws BatchError, also when the stream fails.
BatchSummary RunBatch(const ReferenceGrids& grids, const std::filesystem::path& input,
                      std::ostream& output, const BatchOptions& options = {},
                      const ProgressCallback& progress = {},
                      const std::atomic<bool>* cancel = nullptr);

// The summary for a person: stands read, assessed, with errors, time, and the first errors
// with their line numbers; one line each.
std::string SummaryText(const BatchSummary& summary, Language language);

}  // namespace vovazed::assessment
