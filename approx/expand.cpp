#include "expand.h"

#include <cmath>

static bool fits32(extended v);

// The error before any term: larger than every tolerance the run asks for (100 % is 1),
// so that the expansion always takes its first term.
constexpr double errnone = 1000000.0;

void expand(double x, double tol, expanded &e)
{
    e.n = 0;
    e.num = 0;
    e.den = 1;
    e.why = stop::exact;
    if (!(x > 0.0 && x < 1.0))  // also NaN: nothing to expand
        return;

    double r = x;
    double err = errnone;
    int k = 0;
    for (; std::fabs(err) > tol; k++) {  // an error equal to tol stops
        // A remainder of exactly 0 means the last convergent is the fraction itself;
        // its error differs from 0 only by the rounding of the reciprocals.
        if (r == 0.0) {
            e.n = k;
            return;
        }
        r = todouble(ext(1.0) / ext(r));
        if (k >= maxterms) {
            e.n = k;
            e.why = stop::full;
            return;
        }
        auto &t = e.terms[static_cast<std::size_t>(k)];
        t = std::floor(r);
        r = r - t;  // exact: r and its floor share their leading bits
        if (!convergent(e.terms, static_cast<std::int16_t>(k), &e.num, &e.den)) {
            e.n = k;  // the next convergent leaves 32 bits: keep the last that fits
            e.why = stop::nofit;
            return;
        }
        err = converr(x, e.num, e.den);
    }
    e.n = k;
    e.why = stop::within;
}

double converr(double x, std::int32_t p, std::int32_t q)
{
    return todouble((ext(p) / ext(q) - ext(x)) / ext(x));
}

bool convergent(const termtable &terms, std::int16_t n, std::int32_t *p, std::int32_t *q)
{
    if (n < 0 || n >= maxterms)
        return false;

    // Evaluated from the last term upward: (A, B) runs through the numerators of the
    // tails, and stays coprime, so the result is in lowest terms.
    double a = 1.0;
    double b = 0.0;
    double t = terms[static_cast<std::size_t>(n)];
    while (n != 0) {
        n--;
        double prev = a;
        a = todouble(ext(prev) * ext(t) + ext(b));
        b = prev;
        t = terms[static_cast<std::size_t>(n)];
    }
    // The denominator is not rounded to double before it is converted.
    extended d = ext(a) * ext(t) + ext(b);
    if (!fits32(ext(a)) || !fits32(d))
        return false;
    *p = static_cast<std::int32_t>(a);
    *q = static_cast<std::int32_t>(toint64(d));
    return true;
}

// Whether v, truncated toward zero, is a signed 32-bit value; false for NaN.
static bool fits32(extended v)
{
    return v > ext(-2147483649.0) && v < ext(2147483648.0);
}

std::int32_t gcd(std::int32_t a, std::int32_t b)
{
    // 64 bits so that INT32_MIN / -1 cannot overflow; every remainder is smaller in
    // magnitude than the divisor, so the result is always one of the 32-bit values seen.
    std::int64_t small = a < b ? a : b;
    std::int64_t large = a < b ? b : a;
    if (small == 0 && large == 0)
        return 1;
    while (small != 0) {  // gcd(0, b) is b, where plain Euclid would divide by zero
        std::int64_t rem = large % small;  // sign follows large, as truncating division gives
        large = small;
        small = rem;
    }
    return static_cast<std::int32_t>(large);
}
