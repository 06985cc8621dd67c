// choose: the choosing functions in GMP's integers (see choose.h for why they must be
// exact), each a test of the one walk over a number or an interval (walk.h).
#include "choose.h"

#include "walk.h"
#include "word.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

// Handed each convergent as it is made; false ends the expansion there.
using stepvisit = std::function<bool(std::size_t, const step &)>;

static mpz_class floordiv(const mpz_class &a, const mpz_class &b);
static cfstate<mpz_class> euclid(const mpq_class &f, const mpz_class &maxq, const mpq_class *t,
                                 int side, const stepvisit *each);
template <class Int>
static void firstof(const Int &n, const Int &d, const Int &maxq, const Int *td, const Int &tnn,
                    int side, const stepvisit *each, cfstate<mpz_class> &got);
template <class Int>
static void nearestof(const Int &n, const Int &d, const Int &m, const Int &b, bounded &got);
static bool simplestin(const mpq_class &f, const mpq_class &t, int side, const mpz_class &maxq,
                       mpq_class &r);
template <class Int>
static void simplestof(const Int &ln, const Int &ld, const Int &hn, const Int &hd, mpq_class &r);
static mpq_class multiple(const mpq_class &f, const mpz_class &d, int side);
static mpq_class onside(const bounded &b, int side);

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

// Whether v fits a machine word with a bit to spare: a walk whose integers all do is
// walked in words.
static bool fits(const mpz_class &v)
{
    return mpz_sizeinbase(v.get_mpz_t(), 2) <= 63;
}

static u64 word(const mpz_class &v)
{
    return word64(v);
}

static void set(mpz_class &to, u64 v)
{
    setword64(to.get_mpz_t(), v);
}

// The convergents of f (0 < f < 1), the terms of 1/f, up to f itself, or up to the last
// whose denominator is at most maxq (maxq > 0), or up to the first within the relative
// error *t (t not null) that lies on the side asked for (side -1 below f, 1 above, 0
// either); each handed to *each (where not null) as it is made. Convergent k lies above f
// for an even k, below for an odd one: 1/a0 is at least f. Returns the last two. In
// words where the denominator fits 63 bits (then so do every remainder, convergent and
// term) and the bound, the tolerance's denominator and tn * n fit 64, so that each side
// of the test is a product of two words; each convergent handed on needs GMP's.
static cfstate<mpz_class> euclid(const mpq_class &f, const mpz_class &maxq, const mpq_class *t,
                                 int side, const stepvisit *each)
{
    cfstate<mpz_class> got;
    if (f <= 0 || f >= 1)
        return got;
    // |p/q - f| <= t*f with f = n/d and t = tn/td is |p*d - q*n| * td <= tn * n * q, and
    // |p*d - q*n| is the remainder that Euclid's algorithm leaves after the term of p/q:
    // the test costs one product a term, and none of the gcds a rational would take.
    const mpz_class &n = f.get_num(), &d = f.get_den();
    mpz_class tnn = t ? mpz_class(t->get_num() * n) : mpz_class(0);
    mpz_class bound = maxq > 0 ? maxq : mpz_class(0);
    bool words = !each && fits(d) && mpz_sizeinbase(bound.get_mpz_t(), 2) <= 64 &&
                 (!t || (mpz_sizeinbase(t->get_den_mpz_t(), 2) <= 64 &&
                         mpz_sizeinbase(tnn.get_mpz_t(), 2) <= 64));
    if (words) {
        u64 td = t ? word(t->get_den()) : 0;
        firstof<u64>(word(n), word(d), word(bound), t ? &td : nullptr, word(tnn), side,
                     nullptr, got);
    } else {
        firstof<mpz_class>(n, d, bound, t ? &t->get_den() : nullptr, tnn, side, each, got);
    }
    return got;
}

// euclid's walk at one instance: the test of the denominator bound (0: none), the
// tolerance, the side and the visitor, and the last two convergents into got.
template <class Int>
static void firstof(const Int &n, const Int &d, const Int &maxq, const Int *td, const Int &tnn,
                    int side, const stepvisit *each, cfstate<mpz_class> &got)
{
    constexpr bool gmp = std::is_same_v<Int, mpz_class>;
    Int lhs, rhs;  // scratch of within in GMP's integers
    auto meets = [&](const Int &rem, const Int &q) {
        if constexpr (gmp)
            return within(rem, *td, tnn, q, lhs, rhs);
        else
            return within(rem, *td, tnn, q);
    };
    struct test {
        const Int &maxq;
        const Int *td;
        int side;
        const stepvisit *each;
        decltype(meets) &inside;
        const Int &n, &d, &tnn;
        mpz_class rem, a, qnext;

        verdict operator()(const Int &t, const Int &p, const Int &q, const Int &r, const Int &,
                           const cfstate<Int> &c)
        {
            if (!iszero(maxq) && q > maxq)
                return verdict::refuse;
            std::size_t k = c.n + 1;  // the convergents made, this one's among them
            if constexpr (gmp) {
                if (each && !(*each)(k - 1, step{t, p, q}))
                    return verdict::last;
            }
            bool there = side == 0 || iszero(r) || (k % 2 == 1) == (side > 0);
            return td && there && inside(r, q) ? verdict::last : verdict::take;
        }

        // A long fraction's leap: only for the first within a tolerance, with no bound and
        // no visitor.
        bool leap() const { return td && iszero(maxq) && !each; }

        // The remainder after a convergent p/q is about d / q, so it is within where q^2
        // reaches about d td / tnn, which a q of half those bits does; with a margin.
        std::size_t need() const
        {
            if constexpr (gmp) {
                long need = (bits(d) + bits(*td) - bits(tnn)) / 2 + 64;
                return static_cast<std::size_t>(std::max(need, 64L));
            } else {
                return 64;
            }
        }

        static long bits(const mpz_class &x)
        {
            return static_cast<long>(mpz_sizeinbase(x.get_mpz_t(), 2));
        }

        // The convergent s.a / s.c within, next the index of the term after it in terms.
        // Where that term is there, the bit lengths mostly decide it, without the two
        // products of the whole numbers that make the remainder: the remainder r after
        // p_k / q_k lies between d / (q_k + q_k+1) and d / q_k+1, so r td <= tnn q_k holds
        // where d td <= tnn q_k q_k+1 and fails where d td >= 2 tnn q_k q_k+1; rem is then
        // only known not to be 0.
        bool past(const mat &s, const termlist &terms, std::size_t next)
        {
            if constexpr (gmp) {
                long dtd = bits(d) + bits(*td);  // d td has dtd - 1 or dtd bits
                if (next < terms.small.size() && sgn(tnn) > 0) {
                    term(terms, next, a);
                    qnext = a * s.c + s.d;
                    // tnn q_k q_k+1 has between right - 2 and right bits
                    long right = bits(tnn) + bits(s.c) + bits(qnext);
                    if (dtd <= right - 3 || dtd >= right + 3) {
                        rem = 1;
                        return dtd <= right - 3;
                    }
                }
                rem = s.a * d - s.c * n;
                mpz_abs(rem.get_mpz_t(), rem.get_mpz_t());
                return inside(rem, s.c);
            } else {
                return false;
            }
        }

        verdict at(const mat &s, const termlist &terms, std::size_t next, std::size_t k)
        {
            bool there = ((k % 2 == 1) == (side > 0));
            return past(s, terms, next) && (side == 0 || there || sgn(rem) == 0) ? verdict::last
                                                                                  : verdict::take;
        }
    } is{maxq, td, side, each, meets, n, d, tnn, {}, {}, {}};
    // the walk over the terms of 1/f: after the term 0 of f's floor, 0/1 and 1/0
    cfend<Int> at{d, n};
    cfstate<Int> c;
    c.p = 0, c.q = 1, c.p0 = 1, c.q0 = 0;
    walk(at, static_cast<cfend<Int> *>(nullptr), c, is);
    got.n = c.n;
    if constexpr (gmp) {
        got = std::move(c);
    } else {
        got.n = c.n;
        set(got.term, c.term);
        set(got.p, c.p), set(got.q, c.q), set(got.p0, c.p0), set(got.q0, c.q0);
    }
}

bool simplest(const mpq_class &f, const mpq_class &t, const mpz_class &maxq, mpq_class &r)
{
    if (f < 0 || f >= 1 || t < 0)
        return false;
    return simplestin(f, t, 0, maxq, r);
}

// The fraction of smallest denominator in [lo, hi] = [f - t f, f + t f] (f alone at the
// end of the side asked for: side 1 from f up, -1 down to f), which holds f (0 <= f < 1),
// up to maxq (maxq <= 0: no bound), the nearer to f of 0 and 1 where both lie within.
// The ends are kept as pairs of integers, f = n/d and t = tn/td making lo = n (td - tn) /
// (d td): a rational's every operation would reduce by a gcd, which for a decimal of
// 10,000 digits costs far more than the walk.
static bool simplestin(const mpq_class &f, const mpq_class &t, int side, const mpz_class &maxq,
                       mpq_class &r)
{
    const mpz_class &n = f.get_num(), &d = f.get_den(), &tn = t.get_num(), &td = t.get_den();
    mpz_class ln = n, ld = d, hn = n, hd = d;
    if (side <= 0) {
        ln = n * (td - tn);
        ld = d * td;
    }
    if (side >= 0) {
        hn = n * (td + tn);
        hd = d * td;
    }
    // Denominator 1 first: f lies in [lo, hi] and in [0, 1), so the interval holds an
    // integer exactly when it reaches 0 or 1, and 0 and 1 are the integers nearest f.
    mpq_class got;
    bool zero = sgn(ln) <= 0;
    bool one = hn >= hd;
    if (zero && one)
        got = f < mpq_class(1, 2) ? 0 : 1;  // f = 1/2 is a tie: the larger
    else if (zero)
        got = 0;
    else if (one)
        got = 1;
    else if (fits(ln) && fits(ld) && fits(hn) && fits(hd))
        simplestof<u64>(word(ln), word(ld), word(hn), word(hd), got);
    else
        simplestof<mpz_class>(ln, ld, hn, hd, got);  // the interval lies inside (0, 1)

    if (maxq > 0 && got.get_den() > maxq)
        return false;  // the smallest denominator is already too large
    r = got;
    return true;
}

// The fraction of smallest denominator in [ln/ld, hn/hd], 0 < lo <= hi < 1, into r: the
// first node met in the interval on the way down the Stern-Brocot tree, found a run of
// turns at a time. In an interval of positive values, the smallest integer in it, if it
// holds one, is the simplest fraction there; else both ends share their whole part w, and
// the answer is w + 1/s for s the simplest fraction in [1/(hi - w), 1/(lo - w)], the same
// question again. So the walk takes the terms both ends share while neither end is an
// integer, and the answer's last term is the smallest integer above the lower end.
template <class Int>
static void simplestof(const Int &ln, const Int &ld, const Int &hn, const Int &hd, mpq_class &r)
{
    struct test {
        std::size_t bits;
        verdict operator()(const Int &, const Int &, const Int &, const Int &r1, const Int &r2,
                           const cfstate<Int> &) const
        {
            return iszero(r1) || iszero(r2) ? verdict::last : verdict::take;
        }
        bool leap() const { return true; }
        std::size_t need() const { return bits; }
        bool past(const mat &, const termlist &, std::size_t) const { return false; }
        verdict at(const mat &, const termlist &, std::size_t, std::size_t) const
        {
            return verdict::take;
        }
    } is{0};
    if constexpr (std::is_same_v<Int, mpz_class>) {
        // the answer's denominator is about the square root of 1 / (hi - lo)
        mpz_class gap = hn * ld - ln * hd;
        auto bits = [](const mpz_class &v) {
            return static_cast<long>(mpz_sizeinbase(v.get_mpz_t(), 2));
        };
        long need = (bits(ld) + bits(hd) - bits(gap)) / 2 + 64;
        is.bits = static_cast<std::size_t>(std::max(need, 64L));
    }
    cfend<Int> lo{ln, ld}, hi{hn, hd};
    cfstate<Int> c;
    Int p = c.p, q = c.q;
    if (walk(lo, &hi, c, is) == walked::parted) {
        // the lower end's term, and one more where that end is no integer
        Int t1, r1, t2, r2;
        divmod(lo.x, lo.y, t1, r1);
        divmod(hi.x, hi.y, t2, r2);
        bool first = t1 < t2;
        Int last = first ? t1 : t2;
        if (!iszero(first ? r1 : r2))
            last = last + 1;
        muladd(p, last, c.p, c.p0);
        muladd(q, last, c.q, c.q0);
    } else {
        p = c.p, q = c.q;
    }
    if constexpr (std::is_same_v<Int, mpz_class>) {
        mpz_swap(r.get_num_mpz_t(), p.get_mpz_t());
        mpz_swap(r.get_den_mpz_t(), q.get_mpz_t());
    } else {
        set(r.get_num(), p);
        set(r.get_den(), q);
    }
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
        cfstate<mpz_class> w = euclid(f, c.maxq, &c.t, c.side, nullptr);
        got.r = c.side > 0 && f > 0 ? 1 : 0;  // where no convergent fits at all
        for (std::size_t k = 0; k < w.n && k < 2; k++) {
            mpz_class &p = k == 0 ? w.p : w.p0, &q = k == 0 ? w.q : w.q0;
            // p/q is in lowest terms, and lies on the side asked for where none is asked,
            // or where the walk went to its end: the last is then on the side or is f
            if (c.side == 0 || (k == 0 && c.maxq <= 0) || c.side * cmp(mpq_class(p, q), f) >= 0) {
                mpz_swap(got.r.get_num_mpz_t(), p.get_mpz_t());
                mpz_swap(got.r.get_den_mpz_t(), q.get_mpz_t());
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
            b = limitboth(f, 0, c.maxden);
        }
        got.both = true;
        got.r = c.side ? onside(b, c.side) : std::move(b.best);
        got.below = std::move(b.below);
        got.above = std::move(b.above);
        break;
    }
    case way::simplest: {
        if (!(c.t >= 0 && simplestin(f, c.t, c.side, c.maxq, got.r))) {
            bounded b = limitboth(f, 0, c.maxq);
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
    const mpz_class &num = x.get_num(), &den = x.get_den();
    mpz_class mb = mbound ? m : mpz_class(0), nb = nbound ? n : mpz_class(0);
    if (fits(num) && fits(den) && fits(mb) && fits(nb))
        nearestof<u64>(word(num), word(den), word(mb), word(nb), got);
    else
        nearestof<mpz_class>(num, den, mb, nb, got);
    return got;
}

// limitboth's steps at one instance, for x = n/d >= 0 past the bounds m and b (0: none):
//
// Step 1: the convergents of x, its floor first, while both their numerators and their
// denominators stay within the bounds; x itself does not, so the expansion never runs
// out first. p1/q1 is the last that fits, p0/q0 the one before.
//
// Step 2: the largest k that both bounds allow to the semiconvergent
// (p0 + k*p1)/(q0 + k*q1); a numerator of 0 (x below 1) leaves k to the other bound.
// Both fractions are in lowest terms: p1*q - q1*p is +1 or -1 for each.
//
// Step 3: the nearer, a tie to the smaller denominator and then to the convergent. They
// lie on both sides of x, 1 / (q1 q) apart for q the semiconvergent's denominator, and
// the remainder r that the walk leaves after p1/q1 is |p1 d - q1 n|, so that p1/q1 lies
// r / (q1 d) from x: the convergent is the nearer where 2 r q < d (this is Python's
// Fraction.limit_denominator, ties aside).
template <class Int>
static void nearestof(const Int &n, const Int &d, const Int &m, const Int &b, bounded &got)
{
    constexpr bool gmp = std::is_same_v<Int, mpz_class>;
    struct test {
        const Int &m, &b;
        std::size_t bits;
        verdict operator()(const Int &, const Int &p, const Int &q, const Int &, const Int &,
                           const cfstate<Int> &) const
        {
            return (!iszero(b) && q > b) || (!iszero(m) && p > m) ? verdict::refuse
                                                                  : verdict::take;
        }
        bool leap() const { return true; }
        std::size_t need() const { return bits; }
        bool past(const mat &s, const termlist &, std::size_t) const
        {
            if constexpr (gmp)
                return (!iszero(b) && s.c > b) || (!iszero(m) && s.a > m);
            else
                return false;
        }
        verdict at(const mat &s, const termlist &terms, std::size_t next, std::size_t) const
        {
            return past(s, terms, next) ? verdict::refuse : verdict::take;
        }
    } is{m, b, 0};
    if constexpr (gmp) {
        auto bits = [](const mpz_class &v) {
            return static_cast<long>(mpz_sizeinbase(v.get_mpz_t(), 2));
        };
        long need = !iszero(b) ? bits(b) : bits(m) + bits(d) - bits(n) + 2;
        is.bits = static_cast<std::size_t>(std::max(need + 64, 64L));
    }
    // Step 1
    cfend<Int> at{n, d};
    cfstate<Int> c;
    walk(at, static_cast<cfend<Int> *>(nullptr), c, is);
    const Int &p1 = c.p, &q1 = c.q, &p0 = c.p0, &q0 = c.q0, &rem = at.y;

    // Step 2
    Int k = 0;
    bool any = false;
    if (!iszero(b)) {
        k = (b - q0) / q1;
        any = true;
    }
    if (!iszero(m) && !iszero(p1)) {
        Int km = (m - p0) / p1;
        k = any && k < km ? k : km;
    }
    Int ps = p0 + k * p1, qs = q0 + k * q1;
    auto wide = [](const Int &a, const Int &v) {  // a product that holds a 128-bit one
        if constexpr (gmp)
            return mpz_class(a * v);
        else
            return static_cast<u128>(a) * v;
    };
    auto out = [](mpq_class &v, const Int &p, const Int &q) {
        if constexpr (gmp) {
            v.get_num() = p;
            v.get_den() = q;
        } else {
            set(v.get_num(), p);
            set(v.get_den(), q);
        }
    };
    if (iszero(qs)) {  // 1/0 before the first convergent: nothing on that side
        out(got.best, p1, q1);
        got.below = got.above = got.best;
        return;
    }

    // Step 3
    using product = decltype(wide(rem, qs));  // not GMP's expression of a product
    product twice = wide(rem, qs) * 2, whole = wide(d, 1);
    bool toconv = twice < whole || (twice == whole && q1 <= qs);
    bool convbelow = wide(p1, qs) < wide(ps, q1);
    out(got.best, toconv ? p1 : ps, toconv ? q1 : qs);
    out(got.below, convbelow ? p1 : ps, convbelow ? q1 : qs);
    out(got.above, convbelow ? ps : p1, convbelow ? qs : q1);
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
