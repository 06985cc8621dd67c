// approx: continued-fraction approximation of a fraction between 0 and 1.
//
// contfrac expands x as 1/(a0 + 1/(a1 + 1/(a2 + ...))) one term at a time; after each
// term convergent evaluates the fraction of the terms so far, and the expansion stops at
// the first convergent whose relative error lies within the tolerance.
#pragma once

#include <array>
#include <cstdint>
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "the stopping test of contfrac needs a long double with a 64-bit significand");

// v in extended precision, where the expansion and the report form their expressions
// before rounding the result once, when it is stored.
constexpr long double ext(double v)
{
    return static_cast<long double>(v);
}

constexpr int maxterms = 100;  // the term table; indices 0 to 99

extern std::array<double, maxterms> terms;  // terms[k]: the k-th partial quotient
extern std::int32_t num;                    // numerator of the latest convergent
extern std::int32_t den;                    // denominator of the latest convergent

// Expand x (0 < x < 1) until a convergent's relative error |num/den - x| / x is at most
// tol, leaving terms, num and den set. The expansion also ends, keeping the last
// convergent that fits, when the next one would leave the signed 32-bit range, when a
// remainder becomes exactly 0 (the fraction is then exact), or after 100 terms. Before
// any convergent fits, and for x outside (0, 1) (0 in particular), num/den is 0/1.
// Returns how many terms the fraction num/den is made of: it is the convergent of
// terms[0] to terms[n - 1], and 0/1 when n is 0.
int contfrac(double x, double tol);

// The relative error (p/q - x) / x by which contfrac decides, formed in extended
// precision and rounded once, when stored: in plain double the error of 16/113 against
// 0.14159 comes out 1.4e-17 smaller, which is enough to stop one convergent early at a
// tolerance of 2.062542540022e-05.
double converr(double x, std::int32_t p, std::int32_t q);

// Evaluate the convergent of terms[0..n] into *p / *q. Returns false, leaving *p and *q
// as they were, when n lies outside 0 to 99 or the numerator or the denominator does
// not fit in a signed 32-bit integer.
bool convergent(std::int16_t n, std::int32_t *p, std::int32_t *q);

// Greatest common divisor by Euclid's algorithm on signed values; gcd(0, 0) is 1 and
// gcd(0, b) is b. The sign of the result follows the last non-zero remainder.
std::int32_t gcd(std::int32_t a, std::int32_t b);
