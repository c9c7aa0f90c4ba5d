/*
 * Runs an input file through the engine and sends the rows to an output file or a stream, with the
 * totals in a file of their own when one is named. Input is read block by block, so rows can flow
 * out before it is all read. Paths that coincide are refused before the input is opened; tables
 * the rows named are checked after the run, before a file is committed. Failures to read or write
 * leave as a BatchError in English and Slovak. NamesStands looks at just the header.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <system_error>

#include "batch/batch.h"
#include "batch/cells.h"
#include "request/stand_row.h"
#include "series/atomic_file.h"
#include "series/file_io.h"
#include "tables/table_cache.h"
#include "words/csv_cells.h"
#include "words/text.h"

namespace vovazed::assessment {

using batch::IsUtf8;

namespace {

// An input file that cannot be read; its message names it already.
class InputError : public BatchError {
  public:
    using BatchError::BatchError;
};

class InputFile {
  public:
    explicit InputFile(const std::filesystem::path& path) : path_(path) {
        int error = 0;
        const int fd = io::OpenRegularFile(path, O_RDONLY, error);
        if (fd < 0) Fail(error);
        file_ = io::FileHandle(fd);
        struct stat st {};
        // The size serves only for progress; when fstat fails it stays 0 and the file is still
        // read to its end.
        if (::fstat(fd, &st) == 0) size_ = static_cast<std::uint64_t>(st.st_size);
    }

    const std::filesystem::path& Path() const { return path_; }
    std::uint64_t Size() const { return size_; }

    // Up to `size` bytes at `offset`; fewer only at the end of the file.
    std::size_t ReadAt(char* data, std::size_t size, std::uint64_t offset) const {
        std::size_t got = 0;
        // A read error throws, so a caller may take a count of 0 as the end of the file.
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
        // At least 4096 bytes, as a chunkBytes of 0 would give an empty block, whose read of 0
        // bytes looks like the end of the file.
        std::string block(std::max<std::size_t>(options.chunkBytes, 4096), '\0');
        for (std::uint64_t offset = 0; !engine.Cancelled();) {
            const std::size_t got = file.ReadAt(block.data(), block.size(), offset);
            if (got == 0) break;
            offset += got;
            engine.Feed(std::string_view(block.data(), got), sink);
        }
        // Called after a cancel as well: it joins the workers and marks the summary cancelled.
        BatchSummary summary = engine.Finish(sink);
        if (totals) *totals = engine.TotalsText();
        return summary;
    } catch (const InputError&) {
        // Caught before BatchError, its base, whose handler would put the file name in front a
        // second time.
        throw;
    } catch (const BatchError& e) {
        throw BatchError(name + e.what(), name + e.Message(Language::kSlovak));
    } catch (const std::bad_alloc&) {
        // Also reached when a worker runs out of memory over a chunk, as the engine throws its
        // exception again on this thread.
        throw BatchError(name + "not enough memory to assess the file",
                         name + "na posúdenie súboru nie je dosť pamäte");
    }
}

// The folder of the input file: the files its rows may name as tables lie there.
std::filesystem::path InputFolder(const std::filesystem::path& input) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(input, error);
    // Run in /work, data/in.csv gives /work/data; the path is empty when the input's cannot be
    // made absolute.
    return error ? std::filesystem::path() : absolute.parent_path();
}

// A stream that failed.
struct StreamFailed {};

BatchError WriteFailed(const io::FileWriteError& e) {
    // The English text comes from the exception; the Slovak one is built here from the error
    // number, or from the reason when that number is 0.
    return BatchError(
        e.what(), e.Path().string() + ": súbor sa nepodarilo zapísať (" +
                      (e.Error() != 0 ? io::ErrorText(e.Error(), Language::kSlovak) : e.Reason()) +
                      ")");
}

void RefuseSame(const std::filesystem::path& input, const std::filesystem::path& output,
                const std::filesystem::path& totals) {
    // An empty path stands for an output without a file and is skipped.
    for (const std::filesystem::path* out : {&output, &totals})
        if (!out->empty() && io::SameFile(input, *out))
            throw OutputIsInputError(out->string() + ": the output file is the input file",
                                     out->string() + ": výstupný súbor je vstupný súbor");
    if (!output.empty() && !totals.empty() && io::SameFile(output, totals))
        throw OutputIsInputError(totals.string() + ": the totals file is the output file",
                                 totals.string() + ": súbor súčtov je výstupný súbor");
}

// A yield table the rows named may not be replaced by an output: checked once the run knows
// every table it read, before anything is written.
void RefuseReadTables(const BatchOptions& options,
                      std::initializer_list<const std::filesystem::path*> outputs) {
    if (options.tables == nullptr) return;
    for (const std::filesystem::path* out : outputs)
        if (!out->empty() && options.tables->HasRead(*out))
            throw OutputIsInputError(
                PathText(out->string()) +
                    ": is a yield table this run read; an output never replaces an input, "
                    "nothing was written",
                PathText(out->string()) +
                    ": je tabuľka, ktorú tento beh čítal; výstup nikdy nenahrádza vstup, nič sa "
                    "nezapísalo");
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
    const InputFile file(input);
    BatchOptions run = options;
    // A totals path turns the totals on even when the options do not; the header must then have a
    // stand column.
    run.totals = options.totals || !totals.empty();
    run.tableFolder = InputFolder(input);
    try {
        io::AtomicFile out(output);
        std::string totalsText;
        BatchSummary summary = RunEngine(
            grids, file, run, [&](std::string_view bytes) { out.Write(bytes); }, progress, cancel,
            &totalsText);
        // A cancelled run returns before any Commit, so its partial rows do not take the output's
        // place.
        if (summary.cancelled) return summary;
        RefuseReadTables(run, {&output, &totals});
        if (!totals.empty()) {
            io::AtomicFile sums(totals);
            sums.Write(totalsText);
            // Both files are written and synced before either is committed, so a write or sync
            // that fails throws while neither is in place.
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
    // The stream has no path to compare, so just the totals file is checked against the input.
    RefuseSame(input, {}, totals);
    const InputFile file(input);
    BatchOptions run = options;
    run.totals = options.totals || !totals.empty();
    run.tableFolder = InputFolder(input);
    try {
        std::string totalsText;
        BatchSummary summary = RunEngine(
            grids, file, run,
            [&](std::string_view bytes) {
                output.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
                // Thrown through the engine, whose destructor stops the workers, and turned into a
                // BatchError below.
                if (!output) throw StreamFailed{};
            },
            progress, cancel, &totalsText);
        output.flush();
        // A buffered stream may take bytes and fail only when flushed.
        if (!output) throw StreamFailed{};
        // Rows of a cancelled run stay in the stream, but no totals are written for them.
        if (!totals.empty() && !summary.cancelled) {
            RefuseReadTables(run, {&totals});
            WriteTotals(totals, totalsText);
        }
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
        // 64 KiB is all that is read: a longer first line is judged by its columns up to there.
        std::string start(64 * 1024, '\0');
        start.resize(file.ReadAt(start.data(), start.size(), 0));
        if (start.starts_with(kUtf8Bom)) start.erase(0, kUtf8Bom.size());
        std::string_view header(start);
        // Without a line break find_first_of gives npos, and min takes the whole text. For
        // "porast;plocha" and a line end the cut is at 13.
        header = header.substr(0, std::min(header.find_first_of("\r\n"), header.size()));
        std::string decoded;
        if (!IsUtf8(header)) {
            // The string decoded is declared outside this block because header becomes a view of
            // it.
            AppendWindows1250AsUtf8(decoded, header);
            header = decoded;
        }
        Cells cells;
        cells.Split(header, HeaderSeparator(header));
        for (std::size_t i = 0; i < cells.Count(); ++i)
            if (FieldOfColumnName(cells[i]) == StandField::kStand) return true;
    } catch (const BatchError&) {
    }
    // A file that cannot be read ends here too: the answer is then no, not an error.
    return false;
}

}  // namespace vovazed::assessment
