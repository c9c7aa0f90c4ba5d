// The batch's input cut into records where a line ends outside quotes, from bytes fed in
// pieces of any size. Internal to the batch.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "batch/refusal.h"

namespace vovazed::assessment::batch {

// Why a record is refused as too long, in English and in Slovak.
std::string LineTooLongEnglish(std::uint64_t line, std::size_t max, bool quoted);
std::string LineTooLongSlovak(std::uint64_t line, std::size_t max, bool quoted);

struct Record {
    std::string_view bytes;  // without its line end
    std::string_view eol;    // "\n", "\r\n", "\r", or "" at the end of the input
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
        if (bytes.empty()) return;
        std::size_t pos = 0;
        if (crPending_) {  // the record before ended with a CR at the end of the last piece
            crPending_ = false;
            const bool lf = bytes[0] == '\n';
            const std::size_t contentSize = carry_.size() - 1;
            if (lf) carry_ += '\n';
            const Record record = MakeRecord(std::string_view(carry_).substr(0, contentSize),
                                             lf ? "\r\n" : "\r", false);
            pos = lf ? 1 : 0;
            const bool go = onRecord(record);
            consumed_ += carry_.size();
            carry_.clear();
            if (!go) return;
        } else if (!carry_.empty()) {
            const std::optional<End> end = Scan(bytes, 0, carry_.size());
            if (!end) {
                carry_.append(bytes);
                CheckLength(carry_.size());
                return;
            }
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
        const bool open = inQuotes_ && !quoteSeen_;
        std::string_view content = carry_;
        std::string_view eol;
        if (crPending_) {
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

    std::string_view Eol(std::string_view bytes, std::size_t at) const {
        if (at >= bytes.size()) return {};
        if (bytes[at] == '\n') return "\n";
        return at + 1 < bytes.size() && bytes[at + 1] == '\n' ? "\r\n" : "\r";
    }

    Record MakeRecord(std::string_view content, std::string_view eol, bool open) {
        if (content.size() > max_) Refuse(content.size());
        Record r{content, eol, nextLine_, open};
        nextLine_ += 1 + innerLines_;
        innerLines_ = 0;
        inQuotes_ = quoteSeen_ = innerCr_ = false;
        return r;
    }

    void CheckLength(std::size_t size) const {
        if (size > max_ + 2) Refuse(size);
    }

    [[noreturn]] void Refuse(std::size_t) const {
        const bool quoted = inQuotes_ && !quoteSeen_;
        batch::Refuse(LineTooLongEnglish(nextLine_, max_, quoted),
                      LineTooLongSlovak(nextLine_, max_, quoted));
    }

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
                    if (OpensCell(bytes, i, recordStart, carried)) inQuotes_ = true;
                    ++i;
                    continue;
                }
                if (c == '\n') return End{i, i + 1};
                // CR: its record ends here; a LF right after belongs to the same line end.
                if (i + 1 < size) return End{i, data[i + 1] == '\n' ? i + 2 : i + 1};
                crPending_ = true;
                return std::nullopt;
            }
            const char c = data[i];
            if (quoteSeen_) {  // the quote before was a closing one or the first of two
                quoteSeen_ = false;
                if (c == '"') {
                    ++i;
                    continue;
                }
                inQuotes_ = false;
                continue;  // this byte again, outside the quotes
            }
            if (c == '"') {
                quoteSeen_ = true;
                innerCr_ = false;
            } else if (c == '\n') {
                if (!innerCr_) ++innerLines_;
                innerCr_ = false;
            } else if (c == '\r') {
                ++innerLines_;
                innerCr_ = true;
            } else {
                innerCr_ = false;
                while (i + 1 < size && !special_[static_cast<unsigned char>(data[i + 1])]) ++i;
            }
            ++i;
        }
        return std::nullopt;
    }

    std::size_t max_;
    std::array<bool, 256> special_{};
    std::array<char, 2> separators_{',', ';'};
    std::string carry_;  // the record not complete yet
    bool inQuotes_ = false;
    bool quoteSeen_ = false;
    bool innerCr_ = false;    // inside quotes, the last byte was a CR
    bool crPending_ = false;  // carry_ ends with the CR that ended its record
    std::uint64_t innerLines_ = 0;
    std::uint64_t nextLine_ = 1;
    std::uint64_t consumed_ = 0;
};

}  // namespace vovazed::assessment::batch
