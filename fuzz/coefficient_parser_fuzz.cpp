// The coefficient file parser on arbitrary text: it either installs blocks or throws a
// CoefficientFileError whose message is short and holds no control character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model/coefficient_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const vovazed::CoefficientTable table = vovazed::ParseCoefficients(text, "fuzz.csv");
        (void)table;
    } catch (const vovazed::CoefficientFileError& e) {
        const std::string_view message = e.what();
        // Quoted input is cut, so a message never grows with the input.
        if (message.size() > 1024) std::abort();
        for (const char ch : message)
            if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) std::abort();
    }
    return 0;
}
