// expand: the dialogue's continued-fraction expansion, reentrant: every value it works on
// is its caller's. The program-wide form of approx.h fills its variables from it.
//
// expand takes x (0 < x < 1) as 1/(a0 + 1/(a1 + 1/(a2 + ...))) one term at a time; after
// each term the convergent of the terms so far is evaluated, and the expansion stops at
// the first whose relative error lies within the tolerance.
#pragma once

#include <array>
#include <cstdint>

#include "extended.h"  // ext(v): v in extended precision, where the expansion and the report
                       // form their expressions before rounding the result once, when stored

constexpr int maxterms = 100;  // the term table; indices 0 to 99
using termtable = std::array<double, maxterms>;

// Why an expansion ended.
enum class stop : std::int8_t {
    within,  // a convergent's error is within the tolerance
    exact,   // a remainder became 0: the last convergent is the fraction itself
    nofit,   // the next convergent would leave the signed 32-bit range (or none fits)
    full,    // the term table is full
};

struct expanded {
    termtable terms;       // terms[k]: the k-th partial quotient, for k below n
    int n = 0;             // the terms of num/den: the convergent of terms[0..n-1]
    std::int32_t num = 0;  // the last convergent that fits; 0/1 when n is 0
    std::int32_t den = 1;
    stop why = stop::exact;
};

// Expand x (0 < x < 1) until a convergent's relative error |num/den - x| / x is at most
// tol, into e. The expansion also ends, keeping the last convergent that fits, when the
// next one would leave the signed 32-bit range, when a remainder becomes exactly 0, or
// after 100 terms. For x outside (0, 1) (0 in particular) e holds 0/1 and no term.
void expand(double x, double tol, expanded &e);

// Whether e's fraction is an answer within its tolerance: false where the expansion had
// to stop before one was.
constexpr bool met(const expanded &e)
{
    return e.why == stop::within || e.why == stop::exact;
}

// The relative error (p/q - x) / x by which the expansion decides, formed in extended
// precision and rounded once, when stored: in plain double the error of 16/113 against
// 0.14159 comes out 1.4e-17 smaller, which is enough to stop one convergent early at a
// tolerance of 2.062542540022e-05.
double converr(double x, std::int32_t p, std::int32_t q);

// Evaluate the convergent of terms[0..n] into *p / *q. Returns false, leaving *p and *q
// as they were, when n lies outside 0 to 99 or the numerator or the denominator does
// not fit in a signed 32-bit integer.
bool convergent(const termtable &terms, std::int16_t n, std::int32_t *p, std::int32_t *q);

// Greatest common divisor by Euclid's algorithm on signed values; gcd(0, 0) is 1 and
// gcd(0, b) is b. The sign of the result follows the last non-zero remainder.
std::int32_t gcd(std::int32_t a, std::int32_t b);
