// What a run writes besides its answers: the messages on standard error, made safe to
// show, and the check that the output got out.
#pragma once

#include "decimal.h"

#include <ratapprox/ratapprox.h>

#include <cstdio>
#include <string>
#include <string_view>

// Flush out; false, after one line on err ("ratapprox: " what ": " and the reason), when
// what was written did not all get out: a lost report must not look like a finished one.
// The reason is errno's, which the caller clears before its output: a write that fails
// before the flush, as a long text's does, leaves its reason there.
bool flushed(std::FILE *out, std::FILE *err, const char *what);

// That line alone, for the reason e (an errno; 0 when none is known).
void cannotwrite(std::FILE *err, const char *what, int e);

// One line on err saying that a, chosen the way how, does not meet its accuracy (a.met
// is false): no fraction with a 32-bit denominator does; where, empty or as in refusal,
// names the line it is about.
void unmet(std::FILE *err, const char *where, const ratapprox::approximation &a,
           ratapprox::way how);

// One line on err saying that a, chosen within a numerator bound, is far from its number
// (a.far is true): the whole part alone is beyond the bound.
void far(std::FILE *err, const char *where, const ratapprox::approximation &a);

// One line on err saying why text is not a number the report can show: no number was
// found in it, or v, what it reads as, is NaN or too large. where names the text
// ("argument", "line 12:").
void refusal(std::FILE *err, const char *where, const char *text, double v, bool found);

// One line on err saying that text, named by where, is a fraction over 0, which is no
// number.
void zerodenominator(std::FILE *err, const char *where, const char *text);

// One line on err saying that text, named by where, is a length with an unknown unit,
// what follows its number.
void unknownunit(std::FILE *err, const char *where, const char *text, const char *unit);

// One line on err saying that text, named by where, is not a decimal as --exact reads one.
void exactrefusal(std::FILE *err, const char *where, const char *text);

// The message for a text that --exact refuses for its length, naming the limit passed.
void overlimit(std::FILE *err, const char *where, const char *text, limit over);

// text as a message may show it on a terminal: each control character (C0, DEL, C1),
// each byte that is no part of a well-formed UTF-8 character, becomes '?', so that input
// cannot send the terminal a control sequence.
std::string printable(std::string_view text);
