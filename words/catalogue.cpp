/*
 * Puts arguments into numbered placeholders; Say looks the text up by word and language and passes
 * it to Fill.
 */
#include "words/catalogue.h"

namespace vovazed::words {

std::string Fill(std::string_view text, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(text.size() + 32);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{' && i + 2 < text.size() && text[i + 2] == '}' && text[i + 1] >= '1' &&
            text[i + 1] <= '9') {
            // {1} gives index 0. An inserted argument isn't scanned again, so a "{2}" inside it
            // stays as written.
            const auto n = static_cast<std::size_t>(text[i + 1] - '1');
            if (n < args.size()) {
                out += *(args.begin() + n);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string Say(Word word, Language language, std::initializer_list<std::string_view> args) {
    return Fill(Text(word, language), args);
}

}  // namespace vovazed::words
