// choose: the choosing functions in GMP's integers (see choose.h for why they must be exact).
#include "choose.h"

static mpz_class floordiv(const mpz_class &a, const mpz_class &b);
static mpq_class sbwalk(const mpq_class &lo, const mpq_class &hi);
static std::vector<step> euclid(const mpq_class &f, const mpz_class &maxq, const mpq_class *t,
                                int side = 0);
static bool simplestin(const mpq_class &f, const mpq_class &lo, const mpq_class &hi,
                       const mpz_class &maxq, mpq_class &r);
static mpq_class multiple(const mpq_class &f, const mpz_class &d, int side);
static mpq_class onside(const bounded &b, int side);
static void mark(choice &got);

std::vector<step> expansion(const mpq_class &f, const mpz_class &maxq)
{
    return euclid(f, maxq, nullptr);
}

std::vector<step> firstwithin(const mpq_class &f, const mpq_class &t)
{
    return euclid(f, 0, &t);
}

// The convergents of f (0 < f < 1) by Euclid's algorithm on its numerator and
// denominator, up to f itself, or up to the last whose denominator is at most maxq
// (maxq > 0), or up to the first within the relative error *t (t not null) that lies on
// the side asked for (side -1 below f, 1 above, 0 either). Convergent k lies above f for
// an even k, below for an odd one: 1/a0 is at least f.
static std::vector<step> euclid(const mpq_class &f, const mpz_class &maxq, const mpq_class *t,
                                int side)
{
    std::vector<step> out;
    if (f <= 0 || f >= 1)
        return out;
    // |p/q - f| <= t*f with f = n/d and t = tn/td is |p*d - q*n| * td <= tn * n * q, and
    // |p*d - q*n| is the remainder that Euclid's algorithm leaves after the term of p/q:
    // the test costs one product a term, and none of the gcds a rational would take.
    const mpz_class &n = f.get_num(), &d = f.get_den();
    mpz_class tnn = t ? mpz_class(t->get_num() * n) : mpz_class(0);
    // The remainder x = num / den starts as f; each term is the whole part of 1/x.
    mpz_class num = n, den = d;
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
        mpz_class rem = den - a * num;
        bool there = side == 0 || rem == 0 || (out.size() % 2 == 1) == (side > 0);
        if (t && there && rem * t->get_den() <= tnn * q)
            break;
        p0 = p1, q0 = q1, p1 = p, q1 = q;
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
    bounded b;
    bool both = false;  // b holds neighbours: below and above go into the table
    std::vector<step> steps;
    switch (c.how) {
    case way::firstwithin:
        // The expansion of a rational ends on the fraction itself, on both sides, so there
        // is always one (0/1 for a whole number), unless maxq cuts it short: then the last
        // convergent within maxq on the side asked for, and met false.
        steps = euclid(f, c.maxq, &c.t, c.side);
        got.r = c.side > 0 && f > 0 ? 1 : 0;  // where no convergent fits at all
        for (auto k = steps.size(); k-- > 0;) {
            mpq_class r(steps[k].p, steps[k].q);
            if (c.side * cmp(r, f) >= 0) {
                got.r = r;
                break;
            }
        }
        got.met = abs(got.r - f) <= c.t * f;
        break;
    case way::maxden:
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
        both = true;
        got.r = c.side ? onside(b, c.side) : b.best;
        break;
    case way::simplest: {
        mpq_class lo = c.side > 0 ? f : mpq_class(f - c.t * f);
        mpq_class hi = c.side < 0 ? f : mpq_class(f + c.t * f);
        if (!(c.t >= 0 && simplestin(f, lo, hi, c.maxq, got.r))) {
            b = limitden(f, c.maxq);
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
    }
    if (!c.table)
        return got;

    if (c.how != way::firstwithin)
        steps = expansion(f, c.how == way::maxden ? c.maxden : mpz_class(got.r.get_den()));
    for (std::size_t k = 0; k < steps.size(); k++) {
        // within the numerator bound too: the improper numerators only grow
        if (c.how == way::maxden && c.maxnum > 0 && whole * steps[k].q + steps[k].p > c.maxnum)
            break;
        got.table.push_back({ratapprox::kind::convergent, static_cast<int>(k), steps[k].term,
                             mpq_class(steps[k].p, steps[k].q)});
    }
    if (both && b.below != b.above) {
        got.table.push_back({ratapprox::kind::below, 0, 0, b.below});
        got.table.push_back({ratapprox::kind::above, 0, 0, b.above});
    }
    mark(got);
    return got;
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

// Mark the answer's candidate: the last that holds it, so that for a bounded search it
// is the neighbour that won; where none does, the answer gets a row of its own.
static void mark(choice &got)
{
    for (auto i = got.table.size(); i-- > 0;) {
        if (got.table[i].r == got.r) {
            got.table[i].chosen = true;
            return;
        }
    }
    got.table.push_back({ratapprox::kind::answer, 0, 0, got.r, true});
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
