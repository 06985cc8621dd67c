// approximate: the library's calls, and one for a run that holds both a number's exact
// text and the double it reads as.
#pragma once

#include <ratapprox/ratapprox.h>

#include "expr.h"

#include <gmpxx.h>

namespace ratapprox {

// x approximated as approximate(v, r) approximates a double by the chooser (every way but
// the dialogue's own), for v the double nearest x: in its 32-bit bounds, each value shown
// as a double, but on x itself, so that a side of the number is the side of x as it was
// written (0.3 rather than the double just below it). Throws as approximate(v, r) does.
approximation asdouble(const mpq_class &x, double v, const request &r);

// x, an expression whose value is not known to be rational, approximated as
// approximate(q, r) approximates a rational q (exact) or as asdouble(q, v, r) does, for v
// the double nearest x, with every decision proven: x is enclosed between rationals lo
// and hi at rising working precision, from minbits up to cap bits, until lo and hi give
// the same approximation, alike in every field the report shows (the number's digits,
// the fraction, its value and error, the table) and alike in their continued fractions
// up to the largest denominator that the choice looks at. Every decision the chooser
// makes is a comparison of the number with a rational, and the numbers that share those
// terms and those outcomes form an interval: so x, which lies between lo and hi, gives
// that approximation too. Throws std::invalid_argument where x is proven outside a
// function's domain, std::range_error, saying what, where no enclosure up to cap bits
// decides it (an irrational at accuracy 0, a value on a tie).
approximation proven(const expression &x, const request &r, bool exact, double v, long cap);

}  // namespace ratapprox
