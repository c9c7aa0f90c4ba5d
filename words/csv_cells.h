// Cells of a CSV record as spreadsheets write them, for the inventory files of the batch and
// the yield table files alike: cells separated by "," or ";"; a cell in double quotes may hold
// the separator, doubled quotes and line ends.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace vovazed::assessment {

// The separator of a header line: ";" when it holds more semicolons than commas outside
// quotes, else ",".
char HeaderSeparator(std::string_view header);

// The next line of `text` without its line end (LF, CR LF or CR alone), taken off `text`.
std::string_view TakeLine(std::string_view& text);

// The text without blanks, tabs and byte-order marks around it.
std::string_view TrimmedCell(std::string_view text);

// The cells of one record, as views into the record or into storage of their own (a quoted
// cell with doubled quotes or text after its closing quote). Reused from record to record.
class Cells {
  public:
    // False for a quote left open.
    bool Split(std::string_view line, char sep);

    std::size_t Count() const { return count_; }
    std::string_view operator[](std::size_t i) const { return views_[i]; }

  private:
    std::string& Own(std::string_view start) {
        if (owned_ == storage_.size()) storage_.emplace_back();
        std::string& s = storage_[owned_++];
        s.assign(start);
        return s;
    }
    void Push(std::string_view cell) {
        if (count_ == views_.size()) Grow();
        views_[count_++] = cell;
    }
    void Grow();  // apart, so that Push stays small enough to be inlined

    std::vector<std::string_view> views_;
    std::deque<std::string> storage_;  // stays where it is as it grows
    std::size_t count_ = 0;
    std::size_t owned_ = 0;
};

}  // namespace vovazed::assessment
