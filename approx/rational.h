// rational: a double as the exact rational it stands for, and back.
//
// The choosing functions (choose.h) work on exact rationals, GMP's mpq_class in canonical
// form, because a double's fractional part can have a denominator up to 2^1074 (the
// smallest subnormal is 2^-1074): no integer of fixed width holds it, and a comparison
// made in floating point could call two different fractions equally near.
#pragma once

#include <ratapprox/ratapprox.h>

#include <gmpxx.h>

// The exact value of v, in canonical form. A double is m * 2^e with a 53-bit m, so
// every finite one has such a value; an infinity or a NaN has none and gives 0 (GMP
// would stop the program with a floating-point exception).
mpq_class exact(double v);

// v correctly rounded to the nearest double, a tie to the even significand: beyond the
// largest finite double an infinity of v's sign, below the smallest normal a subnormal
// rounded at 2^-1074 as the hardware rounds it, and a negative v that rounds to zero -0.0.
// GMP's mpq_get_d truncates toward zero instead, one unit in the last place short
// wherever the part it drops is more than half a unit.
using ratapprox::nearest;  // declared in the public header
