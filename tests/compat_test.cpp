// The fallback number conversions of an older standard library (the WebAssembly build's) must
// give exactly the text and the values of the standard library's to_chars and from_chars.
#include "model/compat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace vovazed {
namespace {

// to_chars writes no terminating zero, so the string is built from the returned end pointer. The
// error code is not looked at, which relies on the buffer being large enough for every value.
std::string StdShortest(double v) {
    char b[512];
    const auto r = std::to_chars(b, b + sizeof b, v);
    return std::string(b, r.ptr);
}

// Uses the same buffer size as StdShortest, so a difference in the text can come only from the
// conversion itself.
std::string CompatShortest(double v) {
    char b[512];
    const auto r = compat::ToCharsShortest(b, b + sizeof b, v);
    return std::string(b, r.ptr);
}

// The longest text asked for here is the largest double, negative, in fixed form with 17 decimals:
// 1 sign, 309 digits, 1 point and 17 decimals make 328 characters, which fits in 512. A much
// higher precision would need a larger buffer.
std::string StdPrecision(double v, std::chars_format f, int p) {
    char b[512];
    const auto r = std::to_chars(b, b + sizeof b, v, f, p);
    return std::string(b, r.ptr);
}

std::string CompatPrecision(double v, std::chars_format f, int p) {
    char b[512];
    const auto r = compat::ToCharsPrecision(b, b + sizeof b, v, f, p);
    return std::string(b, r.ptr);
}

// Values where the shortest form switches between fixed and scientific, integers beyond 2^53
// (written exactly in fixed form), powers of two (uneven gaps), subnormals and the extremes.
std::vector<double> SpecialValues() {
    // Some literals are not representable and stand for their nearest double: 9007199254740993 is
    // 2^53 + 1 and is stored as 9007199254740992. Both signs of zero, infinity and NaN are listed
    // because the sign has to show up in the text.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1.0,
                                  0.1,
                                  0.3,
                                  2.675,
                                  0.0001,
                                  0.001,
                                  1e-5,
                                  100.0,
                                  123.456,
                                  99999.5,
                                  1e15,
                                  1e16,
                                  1e17,
                                  1e21,
                                  1e22,
                                  1e23,
                                  9007199254740993.0,
                                  9223372036854775808.0,
                                  123456789012345678.0,
                                  5e-324,
                                  2.2250738585072014e-308,
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  -std::numeric_limits<double>::quiet_NaN()};
    // Starts at 2^-1074, the smallest subnormal, and goes up in steps of 7 to 2^1019, which gives
    // 300 powers of two.
    for (int e = -1074; e <= 1023; e += 7) values.push_back(std::ldexp(1.0, e));
    // The fixed seed makes each call return the same values, so a reported difference can be
    // reproduced.
    std::mt19937_64 random(20240917);
    for (int i = 0; i < 8000; ++i) {
        // Reading random bits as a double spreads the values over all exponents, which a uniform
        // distribution would not do. Some of the patterns are NaNs. memcpy is the well-defined way
        // to reinterpret the bits.
        const std::uint64_t bits = random();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        values.push_back(v);
        // Figures of the kind the tables hold, and their exact tenths and thousandths.
        const double figure = std::uniform_real_distribution<double>(0, 100000)(random);
        values.push_back(figure);
        // For a figure of 12345.678 this adds 12345.7, and the next line adds 12346 / 1000 =
        // 12.346. Such values have a short decimal form that the shortest conversion must find
        // again.
        values.push_back(std::round(figure * 10) / 10);
        values.push_back(std::round(figure) / 1000);
    }
    return values;
}

TEST(CompatTest, ToCharsWritesWhatTheStandardLibraryWrites) {
    // Counts every mismatch while only the first nine are printed, so a systematic error does not
    // flood the log with output from over 32000 values.
    int differences = 0;
    for (const double v : SpecialValues()) {
        // The order of the operands matters: the counter goes up only after the texts were found
        // to differ. Comparing texts instead of numbers also lets NaN match NaN and tells -0 from
        // 0.
        if (StdShortest(v) != CompatShortest(v) && ++differences < 10)
            ADD_FAILURE() << "shortest " << StdShortest(v) << " != " << CompatShortest(v);
        for (const auto format :
             {std::chars_format::fixed, std::chars_format::scientific, std::chars_format::general})
            for (const int precision : {0, 1, 2, 3, 7, 17})
                if (StdPrecision(v, format, precision) != CompatPrecision(v, format, precision) &&
                    ++differences < 10)
                    ADD_FAILURE() << StdPrecision(v, format, precision)
                                  << " != " << CompatPrecision(v, format, precision);
    }
    EXPECT_EQ(differences, 0);
}

TEST(CompatTest, ToCharsRefusesTooSmallBuffers) {
    // Four characters are one too few for "12345" and for "1.500", which need five each.
    char b[4];
    EXPECT_EQ(compat::ToCharsShortest(b, b + sizeof b, 12345.0).ec, std::errc::value_too_large);
    EXPECT_EQ(compat::ToCharsPrecision(b, b + sizeof b, 1.5, std::chars_format::fixed, 3).ec,
              std::errc::value_too_large);
    // "1.50" fills the buffer exactly. It must succeed, so the conversion may not ask for room for
    // a terminating zero.
    const auto fits = compat::ToCharsPrecision(b, b + sizeof b, 1.5, std::chars_format::fixed, 2);
    EXPECT_EQ(fits.ec, std::errc());
    EXPECT_EQ(std::string(b, fits.ptr), "1.50");
}

TEST(CompatTest, FromCharsReadsWhatTheStandardLibraryReads) {
    // Many entries test where reading stops: "1e+" is the number 1 followed by unread text, and
    // "12,5" ends at the comma. Others sit on a rounding limit: 2e-324 is less than half the
    // smallest subnormal (about 4.94e-324) and rounds to zero, while 3e-324 rounds up to it. The
    // exponents with many digits would overflow an int if they were accumulated without a limit.
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "1",
                                      "1.5",
                                      ".5",
                                      "5.",
                                      "1e5",
                                      "1E-5",
                                      "1e",
                                      "1e+",
                                      "1e-x",
                                      ".",
                                      "-",
                                      "+1",
                                      " 1",
                                      "",
                                      "inf",
                                      "-INF",
                                      "Infinity",
                                      "infx",
                                      "nan",
                                      "NaN",
                                      "nan(abc)",
                                      "nan(",
                                      "0x1p3",
                                      "00012.5e-1x",
                                      "1e-400",
                                      "1e400",
                                      "-1e400",
                                      "1e-310",
                                      "2e-324",
                                      "3e-324",
                                      "1e-3000000000000",
                                      "1e99999999999999",
                                      "0e99999",
                                      "0.000000000000000000000000000000001",
                                      "12,5",
                                      "1.7976931348623159e308"};
    // The shortest text of each special value is read as well, which covers the output of the
    // conversions tested above.
    for (const double v : SpecialValues()) texts.push_back(StdShortest(v));
    int differences = 0;
    for (const std::string& text : texts) {
        // Both start at 7 because from_chars leaves the value alone on an error. A fallback that
        // stored 0 or infinity for an out-of-range text would then differ.
        double a = 7, b = 7;
        const char* end = text.data() + text.size();
        const auto r1 = std::from_chars(text.data(), end, a);
        const auto r2 = compat::FromCharsGeneral(text.data(), end, b);
        // The end pointer, the error code and the bits must all agree. memcmp tells -0 from 0,
        // which == would not; NaNs are accepted with any payload.
        const bool same = r1.ptr == r2.ptr && r1.ec == r2.ec &&
                          (std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)));
        if (!same && ++differences < 10) ADD_FAILURE() << "from_chars of \"" << text << "\"";
    }
    EXPECT_EQ(differences, 0);
}

// The fallback exp and log are computed more precisely than a long double holds, so they
// agree with the C library's to the long double's last bits, over the whole range.
TEST(CompatTest, ExpAndLogAsPreciseAsTheLongDouble) {
    std::vector<long double> arguments = {0.0L,   -0.0L,   1.0L,     -1.0L,
                                          0.5L,   1e-30L,  -1e-30L,  0.6931471805599453094L,
                                          700.0L, -700.0L, 11000.0L, -11000.0L};
    std::mt19937_64 random(17);
    for (int i = 0; i < 4000; ++i) {
        // Three ranges: ordinary arguments, nearly the whole range of an 80-bit long double, whose
        // exp overflows a little above 11356, and values near zero, where exp is close to 1 and
        // its logarithm loses digits most easily.
        arguments.push_back(std::uniform_real_distribution<double>(-60, 60)(random));
        arguments.push_back(std::uniform_real_distribution<double>(-11000, 11000)(random));
        arguments.push_back(std::uniform_real_distribution<double>(-1e-3, 1e-3)(random));
    }
    // Used as a relative bound, so a result may be off by two epsilons of its own size.
    const long double tolerance = 2 * std::numeric_limits<long double>::epsilon();
    for (const long double x : arguments) {
        const long double e = std::exp(x);
        EXPECT_LE(std::fabs(compat::ExpExtended(x) - e), tolerance * e) << "exp " << x;
        // The small addition keeps the argument of the logarithm positive when x is 0.
        const long double y = std::fabs(x) + 1e-3L;
        // Taking the logarithm of e as well reaches very small and very large arguments, since e
        // runs from about exp(-11000) to exp(11000).
        for (const long double v : {y, e}) {
            // A zero or infinite argument has an infinite logarithm, and the difference of two
            // infinities is NaN, which would fail any comparison.
            if (v == 0 || !std::isfinite(v)) continue;
            const long double l = std::log(v);
            // For v = 1 the logarithm is 0 and a purely relative bound would be 0 too. The floor
            // of 1e-30 leaves a tiny allowance there and has no effect on larger results.
            EXPECT_LE(std::fabs(compat::LogExtended(v) - l),
                      tolerance * std::max(std::fabs(l), 1e-30L))
                << "log " << v;
        }
    }
    // The exact results at the edges: the logarithm of 1 has no rounding error, arguments of 12000
    // and -12000 lie beyond the range and give infinity and zero, and a negative argument gives
    // NaN.
    EXPECT_EQ(compat::LogExtended(1.0L), 0.0L);
    EXPECT_TRUE(std::isinf(compat::ExpExtended(12000.0L)));
    EXPECT_EQ(compat::ExpExtended(-12000.0L), 0.0L);
    EXPECT_TRUE(std::isnan(compat::LogExtended(-1.0L)));
}

TEST(CompatTest, BitCastKeepsEveryBit) {
    // Negative zero has only the sign bit set, which is bit 63. Comparing doubles could not show
    // this because -0.0 == 0.0.
    EXPECT_EQ(BitCast<std::uint64_t>(-0.0), std::uint64_t{1} << 63);
    // A round trip through the integer must return the very same double.
    EXPECT_EQ(BitCast<double>(BitCast<std::uint64_t>(2.675)), 2.675);
}

}  // namespace
}  // namespace vovazed
