// check.h: what vpr, vin and engfmt share inside valio: the storage of each type code,
// cf's message, the format vpr prints with and the check that it takes exactly the one
// argument the type code passes, and rendering into a text of any length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// The bytes behind a variable of type code code (for vstr the least capacity, one NUL);
// 0 for a negative code.
std::size_t storage(std::int8_t code);

// Write "cf ERROR" and a newline on out. Every misuse report starts with this line, so
// the message lives here alone.
void cferror(std::FILE *out);

// The format vpr prints a value of type code code (0 to 9) with: spec itself when it holds
// a '%'; for vfloat and vdouble "%." nd ("l" for vdouble) and the conversion letter, then
// the spec's text after that letter; else "%" and spec. nd is 0 to 10.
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
