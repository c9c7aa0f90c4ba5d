// Coefficient blocks installed as data: a UTF-8 CSV file with the header "code,k,value".
//
// code is the species code that owns a block (1, 3, 6, 8, 4, 7, 10 or 9), k runs from 1 to
// that block's size, value is a decimal number with "."; lines starting with # are comments
// and blank lines are skipped. A block in the file replaces the built-in one and must be
// complete. Any error rejects the whole file.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/coefficients.h"

namespace vovazed {

// what() is the English "<file>:<line>: <reason>"; Kind, Line and Details let a window say the
// same in another language. Details are the offending texts and numbers as the reason quotes
// them, in its order, unshortened.
class CoefficientFileError : public std::runtime_error {
  public:
    enum class Kind {
        kOther,
        kUnreadable,
        kReadError,
        kHeader,
        kFieldCount,
        kCodeNotInteger,
        kUnknownCode,
        kKNotInteger,
        kKOutOfRange,
        kValueNotNumber,
        kValueNotFinite,
        kDuplicate,
        kIncompleteBlock,
    };

    using std::runtime_error::runtime_error;
    CoefficientFileError(const std::string& message, Kind kind, std::string file, int line,
                         std::vector<std::string> details)
        : std::runtime_error(message),
          kind_(kind),
          file_(std::move(file)),
          line_(line),
          details_(std::move(details)) {}

    Kind GetKind() const { return kind_; }
    const std::string& File() const { return file_; }
    int Line() const { return line_; }  // 0 for the file as a whole
    const std::vector<std::string>& Details() const { return details_; }

  private:
    Kind kind_ = Kind::kOther;
    std::string file_;
    int line_ = 0;
    std::vector<std::string> details_;
};

// Applies the blocks of the text to a copy of base. fileName only names the source in
// error messages ("<file>:<line>: <reason>").
CoefficientTable ParseCoefficients(std::string_view text, std::string_view fileName,
                                   const CoefficientTable& base = CoefficientTable::BuiltIn());

// Reads and parses a file; an unreadable file is a CoefficientFileError too.
CoefficientTable LoadCoefficientFile(const std::string& path,
                                     const CoefficientTable& base = CoefficientTable::BuiltIn());

}  // namespace vovazed
