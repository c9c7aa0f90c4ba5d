/*
 * Pins the edges of the model's extended-precision arithmetic: ties in rounding, the inputs that
 * throw ModelFault, and underflow, which quietly becomes zero.
 */
#include "model/arith.h"

#include <gtest/gtest.h>

namespace vovazed {
namespace {

TEST(Arith, RoundsHalvesToEven) {
    // The halves are exact in binary, so they are true ties: 2.5 goes down to 2 and 3.5 up to 4,
    // while 2.4999 is simply nearer to 2.
    const std::pair<Ext, std::int64_t> cases[] = {
        {0.5L, 0},   {1.5L, 2},    {2.5L, 2},       {3.5L, 4},       {-0.5L, 0},
        {-1.5L, -2}, {2.4999L, 2}, {1955.5L, 1956}, {1954.5L, 1954}, {-2.5L, -2},
    };
    for (const auto& [x, expected] : cases) EXPECT_EQ(Round(x), expected) << static_cast<double>(x);
}

TEST(Arith, FaultsWhereTheModelFails) {
    EXPECT_THROW(Ln(0), ModelFault);
    EXPECT_THROW(Ln(-1), ModelFault);
    EXPECT_THROW(Pow(0, 2), ModelFault);   // std::pow would give 0
    EXPECT_THROW(Pow(-8, 3), ModelFault);  // std::pow would give -512
    EXPECT_THROW(Exp(20000), ModelFault);  // overflow even in extended precision
    EXPECT_THROW(Div(1, 0), ModelFault);
    EXPECT_THROW(Div(0, 0), ModelFault);
    EXPECT_THROW(Sqrt(-1e-300L), ModelFault);
    EXPECT_THROW(Store(1e400L), ModelFault);  // fits extended, overflows a double
    EXPECT_THROW(Round(1e19L), ModelFault);
    EXPECT_THROW(Round(std::numeric_limits<Ext>::quiet_NaN()), ModelFault);
    // 2^31 is one above 2147483647, the largest 32-bit value, which the next test converts
    // unchanged.
    EXPECT_THROW(ToInt32(std::int64_t{1} << 31), ModelFault);
}

TEST(Arith, UnderflowIsNoFault) {
    EXPECT_EQ(Exp(-20000), 0);
    EXPECT_EQ(Store(1e-400L), 0);
    EXPECT_EQ(ToInt32(2147483647), 2147483647);
}

TEST(Arith, PowerIsExpOfLog) {
    // Compared with a tolerance, since a power taken through a logarithm need not be exact.
    EXPECT_NEAR(static_cast<double>(Pow(2, 10)), 1024, 1e-12);
    EXPECT_NEAR(static_cast<double>(Pow10(2)), 100, 1e-12);
    EXPECT_NEAR(static_cast<double>(Log10(1000)), 3, 1e-15);
}

}  // namespace
}  // namespace vovazed
