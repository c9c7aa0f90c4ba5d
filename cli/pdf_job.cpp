/*
 * Turns a PDF job into text and back. Writer and Reader are mirror images for words, numbers,
 * reals and counted texts, and EncodePdfJob and DecodePdfJob must name the same fields in the same
 * order, so a change to one needs the matching change in the other. The decoder goes through the
 * text once from front to back and throws PdfJobError at the first thing it doesn't expect, so a
 * caller gets a whole job or none.
 */
#include "cli/pdf_job.h"

#include <bit>
#include <charconv>
#include <cstdint>

namespace vovazed::cli {

namespace {

constexpr std::string_view kMagic = "vovazed-ider-pdf-job 1";

class Writer {
  public:
    void Word(std::string_view key) { text_ += key; }
    void Number(std::string_view key, long long value) {
        text_ += key;
        text_ += ' ';
        text_ += std::to_string(value);
        text_ += '\n';
    }
    // Writes the bits as hexadecimal digits: 1.0 becomes 3ff0000000000000 and 0.0 just 0. A 64-bit
    // value has at most 16 digits, so the buffer always suffices and the error code needs no
    // check. No rounding takes place, and negative zero and NaN keep their bits.
    void Real(double value) {
        char buffer[17];
        const auto bits = std::bit_cast<std::uint64_t>(value);
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, bits, 16);
        text_.append(buffer, end);
        text_ += ' ';
    }
    // Length first, so that any byte may occur in the text.
    void Text(std::string_view key, std::string_view value) {
        // Text("name", "Buk") gives "name 3", a line end, "Buk" and a line end. The size is in
        // bytes, not characters.
        Number(key, static_cast<long long>(value.size()));
        text_ += value;
        text_ += '\n';
    }
    // Moves the text out, so this is the last call on a writer.
    std::string Take() { return std::move(text_); }

  private:
    std::string text_;
};

class Reader {
  public:
    // Keeps only a view: the job text must outlive the reader and the tokens it hands out.
    explicit Reader(std::string_view text) : text_(text) {}

    // Spaces and line ends separate tokens alike, in any number; the line layout matters only to
    // Text.
    std::string_view Token() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n')) ++pos_;
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != ' ' && text_[pos_] != '\n') ++pos_;
        if (start == pos_) throw PdfJobError("the job ends early");
        return text_.substr(start, pos_ - start);
    }
    void Expect(std::string_view key) {
        const std::string_view token = Token();
        if (token != key)
            throw PdfJobError("expected \"" + std::string(key) + "\", found \"" +
                              std::string(token) + "\"");
    }
    // The whole token must be a number that fits T, so "12x", an overflowing value or a negative
    // one for an unsigned type is refused. With an empty key the number stands alone, as the reals
    // do.
    template <class T>
    T Number(std::string_view key, int base = 10) {
        if (!key.empty()) Expect(key);
        const std::string_view token = Token();
        T value{};
        const auto [end, ec] =
            std::from_chars(token.data(), token.data() + token.size(), value, base);
        if (ec != std::errc() || end != token.data() + token.size())
            throw PdfJobError("\"" + std::string(token) + "\" is not a number");
        return value;
    }
    double Real() { return std::bit_cast<double>(Number<std::uint64_t>({}, 16)); }
    std::string Text(std::string_view key) {
        const auto size = Number<std::size_t>(key);
        // The line end must directly follow the size, since skipping blanks would eat the text's
        // own. The position is checked first, so the subtraction can't wrap, and a huge size is
        // refused without adding to it.
        if (pos_ >= text_.size() || text_[pos_] != '\n' || size > text_.size() - pos_ - 1)
            throw PdfJobError("text of \"" + std::string(key) + "\" cut off");
        std::string value(text_.substr(pos_ + 1, size));
        // Steps over the line end and the text; the line end after the text is left for the next
        // Token to skip.
        pos_ += 1 + size;
        return value;
    }
    bool AtEnd() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n')) ++pos_;
        return pos_ == text_.size();
    }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

std::string EncodePdfJob(const PdfJob& job) {
    Writer w;
    w.Word(kMagic);
    // The leading line end closes the line of kMagic.
    w.Word(job.kind == PdfJob::Kind::kBook ? "\nkind book\n" : "\nkind series\n");
    w.Word(job.mark == DecimalMark::kComma ? "mark comma\n" : "mark point\n");
    w.Number("series", static_cast<long long>(job.series.size()));
    for (const PdfSeries& s : job.series) {
        const RunRequest& q = s.request;
        w.Number("species", q.species);
        w.Text("name", q.speciesName);
        w.Number("site-index", q.siteIndex);
        w.Word("level ");
        w.Real(q.stockingLevel);
        w.Word("\n");
        w.Number("start-age", q.startAge);
        w.Number("periods", q.periodCount);
        w.Number("characteristics", static_cast<long long>(q.characteristics.size()));
        for (const std::string& label : q.characteristics) w.Text("label", label);
        w.Word("grid\n");
        // All kMaxPeriods rows are sent, whatever the period count, because the decoder reads a
        // grid of fixed size.
        for (int r = 0; r < kMaxPeriods; ++r) {
            for (int c = 0; c < kColumnCount; ++c) w.Real(s.grid(r, c));
            w.Word("\n");
        }
    }
    w.Word("end\n");
    return w.Take();
}

PdfJob DecodePdfJob(std::string_view text) {
    // For an input shorter than kMagic, substr gives what there is, which then differs.
    if (text.substr(0, kMagic.size()) != kMagic) throw PdfJobError("not a PDF job");
    Reader r(text.substr(kMagic.size()));
    PdfJob job;
    r.Expect("kind");
    const std::string_view kind = r.Token();
    // "series" is the default of PdfJob, so it only has to be recognized here; the same goes for
    // "point" below.
    if (kind == "book")
        job.kind = PdfJob::Kind::kBook;
    else if (kind != "series")
        throw PdfJobError("unknown kind \"" + std::string(kind) + "\"");
    r.Expect("mark");
    const std::string_view mark = r.Token();
    if (mark == "comma")
        job.mark = DecimalMark::kComma;
    else if (mark != "point")
        throw PdfJobError("unknown decimal mark \"" + std::string(mark) + "\"");
    const auto count = r.Number<std::size_t>("series");
    // Checked before the loop, so that a wrong count is refused at once and a decoded job is never
    // empty.
    if (count == 0 || count > 1000) throw PdfJobError("no series or too many");
    for (std::size_t i = 0; i < count; ++i) {
        PdfSeries s;
        RunRequest& q = s.request;
        q.species = r.Number<SpeciesCode>("species");
        q.speciesName = r.Text("name");
        q.siteIndex = r.Number<SiteIndex>("site-index");
        r.Expect("level");
        q.stockingLevel = r.Real();
        q.startAge = r.Number<int>("start-age");
        q.periodCount = r.Number<int>("periods");
        const auto labels = r.Number<std::size_t>("characteristics");
        // MakeRequest fills in kColumnCount - 1 labels, which stays within this limit.
        if (labels > kColumnCount) throw PdfJobError("too many characteristics");
        for (std::size_t k = 0; k < labels; ++k) q.characteristics.push_back(r.Text("label"));
        r.Expect("grid");
        for (int row = 0; row < kMaxPeriods; ++row)
            for (int c = 0; c < kColumnCount; ++c) s.grid(row, c) = r.Real();
        job.series.push_back(std::move(s));
    }
    r.Expect("end");
    // Only blanks may follow "end", so leftovers of a longer or doubled job are noticed.
    if (!r.AtEnd()) throw PdfJobError("text after the end of the job");
    return job;
}

}  // namespace vovazed::cli
