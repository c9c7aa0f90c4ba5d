/*
 * Turns a stream of bytes into assessed rows, handed to the sink in input order. The first record
 * fixes the layout. Later ones are assessed at once when there is one thread, or gathered into
 * chunks that go to worker threads or, encoded, to a caller that has them assessed elsewhere. The
 * feeding thread cuts the records, calls the sink and alone changes the summary and the stand
 * book; workers fill just the chunk they hold. Feed may be called many times, then EndInput, which
 * Finish calls if needed, then Finish. Results of handed-out parts must be taken before Finish.
 */
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "batch/batch.h"
#include "batch/chunk.h"
#include "batch/header.h"
#include "batch/parts.h"
#include "batch/records.h"
#include "batch/refusal.h"
#include "batch/rows.h"
#include "batch/stand_book.h"
#include "words/text.h"

namespace vovazed::assessment {

using batch::Chunk;
using batch::Counts;
using batch::Layout;
using batch::ReadHeader;
using batch::Record;
using batch::RecordSplitter;
using batch::Refuse;
using batch::RowContext;
using batch::RowFigures;
using batch::RowProcessor;
using batch::StandBook;

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

class BatchEngine::Impl {
  public:
    // The grids and the cancel flag are held by reference and by pointer, so both must outlive the
    // engine; the options are copied.
    Impl(const ReferenceGrids& grids, const BatchOptions& options, const std::atomic<bool>* cancel)
        : grids_(grids),
          options_(options),
          splitter_(options.maxLineBytes),
          start_(Clock::now()),
          externalCancel_(cancel) {
        threads_ = options_.threads > 0 ? options_.threads
                                        : static_cast<int>(std::thread::hardware_concurrency());
        threads_ = std::max(threads_, 1);
    }

    // Workers use this object's members, so they are joined before any member is destroyed, also
    // when an exception from the sink ends the run early.
    ~Impl() { StopWorkers(); }

    void Feed(std::string_view input, const OutputSink& sink) {
        if (Cancelled() || finished_) return;
        if (!bomChecked_) {
            // A byte-order mark at the start is skipped; its bytes may come one by one.
            const std::size_t take = std::min(input.size(), kUtf8Bom.size() - bomStart_.size());
            bomStart_.append(input.substr(0, take));
            input.remove_prefix(take);
            // While the bytes held are still a beginning of the mark, nothing is passed on: after
            // EF alone the next call decides. A first byte such as 'a' fails at once.
            if (bomStart_.size() < kUtf8Bom.size() && kUtf8Bom.starts_with(bomStart_)) return;
            bomChecked_ = true;
            std::string start;
            start.swap(bomStart_);
            // Held bytes that are not the mark are data and go in before the rest. A real mark is
            // dropped but counted, so InputEnd still gives positions in the whole input.
            if (start == kUtf8Bom)
                bomBytes_ = kUtf8Bom.size();
            else
                Run(start, sink);
        }
        Run(input, sink);
    }

    void HandOutParts(std::function<void(std::string)> parts) {
        // Any count above 1 makes OnRecord gather chunks; Submit then finds handOut_ set and
        // returns before it would start workers.
        handOut_ = std::move(parts);
        threads_ = 2;  // chunks are cut as for threads; none is started
    }

    void TakePart(std::string_view bytes) {
        batch::DecodedResult result = batch::DecodeResult(bytes);
        // Order matters, since the errors kept are to be the first in the file. With 3 parts
        // handed out and 1 taken, just sequence 1 passes.
        if (result.sequence != taken_ || taken_ >= handedOut_)
            Refuse("the parts of the inventory came back out of order",
                   "časti inventarizácie sa vrátili v inom poradí");
        ++taken_;
        Merge(result.counts);
        AddFigures(result.figures);
        KeepErrors(result.errors);
        bytesDone_.store(result.inputEnd);
    }

    void EndInput(const OutputSink& sink) {
        if (inputEnded_ || finished_) return;
        inputEnded_ = true;
        if (Cancelled()) return;
        if (!bomChecked_) {
            bomChecked_ = true;
            std::string start;
            start.swap(bomStart_);
            Run(start, sink);
        }
        // The last record may come only here, even the header of a one-line file, so the layout is
        // checked after it.
        splitter_.Finish([&](const Record& r) { return OnRecord(r, sink); });
        if (!layout_)
            Refuse("the file is empty: no header row", "súbor je prázdny: chýba riadok hlavičky");
        Submit(sink);
    }

    BatchSummary Finish(const OutputSink& sink) {
        if (!finished_) {
            EndInput(sink);
            // EndInput may itself hand out the last part, whose result cannot be back yet. So with
            // parts the caller ends the input, takes the results and then finishes. A cancelled
            // run is let through incomplete.
            if (handOut_ && taken_ < handedOut_ && !Cancelled())
                Refuse("not every part of the inventory came back",
                       "nevrátili sa všetky časti inventarizácie");
            // Wait first, stop after: StopWorkers drops chunks that no worker has begun.
            WaitAll(sink);
            if (!Cancelled()) Flush(sink);
            StopWorkers();
            finished_ = true;
            summary_.cancelled = Cancelled();
            summary_.time = Clock::now() - start_;
            if (options_.totals && book_) summary_.total = book_->Whole();
        }
        return summary_;
    }

    void SetTotalBytes(std::uint64_t bytes) { totalBytes_.store(bytes); }

    std::string TotalsText() const {
        return book_ ? book_->Text(options_.language) : std::string();
    }

    BatchProgress Progress() const {
        return BatchProgress{rowsDone_.load(), bytesDone_.load(), totalBytes_.load()};
    }

    void Cancel() { cancel_.store(true); }
    bool Cancelled() const {
        return cancel_.load() || (externalCancel_ != nullptr && externalCancel_->load());
    }

    void OnProgress(ProgressCallback f) { onProgress_ = std::move(f); }

  private:
    void Run(std::string_view input, const OutputSink& sink) {
        splitter_.Feed(input, [&](const Record& r) { return OnRecord(r, sink); });
        // threads_ is looked at after the feeding because Submit may have set it to 1 on the way.
        if (threads_ == 1)
            Flush(sink);
        else
            Drain(sink);
    }

    // Input position just after this record and its line end. With a 3-byte mark, 100 bytes
    // consumed before the record, 20 bytes of record and 2 of line end it is 125.
    std::uint64_t InputEnd(const Record& record) const {
        return bomBytes_ + splitter_.Consumed() + record.bytes.size() + record.eol.size();
    }

    bool OnRecord(const Record& record, const OutputSink& sink) {
        if (Cancelled()) return false;
        if (!layout_) {
            layout_ = ReadHeader(record, options_, out_);
            header_ = batch::HeaderRecord{std::string(record.bytes), std::string(record.eol),
                                          record.line, record.openQuote};
            splitter_.SetSeparator(layout_->sep);
            const auto has = [&](StandField f) {
                return layout_->position[static_cast<std::size_t>(f)] >= 0;
            };
            if (options_.totals && !has(StandField::kStand))
                Refuse("line 1: the header has no column stand (porast), which the totals need",
                       "riadok 1: hlavičke chýba stĺpec porast (stand), ktorý súčty potrebujú");
            // A book is kept without totals too, when stand and area are both there: its Enter
            // gives each row its context.
            if (has(StandField::kStand) && (has(StandField::kArea) || options_.totals))
                book_.emplace(*layout_);
            if (threads_ == 1) rows_.emplace(grids_, *layout_, options_);
            bytesDone_.store(InputEnd(record));
            return true;
        }
        // The book sees the records in file order on this thread; a worker gets the context as a
        // copy and needs no access to the book.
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
        // An offset, not a view, because appending can move the buffer. Records of 40 and 25 bytes
        // give the pieces (0, 40) and (40, 25).
        const auto begin = static_cast<std::uint32_t>(chunk.input.size());
        chunk.input.append(record.bytes);
        chunk.records.push_back(Chunk::Piece{begin, static_cast<std::uint32_t>(record.bytes.size()),
                                             record.line, record.openQuote});
        if (book_) chunk.contexts.push_back(context);
        chunk.inputEnd = InputEnd(record);
        // What the record's output may take: its cells quoted, the empty cells of a short
        // row, the added columns. A chunk is bounded by this as much as by its input.
        // Added cells are short (the table's figures); notes and an error message take a few
        // hundred bytes.
        chunk.outputEstimate += 2 * record.bytes.size() + layout_->columns + 800;
        // With 100-byte records and 12 columns each adds 200 + 12 + 800 = 1012, so an output limit
        // of 1048576 is met by the 1037th record, if the input limit is not met earlier. The
        // record that meets a limit stays in the chunk.
        if (chunk.input.size() >= options_.chunkBytes ||
            chunk.outputEstimate >= options_.chunkOutputBytes)
            Submit(sink);
        return true;
    }

    void Merge(const Counts& counts) {
        summary_.rowsRead += counts.read;
        summary_.assessed += counts.assessed;
        summary_.withErrors += counts.withErrors;
        rowsDone_.store(summary_.rowsRead);
    }

    void AddFigures(std::vector<RowFigures>& figures) {
        if (book_)
            for (const RowFigures& f : figures) book_->Add(f);
        figures.clear();
    }

    void KeepErrors(std::vector<RowError>& errors) {
        // Results are merged in file order, so these are the earliest errors: with a limit of 5
        // and 4 kept, a chunk with 3 adds one.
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
        if (!out_.empty()) Flush(sink);  // the header first
        if (!current_ || current_->records.empty()) return;
        std::shared_ptr<Chunk> chunk = std::move(current_);
        current_.reset();
        if (handOut_) {
            // The part is a string of its own, so the chunk can be reused at once. The number
            // given here is the one TakePart expects back.
            handOut_(batch::EncodePart(handedOut_++, options_.totals, header_, *chunk));
            chunk->Reset();
            spare_.push_back(std::move(chunk));
            return;
        }
        // Workers start with the first chunk, when the layout they read is set and no longer
        // changes.
        if (workers_.empty() && !StartWorkers()) {
            // No thread to be had (a build without threads): this chunk and the rest inline.
            threads_ = 1;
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
            // Both queues change under one lock: pending_ is what workers take from, inOrder_ what
            // Drain writes from, in the order cut.
            const std::lock_guard lock(mutex_);
            inOrder_.push_back(chunk);
            pending_.push_back(chunk);
        }
        workAvailable_.notify_one();
        // Bounds the memory: with 4 workers, feeding goes on only when fewer than 2 * 4 + 2 = 10
        // chunks are queued.
        const std::size_t maxInFlight = 2 * workers_.size() + 2;
        while (true) {
            Drain(sink);
            std::unique_lock lock(mutex_);
            if (inOrder_.size() < maxInFlight || Cancelled()) return;
            // The time limit matters: Cancel notifies nobody, and a chunk may finish between Drain
            // and this lock, its notice unheard.
            chunkDone_.wait_for(lock, std::chrono::milliseconds(50));
        }
    }

    // Hands out the output of the chunks done, in order; after a cancel, none.
    void Drain(const OutputSink& sink) {
        while (true) {
            std::shared_ptr<Chunk> chunk;
            {
                const std::lock_guard lock(mutex_);
                // A finished chunk behind an unfinished one waits, which keeps the rows in input
                // order.
                if (inOrder_.empty() || !inOrder_.front()->done) return;
                chunk = std::move(inOrder_.front());
                inOrder_.pop_front();
            }
            // A worker's exception surfaces here on the caller's thread, after the output of the
            // chunks before it.
            if (chunk->failure) std::rethrow_exception(chunk->failure);
            if (chunk->cancelled || Cancelled()) continue;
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
            chunk->input.reserve(std::min(options_.chunkBytes, std::size_t{16} << 20));
            return chunk;
        }
        std::shared_ptr<Chunk> chunk = std::move(spare_.back());
        spare_.pop_back();
        chunk->Reset();
        return chunk;
    }

    // After a cancel the queue is emptied as well: workers still mark the remaining chunks done,
    // and Drain drops them.
    void WaitAll(const OutputSink& sink) {
        if (threads_ == 1) return;
        while (true) {
            Drain(sink);
            std::unique_lock lock(mutex_);
            if (inOrder_.empty()) return;
            chunkDone_.wait_for(lock, std::chrono::milliseconds(50));
        }
    }

    // False when not one thread could be started.
    bool StartWorkers() {
        try {
            // If a later thread fails to start, those already running do the work; Submit's bound
            // follows their number.
            for (int i = 0; i < threads_; ++i) workers_.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
        }
        return !workers_.empty();
    }

    void StopWorkers() {
        {
            const std::lock_guard lock(mutex_);
            // Set under the mutex, or a worker that has just tested the condition could miss the
            // notice and sleep on.
            stop_ = true;
        }
        workAvailable_.notify_all();
        for (std::thread& t : workers_) t.join();
        workers_.clear();
    }

    void Work() {
        RowProcessor rows(grids_, *layout_, options_);
        std::unique_lock lock(mutex_);
        while (true) {
            workAvailable_.wait(lock, [&] { return stop_ || !pending_.empty(); });
            if (stop_) return;
            std::shared_ptr<Chunk> chunk = std::move(pending_.front());
            pending_.pop_front();
            lock.unlock();
            try {
                Assess(rows, *chunk);
            } catch (...) {
                // An exception leaving a thread would end the program, so it travels in the chunk
                // to Drain.
                chunk->failure = std::current_exception();
            }
            lock.lock();
            // The worker's last write to the chunk; under the lock it tells the feeding thread
            // that the output is complete and the chunk may be reused.
            chunk->done = true;
            chunkDone_.notify_all();
        }
    }

    void Assess(RowProcessor& rows, Chunk& chunk) const {
        chunk.output.reserve(chunk.outputEstimate);
        const std::string_view eol = layout_->eol;
        std::vector<RowFigures>* figures = options_.totals ? &chunk.figures : nullptr;
        for (std::size_t i = 0; i < chunk.records.size(); ++i) {
            // Tested at each record so that a cancel need not wait for a whole chunk; the
            // part-filled output is then not handed out.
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
    const BatchOptions options_;
    RecordSplitter splitter_;
    const Clock::time_point start_;
    const std::atomic<bool>* externalCancel_;
    int threads_ = 1;

    bool bomChecked_ = false;
    std::string bomStart_;
    std::uint64_t bomBytes_ = 0;
    std::optional<Layout> layout_;
    std::optional<RowProcessor> rows_;
    std::optional<StandBook> book_;
    std::vector<RowFigures> figures_;
    std::string out_;
    std::vector<RowError> errors_;
    BatchSummary summary_;
    bool finished_ = false;
    bool inputEnded_ = false;

    std::function<void(std::string)> handOut_;
    batch::HeaderRecord header_;
    // Parts handed out and results taken; taken_ is also the sequence number expected next.
    std::uint64_t handedOut_ = 0;
    std::uint64_t taken_ = 0;

    // Atomic because workers, or a thread that shows progress or cancels, may use them while the
    // feeding thread runs.
    std::atomic<bool> cancel_{false};
    std::atomic<std::uint64_t> rowsDone_{0};
    std::atomic<std::uint64_t> bytesDone_{0};
    std::atomic<std::uint64_t> totalBytes_{0};
    ProgressCallback onProgress_;

    std::shared_ptr<Chunk> current_;
    std::vector<std::shared_ptr<Chunk>> spare_;  // only the feeding thread touches these
    // Guards pending_, inOrder_, stop_ and the done flag of queued chunks.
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

std::string BatchEngine::Feed(std::string_view input) {
    std::string out;
    // With workers the returned text may belong to earlier input, or be empty: later calls or
    // Finish bring the rest.
    impl_->Feed(input, [&](std::string_view bytes) { out.append(bytes); });
    return out;
}

void BatchEngine::HandOutParts(std::function<void(std::string part)> parts) {
    impl_->HandOutParts(std::move(parts));
}

void BatchEngine::TakePart(std::string_view result) {
    impl_->TakePart(result);
}

void BatchEngine::EndInput(const OutputSink& output) {
    impl_->EndInput(output);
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

}  // namespace vovazed::assessment
