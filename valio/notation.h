// The two rewrites that vpr applies to a numeric rendering before printing it, and the
// undoing of the grouping for the readers of numbers.
#pragma once

#include "chars.h"  // ungroup

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Insert a comma between each group of three integer digits of the number that the text
// begins with (after any leading blanks or sign): "1234567.5" becomes "1,234,567.5" and
// "-1234 V" becomes "-1,234 V". Only the number's own integer digits are grouped, never
// its decimals, an exponent or text that follows it.
void group(std::string &text);

// The same into out: text with group's commas, and its length. out must have room for
// text.size() + text.size() / 3 characters (asserted), which no text can outgrow.
std::size_t group(std::string_view text, std::span<char> out);


// Replace text, the rendering of the float (code vfloat) or double (code vdouble) at
// addr, by its engineering form: a mantissa from 1 up to below 1000 with the fewest
// decimals that reproduce it, " E" and an exponent that is a multiple of 3, then rest
// (the spec's text after its conversion, literal text appended as it is, never a
// format). 12345 becomes "12.345 E3". Zero becomes "0 E0" and rest; infinities and NaN,
// and codes other than vfloat and vdouble, leave text as it is.
void engfmt(std::int8_t code, const void *addr, const char *rest, std::string &text);
