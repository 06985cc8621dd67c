// The template of --format: the user's text with named fields, read once for the run and
// filled from each approximation.
#pragma once

#include "report.h"

#include <ratapprox/ratapprox.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// What a piece of a template stands for: its own text, or one of the fields.
enum class tfield : std::int8_t {
    text, number, whole, numerator, denominator, improper, value, error,
    mixed, tape, fraction, unicode, latex, relerror, abserror, difference, unit,
    train, teeth, numerators, denominators, trainerror,  // a train's (empty without one)
};

struct piece {
    tfield is = tfield::text;
    std::string text;  // for tfield::text: the text as it is written out
};

// A template as its pieces.
using layout = std::vector<piece>;

// text read into l: "{name}" a field, "{{" and "}}" a brace, the rest as it stands. False
// on a name that is no field or a brace that neither opens nor closes one; why then holds
// the reason for a message (the user's text in it as given: the caller makes it printable).
bool readlayout(std::string_view text, layout &l, std::string &why);

// l filled from x, as one line without its newline. Integers with all their digits and
// values as the report writes them, never grouped; the sign where the fraction is
// negative.
std::string filled(const layout &l, const reply &x);

// That line and its newline on out, made piece by piece: a line is held whole up to
// spillcap bytes, so that an ordinary line goes out in one write, and past that written
// as its pieces are made, so that a template of many long fields ("{unicode}" a thousand
// times of a 100,000-digit fraction, 600 MB) never holds more than a piece and the cap.
constexpr std::size_t spillcap = 1 << 16;
void putfilled(std::FILE *out, const layout &l, const reply &x);
