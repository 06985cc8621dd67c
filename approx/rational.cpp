// rational: the exact value of a double, and a rational rounded once to the nearest double.
#include "rational.h"
#include "rounding.h"
#include "word.h"

#include <algorithm>
#include <cmath>

static long binade(const mpz_class &n, const mpz_class &d);

mpq_class exact(double v)
{
    mpq_class r;
    if (std::isfinite(v))
        mpq_set_d(r.get_mpq_t(), v);  // exact, and canonical: GMP strips the common twos
    return r;
}

double ratapprox::nearest(const mpq_class &v)
{
    if (sgn(v) == 0)
        return 0.0;
    // Where both fit a double's significand, they are exact as doubles, and the hardware's
    // division rounds their quotient once, to the nearest, a tie to even: the same double
    // as the steps below, with no integer made. The quotient of two such integers lies
    // far above the subnormals.
    // (Told by bit lengths, not by comparisons with 2^53 as a double, which GMP makes by
    // taking the double apart on every call.)
    const mpz_class &vn = v.get_num(), &vd = v.get_den();
    if (mpz_sizeinbase(vn.get_mpz_t(), 2) <= 53 && mpz_sizeinbase(vd.get_mpz_t(), 2) <= 53) {
        auto n = static_cast<double>(word64(vn));  // the magnitude's
        auto d = static_cast<double>(word64(vd));
        return sgn(v) < 0 ? -(n / d) : n / d;
    }
    double unit = sgn(v) < 0 ? -1.0 : 1.0;  // carries the sign to an infinity and to -0.0
    mpz_class n = abs(v.get_num());
    const mpz_class &d = v.get_den();

    // Step 1: 2^e <= |v| < 2^(e+1). Past the binade of the largest finite double every
    // value rounds to infinity, and the shifts below need not be made that long.
    long e = binade(n, d);
    if (e > 1023)
        return std::copysign(HUGE_VAL, unit);

    // Step 2: the weight 2^s of the last significand bit, 52 places below the leading
    // one, but never below 2^-1074: a subnormal keeps fewer bits at the same weight.
    long s = std::max(e, -1022L) - 52;

    // Step 3: |v| / 2^s = num / den, whose integer part is below 2^53.
    mpz_class num = n;
    mpz_class den = d;
    if (s >= 0)
        den <<= static_cast<mp_bitcnt_t>(s);
    else
        num <<= static_cast<mp_bitcnt_t>(-s);

    // Step 4: round half to even. A carry to 2^53 is still exact in a double, and
    // ldexp then gives the next binade's first value, or infinity past the largest.
    mpz_class q = roundeven(num, den);
    double m = q.get_d();  // exact: q is at most 2^53
    return std::copysign(std::ldexp(m, static_cast<int>(s)), unit);
}

// The e with 2^e <= n / d < 2^(e+1), for n, d > 0. The bit lengths differ by e or e + 1.
static long binade(const mpz_class &n, const mpz_class &d)
{
    long e = static_cast<long>(mpz_sizeinbase(n.get_mpz_t(), 2)) -
             static_cast<long>(mpz_sizeinbase(d.get_mpz_t(), 2));
    // n < d * 2^e, with the power moved to whichever side keeps the shift positive
    bool below = e >= 0 ? n < mpz_class(d << static_cast<mp_bitcnt_t>(e))
                        : mpz_class(n << static_cast<mp_bitcnt_t>(-e)) < d;
    return below ? e - 1 : e;
}
