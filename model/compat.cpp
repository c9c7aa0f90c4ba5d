#include "model/compat.h"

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
        case std::chars_format::fixed:
            return Put(first, last, Printf("%.*f", precision, value));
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

    const char* digitsBegin = p;
    bool anyDigit = false, nonZero = false;
    while (p != last && IsDigit(*p)) {
        anyDigit = true;
        nonZero = nonZero || *p != '0';
        ++p;
    }
    if (p != last && *p == '.') {
        ++p;
        while (p != last && IsDigit(*p)) {
            anyDigit = true;
            nonZero = nonZero || *p != '0';
            ++p;
        }
    }
    if (!anyDigit) return {first, std::errc::invalid_argument};
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q != last && IsDigit(*q)) {
            while (q != last && IsDigit(*q)) ++q;
            p = q;
        }
    }

    const std::string text = (negative ? "-" : "") + std::string(digitsBegin, p);
    errno = 0;
    const double result = std::strtod(text.c_str(), nullptr);
    if (std::isinf(result) || (result == 0 && nonZero)) return {p, std::errc::result_out_of_range};
    value = result;
    return {p, std::errc()};
}

}  // namespace vovazed::compat
