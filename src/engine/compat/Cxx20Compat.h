#pragma once
// What the browser build's standard library (Emscripten 3.1.6's libc++) lacks of C++20 and the
// game uses: std::bit_cast, and std::to_chars / std::from_chars for floating-point numbers.
// The browser build includes this header in every file (-include); elsewhere only the tests do,
// to check the replacements against the standard library's own (kestrune_compat, below).
#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace kestrune_compat {

// The shortest text that reads back as exactly `value` (a float's when maxDigits is 9), in
// std::to_chars's plain form: fixed notation, or scientific ("1e+20", "2.5e-07") where that is
// shorter; whole numbers in fixed notation carry their exact digits.
inline std::to_chars_result ShortestToChars(char* first, char* last, double value, int maxDigits = 17) {
    char text[64];
    if (std::isnan(value) || std::isinf(value)) {
        std::snprintf(text, sizeof text, "%s%s", std::signbit(value) ? "-" : "", std::isnan(value) ? "nan" : "inf");
    } else {
        // The fewest significant digits that read back as the same number.
        char sci[40];
        for (int digits = 1; digits <= maxDigits; ++digits) {
            std::snprintf(sci, sizeof sci, "%.*e", digits - 1, value);
            if (maxDigits == 17 ? std::strtod(sci, nullptr) == value
                                : static_cast<float>(std::strtod(sci, nullptr)) == static_cast<float>(value))
                break;
        }
        // sci: [-]d[.ddd]e±XX; its digits and exponent give the fixed form too.
        const bool negative = sci[0] == '-';
        const char* mantissa = sci + (negative ? 1 : 0);
        const char* e = std::strchr(mantissa, 'e');
        const int exponent = std::atoi(e + 1);
        char digits[24];
        int count = 0;
        for (const char* p = mantissa; p < e; ++p)
            if (*p != '.') digits[count++] = *p;
        while (count > 1 && digits[count - 1] == '0') --count;  // "%.0e" of 100 keeps one digit
        // Scientific: d[.ddd]e±XX with at least two exponent digits.
        char scientific[48];
        int n = std::snprintf(scientific, sizeof scientific, "%s%c", negative ? "-" : "", digits[0]);
        if (count > 1) n += std::snprintf(scientific + n, sizeof scientific - n, ".%.*s", count - 1, digits + 1);
        std::snprintf(scientific + n, sizeof scientific - n, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        // Fixed: the digits around the point, zeros where they are missing.
        char fixed[400];
        int f = 0;
        if (negative) fixed[f++] = '-';
        if (exponent < 0) {
            fixed[f++] = '0';
            fixed[f++] = '.';
            for (int i = 0; i < -exponent - 1; ++i) fixed[f++] = '0';
            for (int i = 0; i < count; ++i) fixed[f++] = digits[i];
        } else if (count > exponent + 1) {
            for (int i = 0; i <= exponent; ++i) fixed[f++] = digits[i];
            fixed[f++] = '.';
            for (int i = exponent + 1; i < count; ++i) fixed[f++] = digits[i];
        } else {
            // A whole number is written with its exact digits, as the standard library does.
            f = std::snprintf(fixed, sizeof fixed, "%.0f", value);
        }
        fixed[f] = '\0';
        // The shorter of the two; a copy bounded by the text's size (the compiler cannot see that
        // the shorter one always fits).
        const char* shorter = std::strlen(scientific) < std::strlen(fixed) ? scientific : fixed;
        const std::size_t kept = std::min(std::strlen(shorter), sizeof text - 1);
        std::memcpy(text, shorter, kept);
        text[kept] = '\0';
    }
    const std::size_t length = std::strlen(text);
    if (static_cast<std::size_t>(last - first) < length) return {last, std::errc::value_too_large};
    std::memcpy(first, text, length);
    return {first + length, std::errc{}};
}

// `precision` digits after the point (std::chars_format::fixed).
inline std::to_chars_result FixedToChars(char* first, char* last, double value, int precision) {
    char text[400];
    const int length = std::snprintf(text, sizeof text, "%.*f", precision, value);
    if (length < 0 || last - first < length) return {last, std::errc::value_too_large};
    std::memcpy(first, text, static_cast<std::size_t>(length));
    return {first + length, std::errc{}};
}

// std::from_chars for a double: an optional '-', then a decimal number, "inf" or "nan"; no
// leading space or '+', and no hexadecimal ("0x1" reads as 0, stopping at the x).
inline std::from_chars_result ParseDouble(const char* first, const char* last, double& value) {
    const char* p = first;
    if (p < last && *p == '-') ++p;
    if (p == last || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' || *p == 'I' ||
                       *p == 'n' || *p == 'N'))
        return {first, std::errc::invalid_argument};
    char text[128];
    std::size_t length = static_cast<std::size_t>(last - first);
    if (length >= sizeof text) length = sizeof text - 1;
    std::memcpy(text, first, length);
    text[length] = '\0';
    // strtod would read hexadecimal: stop after the 0.
    const std::size_t digitsAt = static_cast<std::size_t>(p - first);
    if (text[digitsAt] == '0' && (text[digitsAt + 1] == 'x' || text[digitsAt + 1] == 'X')) text[digitsAt + 1] = '\0';
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text, &end);
    if (end == text) return {first, std::errc::invalid_argument};
    if (errno == ERANGE && (parsed == HUGE_VAL || parsed == -HUGE_VAL || parsed == 0.0))
        return {first + (end - text), std::errc::result_out_of_range};
    value = parsed;
    return {first + (end - text), std::errc{}};
}

}  // namespace kestrune_compat

#if defined(__EMSCRIPTEN__) && !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
// Emscripten 3.1.6's libc++ has integer conversions only; these overloads add floating point.
namespace std {
inline to_chars_result to_chars(char* first, char* last, double value) {
    return kestrune_compat::ShortestToChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return kestrune_compat::ShortestToChars(first, last, value, 9);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision) {
    if (format != chars_format::fixed) return {last, errc::invalid_argument};
    return kestrune_compat::FixedToChars(first, last, value, precision);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format, int precision) {
    return to_chars(first, last, static_cast<double>(value), format, precision);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return kestrune_compat::ParseDouble(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    double wide = 0.0;
    from_chars_result result = kestrune_compat::ParseDouble(first, last, wide);
    if (result.ec == errc{}) {
        if (std::isfinite(wide) && std::fabs(wide) > 3.4028234663852886e38)
            return {result.ptr, errc::result_out_of_range};
        value = static_cast<float>(wide);
    }
    return result;
}
}  // namespace std
#endif
