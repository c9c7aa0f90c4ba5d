/*
 * Builds the English and Slovak texts that refuse an overlong record, giving its line and the
 * limit, with a hint at an unclosed quoted cell when quoted is set.
 */
#include "batch/records.h"

namespace vovazed::assessment::batch {

std::string LineTooLongEnglish(std::uint64_t line, std::size_t max, bool quoted) {
    return "line " + std::to_string(line) + " is longer than " + std::to_string(max) + " bytes" +
           (quoted ? " (a quoted cell opened there is not closed?)" : "");
}

std::string LineTooLongSlovak(std::uint64_t line, std::size_t max, bool quoted) {
    return "riadok " + std::to_string(line) + " je dlhší ako " + std::to_string(max) + " bajtov" +
           (quoted ? " (nie je v ňom neuzavretá bunka v úvodzovkách?)" : "");
}

}  // namespace vovazed::assessment::batch
