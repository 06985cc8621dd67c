// walk: Euclid's algorithm over an interval of rationals, written once for every way of
// choosing a fraction.
//
// A number x >= 0 expands as a0 + 1/(a1 + 1/(a2 + ...)): Euclid's algorithm on its
// numerator and denominator gives the terms a0, a1, ..., and convergent k, the fraction
// of a0..ak in lowest terms, is made from the two before it (p_k = a_k p_k-1 + p_k-2, the
// same for q). Every number of an interval [lo, hi] has the terms that both ends share,
// and the same convergents up to there (FLINT's fmpq ball works so): a number is the
// interval of one point, and an enclosure of an irrational the interval of its two ends.
// walk hands the convergents of those terms one at a time to a caller's test, which says
// whether to take each and whether to go on. It is one template over machine words (a
// number whose numerator and denominator fit 63 bits: every remainder, term and
// convergent then fits a word, and every product the tests make 128 bits) and GMP's
// integers; for a long number in GMP's integers, it finds the terms by halving
// (cfrac.h) and the test's stop by a binary search over their products.
#pragma once

#include "cfrac.h"

#include <gmpxx.h>

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

using u64 = std::uint64_t;
using u128 = unsigned __int128;

// One end of the interval as Euclid's algorithm leaves it: the complete quotient x / y,
// whose whole part is the next term; y == 0 once the expansion has ended.
template <class Int>
struct cfend {
    Int x, y;
};

// The convergents of the terms taken: p/q the last, p0/q0 the one before (before the first
// term, 1/0 and 0/1), n of them, term the last one's term.
template <class Int>
struct cfstate {
    Int p = 1, q = 0, p0 = 0, q0 = 1;
    Int term = 0;
    std::size_t n = 0;
};

// What a test says of the next convergent: take it and go on, take it and stop there, or
// stop before it.
enum class verdict : std::int8_t { take, last, refuse };

// Why a walk ended: the expansion of an end ended (its remainder 0: the last convergent is
// that end), the test stopped it, or the ends' next terms differ (parted; the ends are left
// as they were, at those terms).
enum class walked : std::int8_t { ended, stopped, parted };

// Below this many bits a walk in GMP's integers takes Euclid's steps to the very end; above
// it, where the test can leap (see walk), it takes plainsteps of them and then finds the
// rest by halving: a loose test is met within a few terms, which cost a division each.
constexpr std::size_t fastbits = 40000;
constexpr std::size_t plainsteps = 64;

inline void divmod(u64 x, u64 y, u64 &t, u64 &r)
{
    t = x / y;
    r = x % y;
}

inline void divmod(const mpz_class &x, const mpz_class &y, mpz_class &t, mpz_class &r)
{
    mpz_tdiv_qr(t.get_mpz_t(), r.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());
}

// out = t * a + b; out is none of the others.
inline void muladd(u64 &out, u64 t, u64 a, u64 b)
{
    out = t * a + b;
}

inline void muladd(mpz_class &out, const mpz_class &t, const mpz_class &a, const mpz_class &b)
{
    mpz_set(out.get_mpz_t(), b.get_mpz_t());
    mpz_addmul(out.get_mpz_t(), t.get_mpz_t(), a.get_mpz_t());
}

inline bool iszero(u64 v)
{
    return v == 0;
}

inline bool iszero(const mpz_class &v)
{
    return sgn(v) == 0;
}

// Whether rem * td <= tnn * q, the test of a relative tolerance t = tn/td of f = n/d at a
// convergent of denominator q whose remainder is rem (|p d - q n|), with tnn = tn n; all
// four not below 0. In words, by the 128-bit products; in GMP's integers from the bit
// lengths of the two products where they are two or more apart (a walk through the
// convergents of a long fraction would spend more on the products than on its divisions),
// else by the products, into the scratch lhs and rhs.
inline bool within(u64 rem, u64 td, u64 tnn, u64 q)
{
    return static_cast<u128>(rem) * td <= static_cast<u128>(tnn) * q;
}

inline bool within(const mpz_class &rem, const mpz_class &td, const mpz_class &tnn,
                   const mpz_class &q, mpz_class &lhs, mpz_class &rhs)
{
    if (sgn(rem) == 0)
        return true;
    if (sgn(tnn) == 0)
        return false;
    auto bits = [](const mpz_class &v) {
        return static_cast<long>(mpz_sizeinbase(v.get_mpz_t(), 2));
    };
    // a product of numbers of i and j bits has i + j - 1 or i + j bits
    long left = bits(rem) + bits(td), right = bits(tnn) + bits(q);
    if (left < right - 1)
        return true;
    if (left > right + 1)
        return false;
    mpz_mul(lhs.get_mpz_t(), rem.get_mpz_t(), td.get_mpz_t());
    mpz_mul(rhs.get_mpz_t(), tnn.get_mpz_t(), q.get_mpz_t());
    return lhs <= rhs;
}

// The ways a walk leaps over the terms of a long number (see walk): the test's leap()
// says whether it may, need() how many bits of denominator it may reach, past(s, terms,
// next) whether the convergent of state s, next the index in terms of the term after it,
// has reached the test's stop (once true, true for every later one), and at(s, terms,
// next, n) the test's verdict on that convergent, the n-th.
template <class Test>
concept leaping = requires(Test &t, const mat &s, const termlist &terms, std::size_t k) {
    { t.leap() } -> std::convertible_to<bool>;
    { t.need() } -> std::convertible_to<std::size_t>;
    { t.past(s, terms, k) } -> std::convertible_to<bool>;
    { t.at(s, terms, k, k) } -> std::convertible_to<verdict>;
};

template <class Test>
static walked leap(cfend<mpz_class> &lo, cfend<mpz_class> *hi, cfstate<mpz_class> &c,
                   Test &test, bool all);

// The walk: Euclid's algorithm on lo and, where hi is not null, on hi too, from the ends
// as they stand and the convergents c of the terms before, one term a step. Each term
// that both ends share makes the next convergent p/q, handed with the term t and the
// ends' remainders r1 and r2 (r2 is r1 for a point) to test(t, p, q, r1, r2, c), whose
// verdict takes it into c and the ends or not, and goes on or stops. Returns why it
// ended. A long number in GMP's integers, under a test that can leap, is walked by
// halving after plainsteps terms (leap): the same convergents, and the same ends after.
template <class Int, class Test>
walked walk(cfend<Int> &lo, cfend<Int> *hi, cfstate<Int> &c, Test &test)
{
    constexpr bool gmp = std::is_same_v<Int, mpz_class>;
    bool leaps = false;
    if constexpr (gmp && leaping<Test>)
        leaps = test.leap() && mpz_sizeinbase(lo.x.get_mpz_t(), 2) > fastbits;
    // The integers are made once and swapped, so that a step in GMP's integers allocates
    // nothing once they have grown.
    Int t{}, r1{}, t2{}, r2{}, p{}, q{};
    for (std::size_t steps = 0;; steps++) {
        if (iszero(lo.y) || (hi && iszero(hi->y)))
            return walked::ended;
        if constexpr (gmp && leaping<Test>) {
            if (leaps && steps == plainsteps) {
                walked got = leap(lo, hi, c, test, false);
                return got == walked::ended ? leap(lo, hi, c, test, true) : got;
            }
        }
        divmod(lo.x, lo.y, t, r1);
        if (hi) {
            divmod(hi->x, hi->y, t2, r2);
            if (t != t2)
                return walked::parted;
        }
        muladd(p, t, c.p, c.p0);
        muladd(q, t, c.q, c.q0);
        verdict v = test(t, p, q, r1, hi ? r2 : r1, c);
        if (v == verdict::refuse)
            return walked::stopped;
        // the new convergent takes the place of the one before, which takes the last's
        std::swap(c.p0, c.p);
        std::swap(c.p, p);
        std::swap(c.q0, c.q);
        std::swap(c.q, q);
        std::swap(c.term, t);
        c.n++;
        std::swap(lo.x, lo.y);
        std::swap(lo.y, r1);
        if (hi) {
            std::swap(hi->x, hi->y);
            std::swap(hi->y, r2);
        }
        if (v == verdict::last)
            return walked::stopped;
    }
}

// The ends x / y after the terms whose product is h: (x, y) = h (x', y'), and h's
// determinant is +1 or -1 (odd: -1), so x' and y' come by its inverse.
inline void after(cfend<mpz_class> &e, const mat &h, bool odd)
{
    mpz_class x = h.d * e.x - h.b * e.y, y = h.a * e.y - h.c * e.x;
    if (odd) {
        mpz_neg(x.get_mpz_t(), x.get_mpz_t());
        mpz_neg(y.get_mpz_t(), y.get_mpz_t());
    }
    std::swap(e.x, x);
    std::swap(e.y, y);
}

// walk's leap over a long number: the terms of each end by halving, where all is false
// only those that their leading bits decide (about test.need() bits of denominator's
// worth), and the terms both ends share; among them the first convergent past the
// test's stop, found by halving the run where it lies (each half's product of terms
// multiplied once), and from a little before it the test's verdicts one at a time.
// Returns stopped there; parted where the ends' terms differ before it; ended where an
// end's terms run out first (for the leading terms alone: not decided, c and the ends
// left as they were). c and the ends then stand as walk's own steps would leave them.
template <class Test>
static walked leap(cfend<mpz_class> &lo, cfend<mpz_class> *hi, cfstate<mpz_class> &c,
                   Test &test, bool all)
{
    termlist a, b;
    auto terms = [&](const cfend<mpz_class> &e, termlist &t) {
        if (all)
            cfterms(e.x, e.y, t);
        else
            leadterms(e.x, e.y, test.need(), t);
    };
    terms(lo, a);
    if (hi)
        terms(*hi, b);
    const termlist &other = hi ? b : a;
    // the terms they share: a word's alike, or both big and alike (small holds 0)
    std::size_t shared = std::min(a.small.size(), other.small.size());
    mpz_class ta, tb;
    for (std::size_t k = 0; hi && k < shared; k++) {
        bool alike = a.small[k] == b.small[k];
        if (alike && a.small[k] == 0) {
            term(a, k, ta);
            term(b, k, tb);
            alike = ta == tb;
        }
        if (!alike) {
            shared = k;
            break;
        }
    }
    bool parted = shared < std::min(a.small.size(), other.small.size());
    mat s{c.p, c.p0, c.q, c.q0};  // the state [[p, p0], [q, q0]] after the terms before lo
    std::size_t from = 0, to = shared;
    while (to - from > 16) {
        std::size_t mid = from + (to - from) / 2;
        mat m = s;
        multerms(m, a, from, mid);
        if (test.past(m, a, mid)) {
            to = mid;
        } else {
            s = m;
            from = mid;
        }
    }
    std::size_t taken = shared;
    walked why = parted ? walked::parted : walked::ended;
    for (std::size_t k = from; k < shared; k++) {
        mat m = s;
        multerms(m, a, k, k + 1);
        verdict v = test.at(m, a, k + 1, c.n + k + 1);
        if (v == verdict::take) {
            s = std::move(m);
            continue;
        }
        if (v == verdict::last)
            s = std::move(m);
        taken = v == verdict::last ? k + 1 : k;
        why = walked::stopped;
        break;
    }
    if (why == walked::ended && !all)
        return walked::ended;  // not decided by the leading terms
    if (taken == 0)
        return why;
    mat h;
    multerms(h, a, 0, taken);
    after(lo, h, taken % 2 == 1);
    if (hi)
        after(*hi, h, taken % 2 == 1);
    term(a, taken - 1, c.term);
    c.n += taken;
    c.p = s.a, c.p0 = s.b, c.q = s.c, c.q0 = s.d;
    return why;
}
