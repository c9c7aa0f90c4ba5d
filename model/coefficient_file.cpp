#include "model/coefficient_file.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <type_traits>
#include <vector>

namespace vovazed {

namespace {

std::string_view Trim(std::string_view s) {
    const auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(Trim(line.substr(start, comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return fields;
}

// Parses the whole field; a number too large for its type reads as infinite.
template <class T>
bool ParseWhole(std::string_view text, T& value) {
    if (text.empty()) return false;
    if (text.front() == '+') text.remove_prefix(1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (end != text.data() + text.size()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        if (ec == std::errc::result_out_of_range) {
            value = std::numeric_limits<T>::infinity();
            return true;
        }
    }
    return ec == std::errc();
}

using Kind = CoefficientFileError::Kind;

[[noreturn]] void Fail(std::string_view fileName, int line, Kind kind,
                       std::vector<std::string> details, const std::string& reason) {
    throw CoefficientFileError(std::string(fileName) + ":" + std::to_string(line) + ": " + reason,
                               kind, std::string(fileName), line, std::move(details));
}

struct PendingBlock {
    const BlockLayout* layout = nullptr;
    int firstLine = 0;
    std::vector<double> values;
    std::vector<bool> present;
};

}  // namespace

CoefficientTable ParseCoefficients(std::string_view text, std::string_view fileName,
                                   const CoefficientTable& base) {
    const auto fail = [fileName](int line, Kind kind, std::vector<std::string> details,
                                 const std::string& reason) {
        Fail(fileName, line, kind, std::move(details), reason);
    };
    const auto str = [](auto value) {
        if constexpr (std::is_arithmetic_v<decltype(value)>)
            return std::to_string(value);
        else
            return std::string(value);
    };
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);

    std::map<SpeciesCode, PendingBlock> blocks;
    bool headerSeen = false;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        const std::string_view raw = text.substr(0, newline);
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        ++lineNumber;
        const std::string_view line = Trim(raw);
        if (line.empty() || line.front() == '#') continue;

        const std::vector<std::string_view> fields = SplitFields(line);
        if (!headerSeen) {
            if (fields.size() != 3 || fields[0] != "code" || fields[1] != "k" ||
                fields[2] != "value")
                fail(lineNumber, Kind::kHeader, {}, "expected the header \"code,k,value\"");
            headerSeen = true;
            continue;
        }
        if (fields.size() != 3)
            fail(lineNumber, Kind::kFieldCount, {str(fields.size())},
                 "expected 3 fields (code,k,value), found " + std::to_string(fields.size()));

        int code = 0;
        if (!ParseWhole(fields[0], code))
            fail(lineNumber, Kind::kCodeNotInteger, {str(fields[0])},
                 "species code \"" + std::string(fields[0]) + "\" is not an integer");
        const BlockLayout* layout = nullptr;
        if (code >= 0 && code <= 255 && code != 2)
            layout = BlockLayoutOf(static_cast<SpeciesCode>(code));
        if (layout == nullptr)
            fail(lineNumber, Kind::kUnknownCode, {str(code)},
                 "unknown species code " + std::to_string(code) +
                     " (blocks belong to codes 1, 3, 4, 6, 7, 8, 9 and 10)");

        int k = 0;
        if (!ParseWhole(fields[1], k))
            fail(lineNumber, Kind::kKNotInteger, {str(fields[1])},
                 "k \"" + std::string(fields[1]) + "\" is not an integer");
        if (k < 1 || k > layout->size)
            fail(lineNumber, Kind::kKOutOfRange, {str(k), str(layout->size), str(code)},
                 "k = " + std::to_string(k) + " is out of range 1 to " +
                     std::to_string(layout->size) + " for species code " + std::to_string(code));

        double value = 0;
        if (!ParseWhole(fields[2], value))
            fail(lineNumber, Kind::kValueNotNumber, {str(fields[2])},
                 "value \"" + std::string(fields[2]) + "\" is not a number");
        if (!std::isfinite(value))
            fail(lineNumber, Kind::kValueNotFinite, {str(fields[2])},
                 "value \"" + std::string(fields[2]) + "\" is not finite");

        PendingBlock& block = blocks[layout->owner];
        if (block.layout == nullptr) {
            block.layout = layout;
            block.firstLine = lineNumber;
            block.values.assign(static_cast<std::size_t>(layout->size), 0.0);
            block.present.assign(static_cast<std::size_t>(layout->size), false);
        }
        const std::size_t slot = static_cast<std::size_t>(k - 1);
        if (block.present[slot])
            fail(lineNumber, Kind::kDuplicate, {str(code), str(k)},
                 "duplicate entry for species code " + std::to_string(code) +
                     ", k = " + std::to_string(k));
        block.present[slot] = true;
        block.values[slot] = value;
    }
    if (!headerSeen) fail(lineNumber, Kind::kHeader, {}, "expected the header \"code,k,value\"");

    CoefficientTable table = base;
    for (const auto& [owner, block] : blocks) {
        for (std::size_t i = 0; i < block.present.size(); ++i) {
            if (!block.present[i]) {
                fail(block.firstLine, Kind::kIncompleteBlock,
                     {str(owner), str(i + 1), str(block.layout->size)},
                     "incomplete block of species code " + std::to_string(owner) + ": k = " +
                         std::to_string(i + 1) + " is missing (the block needs k = 1 to " +
                         std::to_string(block.layout->size) + ")");
            }
        }
        table.SetBlock(owner, block.values);
    }
    return table;
}

CoefficientTable LoadCoefficientFile(const std::string& path, const CoefficientTable& base) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw CoefficientFileError(path + ": cannot be opened for reading", Kind::kUnreadable, path,
                                   0, {});
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) throw CoefficientFileError(path + ": read error", Kind::kReadError, path, 0, {});
    return ParseCoefficients(content.str(), path, base);
}

}  // namespace vovazed
