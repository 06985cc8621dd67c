// valio: typed console values.
//
// A caller names one of its variables by address, its size and a spec, a printf-like
// text such as "lf", "ld" or "u per s\n". The library works out the variable's type from
// the letters in the spec, then prints it (vpr) or prompts for it with a default and
// reads it back from a line of input (vin). The library keeps no state between calls;
// every value it reads or writes belongs to the caller.
//
// Misuse (a spec that names no supported type, or whose format would take other
// arguments than the variable provides) is reported by one line on the output stream,
// "cf ERROR", followed by the routine's own line ("vpr ERROR", "VIN ERROR"); nothing else
// happens. Unreadable input is never reported: the variable takes its default.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>

// Type codes, as cf returns them. The comment gives the storage behind the address.
enum : std::int8_t {
    vchar = 0,    // one byte, signed; read as the first character of the line
    vstr = 1,     // NUL-terminated text; size is its capacity
    vbyte = 2,    // one byte, signed
    vubyte = 3,   // one byte, unsigned
    vint = 4,     // 16-bit signed
    vuint = 5,    // 16-bit unsigned
    vlong = 6,    // 32-bit signed
    vulong = 7,   // 32-bit unsigned
    vfloat = 8,   // IEEE single
    vdouble = 9,  // IEEE double
};

// The type code of spec, from the letters in it (c, s, d, i, u, e, E, f, F, g, G, h, l, L),
// looked for anywhere in the text. A negative code means the spec names no type; then
// "cf ERROR" and a newline go to out, unless out is null.
std::int8_t cf(const char *spec, std::FILE *out = stdout);

// The fewest decimals, 0 to 10, with which the value at addr, rendered with the spec's
// conversion letter ('f' when it has none), reads back within 1e-9. The address holds a
// float when cf(spec) is vfloat and a double otherwise. Prints nothing.
int ndigits(const void *addr, const char *spec);

// Print label, " = " (only when label is not empty) and the value at addr, a variable of
// size bytes, in the form its spec text names. Floating values without "%" in the spec
// are printed with the fewest decimals that reproduce them; integers keep the spec's
// width and flags; codes vint to vdouble have their integer digits grouped by commas,
// and floating renderings with an e or E go into engineering notation. A newline in the
// spec ends the line. A vstr is read no further than size bytes, NUL or not. Misuse
// (also a size below the type's storage) prints "cf ERROR" and "vpr ERROR" lines and
// nothing else.
void vpr(const char *label, const void *addr, std::size_t size, const char *spec,
         std::FILE *out = stdout);

// The text vpr prints for the double v under "lf" (label, " = " and the newline aside)
// into out, at least lfcap characters: the fewest decimals that reproduce it, its integer
// digits grouped by commas. Its length, without a NUL. For a caller that makes a whole
// report in one text.
constexpr std::size_t lfcap = 430;  // -DBL_MAX grouped, with 10 decimals
std::size_t lftext(double v, std::span<char> out);

// The most of a line that vin keeps, leading blanks included: the rest of a longer line
// is read to its end and dropped, so that memory stays flat however long the line (an
// input that never ends a line is read on and on, with no more). An answer that means
// something is far shorter: -DBL_MAX written out in full and grouped is 412 characters.
// Named here so that every reader of lines in the program keeps the same.
constexpr std::size_t linecap = 65536;

// Prompt "label [default unit] ? " and read one line from in (at most linecap bytes of
// it, or for vstr as many as its capacity holds where that is more: the text of a number
// read exactly can be megabytes long) into the variable at addr of size bytes. The default is shown in the spec's own
// form; a number may be typed in that form too, its integer digits grouped by commas
// ("1,234.5"). An answer that does not scan, an empty line and the end of input all
// store the default. For vstr the current text is the default, the answer is cut to the
// capacity size, and an empty answer leaves the text as it is. Misuse (also a size below
// the type's storage) shows the label, " [", "cf ERROR" and "VIN ERROR" lines; nothing is
// read and the variable is left unchanged.
void vin(const char *label, void *addr, std::size_t size, const char *spec, double def,
         const char *unit, std::FILE *in = stdin, std::FILE *out = stdout);
