// What the library takes from C++20's standard library and the libc++ of Debian's
// emscripten (LLVM 13's) lacks: std::bit_cast, and std::to_chars and std::from_chars for
// double. Included before every source of the WebAssembly build alone (web/CMakeLists.txt);
// each is the standard's own definition, made with what the C library has: printf's
// conversions, which to_chars with a precision is specified as, and strtod, whose reading
// from_chars follows for the texts the library reads back. Both are exact in musl, which
// emscripten's C library is.
#pragma once

#ifdef __cplusplus
#include <version>

#if !defined(__cpp_lib_bit_cast)
#include <type_traits>
namespace std {
template <class To, class From>
    requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
             is_trivially_copyable_v<From>)
constexpr To bit_cast(const From &from) noexcept
{
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <charconv>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace std {

// printf's "%.<precision>e", "%.<precision>f" or "%.<precision>g" of v.
inline to_chars_result to_chars(char *first, char *last, double v, chars_format fmt, int precision)
{
    const char *spec = fmt == chars_format::scientific ? "%.*e"
                       : fmt == chars_format::fixed    ? "%.*f"
                                                       : "%.*g";
    int n = std::snprintf(nullptr, 0, spec, precision, v);
    if (n < 0 || n > last - first)
        return {last, errc::value_too_large};
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), spec, precision, v);
    std::memcpy(first, text.data(), static_cast<std::size_t>(n));
    return {first + n, errc{}};
}

// The shortest text that reads back as v, in fixed or scientific notation, whichever is
// shorter (fixed on a tie): the fewest significant digits whose "%.*e" reads back as v
// (printf's nearest for that count), then written in the shorter form.
inline to_chars_result to_chars(char *first, char *last, double v)
{
    char sci[40];
    if (v != v || v - v != 0) {  // NaN, infinities
        std::snprintf(sci, sizeof sci, "%g", v);
    } else {
        int digits = 1;
        for (; digits < 17; ++digits) {
            std::snprintf(sci, sizeof sci, "%.*e", digits - 1, v);
            if (std::strtod(sci, nullptr) == v)
                break;
        }
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, v);
        // sci is [-]d[.ddd]e±xx: its digits and exponent, and the fixed form from them
        const char *p = sci;
        std::string sign = *p == '-' ? "-" : "";
        if (*p == '-')
            ++p;
        std::string ds;
        for (; *p != 'e'; ++p)
            if (*p != '.')
                ds += *p;
        int exp = std::atoi(p + 1);
        std::string fixed;
        int point = exp + 1;  // digits before the point
        if (point <= 0)
            fixed = "0." + std::string(static_cast<std::size_t>(-point), '0') + ds;
        else if (point >= static_cast<int>(ds.size()))
            fixed = ds + std::string(static_cast<std::size_t>(point) - ds.size(), '0');
        else
            fixed = ds.substr(0, static_cast<std::size_t>(point)) + "." +
                    ds.substr(static_cast<std::size_t>(point));
        // to_chars's scientific form has no '+' padding beyond two exponent digits, as %e
        std::string s = sign + fixed;
        if (std::strlen(sci) < s.size())
            s = sci;
        std::snprintf(sci, sizeof sci, "%s", s.c_str());
    }
    std::size_t n = std::strlen(sci);
    if (n > static_cast<std::size_t>(last - first))
        return {last, errc::value_too_large};
    std::memcpy(first, sci, n);
    return {first + n, errc{}};
}

// strtod's reading of [first, last): the value, or out of range (v left alone) where
// strtod overflows or underflows.
inline from_chars_result from_chars(const char *first, const char *last, double &v)
{
    std::string text(first, last);
    char *end = nullptr;
    errno = 0;
    double got = std::strtod(text.c_str(), &end);
    const char *stop = first + (end - text.c_str());
    if (end == text.c_str())
        return {first, errc::invalid_argument};
    if (errno == ERANGE)
        return {stop, errc::result_out_of_range};
    v = got;
    return {stop, errc{}};
}

}  // namespace std
#endif
#endif
