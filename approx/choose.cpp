// choose: the choosing functions in GMP's integers (see choose.h for why they must be exact).
#include "choose.h"


#include "cfrac.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

// Where an expansion stands: the number of convergents made, and the last two of them
// (before the first, the pseudo-convergents 1/0 and 0/1).
struct walk {
    std::size_t n = 0;
    step last{0, 0, 1}, before{0, 1, 0};
};

// Handed each convergent as it is made; false ends the expansion there.
using stepvisit = std::function<bool(std::size_t, const step &)>;

static mpz_class floordiv(const mpz_class &a, const mpz_class &b);
static mpq_class sbwalk(const mpq_class &lo, const mpq_class &hi);
static walk euclid(const mpq_class &f, const mpz_class &maxq, const mpq_class *t, int side,
                   const stepvisit *each);
static void fastwithin(const mpz_class &num, const mpz_class &den, const mpz_class &n,
                       const mpz_class &d, const mpz_class &tnn, const mpz_class &td,
                       int side, walk &w);
static bool within(const mpz_class &rem, const mpz_class &td, const mpz_class &tnn,
                   const mpz_class &q, mpz_class &lhs, mpz_class &rhs);
template <class test>
static bool searchwithin(const termlist &terms, int side, walk &w, test &meets,
                         const mpz_class &rem);
static bool word(const mpz_class &d, const mpz_class &maxq, const mpq_class *t,
                 const mpz_class &tnn);
static void wordwalk(const mpz_class &n, const mpz_class &d, const mpz_class &maxq,
                     const mpq_class *t, const mpz_class &tnn, int side, walk &w);
static bool simplestin(const mpq_class &f, const mpq_class &lo, const mpq_class &hi,
                       const mpz_class &maxq, mpq_class &r);
static mpq_class multiple(const mpq_class &f, const mpz_class &d, int side);
static mpq_class onside(const bounded &b, int side);
static bool wordlimit(const mpq_class &f, const mpz_class &bound, bounded &got);
static bool wordboth(const mpq_class &x, const mpz_class &m, const mpz_class &n, bounded &got);

// Euclid's plain steps before the search for the first convergent within a tolerance
// turns to cfterms: a loose accuracy is met within a few terms, which cost a division
// each, while cfterms finds all the terms of the fraction at once. The fraction must be
// long for that to pay: below fastbits the plain steps are faster to the very end.
constexpr std::size_t plainsteps = 64;
constexpr std::size_t fastbits = 40000;

std::vector<step> expansion(const mpq_class &f, const mpz_class &maxq)
{
    std::vector<step> out;
    stepvisit keep = [&](std::size_t, const step &s) {
        out.push_back(s);
        return true;
    };
    euclid(f, maxq, nullptr, 0, &keep);
    return out;
}

std::vector<step> firstwithin(const mpq_class &f, const mpq_class &t)
{
    std::vector<step> out;
    stepvisit keep = [&](std::size_t, const step &s) {
        out.push_back(s);
        return true;
    };
    euclid(f, 0, &t, 0, &keep);
    return out;
}

// The convergents of f (0 < f < 1) by Euclid's algorithm on its numerator and
// denominator, up to f itself, or up to the last whose denominator is at most maxq
// (maxq > 0), or up to the first within the relative error *t (t not null) that lies on
// the side asked for (side -1 below f, 1 above, 0 either); each handed to *each (where
// not null) as it is made, and only the last two kept. Convergent k lies above f for an
// even k, below for an odd one: 1/a0 is at least f.
static walk euclid(const mpq_class &f, const mpz_class &maxq, const mpq_class *t, int side,
                   const stepvisit *each)
{
    walk w;
    if (f <= 0 || f >= 1)
        return w;
    // |p/q - f| <= t*f with f = n/d and t = tn/td is |p*d - q*n| * td <= tn * n * q, and
    // |p*d - q*n| is the remainder that Euclid's algorithm leaves after the term of p/q:
    // the test costs one product a term, and none of the gcds a rational would take.
    const mpz_class &n = f.get_num(), &d = f.get_den();
    mpz_class tnn = t ? mpz_class(t->get_num() * n) : mpz_class(0);
    if (!each && word(d, maxq, t, tnn)) {
        wordwalk(n, d, maxq, t, tnn, side, w);
        return w;
    }
    bool fast = t && !each && maxq <= 0 && mpz_sizeinbase(d.get_mpz_t(), 2) > fastbits;
    // The remainder x = num / den starts as f; each term is the whole part of 1/x. The
    // integers are made once and swapped, so that a step allocates nothing once they
    // have grown.
    mpz_class num = n, den = d, rem, np, nq, lhs, rhs;
    for (;;) {
        step &last = w.last, &before = w.before;
        mpz_tdiv_qr(np.get_mpz_t(), rem.get_mpz_t(), den.get_mpz_t(), num.get_mpz_t());
        nq = np * last.q + before.q;
        if (maxq > 0 && nq > maxq)
            break;
        // the new convergent takes before's place, and the old last becomes before
        mpz_swap(before.term.get_mpz_t(), np.get_mpz_t());
        np = before.term * last.p + before.p;
        mpz_swap(before.p.get_mpz_t(), np.get_mpz_t());
        mpz_swap(before.q.get_mpz_t(), nq.get_mpz_t());
        std::swap(last, before);
        w.n++;
        if (each && !(*each)(w.n - 1, last))
            break;
        bool there = side == 0 || rem == 0 || (w.n % 2 == 1) == (side > 0);
        if (t && there && within(rem, t->get_den(), tnn, last.q, lhs, rhs))
            break;
        if (rem == 0)
            break;
        mpz_swap(den.get_mpz_t(), num.get_mpz_t());
        mpz_swap(num.get_mpz_t(), rem.get_mpz_t());
        if (fast && w.n == plainsteps) {
            fastwithin(num, den, n, d, tnn, t->get_den(), side, w);
            break;
        }
    }
    return w;
}

// Whether euclid's walk fits machine words: the denominator below 2^63 (then so are
// every remainder, convergent and term), the bound and the tolerance's denominator and
// tn * n below 2^64, so that each side of the test is a product of two words.
static bool word(const mpz_class &d, const mpz_class &maxq, const mpq_class *t,
                 const mpz_class &tnn)
{
    auto fits = [](const mpz_class &x) { return mpz_sizeinbase(x.get_mpz_t(), 2) <= 64; };
    return mpz_sizeinbase(d.get_mpz_t(), 2) <= 63 && (maxq <= 0 || fits(maxq)) &&
           (!t || (fits(t->get_den()) && fits(tnn)));
}

// euclid's walk in words, where word says it fits: the same steps and the same test, in
// 64-bit integers and their 128-bit products, and the last two convergents made into
// GMP's integers at the end alone.
static void wordwalk(const mpz_class &n, const mpz_class &d, const mpz_class &maxq,
                     const mpq_class *t, const mpz_class &tnn, int side, walk &w)
{
    using u64 = std::uint64_t;
    using u128 = unsigned __int128;
    u64 num = mpz_get_ui(n.get_mpz_t()), den = mpz_get_ui(d.get_mpz_t());
    u64 bound = maxq > 0 ? mpz_get_ui(maxq.get_mpz_t()) : 0;
    u64 td = t ? mpz_get_ui(t->get_den().get_mpz_t()) : 0;
    u64 tn = t ? mpz_get_ui(tnn.get_mpz_t()) : 0;
    u64 p0 = 1, q0 = 0, p1 = 0, q1 = 1, a1 = 0, a0 = 0;
    std::size_t count = 0;
    for (;;) {
        u64 a = den / num, rem = den % num;
        // q never exceeds the denominator d < 2^63, nor p the numerator
        u64 q = a * q1 + q0;
        if (bound > 0 && q > bound)
            break;
        u64 p = a * p1 + p0;
        a0 = a1, a1 = a;
        p0 = p1, q0 = q1, p1 = p, q1 = q;
        count++;
        bool there = side == 0 || rem == 0 || (count % 2 == 1) == (side > 0);
        if (t && there && static_cast<u128>(rem) * td <= static_cast<u128>(tn) * q)
            break;
        if (rem == 0)
            break;
        den = num;
        num = rem;
    }
    // into the walk's own integers, which hold a word each already: no new ones made
    w.n = count;  // before the first two, the pseudo-convergents as walk starts them
    auto set = [](step &s, u64 a, u64 p, u64 q) {
        mpz_set_ui(s.term.get_mpz_t(), static_cast<unsigned long>(a));
        mpz_set_ui(s.p.get_mpz_t(), static_cast<unsigned long>(p));
        mpz_set_ui(s.q.get_mpz_t(), static_cast<unsigned long>(q));
    };
    set(w.last, a1, p1, q1);
    set(w.before, a0, p0, q0);
}

// The rest of euclid's search for the first convergent within the tolerance, from the
// remainders num / den on, in less than quadratic time: every term by cfterms, then a
// binary search over them for the first within, whose test only grows truer as the
// convergents go on, each half's product of terms multiplied once (multerms).
static void fastwithin(const mpz_class &num, const mpz_class &den, const mpz_class &n,
                       const mpz_class &d, const mpz_class &tnn, const mpz_class &td,
                       int side, walk &w)
{
    mpz_class rem, lhs, rhs;
    // The convergent s.a / s.c, as euclid tests it, next the index of the term after it
    // in terms. Where that term is there, the bit lengths mostly decide it, without the
    // two products of the whole numbers that make the remainder: the remainder r after
    // p_k / q_k lies between d / (q_k + q_k+1) and d / q_k+1, so r td <= tnn q_k holds
    // where d td <= tnn q_k q_k+1 and fails where d td >= 2 tnn q_k q_k+1; rem is then
    // only known not to be 0.
    auto bitsof = [](const mpz_class &x) {
        return static_cast<long>(mpz_sizeinbase(x.get_mpz_t(), 2));
    };
    long dtd = bitsof(d) + bitsof(td);  // d td has dtd - 1 or dtd bits
    mpz_class a, qnext;
    auto meets = [&](const mat &s, const termlist &terms, std::size_t next) {
        if (next < terms.small.size() && sgn(tnn) > 0) {
            term(terms, next, a);
            qnext = a * s.c + s.d;
            // tnn q_k q_k+1 has between right - 2 and right bits
            long right = bitsof(tnn) + bitsof(s.c) + bitsof(qnext);
            if (dtd <= right - 3 || dtd >= right + 3) {
                rem = 1;
                return dtd <= right - 3;
            }
        }
        rem = s.a * d - s.c * n;
        mpz_abs(rem.get_mpz_t(), rem.get_mpz_t());
        return within(rem, td, tnn, s.c, lhs, rhs);
    };
    // First the leading terms alone: the remainder after a convergent p/q is about d / q,
    // so it is within where q^2 reaches about d td / tnn, which a q of half those bits
    // does; with a margin. All the terms where those do not reach it (a tolerance met
    // late, or a side that the last of them misses).
    long need = (bitsof(d) + bitsof(td) - bitsof(tnn)) / 2 + 64;
    termlist lead;
    leadterms(den, num, static_cast<std::size_t>(std::max(need, 64L)), lead);
    if (searchwithin(lead, side, w, meets, rem))
        return;
    termlist terms;
    cfterms(den, num, terms);
    searchwithin(terms, side, w, meets, rem);
}

// fastwithin's search over the terms it found: true, with w at the first convergent
// within the tolerance on the side asked for, where one is among them.
template <class test>
static bool searchwithin(const termlist &terms, int side, walk &w, test &meets,
                         const mpz_class &rem)
{
    // s: the state [[p, p'], [q, q']] after the terms before lo; the first within is
    // among lo to hi - 1 where the last term's convergent is within (f itself, for all
    // the terms, is within any tolerance)
    mat s{w.last.p, w.before.p, w.last.q, w.before.q};
    std::size_t lo = 0, hi = terms.small.size(), base = w.n;
    while (hi - lo > 16) {
        std::size_t mid = lo + (hi - lo) / 2;
        mat m = s;
        multerms(m, terms, lo, mid);
        if (meets(m, terms, mid)) {
            hi = mid;
        } else {
            s = m;
            lo = mid;
        }
    }
    for (std::size_t k = lo; k < terms.small.size(); k++) {
        multerms(s, terms, k, k + 1);
        bool there = ((base + k + 1) % 2 == 1) == (side > 0);
        if (meets(s, terms, k + 1) && (side == 0 || there || rem == 0)) {
            term(terms, k, w.last.term);
            w.last.p = s.a, w.last.q = s.c, w.before.p = s.b, w.before.q = s.d;
            w.n = base + k + 1;
            return true;
        }
    }
    return false;
}

// rem * td <= tnn * q, for values not below 0; lhs and rhs are scratch. Where the bit
// lengths of the two products are two or more apart, they decide it without multiplying:
// a walk through the convergents of a long fraction would otherwise spend more on the
// products than on its divisions.
static bool within(const mpz_class &rem, const mpz_class &td, const mpz_class &tnn,
                   const mpz_class &q, mpz_class &lhs, mpz_class &rhs)
{
    if (sgn(rem) == 0)
        return true;
    if (sgn(tnn) == 0)
        return false;
    auto bits = [](const mpz_class &x) {
        return static_cast<long>(mpz_sizeinbase(x.get_mpz_t(), 2));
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

bounded limitden(const mpq_class &f, const mpz_class &n)
{
    mpz_class bound = n < 1 ? mpz_class(1) : n;
    if (f.get_den() <= bound)
        return {f, f, f};
    bounded got;
    if (wordlimit(f, bound, got))
        return got;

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

// limitden in words, for an f >= 0 whose numerator and denominator are below 2^63 and a
// bound below f's denominator: the same steps, in 64-bit integers (no convergent's
// numerator or denominator exceeds f's, nor the semiconvergent's numerator f's numerator
// plus the bound) and the nearer of the two told apart in 128 bits, as
// Fraction.limit_denominator tells it: the remainder r left after the convergent p1/q1
// is |p1 d - q1 n| for f = n/d, so p1/q1 lies r / (q1 d) from f, and the two lie
// 1 / (q1 q) apart on both sides of f, q the semiconvergent's denominator: the
// convergent is the nearer, or as near, where 2 r q <= d. False, got untouched, where
// f does not fit.
static bool wordlimit(const mpq_class &f, const mpz_class &bound, bounded &got)
{
    using u64 = std::uint64_t;
    using u128 = unsigned __int128;
    if (sgn(f) < 0 || mpz_sizeinbase(f.get_num_mpz_t(), 2) > 63 ||
        mpz_sizeinbase(f.get_den_mpz_t(), 2) > 63)
        return false;
    u64 d = mpz_get_ui(f.get_den_mpz_t()), b = mpz_get_ui(bound.get_mpz_t());
    u64 num = mpz_get_ui(f.get_num_mpz_t()), den = d;
    u64 p0 = 0, q0 = 1, p1 = 1, q1 = 0;
    for (;;) {
        u64 a = num / den;
        u64 q2 = q0 + a * q1;
        if (q2 > b)
            break;
        u64 p2 = p0 + a * p1;
        p0 = p1, q0 = q1, p1 = p2, q1 = q2;
        u64 rem = num - a * den;
        num = den;
        den = rem;
    }
    u64 k = (b - q0) / q1;
    u64 ps = p0 + k * p1, qs = q0 + k * q1;
    auto set = [](mpq_class &x, u64 p, u64 q) {
        mpz_set_ui(x.get_num_mpz_t(), static_cast<unsigned long>(p));
        mpz_set_ui(x.get_den_mpz_t(), static_cast<unsigned long>(q));
    };
    bool convnearer = static_cast<u128>(2) * den * qs <= d;
    bool convbelow = static_cast<u128>(p1) * qs < static_cast<u128>(ps) * q1;
    set(got.best, convnearer ? p1 : ps, convnearer ? q1 : qs);
    set(got.below, convbelow ? p1 : ps, convbelow ? q1 : qs);
    set(got.above, convbelow ? ps : p1, convbelow ? qs : q1);
    return true;
}

bool simplest(const mpq_class &f, const mpq_class &t, const mpz_class &maxq, mpq_class &r)
{
    if (f < 0 || f >= 1 || t < 0)
        return false;
    return simplestin(f, f - t * f, f + t * f, maxq, r);
}

// The fraction of smallest denominator in [lo, hi], which holds f (0 <= f < 1), up to
// maxq (maxq <= 0: no bound), the nearer to f of 0 and 1 where both lie within.
static bool simplestin(const mpq_class &f, const mpq_class &lo, const mpq_class &hi,
                       const mpz_class &maxq, mpq_class &r)
{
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

choice choose(const mpz_class &whole, const mpq_class &f, const choosing &c)
{
    using ratapprox::way;
    choice got;
    switch (c.how) {
    case way::firstwithin: {
        // The expansion of a rational ends on the fraction itself, on both sides, so there
        // is always one (0/1 for a whole number), unless maxq cuts it short: then the last
        // convergent within maxq on the side asked for, and met false.
        walk w = euclid(f, c.maxq, &c.t, c.side, nullptr);
        got.r = c.side > 0 && f > 0 ? 1 : 0;  // where no convergent fits at all
        for (std::size_t k = 0; k < w.n && k < 2; k++) {
            step &s = k == 0 ? w.last : w.before;
            // p/q is in lowest terms, and lies on the side asked for where none is asked,
            // or where the walk went to its end: the last is then on the side or is f
            if (c.side == 0 || (k == 0 && c.maxq <= 0) ||
                c.side * cmp(mpq_class(s.p, s.q), f) >= 0) {
                mpz_swap(got.r.get_num_mpz_t(), s.p.get_mpz_t());
                mpz_swap(got.r.get_den_mpz_t(), s.q.get_mpz_t());
                break;
            }
        }
        // Without maxq the walk ends on a convergent within t, or on f itself
        if (c.maxq > 0) {
            // |r - f| <= t f, as euclid tests it: |p d - q n| t.den <= t.num n q
            mpz_class gap = got.r.get_num() * f.get_den() - got.r.get_den() * f.get_num();
            mpz_abs(gap.get_mpz_t(), gap.get_mpz_t());
            mpz_class lhs, rhs, tnn = c.t.get_num() * f.get_num();
            got.met = within(gap, c.t.get_den(), tnn, got.r.get_den(), lhs, rhs);
        }
        break;
    }
    case way::maxden: {
        bounded b;
        if (c.maxnum > 0) {
            // On the whole magnitude: the bound is the improper numerator's.
            mpq_class x = whole + f;
            b = limitboth(x, c.maxnum, c.maxden);
            b.best -= whole, b.below -= whole, b.above -= whole;
            // far: the whole part alone is past the bound, or the number is and only a
            // fraction above it would do
            got.far = whole > c.maxnum || (c.side > 0 && x > c.maxnum);
        } else {
            b = limitden(f, c.maxden);
        }
        got.both = true;
        got.r = c.side ? onside(b, c.side) : std::move(b.best);
        got.below = std::move(b.below);
        got.above = std::move(b.above);
        break;
    }
    case way::simplest: {
        mpq_class lo = c.side > 0 ? f : mpq_class(f - c.t * f);
        mpq_class hi = c.side < 0 ? f : mpq_class(f + c.t * f);
        if (!(c.t >= 0 && simplestin(f, lo, hi, c.maxq, got.r))) {
            bounded b = limitden(f, c.maxq);
            got.r = c.side ? onside(b, c.side) : b.best;
            got.met = false;
        }
        break;
    }
    case way::denominator:
        if (c.dens.size() == 1) {
            got.r = multiple(f, c.dens[0], c.side);  // a ruler's tie: away from zero
            break;
        }
        // Of a set, both neighbours of f among the multiples of each 1/d on the side asked
        // for, the nearest of them all; a tie to the smaller denominator in lowest terms,
        // then away from zero, whichever d gave each.
        for (bool any = false; const mpz_class &d : c.dens) {
            for (int dir : {-1, 1}) {
                if (c.side == -dir)
                    continue;
                mpq_class m = multiple(f, d, dir);
                int cmpd = any ? cmp(abs(m - f), abs(got.r - f)) : -1;
                if (cmpd < 0 || (cmpd == 0 && (m.get_den() < got.r.get_den() ||
                                               (m.get_den() == got.r.get_den() && m > got.r))))
                    got.r = m;
                any = true;
            }
        }
        break;
    case way::train:
        break;  // a train is chosen by searchtrains (train.h), not from the expansion
    }
    if (!c.table)
        return got;
    candidates(whole, f, c, got, [&](const candidate &d) { got.table.push_back(d); });
    return got;
}

void candidates(const mpz_class &whole, const mpq_class &f, const choosing &c,
                const choice &got, const std::function<void(const candidate &)> &each)
{
    using ratapprox::kind;
    using ratapprox::way;
    // The answer's row is the last that holds it: below or above where they are shown
    // (one of them is the answer), else the convergent equal to it, else a row of its own.
    bool sides = got.both && *got.below != *got.above;
    bool shown = false;
    candidate d;
    mpz_class improper;
    stepvisit row = [&](std::size_t k, const step &s) {
        // within the numerator bound too: the improper numerators only grow
        if (c.how == way::maxden && c.maxnum > 0) {
            improper = whole * s.q + s.p;
            if (improper > c.maxnum)
                return false;
        }
        d.index = static_cast<int>(k);
        d.term = s.term;
        d.r = mpq_class(s.p, s.q);  // a convergent: in lowest terms
        d.chosen = !sides && d.r == got.r;
        shown |= d.chosen;
        each(d);
        return true;
    };
    if (c.how == way::firstwithin)
        euclid(f, c.maxq, &c.t, c.side, &row);
    else
        euclid(f, c.how == way::maxden ? c.maxden : mpz_class(got.r.get_den()), nullptr, 0,
               &row);
    if (sides) {
        each({kind::below, 0, 0, *got.below, *got.below == got.r});
        each({kind::above, 0, 0, *got.above, *got.above == got.r});
    } else if (!shown) {
        each({kind::answer, 0, 0, got.r, true});
    }
}

// limitboth's steps in words, after its checks, for an x >= 0 whose numerator and
// denominator are below 2^63 and bounds below 2^63 (0: none): every numerator and
// denominator stays within x's or a bound's, and the nearer of the convergent and the
// semiconvergent is told as wordlimit tells it (they lie on both sides of x, 1 / (q1 q)
// apart), a tie to the smaller denominator, then to the convergent. False, got
// untouched, where they do not fit.
static bool wordboth(const mpq_class &x, const mpz_class &m, const mpz_class &n, bounded &got)
{
    using u64 = std::uint64_t;
    using u128 = unsigned __int128;
    auto fits = [](const mpz_class &v) { return mpz_sizeinbase(v.get_mpz_t(), 2) <= 63; };
    if (sgn(x) < 0 || !fits(x.get_num()) || !fits(x.get_den()) || !fits(m) || !fits(n))
        return false;
    u64 mb = mpz_get_ui(m.get_mpz_t()), nb = mpz_get_ui(n.get_mpz_t());
    u64 d = mpz_get_ui(x.get_den_mpz_t());
    u64 num = mpz_get_ui(x.get_num_mpz_t()), den = d;
    u64 p0 = 0, q0 = 1, p1 = 1, q1 = 0;
    for (;;) {
        u64 a = num / den;
        u64 p2 = p0 + a * p1, q2 = q0 + a * q1;
        if ((nb > 0 && q2 > nb) || (mb > 0 && p2 > mb))
            break;
        p0 = p1, q0 = q1, p1 = p2, q1 = q2;
        u64 rem = num - a * den;
        num = den;
        den = rem;
    }
    u64 k = 0;
    bool any = false;
    if (nb > 0) {
        k = (nb - q0) / q1;
        any = true;
    }
    if (mb > 0 && p1 > 0) {
        u64 km = (mb - p0) / p1;
        k = any && k < km ? k : km;
    }
    u64 ps = p0 + k * p1, qs = q0 + k * q1;
    auto set = [](mpq_class &v, u64 p, u64 q) {
        mpz_set_ui(v.get_num_mpz_t(), static_cast<unsigned long>(p));
        mpz_set_ui(v.get_den_mpz_t(), static_cast<unsigned long>(q));
    };
    if (qs == 0) {  // 1/0 before the first convergent: nothing on that side
        set(got.best, p1, q1);
        set(got.below, p1, q1);
        set(got.above, p1, q1);
        return true;
    }
    u128 twice = static_cast<u128>(2) * den * qs;
    bool toconv = twice < d || (twice == d && q1 <= qs);
    bool convbelow = static_cast<u128>(p1) * qs < static_cast<u128>(ps) * q1;
    set(got.best, toconv ? p1 : ps, toconv ? q1 : qs);
    set(got.below, convbelow ? p1 : ps, convbelow ? q1 : qs);
    set(got.above, convbelow ? ps : p1, convbelow ? qs : q1);
    return true;
}

bounded limitboth(const mpq_class &x, const mpz_class &m, const mpz_class &n)
{
    bool nbound = n > 0, mbound = m > 0;
    if ((!mbound || abs(x.get_num()) <= m) && (!nbound || x.get_den() <= n))
        return {x, x, x};
    mpz_class w = floordiv(x.get_num(), x.get_den());
    if (mbound && w >= m) {
        mpq_class top(m);  // every fraction within the bound is at most m, below x
        return {top, top, top};
    }

    bounded got;
    if (wordboth(x, m, n, got))
        return got;

    // Step 1: the convergents of x, its floor first, while both their numerators and
    // their denominators stay within the bounds; x itself does not, so the expansion
    // never runs out first. p1/q1 is the last that fits, p0/q0 the one before.
    mpz_class p0 = 0, q0 = 1, p1 = 1, q1 = 0;
    mpz_class num = x.get_num(), den = x.get_den();
    for (;;) {
        mpz_class a = floordiv(num, den);
        mpz_class p2 = p0 + a * p1, q2 = q0 + a * q1;
        if ((nbound && q2 > n) || (mbound && p2 > m))
            break;
        p0 = p1, q0 = q1, p1 = p2, q1 = q2;
        mpz_class rem = num - a * den;
        num = den;
        den = rem;
    }

    // Step 2: the largest k that both bounds allow to the semiconvergent
    // (p0 + k*p1)/(q0 + k*q1); a numerator of 0 (x below 1) leaves k to the other bound.
    mpz_class k;
    bool any = false;
    if (nbound) {
        k = floordiv(n - q0, q1);
        any = true;
    }
    if (mbound && p1 > 0) {
        mpz_class km = floordiv(m - p0, p1);
        k = any && k < km ? k : km;
        any = true;
    }
    mpq_class conv(p1, q1);
    mpz_class sq = q0 + k * q1;
    // 1/0 before the first convergent: no fraction within the bounds lies on that side
    mpq_class semi = sq > 0 ? mpq_class(p0 + k * p1, sq) : conv;

    // Step 3: the nearer, a tie to the smaller denominator and then to the convergent.
    int c = cmp(abs(conv - x), abs(semi - x));
    bool toconv = c < 0 || (c == 0 && conv.get_den() <= semi.get_den());
    mpq_class best = toconv ? conv : semi;
    if (conv < semi)
        return {best, conv, semi};
    return {best, semi, conv};
}

// The multiple of 1/d nearest f (f >= 0) on the side asked for, in lowest terms: the
// floor or the ceiling of f*d over d, or the nearest, a tie away from zero.
static mpq_class multiple(const mpq_class &f, const mpz_class &d, int side)
{
    if (side == 0)
        return nearestmultiple(f, d);
    mpq_class scaled = f * d;
    mpz_class k;
    if (side < 0)
        mpz_fdiv_q(k.get_mpz_t(), scaled.get_num_mpz_t(), scaled.get_den_mpz_t());
    else
        mpz_cdiv_q(k.get_mpz_t(), scaled.get_num_mpz_t(), scaled.get_den_mpz_t());
    mpq_class r(k, d);
    r.canonicalize();
    return r;
}

// The neighbour of b on the side asked for.
static mpq_class onside(const bounded &b, int side)
{
    return side < 0 ? b.below : b.above;
}

// floor(a / b) for b > 0; the remainder a - floor(a / b) * b is then in [0, b).
static mpz_class floordiv(const mpz_class &a, const mpz_class &b)
{
    mpz_class q;
    mpz_fdiv_q(q.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
    return q;
}

// The fraction of smallest denominator in [lo, hi], 0 < lo <= hi < 1: the first node met
// in [lo, hi] on the way down the Stern-Brocot tree, found a run of turns at a time
// through the continued fractions of the two ends. In an interval of positive values,
// the smallest integer in it, if it holds one, is the simplest fraction there; else both
// ends share their whole part w, and the answer is w + 1/s for s the simplest fraction in
// [1/(hi - w), 1/(lo - w)], the same question again. Each round is a step of Euclid's
// algorithm on both ends at once, so the walk costs what an expansion of the ends does,
// in integers alone: lo = ln/ld and hi = hn/hd are kept as pairs, since a rational's
// every operation would reduce by a gcd, which for a decimal of 10,000 digits costs far
// more than the walk.
static mpq_class sbwalk(const mpq_class &lo, const mpq_class &hi)
{
    mpz_class ln = lo.get_num(), ld = lo.get_den();
    mpz_class hn = hi.get_num(), hd = hi.get_den();
    // The answer's continued fraction w0 + 1/(w1 + 1/(...)), its convergent built as the
    // terms come: p/q after each, p1/q1 the one before.
    mpz_class p = 1, q = 0, p1 = 0, q1 = 1;
    for (;;) {
        mpz_class c;  // the smallest integer at or above lo
        mpz_cdiv_q(c.get_mpz_t(), ln.get_mpz_t(), ld.get_mpz_t());
        bool last = c * hd <= hn;  // c <= hi: the interval holds it
        mpz_class w = last ? c : mpz_class(c - 1);  // lo is no integer: its floor
        mpz_class np = w * p + p1, nq = w * q + q1;
        p1 = p, q1 = q, p = np, q = nq;
        if (last)
            return mpq_class(p, q);  // a convergent: in lowest terms
        // [lo, hi] becomes [1/(hi - w), 1/(lo - w)]
        mpz_class l2 = hd, m2 = hn - w * hd;
        hn = ld, hd = ln - w * ld;
        ln = l2, ld = m2;
    }
}
