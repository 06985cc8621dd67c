#include "choose.h"

static mpz_class floordiv(const mpz_class &a, const mpz_class &b);
static mpz_class ceilq(const mpq_class &v);
static mpq_class sbwalk(const mpq_class &lo, const mpq_class &hi);

std::vector<step> expansion(const mpq_class &f, const mpz_class &maxq)
{
    std::vector<step> out;
    if (f <= 0 || f >= 1)
        return out;

    // The remainder x = num / den starts as f; each term is the whole part of 1/x.
    mpz_class num = f.get_num();
    mpz_class den = f.get_den();
    // p0/q0 and p1/q1 are the two convergents before the next, started as 1/0 and 0/1
    // so that the first is 1/a0.
    mpz_class p0 = 1, q0 = 0, p1 = 0, q1 = 1;
    while (num != 0) {
        mpz_class a = floordiv(den, num);
        mpz_class p = a * p1 + p0;
        mpz_class q = a * q1 + q0;
        if (maxq > 0 && q > maxq)
            break;
        out.push_back({a, p, q});
        p0 = p1, q0 = q1, p1 = p, q1 = q;
        mpz_class rem = den - a * num;
        den = num;
        num = rem;
    }
    return out;
}

bounded limitden(const mpq_class &f, const mpz_class &n)
{
    mpz_class bound = n < 1 ? mpz_class(1) : n;
    if (f.get_den() <= bound)
        return {f, f, f};

    // Step 1: the convergents of f = floor(f) + 1/(...), the floor first (0/1 for f in
    // [0, 1)), while their denominators stay within the bound. f's own denominator
    // exceeds it, so the expansion never runs out first. p1/q1 is the last that fits,
    // p0/q0 the one before (1/0 before the first).
    mpz_class p0 = 0, q0 = 1, p1 = 1, q1 = 0;
    mpz_class num = f.get_num();
    mpz_class den = f.get_den();
    for (;;) {
        mpz_class a = floordiv(num, den);
        mpz_class q2 = q0 + a * q1;
        if (q2 > bound)
            break;
        mpz_class p2 = p0 + a * p1;
        p0 = p1, q0 = q1, p1 = p2, q1 = q2;
        mpz_class rem = num - a * den;
        num = den;
        den = rem;
    }

    // Step 2: the semiconvergents (p0 + k*p1)/(q0 + k*q1) run from p0/q0 toward f on
    // p0/q0's side; the largest k within the bound gives the neighbour of f on that side.
    // Both fractions are in lowest terms: p1*q - q1*p is +1 or -1 for each.
    mpz_class k = floordiv(bound - q0, q1);
    mpq_class semi(p0 + k * p1, q0 + k * q1);
    mpq_class conv(p1, q1);

    // Step 3: the nearer of the two, a tie to the convergent.
    mpq_class best = abs(conv - f) <= abs(semi - f) ? conv : semi;
    if (conv < semi)
        return {best, conv, semi};
    return {best, semi, conv};
}

bool simplest(const mpq_class &f, const mpq_class &t, const mpz_class &maxq, mpq_class &r)
{
    if (f < 0 || f >= 1 || t < 0)
        return false;
    mpq_class lo = f - t * f;
    mpq_class hi = f + t * f;

    // Denominator 1 first: f lies in [lo, hi] and in [0, 1), so the interval holds an
    // integer exactly when it reaches 0 or 1, and 0 and 1 are the integers nearest f.
    mpq_class got;
    bool zero = lo <= 0;
    bool one = hi >= 1;
    if (zero && one)
        got = f < mpq_class(1, 2) ? 0 : 1;  // f = 1/2 is a tie: the larger
    else if (zero)
        got = 0;
    else if (one)
        got = 1;
    else
        got = sbwalk(lo, hi);  // the interval lies inside (0, 1)

    if (maxq > 0 && got.get_den() > maxq)
        return false;  // the smallest denominator is already too large
    r = got;
    return true;
}

mpq_class nearestmultiple(const mpq_class &f, const mpz_class &n)
{
    if (n < 1)
        return f;
    // floor(|f|*n + 1/2) rounds a tie up, away from zero for the magnitude.
    mpq_class scaled = abs(f) * n + mpq_class(1, 2);
    mpq_class r(floordiv(scaled.get_num(), scaled.get_den()), n);
    r.canonicalize();
    return f < 0 ? mpq_class(-r) : r;
}

// floor(a / b) for b > 0; the remainder a - floor(a / b) * b is then in [0, b).
static mpz_class floordiv(const mpz_class &a, const mpz_class &b)
{
    mpz_class q;
    mpz_fdiv_q(q.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
    return q;
}

// The least integer at or above v.
static mpz_class ceilq(const mpq_class &v)
{
    mpz_class c;
    mpz_cdiv_q(c.get_mpz_t(), v.get_num_mpz_t(), v.get_den_mpz_t());
    return c;
}

// The fraction of smallest denominator in [lo, hi], 0 < lo <= hi < 1. Every fraction in
// (0, 1) sits in the Stern-Brocot tree under the bounds 0/1 and 1/1, each node the
// mediant (a + c)/(b + d) of its bounds a/b and c/d, and the first node met in [lo, hi]
// on the way down has the smallest denominator of the fractions there (and only one has
// it). A step right makes the node the new left bound, so k steps right in a row reach
// (a + k*c)/(b + k*d): the k at which that first reaches lo is worked out at once, and a
// run of turns costs one loop, not k. The runs are the terms of the continued fraction,
// so the loops are logarithmic in the answer's denominator.
static mpq_class sbwalk(const mpq_class &lo, const mpq_class &hi)
{
    mpz_class a = 0, b = 1;  // left bound a/b, below lo
    mpz_class c = 1, d = 1;  // right bound c/d, above hi
    for (;;) {
        mpz_class p = a + c;
        mpz_class q = b + d;
        if (p < lo * q) {
            // (a + k*c)/(b + k*d) >= lo when k*(c - lo*d) >= lo*b - a, and c - lo*d > 0
            // since c/d lies above lo; the node at k - 1 is the new left bound.
            mpz_class k = ceilq((lo * b - a) / (c - lo * d));
            a += (k - 1) * c;
            b += (k - 1) * d;
        } else if (p > hi * q) {
            // (k*a + c)/(k*b + d) <= hi when k*(hi*b - a) >= c - hi*d, hi*b - a > 0.
            mpz_class k = ceilq((c - hi * d) / (hi * b - a));
            c += (k - 1) * a;
            d += (k - 1) * b;
        } else {
            return mpq_class(p, q);  // a mediant of adjacent bounds: in lowest terms
        }
    }
}
