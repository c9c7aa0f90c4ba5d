#include "model/message_text.h"

#include <gtest/gtest.h>

namespace vovazed {
namespace {

struct QuoteCase {
    const char* name;
    std::string text;
    std::string quoted;
};

class Quoted : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(Quoted, CutsAndEscapes) {
    EXPECT_EQ(QuotedText(GetParam().text), GetParam().quoted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Quoted,
    ::testing::Values(
        QuoteCase{"Plain", "3x", "\"3x\""},
        QuoteCase{"SlovakLettersStay", "Hrab výmladkový", "\"Hrab výmladkový\""},
        QuoteCase{"TerminalTitleSequence", "3,1,\x1B]0;X\x07", "\"3,1,\\x1B]0;X\\x07\""},
        QuoteCase{"LineBreaksAndTab", "a\r\nb\tc\x7F", "\"a\\r\\nb\\tc\\x7F\""},
        QuoteCase{"C1Control",
                  "a\xC2\x9B"
                  "2J",
                  "\"a\\x9B2J\""},
        QuoteCase{"InvalidUtf8", "a\xFF\xC3", "\"a\\xFF\\xC3\""},
        QuoteCase{"SixtyCharactersStayWhole", std::string(60, 'x'),
                  "\"" + std::string(60, 'x') + "\""},
        QuoteCase{"LongerIsCut", std::string(61, '9'), "\"" + std::string(60, '9') + "…\""},
        QuoteCase{"CutCountsCharactersNotBytes",
                  [] {
                      std::string s;
                      for (int i = 0; i < 61; ++i) s += "ľ";
                      return s;
                  }(),
                  [] {
                      std::string s = "\"";
                      for (int i = 0; i < 60; ++i) s += "ľ";
                      return s + "…\"";
                  }()}),
    [](const auto& info) { return std::string(info.param.name); });

// A value of many megabytes is shown as its first characters only. Kept out of the cases
// above: every parameter is copied at each test program's start.
TEST(Quoted, HugeValueIsCut) {
    EXPECT_EQ(QuotedText(std::string(50 * 1024 * 1024, '9')), "\"" + std::string(60, '9') + "…\"");
}

}  // namespace
}  // namespace vovazed
