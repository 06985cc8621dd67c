// realtext.h: a floating value's text under one conversion and its reading back, made
// with std::to_chars and std::from_chars instead of snprintf and strtod, byte for byte
// the same (tests/render_test.cpp compares the two over every magnitude and precision)
// and without parsing a format; and the search of ndigits, which hands vpr the text it
// found besides the count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The widest text realtext writes is "%.10f" of -DBL_MAX: a sign, 309 integer digits, a
// point, 10 decimals and the NUL.
constexpr std::size_t rendcap = 1 + 309 + 1 + 10 + 1;

// Write into out (at least rendcap characters, asserted) what snprintf writes for
// "%.<nd><letter>" and v, NUL included, and return its length without the NUL. nd is 0
// to 10 and letter one of e E f F g G (both asserted). The program never calls
// setlocale or fesetround, so printf's point is '.' and its rounding the nearest, as
// to_chars's always are.
std::size_t realtext(std::span<char> out, double v, int nd, char letter);

// What strtod reads from text, a text as realtext writes it.
double readback(const char *text);

// A count of decimals and the length of the text rendered with it.
struct decimals {
    int nd;
    std::size_t len;
};

// ndigits for the value at addr (a float when code is vfloat, else a double) and the
// conversion letter letter (one of e E f F g G): the fewest decimals, 0 to 10, with which
// its text reads back within 1e-9; and in text (at least rendcap characters) that
// text, as realtext writes it with those decimals.
decimals fewest(std::int8_t code, const void *addr, char letter, std::span<char> text);
