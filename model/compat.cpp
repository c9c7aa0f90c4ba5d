#include "model/compat.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace vovazed::compat {

namespace {

std::to_chars_result Put(char* first, char* last, std::string_view text) {
    if (text.size() > static_cast<std::size_t>(last - first))
        return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// "inf", "-inf", "nan", "-nan" as the standard library writes them; empty for finite values.
std::string_view NonFiniteText(double value) {
    if (std::isinf(value)) return std::signbit(value) ? "-inf" : "inf";
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    return {};
}

std::string Printf(const char* format, int precision, double value) {
    const int size = std::snprintf(nullptr, 0, format, precision, value);
    if (size < 0) return {};
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, precision, value);
    text.pop_back();
    return text;
}

// A decimal significand of `digits` digits (10^(digits-1) <= m < 10^digits) times
// 10^(exponent - digits + 1): the value reads as m[0].m[1..] x 10^exponent.
struct Decimal {
    std::uint64_t significand = 0;
    int digits = 0;
    int exponent = 0;
};

std::uint64_t Power10(int n) {
    std::uint64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

std::string SignificandText(const Decimal& d) {
    std::string text = std::to_string(d.significand);
    while (text.size() > 1 && text.back() == '0') text.pop_back();
    return text;
}

double Read(bool negative, const Decimal& d) {
    const std::string digits = std::to_string(d.significand);
    const std::string text = (negative ? "-" : "") + digits.substr(0, 1) + "." + digits.substr(1) +
                             "e" + std::to_string(d.exponent);
    return std::strtod(text.c_str(), nullptr);
}

bool ReadsBack(bool negative, const Decimal& d, double value) {
    return Read(negative, d) == value;
}

// The nearest decimal of `digits` significant digits ("%.*e" rounds exactly).
Decimal Nearest(double magnitude, int digits) {
    const std::string text = Printf("%.*e", digits - 1, magnitude);  // d.ddde+XX
    Decimal d;
    d.digits = digits;
    const std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            d.significand = d.significand * 10 + static_cast<unsigned>(text[i] - '0');
    d.exponent = std::atoi(text.c_str() + e + 1);
    return d;
}

// The next decimal of the same number of digits above (+1) or below (-1).
Decimal Step(Decimal d, int direction) {
    if (direction > 0) {
        if (++d.significand == Power10(d.digits)) {
            d.significand = Power10(d.digits - 1);
            ++d.exponent;
        }
    } else if (d.significand-- == Power10(d.digits - 1)) {
        d.significand = Power10(d.digits) - 1;
        --d.exponent;
    }
    return d;
}

// The shortest decimal that reads back as the value; among those of that length the nearest.
Decimal Shortest(double magnitude) {
    for (int digits = 1; digits < 17; ++digits) {
        const Decimal nearest = Nearest(magnitude, digits);
        if (ReadsBack(false, nearest, magnitude)) return nearest;
        // Just above a power of two the gap below is half the gap above, so the nearest
        // decimal may fall outside while the next one on the other side reads back.
        const Decimal other = Step(nearest, Read(false, nearest) < magnitude ? 1 : -1);
        if (ReadsBack(false, other, magnitude)) return other;
    }
    return Nearest(magnitude, 17);  // 17 digits always read back
}

bool AsciiEqualFold(const char* p, const char* last, std::string_view word) {
    if (static_cast<std::size_t>(last - p) < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        char c = p[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// "%.*f" of a double with up to three decimals in integer arithmetic: the value m 2^e times
// 10^precision fits in 64 bits, so its exact rounding (half to even, as printf rounds) needs
// no big numbers. False where it does not fit.
bool FixedByIntegers(double value, int precision, std::string& text) {
    if (precision < 0 || precision > 3) return false;
    const auto bits = BitCast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
    int e = -1074;
    if (biased != 0) {
        m |= std::uint64_t{1} << 52;
        e = biased - 1075;
    }
    static constexpr std::uint64_t kPowers[] = {1, 10, 100, 1000};
    const std::uint64_t scaled = m * kPowers[precision];  // < 2^63
    std::uint64_t q = 0;
    if (e >= 0) {
        if (e >= 63 || (scaled >> (63 - e)) != 0) return false;
        q = scaled << e;
    } else if (-e < 64) {
        const int shift = -e;
        q = scaled >> shift;
        const std::uint64_t rest = scaled - (q << shift);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        if (rest > half || (rest == half && (q & 1) != 0)) ++q;
    }  // else below half of the last digit: 0
    std::string digits = std::to_string(q);
    const auto places = static_cast<std::size_t>(precision);
    if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
    if (places > 0) digits.insert(digits.size() - places, ".");
    text = negative ? "-" + digits : digits;
    return true;
}

}  // namespace

std::to_chars_result ToCharsShortest(char* first, char* last, double value) {
    if (const std::string_view text = NonFiniteText(value); !text.empty())
        return Put(first, last, text);
    const bool negative = std::signbit(value);
    const std::string sign = negative ? "-" : "";
    if (value == 0) return Put(first, last, sign + "0");

    const Decimal d = Shortest(std::fabs(value));
    const std::string digits = SignificandText(d);
    const int n = static_cast<int>(digits.size());
    const int e = d.exponent;

    std::string scientific = sign + digits.substr(0, 1);
    if (n > 1) scientific += "." + digits.substr(1);
    const int absExponent = e < 0 ? -e : e;
    scientific += std::string(e < 0 ? "e-" : "e+") + (absExponent < 10 ? "0" : "") +
                  std::to_string(absExponent);

    std::string fixed;
    if (e >= n - 1)  // an integer: written exactly, the representation nearest to the value
        fixed = Printf("%.*f", 0, value);
    else if (e >= 0)
        fixed = sign + digits.substr(0, static_cast<std::size_t>(e) + 1) + "." +
                digits.substr(static_cast<std::size_t>(e) + 1);
    else
        fixed = sign + "0." + std::string(static_cast<std::size_t>(-e - 1), '0') + digits;

    return Put(first, last, fixed.size() <= scientific.size() ? fixed : scientific);
}

std::to_chars_result ToCharsPrecision(char* first, char* last, double value,
                                      std::chars_format format, int precision) {
    if (const std::string_view text = NonFiniteText(value); !text.empty())
        return Put(first, last, text);
    if (precision < 0) precision = 6;
    switch (format) {
        case std::chars_format::fixed: {
            std::string text;
            if (FixedByIntegers(value, precision, text)) return Put(first, last, text);
            return Put(first, last, Printf("%.*f", precision, value));
        }
        case std::chars_format::scientific:
            return Put(first, last, Printf("%.*e", precision, value));
        case std::chars_format::general:
            return Put(first, last, Printf("%.*g", precision, value));
        default:  // hexadecimal is not needed
            return {last, std::errc::invalid_argument};
    }
}

std::from_chars_result FromCharsGeneral(const char* first, const char* last, double& value) {
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative) ++p;

    if (AsciiEqualFold(p, last, "inf")) {
        p += AsciiEqualFold(p, last, "infinity") ? 8 : 3;
        value = negative ? -HUGE_VAL : HUGE_VAL;
        return {p, std::errc()};
    }
    if (AsciiEqualFold(p, last, "nan")) {
        p += 3;
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (IsDigit(*q) || (*q >= 'a' && *q <= 'z') ||
                                 (*q >= 'A' && *q <= 'Z') || *q == '_'))
                ++q;
            if (q != last && *q == ')') p = q + 1;
        }
        value = negative ? -std::nan("") : std::nan("");
        return {p, std::errc()};
    }

    // The digits, and as long as they fit, their value as an integer and the power of ten.
    const char* digitsBegin = p;
    bool anyDigit = false, nonZero = false, exact = true;
    std::uint64_t mantissa = 0;
    int significant = 0;
    long long power = 0;
    const auto digit = [&](char c, bool fraction) {
        anyDigit = true;
        nonZero = nonZero || c != '0';
        if (mantissa == 0 && c == '0') {
            power -= fraction;
        } else if (significant < 19) {
            mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
            ++significant;
            power -= fraction;
        } else {
            exact = false;
        }
    };
    while (p != last && IsDigit(*p)) digit(*p++, false);
    if (p != last && *p == '.') {
        ++p;
        while (p != last && IsDigit(*p)) digit(*p++, true);
    }
    if (!anyDigit) return {first, std::errc::invalid_argument};
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        const bool minus = q != last && *q == '-';
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q != last && IsDigit(*q)) {
            long long exponent = 0;
            for (; q != last && IsDigit(*q); ++q)
                exponent = std::min(exponent * 10 + (*q - '0'), 1'000'000'000LL);
            power += minus ? -exponent : exponent;
            p = q;
        }
    }
    // At most 15 digits times an exactly held power of ten up to 10^22: one correctly rounded
    // operation gives the nearest double (Clinger's fast path).
    if (exact && mantissa < (std::uint64_t{1} << 53) && power >= -22 && power <= 22) {
        static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        const auto m = static_cast<double>(mantissa);
        const double magnitude = power >= 0 ? m * kPowers[power] : m / kPowers[-power];
        value = negative ? -magnitude : magnitude;
        return {p, std::errc()};
    }

    const std::string text = (negative ? "-" : "") + std::string(digitsBegin, p);
    errno = 0;
    const double result = std::strtod(text.c_str(), nullptr);
    if (std::isinf(result) || (result == 0 && nonZero)) return {p, std::errc::result_out_of_range};
    value = result;
    return {p, std::errc()};
}

// ---- exp and log in pairs of doubles ----

namespace {

// hi + lo with |lo| <= half an ulp of hi: about 106 bits.
struct Pair {
    double hi = 0;
    double lo = 0;
};

Pair TwoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

Pair QuickTwoSum(double a, double b) {  // |a| >= |b|
    const double s = a + b;
    return {s, b - (s - a)};
}

// Dekker's exact product, without fused multiply-add.
Pair TwoProduct(double a, double b) {
    constexpr double kSplit = 134217729.0;  // 2^27 + 1
    const double p = a * b;
    const double ta = kSplit * a, tb = kSplit * b;
    const double ah = ta - (ta - a), al = a - ah;
    const double bh = tb - (tb - b), bl = b - bh;
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

Pair Add(Pair a, Pair b) {
    Pair s = TwoSum(a.hi, b.hi);
    const Pair t = TwoSum(a.lo, b.lo);
    s.lo += t.hi;
    s = QuickTwoSum(s.hi, s.lo);
    s.lo += t.lo;
    return QuickTwoSum(s.hi, s.lo);
}

Pair Multiply(Pair a, Pair b) {
    Pair p = TwoProduct(a.hi, b.hi);
    p.lo += a.hi * b.lo + a.lo * b.hi;
    return QuickTwoSum(p.hi, p.lo);
}

Pair Multiply(Pair a, double b) {
    Pair p = TwoProduct(a.hi, b);
    p.lo += a.lo * b;
    return QuickTwoSum(p.hi, p.lo);
}

Pair Divide(Pair a, double b) {
    const double q1 = a.hi / b;
    const Pair p = TwoProduct(q1, b);
    const double q2 = ((a.hi - p.hi) - p.lo + a.lo) / b;
    return QuickTwoSum(q1, q2);
}

Pair PairOf(long double x) {
    const double hi = static_cast<double>(x);
    return {hi, static_cast<double>(x - hi)};
}

long double ExtendedOf(Pair p) {
    return static_cast<long double>(p.hi) + static_cast<long double>(p.lo);
}

constexpr Pair kLn2{0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56};

// 1/n! for n = 0 .. kTerms.
constexpr int kTerms = 9;
struct Factorials {
    std::array<Pair, kTerms + 1> inverse;
    Factorials() {
        inverse[0] = {1, 0};
        for (int n = 1; n <= kTerms; ++n) inverse[n] = Divide(inverse[n - 1], n);
    }
};

const Factorials& InverseFactorials() {
    static const Factorials f;
    return f;
}

// exp(r) - 1 for |r| <= 0.36: the series at r / 2^10, then doubled back ten times through
// e^(2t) - 1 = (e^t - 1)(e^t - 1 + 2), which keeps the relative precision of small results.
Pair ExpMinusOne(Pair r) {
    constexpr int kHalvings = 10;
    const Pair t{std::ldexp(r.hi, -kHalvings), std::ldexp(r.lo, -kHalvings)};
    const auto& c = InverseFactorials().inverse;
    Pair p = c[kTerms];
    for (int n = kTerms - 1; n >= 1; --n) p = Add(Multiply(p, t), c[n]);
    Pair e = Multiply(p, t);  // t + t^2/2 + ... + t^9/9!
    for (int i = 0; i < kHalvings; ++i) e = Multiply(e, Add(e, Pair{2, 0}));
    return e;
}

// exp(x) = 2^k e^r with r = x - k ln 2 and |r| <= ln 2 / 2.
Pair ExpScaled(Pair x, int& k) {
    k = static_cast<int>(std::nearbyint(x.hi / kLn2.hi));
    const Pair r = Add(x, Multiply(kLn2, -static_cast<double>(k)));
    return Add(Pair{1, 0}, ExpMinusOne(r));
}

}  // namespace

long double ExpExtended(long double x) {
    if (!std::isfinite(x)) return std::exp(x);
    if (x > 11357) return HUGE_VALL;  // past the largest long double of either format
    if (x < -11500) return 0;         // below the smallest
    int k = 0;
    const Pair e = ExpScaled(PairOf(x), k);
    return std::ldexp(ExtendedOf(e), k);
}

long double LogExtended(long double x) {
    if (!(x > 0) || !std::isfinite(x)) return std::log(x);
    int exponent = 0;
    const long double m = std::frexp(x, &exponent);  // x = m 2^exponent, 0.5 <= m < 1
    const Pair mantissa = PairOf(m);
    // One Newton step from the double's log doubles its precision: y + m e^-y - 1.
    const double y0 = std::log(mantissa.hi);
    int k = 0;
    Pair e = ExpScaled({-y0, 0}, k);
    e = {std::ldexp(e.hi, k), std::ldexp(e.lo, k)};
    const Pair correction = Add(Multiply(mantissa, e), Pair{-1, 0});
    const Pair y = Add(Pair{y0, 0}, correction);
    return ExtendedOf(Add(y, Multiply(kLn2, static_cast<double>(exponent))));
}

}  // namespace vovazed::compat
