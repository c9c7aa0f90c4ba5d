// The few standard library pieces the core uses that the WebAssembly toolchain lacks or has
// only roughly: the number conversions of doubles and std::bit_cast (an older libc++), and
// exp and log of long double (a C library that computes them in double precision). Where the
// standard library has them these forward to it; otherwise the fallbacks below give the same
// text and the same values, and exp and log as precise as the model's arithmetic needs.
#pragma once

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <type_traits>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#define VOVAZED_FALLBACK_TO_CHARS 1
#endif
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 200000
#define VOVAZED_FALLBACK_FROM_CHARS 1
#endif
// The WebAssembly toolchain's long double has a 113-bit mantissa, but its C library computes
// expl and logl as exp and log of doubles.
#if defined(__EMSCRIPTEN__)
#define VOVAZED_FALLBACK_EXP_LOG 1
#endif

namespace vovazed {

namespace compat {

// What std::to_chars and std::from_chars do with a double, over the C library's printf and
// strtod (exact in glibc and musl; the C locale is assumed, as in the programs that need
// them). Always built, so that native tests compare them with the standard library.
std::to_chars_result ToCharsShortest(char* first, char* last, double value);
std::to_chars_result ToCharsPrecision(char* first, char* last, double value,
                                      std::chars_format format, int precision);
std::from_chars_result FromCharsGeneral(const char* first, const char* last, double& value);

// exp and log of a long double, accurate to about 1e-30 relative (computed in pairs of
// doubles, so more precise than any long double's last bit). Always built, so that native
// tests compare them with the C library's.
long double ExpExtended(long double x);
long double LogExtended(long double x);

}  // namespace compat

// The shortest text that reads back as the same double.
inline std::to_chars_result ToChars(char* first, char* last, double value) {
#ifdef VOVAZED_FALLBACK_TO_CHARS
    return compat::ToCharsShortest(first, last, value);
#else
    return std::to_chars(first, last, value);
#endif
}

// Fixed, scientific or general notation with the given precision.
inline std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format,
                                    int precision) {
#ifdef VOVAZED_FALLBACK_TO_CHARS
    return compat::ToCharsPrecision(first, last, value, format, precision);
#else
    return std::to_chars(first, last, value, format, precision);
#endif
}

// std::from_chars; doubles in the general format.
template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
#ifdef VOVAZED_FALLBACK_FROM_CHARS
    if constexpr (std::is_same_v<T, double>)
        return compat::FromCharsGeneral(first, last, value);
    else
#endif
        return std::from_chars(first, last, value);
}

// std::exp and std::log of long double.
inline long double ExpL(long double x) {
#ifdef VOVAZED_FALLBACK_EXP_LOG
    return compat::ExpExtended(x);
#else
    return std::exp(x);
#endif
}

inline long double LogL(long double x) {
#ifdef VOVAZED_FALLBACK_EXP_LOG
    return compat::LogExtended(x);
#else
    return std::log(x);
#endif
}

template <class To, class From>
To BitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
                  std::is_trivially_copyable_v<From>);
#ifdef __cpp_lib_bit_cast
    return std::bit_cast<To>(from);
#else
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
#endif
}

}  // namespace vovazed
