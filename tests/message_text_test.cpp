#include "model/message_text.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "series/number_format.h"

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
        // Characters that show nothing are named, so that "Smrek" is not blamed for a mark.
        QuoteCase{"ByteOrderMark", "\xEF\xBB\xBFSmrek", "\"\\u{FEFF}Smrek\""},
        QuoteCase{"DirectionOverride",
                  "a\xE2\x80\xAE"
                  "b",
                  "\"a\\u{202E}b\""},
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

// Fixed notation as every table writes it: the same bytes as std::to_chars, also for the
// values next to a half and the ones far from the usual.
TEST(WriteFixed, WritesWhatToCharsWrites) {
    std::vector<double> values{0,     -0.0,   0.125,  2.675,    1.005,       0.5,    1.5,
                               2.5,   1e-7,   0.04,   0.049999, 999999999.4, 1e9,    4.35e8,
                               1e300, -2.675, 12.345, 0.000001, 0.0000005,   7e-310, 123456.789};
    std::uint64_t state = 88172645463325252ULL;
    for (int i = 0; i < 200000; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        const double unit = static_cast<double>(state >> 11) / 9007199254740992.0;
        values.push_back(i % 2 ? unit * 500 : std::round(unit * 1e6) / 1000 + 0.0005);
    }
    for (const double v : values)
        for (int decimals = 0; decimals <= 7; ++decimals) {
            std::array<char, kMaxFixedLength> expected, got;
            const auto [end, ec] = std::to_chars(expected.data(), expected.data() + expected.size(),
                                                 v, std::chars_format::fixed, decimals);
            ASSERT_EQ(ec, std::errc());
            const char* gotEnd = WriteFixed(got.data(), got.data() + got.size(), v, decimals);
            ASSERT_NE(gotEnd, nullptr);
            ASSERT_EQ(std::string_view(got.data(), gotEnd), std::string_view(expected.data(), end))
                << v << " with " << decimals;
            // Room for exactly the text is enough; a byte less is too little.
            const std::ptrdiff_t length = end - expected.data();
            ASSERT_EQ(WriteFixed(got.data(), got.data() + length, v, decimals), got.data() + length)
                << v << " with " << decimals;
            ASSERT_EQ(WriteFixed(got.data(), got.data() + length - 1, v, decimals), nullptr)
                << v << " with " << decimals;
        }
}

}  // namespace
}  // namespace vovazed
