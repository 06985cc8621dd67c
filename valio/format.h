// format.h: the printf formats valio builds and checks. The conversion letter of a spec
// and the conversion with a number of decimals (ndigits, vpr, engfmt); the format vpr
// prints a type code with and the check that it takes exactly the one argument the code
// passes (vpr, and vin, whose prompt shows its default through vpr); printf into a text
// of any length. It brings code.h along, since every check of a format starts from a
// type code and its storage.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "code.h"

// The letters that make a spec's conversion a floating one.
constexpr std::string_view realletters = "eEfFgG";

// Where the spec's conversion letter is, its first of realletters; npos when it has none.
std::size_t letterat(std::string_view spec);

// The spec's conversion letter; 'f' when it has none.
char convletter(std::string_view spec);

// "%.", two digits of decimals (at most 10), "l", the letter and the NUL.
constexpr std::size_t convcap = 2 + 2 + 1 + 1 + 1;

// The conversion that prints a vfloat or vdouble value with nd decimals (0 to 10,
// asserted) by letter: "%." nd, "l" for vdouble, then letter, NUL-terminated.
std::array<char, convcap> precconv(std::int8_t code, int nd, char letter);

// The format vpr prints a value of type code code (0 to 9) with: spec itself when it holds
// a '%'; for vfloat and vdouble precconv(code, nd, letter), then the spec's text after
// that letter; else "%" and spec. nd is 0 to 10.
std::string vprformat(std::int8_t code, const char *spec, int nd);

// A format cut around its one conversion.
struct fmtparts {
    std::string before;   // literal text before the conversion, "%%" already made "%"
    std::string conv;     // the conversion itself, as "%-8.3lf"
    std::string after;    // literal text after it, "%%" already made "%"
    int longs = 0;        // 'l' in its length modifier: 0 (none, h, hh), 1 (l) or 2 (ll)
    char letter = 0;      // its conversion letter
};

// Cut fmt into parts. False, with parts unspecified, when fmt does not hold exactly one
// conversion (besides any number of "%%") or when that conversion would take another
// argument than type code code passes: an int, long or long long for the integer codes
// (d i o u x X c), a double for vfloat and vdouble (e E f F g G a A, length none or l),
// a string for vstr (s alone). '*', 'n', positions ("%1$d") and what C leaves undefined
// ('#' or precision with c, '#' or '0' with s) are refused too, and so are a width or a
// precision above 4095, the longest output of one conversion that C promises.
bool cutformat(std::int8_t code, std::string_view fmt, fmtparts &parts);

// The text printf would write for fmt and args, however long; empty when the format
// cannot be rendered at all (an output past INT_MAX, which cutformat's bound on widths
// and precisions rules out).
template <class... A>
std::string render(const char *fmt, A... args)
{
    int n = std::snprintf(nullptr, 0, fmt, args...);
    if (n < 0)
        return {};
    std::string text(static_cast<std::size_t>(n), '\0');
    // data() has room for size() + 1 characters; snprintf's NUL goes on the last
    std::snprintf(text.data(), text.size() + 1, fmt, args...);
    return text;
}
