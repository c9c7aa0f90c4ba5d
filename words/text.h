// Text helpers of the assessment: matching names typed by people, and the encodings of
// inventory files.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vovazed::assessment {

// The text for matching: blanks around removed, letters in lower case and without Slovak (and
// Czech) diacritics: "  Jedľa " and "JEDLA" give "jedla". Expects UTF-8.
std::string FoldForMatch(std::string_view utf8);

// Checks UTF-8 fed in pieces of any size (a sequence may be split between pieces).
class Utf8Validator {
  public:
    // False from the first invalid byte on.
    bool Feed(std::string_view bytes);
    // True when everything fed was valid and no sequence is left open.
    bool Finish() const { return valid_ && pending_ == 0; }

  private:
    bool valid_ = true;
    int pending_ = 0;                               // continuation bytes still expected
    unsigned char lowest_ = 0x80, highest_ = 0xBF;  // range of the next continuation byte
};

// Windows-1250 bytes as UTF-8, appended to out.
void AppendWindows1250AsUtf8(std::string& out, std::string_view bytes);

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

}  // namespace vovazed::assessment
