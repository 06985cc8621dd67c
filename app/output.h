// What a run writes besides its answers: the messages on standard error, made safe to
// show, and the check that the output got out.
#pragma once

#include "quote.h"

#include <ratapprox/ratapprox.h>

#include <cstdint>
#include <cstdio>
#include <functional>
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
// (a.far is true): the number is beyond the bound, by its whole part alone or on the side
// asked for; for a train or a range, that none lies on the side asked for.
void far(std::FILE *err, const char *where, const ratapprox::approximation &a);

// A train search's progress as it comes (the share done, 0 at its start, 1 at its end),
// shown on err, a terminal, as one line rewritten in place once the search has taken a
// second, and cleared at its end.
std::function<void(double)> progressline(std::FILE *err);

// One line on err saying that text, named by where, is no number for the reason why: an
// expression with an unknown word, a function outside its domain, or a value that could
// not be decided.
void noexpression(std::FILE *err, const char *where, const char *text, const char *why);

// A library message without its "ratapprox: ", which the program's own line puts first.
const char *unprefixed(const char *what);

