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

#include "model/coefficients.h"

namespace vovazed {

// A complete coefficient file has a few kB; anything near these limits is not one.
inline constexpr std::uint64_t kMaxCoefficientFileSize = 16u << 20;
inline constexpr std::size_t kMaxCoefficientLineLength = 4096;

class CoefficientFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Applies the blocks of the text to a copy of base. fileName only names the source in
// error messages ("<file>:<line>: <reason>").
CoefficientTable ParseCoefficients(std::string_view text, std::string_view fileName,
                                   const CoefficientTable& base = CoefficientTable::BuiltIn());

// Reads and parses a file; an unreadable file is a CoefficientFileError too, and so is
// anything but a regular file and a file larger than kMaxCoefficientFileSize. Quoted input
// in messages is cut and escaped (QuotedText).
CoefficientTable LoadCoefficientFile(const std::string& path,
                                     const CoefficientTable& base = CoefficientTable::BuiltIn());

}  // namespace vovazed
