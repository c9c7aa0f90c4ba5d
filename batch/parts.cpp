/*
 * Carries a chunk of rows to another process and its outcome back as bytes, and assesses such a
 * part on the receiving side. The encoder and decoder of each kind must go through the same fields
 * in the same order and widths, because nothing in the bytes names them. Decoding checks each
 * length and count before using it and throws for bytes that do not fit. The assessor decodes a
 * part, takes the layout and row processor that suit its header, appends the row text to output
 * and returns the counts, errors and figures encoded.
 */
#include "batch/parts.h"

#include <cstring>
#include <memory>

#include "batch/header.h"
#include "batch/refusal.h"
#include "batch/rows.h"

namespace vovazed::assessment::batch {

namespace {

// The first byte tells a part from a result, so that one passed in place of the other is refused
// at once.
constexpr char kPartMark = 'P';
constexpr char kResultMark = 'R';

[[noreturn]] void Damaged() {
    Refuse("a part of the inventory handed between cores is damaged",
           "časť inventarizácie odovzdaná medzi jadrami je poškodená");
}

class Writer {
  public:
    explicit Writer(std::string& out) : out_(out) {}
    // Copies the value in the machine's own byte order and in the width of its type, so the reader
    // must ask for the same type. Flags name std::uint8_t because a bare 1 or 0 would be written
    // as an int.
    template <class T>
    void Put(T value) {
        char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        out_.append(bytes, sizeof(T));
    }
    void Text(std::string_view text) {
        Put(static_cast<std::uint64_t>(text.size()));
        out_.append(text);
    }
    // An absent value still takes its flag and a double, 9 bytes in all, which keeps the items a
    // fixed size for the reader's Count.
    void Number(const std::optional<double>& value) {
        Put<std::uint8_t>(value ? 1 : 0);
        Put(value.value_or(0.0));
    }

  private:
    std::string& out_;
};

// Reads what Writer wrote; bytes that end early or do not fit refuse the part, never read
// beyond it.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    template <class T>
    T Get() {
        Need(sizeof(T));
        T value;
        std::memcpy(&value, bytes_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return value;
    }
    // The view points into the bytes given to the reader and is good only as long as they are.
    std::string_view Text() {
        const auto size = Get<std::uint64_t>();
        Need(size);
        const std::string_view text = bytes_.substr(pos_, size);
        pos_ += size;
        return text;
    }
    std::optional<double> Number() {
        const bool has = Get<std::uint8_t>() != 0;
        const double value = Get<double>();
        return has ? std::optional<double>(value) : std::nullopt;
    }
    // A count of items of at least `itemBytes` each that the rest can hold.
    std::size_t Count(std::size_t itemBytes) {
        const auto n = Get<std::uint64_t>();
        // Tested before the caller resizes to n, and by division because n * itemBytes could
        // overflow: with 50 bytes left and items of 17, a count above 2 is refused.
        if (n > (bytes_.size() - pos_) / itemBytes) Damaged();
        return static_cast<std::size_t>(n);
    }
    void End() const {
        if (pos_ != bytes_.size()) Damaged();
    }

  private:
    // pos_ never passes the end, so the subtraction cannot wrap, whereas adding size to pos_
    // could.
    void Need(std::uint64_t size) const {
        if (size > bytes_.size() - pos_) Damaged();
    }
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

}  // namespace

std::string EncodePart(std::uint64_t sequence, bool totals, const HeaderRecord& header,
                       const Chunk& chunk) {
    std::string out;
    out.reserve(chunk.input.size() + header.bytes.size() + 32 * chunk.records.size() + 64);
    Writer w(out);
    w.Put(kPartMark);
    w.Put(sequence);
    w.Put<std::uint8_t>(totals ? 1 : 0);
    w.Text(header.bytes);
    w.Text(header.eol);
    w.Put(header.line);
    w.Put<std::uint8_t>(header.openQuote ? 1 : 0);
    w.Put(chunk.inputEnd);
    w.Put(static_cast<std::uint64_t>(chunk.records.size()));
    for (const Chunk::Piece& p : chunk.records) {
        w.Put(p.begin);
        w.Put(p.size);
        w.Put(p.line);
        w.Put<std::uint8_t>(p.openQuote ? 1 : 0);
    }
    w.Put(static_cast<std::uint64_t>(chunk.contexts.size()));
    for (const RowContext& c : chunk.contexts) {
        w.Put(c.stand);
        w.Number(c.area);
        w.Put(c.areaLine);
    }
    w.Text(chunk.input);
    return out;
}

DecodedPart DecodePart(std::string_view bytes) {
    Reader r(bytes);
    if (r.Get<char>() != kPartMark) Damaged();
    DecodedPart part;
    part.sequence = r.Get<std::uint64_t>();
    part.totals = r.Get<std::uint8_t>() != 0;
    part.header.bytes = r.Text();
    part.header.eol = r.Text();
    part.header.line = r.Get<std::uint64_t>();
    part.header.openQuote = r.Get<std::uint8_t>() != 0;
    Chunk& chunk = part.chunk;
    chunk.inputEnd = r.Get<std::uint64_t>();
    // A record takes 17 bytes as written: 4 for begin, 4 for size, 8 for line and 1 for the flag.
    chunk.records.resize(r.Count(17));
    for (Chunk::Piece& p : chunk.records) {
        p.begin = r.Get<std::uint32_t>();
        p.size = r.Get<std::uint32_t>();
        p.line = r.Get<std::uint64_t>();
        p.openQuote = r.Get<std::uint8_t>() != 0;
    }
    // A context takes 21 bytes: 4 for the stand, 9 for the optional area and 8 for the line.
    chunk.contexts.resize(r.Count(21));
    for (RowContext& c : chunk.contexts) {
        c.stand = r.Get<std::int32_t>();
        c.area = r.Number();
        c.areaLine = r.Get<std::uint64_t>();
    }
    chunk.input = r.Text();
    r.End();
    // Assess looks contexts up by record index, so there must be either none or one for each
    // record.
    if (!chunk.contexts.empty() && chunk.contexts.size() != chunk.records.size()) Damaged();
    // Every record has to lie inside the input; begin is tested first so that the subtraction
    // cannot wrap.
    for (const Chunk::Piece& p : chunk.records)
        if (p.begin > chunk.input.size() || p.size > chunk.input.size() - p.begin) Damaged();
    return part;
}

std::string EncodeResult(std::uint64_t sequence, const Chunk& chunk, std::size_t errorsKept) {
    std::string out;
    Writer w(out);
    w.Put(kResultMark);
    w.Put(sequence);
    w.Put(chunk.inputEnd);
    w.Put(chunk.counts.read);
    w.Put(chunk.counts.assessed);
    w.Put(chunk.counts.withErrors);
    // The counts above cover all rows of the part; only the messages are cut to the first
    // errorsKept.
    const std::size_t errors = std::min(chunk.errors.size(), errorsKept);
    w.Put(static_cast<std::uint64_t>(errors));
    for (std::size_t i = 0; i < errors; ++i) {
        w.Put(chunk.errors[i].line);
        w.Text(chunk.errors[i].message);
        w.Text(chunk.errors[i].slovak);
    }
    w.Put(static_cast<std::uint64_t>(chunk.figures.size()));
    for (const RowFigures& f : chunk.figures) {
        w.Put(f.stand);
        w.Put<std::uint8_t>(f.failed ? 1 : 0);
        for (const std::optional<double>& part : f.parts) w.Number(part);
    }
    return out;
}

DecodedResult DecodeResult(std::string_view bytes) {
    Reader r(bytes);
    if (r.Get<char>() != kResultMark) Damaged();
    DecodedResult result;
    result.sequence = r.Get<std::uint64_t>();
    result.inputEnd = r.Get<std::uint64_t>();
    result.counts.read = r.Get<std::uint64_t>();
    result.counts.assessed = r.Get<std::uint64_t>();
    result.counts.withErrors = r.Get<std::uint64_t>();
    // An error takes at least 24 bytes: its line and the two text lengths, when both texts are
    // empty.
    result.errors.resize(r.Count(24));
    for (RowError& e : result.errors) {
        e.line = r.Get<std::uint64_t>();
        e.message = r.Text();
        e.slovak = r.Text();
    }
    // A row's figures take 32 bytes: 4 for the stand, 1 for the flag and 9 for each of three
    // optional numbers.
    result.figures.resize(r.Count(32));
    for (RowFigures& f : result.figures) {
        f.stand = r.Get<std::int32_t>();
        f.failed = r.Get<std::uint8_t>() != 0;
        for (std::optional<double>& part : f.parts) part = r.Number();
    }
    r.End();
    return result;
}

}  // namespace vovazed::assessment::batch

namespace vovazed::assessment {

using batch::Chunk;
using batch::Layout;
using batch::Record;
using batch::RowContext;
using batch::RowFigures;
using batch::RowProcessor;

class PartAssessor::Impl {
  public:
    Impl(const ReferenceGrids& grids, const BatchOptions& options)
        : grids_(grids), options_(options) {}

    std::string Assess(std::string_view bytes, std::string& output) {
        batch::DecodedPart part = batch::DecodePart(bytes);
        // Parts of one file carry the same header, so it is read for the first part and again only
        // when its bytes or line end differ.
        if (!layout_ || header_.bytes != part.header.bytes || header_.eol != part.header.eol) {
            rows_.reset();
            header_ = part.header;
            std::string headerOutput;  // written once, by the engine that cut the parts
            layout_ = batch::ReadHeader(header_.AsRecord(), options_, headerOutput);
            rows_ = std::make_unique<RowProcessor>(grids_, *layout_, options_);
        }
        Chunk& chunk = part.chunk;
        std::vector<RowFigures>* figures = part.totals ? &chunk.figures : nullptr;
        // A part does not carry the line end of each record, so the header's is given to them all.
        const std::string_view eol = layout_->eol;
        for (std::size_t i = 0; i < chunk.records.size(); ++i) {
            const Chunk::Piece& p = chunk.records[i];
            const Record record{std::string_view(chunk.input).substr(p.begin, p.size), eol, p.line,
                                p.openQuote};
            rows_->Process(record, chunk.contexts.empty() ? RowContext{} : chunk.contexts[i],
                           output, chunk.counts, chunk.errors, figures);
        }
        return batch::EncodeResult(part.sequence, chunk, options_.firstErrorsKept);
    }

  private:
    // Held by reference, so the grids must outlive the assessor; the options are copied.
    const ReferenceGrids& grids_;
    const BatchOptions options_;
    batch::HeaderRecord header_;
    std::optional<Layout> layout_;
    std::unique_ptr<RowProcessor> rows_;
};

PartAssessor::PartAssessor(const ReferenceGrids& grids, const BatchOptions& options)
    : impl_(std::make_unique<Impl>(grids, options)) {}

PartAssessor::~PartAssessor() = default;

std::string PartAssessor::Assess(std::string_view part, std::string& output) {
    return impl_->Assess(part, output);
}

}  // namespace vovazed::assessment
