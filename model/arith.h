// Checked arithmetic of the growth model.
//
// Intermediates are carried in long double (64-bit mantissa on x86-64); named terms and
// results are held as double. Invalid operations, division by zero and overflow end the
// formula: the helpers throw ModelFault, which the frame of every characteristic function
// turns into the result 0. Underflow is no fault. Nothing here reads floating-point
// status flags, so the optimiser cannot move a fault out of its formula.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "model/compat.h"

namespace vovazed {

using Ext = long double;

// Thrown by the checked helpers; caught by the frame of the characteristic functions.
struct ModelFault {};

[[noreturn]] inline void Fault() {
    throw ModelFault{};
}

// Holds an extended value as a 64-bit real: overflow of the conversion is a fault.
inline double Store(Ext x) {
    const double d = static_cast<double>(x);
    if (!std::isfinite(d)) Fault();
    return d;
}

inline Ext Ln(Ext x) {
    if (!(x > 0) || !std::isfinite(x)) Fault();
    return LogL(x);
}

inline Ext Exp(Ext x) {
    if (!std::isfinite(x)) Fault();
    const Ext r = ExpL(x);
    if (!std::isfinite(r)) Fault();
    return r;
}

inline Ext Div(Ext a, Ext b) {
    if (b == 0 || !std::isfinite(a) || !std::isfinite(b)) Fault();
    const Ext r = a / b;
    if (!std::isfinite(r)) Fault();
    return r;
}

inline Ext Sqrt(Ext x) {
    if (!(x >= 0) || !std::isfinite(x)) Fault();
    return std::sqrt(x);
}

// x^y as exp(y * ln x): needs x > 0 (0^y and negative bases are faults, unlike std::pow).
inline Ext Pow(Ext x, Ext y) {
    return Exp(y * Ln(x));
}

inline constexpr Ext kLn10 = 2.30258509299404568401799145468436421L;
inline constexpr Ext kPi = 3.1415926535897932385L;

inline Ext Log10(Ext x) {
    return Ln(x) / kLn10;
}
inline Ext Pow10(Ext y) {
    return Exp(y * kLn10);
}

// Nearest integer, halves to the even one; outside the 64-bit range is a fault.
inline std::int64_t Round(Ext x) {
    if (!std::isfinite(x)) Fault();
    const Ext r = std::nearbyint(x);
    // 2^63 is exactly representable in long double; the range is [-2^63, 2^63).
    constexpr Ext kLimit = 9223372036854775808.0L;
    if (r >= kLimit || r < -kLimit) Fault();
    return static_cast<std::int64_t>(r);
}

// A stem number held as a 32-bit integer: a value outside that range is a fault rather than
// being cut to its low 32 bits.
inline std::int32_t ToInt32(std::int64_t n) {
    if (n > std::numeric_limits<std::int32_t>::max() ||
        n < std::numeric_limits<std::int32_t>::min())
        Fault();
    return static_cast<std::int32_t>(n);
}

}  // namespace vovazed
