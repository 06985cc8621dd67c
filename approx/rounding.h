// rounding: an exact quotient rounded to an integer, the one rounding that decimal.cpp
// (to decimals) and rational.cpp (to a double's significand) both make. Header only, so
// that neither library links the other for it.
#pragma once

#include <gmpxx.h>

// The integer nearest t / d, for d > 0 and t of either sign, an exact tie to the even one,
// as printf and the hardware round.
inline mpz_class roundeven(const mpz_class &t, const mpz_class &d)
{
    mpz_class q, r;
    mpz_fdiv_qr(q.get_mpz_t(), r.get_mpz_t(), t.get_mpz_t(), d.get_mpz_t());  // 0 <= r < d
    int c = cmp(mpz_class(2 * r), d);
    if (c > 0 || (c == 0 && mpz_odd_p(q.get_mpz_t())))
        ++q;
    return q;
}
