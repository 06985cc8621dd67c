// approx: the dialogue's continued-fraction approximation in the program-wide variables
// its design keeps: the term table and the latest convergent. The expansion itself is
// expand.h's, which works on its caller's values alone.
#pragma once

#include "expand.h"

#include <array>
#include <cstdint>

extern termtable terms;   // terms[k]: the k-th partial quotient
extern std::int32_t num;  // numerator of the latest convergent
extern std::int32_t den;  // denominator of the latest convergent

// expand(x, tol) into terms, num and den. Returns how many terms the fraction num/den is
// made of: it is the convergent of terms[0] to terms[n - 1], and 0/1 when n is 0.
int contfrac(double x, double tol);

// The convergent of terms[0..n] into *p / *q, as expand.h's convergent evaluates it.
bool convergent(std::int16_t n, std::int32_t *p, std::int32_t *q);
