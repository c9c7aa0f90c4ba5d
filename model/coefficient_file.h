// Coefficient blocks installed as data: a UTF-8 CSV file with the header "code,k,value".
//
// code is the species code that owns a block (1, 3, 6, 8, 4, 7, 10 or 9), k runs from 1 to
// that block's size, value is a decimal number with "."; lines starting with # are comments
// and blank lines are skipped. A block in the file replaces the built-in one and must be
// complete. Any error rejects the whole file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/coefficients.h"

namespace vovazed {

// A complete coefficient file has a few kB; anything near these limits is not one.
inline constexpr std::uint64_t kMaxCoefficientFileSize = 16u << 20;
inline constexpr std::size_t kMaxCoefficientLineLength = 4096;

// what() is the English "<file>:<line>: <reason>" (or "<file>: <reason>" for the file as a
// whole); Kind, Line and Details let a window say the same in another language. Details are
// the offending texts and numbers in the reason's order, unshortened.
class CoefficientFileError : public std::runtime_error {
  public:
    enum class Kind {
        kOther,
        kUnreadable,
        kNoSuchFile,
        kNotRegularFile,
        kFolder,
        kFileTooLarge,
        kReadError,
        kEmpty,
        kHeader,
        kLineTooLong,
        kFieldCount,
        kCodeNotInteger,
        kUnknownCode,
        kKNotInteger,
        kKOutOfRange,
        kValueNotNumber,
        kValueTooLarge,
        kValueTooSmall,
        kValueNotFinite,
        kDuplicate,
        kIncompleteBlock,
    };

    using std::runtime_error::runtime_error;
    CoefficientFileError(const std::string& message, Kind kind, std::string file,
                         std::uint64_t line, std::vector<std::string> details)
        : std::runtime_error(message),
          kind_(kind),
          file_(std::move(file)),
          line_(line),
          details_(std::move(details)) {}

    Kind GetKind() const { return kind_; }
    const std::string& File() const { return file_; }
    std::uint64_t Line() const { return line_; }  // 0 for the file as a whole
    const std::vector<std::string>& Details() const { return details_; }

  private:
    Kind kind_ = Kind::kOther;
    std::string file_;
    std::uint64_t line_ = 0;
    std::vector<std::string> details_;
};

// Applies the blocks of the text to a copy of base. fileName only names the source in
// error messages ("<file>:<line>: <reason>").
CoefficientTable ParseCoefficients(std::string_view text, std::string_view fileName,
                                   const CoefficientTable& base = CoefficientTable::BuiltIn());

// The reason of an error in Slovak, without file and line: "hodnota „abc“ nie je číslo". Quoted
// texts are cut and escaped (EscapedText).
std::string CoefficientErrorReason(const CoefficientFileError& error);

// "<what>\nSúbor: <file>\nRiadok <n>: <reason>." — the line left out for the file as a whole,
// whose reason then begins with a capital; the file name escaped and cut after 400 characters.
std::string CoefficientErrorMessage(std::string_view what, const CoefficientFileError& error);

// The text of a coefficient file that holds every block of `table` that is not built in or
// differs from the built-in one, each value as the shortest text that reads back the same.
std::string CoefficientFileText(const CoefficientTable& table);

// Reads and parses a file; an unreadable file is a CoefficientFileError too, and so is
// anything but a regular file and a file larger than kMaxCoefficientFileSize. Quoted input
// in messages is cut and escaped (QuotedText).
CoefficientTable LoadCoefficientFile(const std::string& path,
                                     const CoefficientTable& base = CoefficientTable::BuiltIn());

}  // namespace vovazed
