// approximate: the library's calls, and one for a run that holds both a number's exact
// text and the double it reads as.
#pragma once

#include <ratapprox/ratapprox.h>

#include <gmpxx.h>

namespace ratapprox {

// x approximated as approximate(v, r) approximates a double by the chooser (every way but
// the dialogue's own), for v the double nearest x: in its 32-bit bounds, each value shown
// as a double, but on x itself, so that a side of the number is the side of x as it was
// written (0.3 rather than the double just below it). Throws as approximate(v, r) does.
approximation asdouble(const mpq_class &x, double v, const request &r);

}  // namespace ratapprox
