// The library's calls: a number approximated as a request asks, into the one value that
// every way of showing an approximation reads. A double goes the dialogue's own way, in
// doubles and 32-bit integers, or to the chooser with its exact value; an exact number
// goes to the chooser as it is.
#include <ratapprox/ratapprox.h>

#include "approximate.h"
#include "choose.h"
#include "decimal.h"
#include "expand.h"
#include "expr.h"
#include "rational.h"
#include "train.h"
#include "walk.h"
#include "word.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <utility>

namespace ratapprox {

// The dialogue's constants: the accuracy it takes, in percent, and its factors between
// a fraction and a percentage.
constexpr double pcttofrac = 0.01;
constexpr double fractopct = 100.0;

static void check(const request &r, bool exact);
static void checkdouble(double x, const request &r);
static approximation bydouble(const mpq_class &x, double v, const request &r);
static approximation dialogue(double x, const request &r);
static void reduced(double ipart, double fpart, std::int32_t p, std::int32_t q, fraction &f);
static void tabulate(double ipart, double fpart, const expanded &e, approximation &a);
static approximation chosen(const mpq_class &x, const request &r, mpq_class &&tol,
                            const mpz_class &maxq, bool exact);
static approximation presented(const mpq_class &x, const request &r, const mpz_class &whole,
                               const mpq_class &part, const choosing *c, const choice &got,
                               bool exact);
static void exactly(approximation &a, const mpq_class &x, const request &r);
static bool provenfirst(const mpq_class &lo, const mpq_class &hi, const request &r,
                        approximation &a);
static bool firstofboth(const mpq_class &fl, const mpq_class &fh, const mpq_class &t,
                        bool table, choice &got);
static fraction shown(const mpz_class &whole, const mpq_class &part, const mpq_class &r,
                      bool carry, bool exact);
static void showninto(fraction &f, const mpz_class &whole, const mpq_class &part,
                      const mpq_class &r, bool carry, bool exact);
static void negate(approximation &a);
static void negate(fraction &f);
static void mirror(row &w);
static void hundredth(const mpq_class &pct, mpq_class &t);
static bool alike(const approximation &a, const approximation &b);
static bool alike(const fraction &a, const fraction &b);
static bool sharedterms(const mpq_class &lo, const mpq_class &hi, const request &r,
                        const approximation &a);
static bool lowest(const mpq_class &x);
static bool tolerant(const request &r);
static bool ranged(const request &r);
static approximation trained(const mpq_class &x, const request &r, const mpz_class &whole,
                             const mpq_class &part, const choosing &c, bool exact);

approximation approximate(double x, const request &r)
{
    checkdouble(x, r);
    // The dialogue's own expansion works on the magnitude; the fraction for -x is then
    // the negative of the one for x, as every other way gives it.
    if (r.how == way::firstwithin && !r.within && r.only == side::either)
        return dialogue(x, r);
    return bydouble(exact(x), x, r);  // the double's exact value
}

bool approximable(double x)
{
    // 2^63: the whole part of a larger double cannot be held in a 64-bit integer, so no
    // mixed number can be made of it; NaN fails the test
    return std::fabs(x) < 9223372036854775808.0;
}

approximation asdouble(const mpq_class &x, double v, const request &r)
{
    checkdouble(v, r);
    return bydouble(x, v, r);
}

static void checkdouble(double x, const request &r)
{
    if (!std::isfinite(x))
        throw std::invalid_argument("ratapprox: the number is not finite");
    if (!approximable(x))
        throw std::invalid_argument("ratapprox: the whole part must be below 2^63");
    check(r, false);
}

// x by the chooser as a double's report shows it, v the double nearest x.
static approximation bydouble(const mpq_class &x, double v, const request &r)
{
    double pct = nearest(r.accuracy);
    double tol = todouble(ext(pct) * ext(pcttofrac));
    approximation a = chosen(x, r, exact(tol), mpz_class(maxdoublebound), false);
    a.number = real{v < 0 ? v : std::fabs(v), {}};  // not -0.0, which reports as the 0 it is
    if (a.accuracy)
        a.accuracy = real{pct, {}};
    if (a.within)
        a.within = real{nearest(*r.within), {}};
    return a;
}

approximation approximate(const mpq_class &x, const request &r)
{
    if (!lowest(x)) {
        if (sgn(x.get_den()) == 0)
            throw std::invalid_argument("ratapprox: a rational over 0");
        mpq_class y = x;
        y.canonicalize();
        return approximate(y, r);
    }
    check(r, true);
    // The accuracy as the relative tolerance only for the ways that take it: a batch
    // makes a million calls with one request.
    mpq_class tol;
    if (tolerant(r) && !r.within)
        hundredth(r.accuracy, tol);
    approximation a = chosen(x, r, std::move(tol), 0, true);
    exactly(a, x, r);
    return a;
}

// The number x and the request's accuracy and tolerance in a, as an exact number's
// approximation shows them.
static void exactly(approximation &a, const mpq_class &x, const request &r)
{
    // in place: a real made and moved in would make each rational once more
    a.number.value = nearest(x);
    a.number.exact.emplace(x);
    if (a.accuracy) {
        a.accuracy->value = nearest(r.accuracy);
        a.accuracy->exact.emplace(r.accuracy);
    }
    if (a.within) {
        a.within->value = nearest(*r.within);
        a.within->exact.emplace(*r.within);
    }
}

approximation approximate(std::string_view expression, const request &r, long bits)
{
    if (bits < 1 || bits > maxbits)
        throw std::invalid_argument("ratapprox: the working precision must be from 1 to "
                                    "100000000 bits");
    check(r, true);
    struct dropped {  // MPFR's caches of this thread, however the call ends
        ~dropped() { dropcaches(); }
    } atend;
    parsed p = parseexpr(expression, true);
    std::size_t rest = p.ok ? expression.find_first_not_of(" \t\n\v\f\r", p.end)
                            : std::string_view::npos;
    if (!p.ok || rest != std::string_view::npos)
        throw std::invalid_argument("ratapprox: " +
                                    (p.why.empty() ? std::string("not an expression") : p.why));
    const node &root = p.x.nodes[static_cast<std::size_t>(p.x.root)];
    if (root.q)
        return approximate(*root.q, r);
    return proven(p.x, r, true, 0.0, bits < minbits ? minbits : bits);
}

approximation proven(const expression &x, const request &r, bool exact, double v, long cap)
{
    std::string why;
    bool fast = exact && r.how == way::firstwithin && !r.within && r.only == side::either;
    // The convergent within a relative t has a denominator near sqrt(1/t), and an
    // enclosure of 2^-bits decides the terms up to about 2^(bits/2): so the dialogue's
    // way starts near log2(1/t) bits, rather than climbing there.
    long start = minbits;
    if (fast) {
        mpq_class t = r.accuracy / 100;
        if (t > 0)
            start = static_cast<long>(mpz_sizeinbase(t.get_den_mpz_t(), 2)) -
                    static_cast<long>(mpz_sizeinbase(t.get_num_mpz_t(), 2)) + minbits;
        start = std::clamp(start, minbits, cap);
    }
    climb c = climbof(x, cap);  // an entry's work, bounded whatever it holds
    for (long bits = start;; bits = std::min(2 * bits, cap)) {
        if (!afford(c, bits))
            break;
        mpq_class lo, hi;
        enclosure got = enclose(x, bits, lo, hi, why);
        if (got == enclosure::outside)
            throw std::invalid_argument("ratapprox: " + why);
        if (got == enclosure::ok && fast) {
            approximation a;
            if (provenfirst(lo, hi, r, a) && reportdecimal(lo) == reportdecimal(hi) &&
                jsonnumber(lo) == jsonnumber(hi) && nearest(lo) == nearest(hi))
                return a;
        } else if (got == enclosure::ok && sgn(lo) == sgn(hi) && sgn(lo) != 0) {
            approximation a = exact ? approximate(lo, r) : asdouble(lo, v, r);
            approximation b = exact ? approximate(hi, r) : asdouble(hi, v, r);
            bool digitsalike = !exact || (reportdecimal(lo) == reportdecimal(hi) &&
                                          jsonnumber(lo) == jsonnumber(hi));
            // The choosers of maxden and denominator give a fraction that grows with
            // the number, so the same one at both ends is the one between them; the
            // others must also share the terms they walk.
            // So does a train's nearest product, and its ranking of the top ones; a
            // train within a tolerance, where no train's standing changes between the
            // ends (trainsteady), ranks between them as at the ends.
            bool monotone = r.how == way::maxden || r.how == way::denominator ||
                            (r.how == way::train && !r.withaccuracy && !r.within);
            bool steady = r.how == way::train && !monotone &&
                          trainsteady(std::min(abs(lo), abs(hi)), std::max(abs(lo), abs(hi)), r);
            if (digitsalike && alike(a, b) &&
                (monotone || steady || (r.how != way::train && sharedterms(lo, hi, r, a))))
                return a;
        }
        if (bits >= cap)
            break;
    }
    throw std::range_error("ratapprox: the approximation could not be decided " + climbed(c) +
                           ": the number may sit on a decision "
                           "(a tie, a bound, the end of its expansion at accuracy 0)");
}

// The dialogue's way for an exact number between lo and hi, where the two ends prove it,
// into a; false where they do not. A fraction of 10,000 digits has as many terms, and
// the chooser's test of each against the accuracy multiplies numbers of that size: here
// the terms come from one walk of Euclid's algorithm over both ends at once, and a test
// is decided from the sizes of its two sides wherever those tell, which is all but the
// last few. Convergent k of every number between the two ends is the same, while their
// terms agree, and lies on the same side of them all (the side of k's parity), so that
// its error, less the accuracy, is linear between them: within at both ends is within
// for all, and so is not within.
static bool provenfirst(const mpq_class &lo, const mpq_class &hi, const request &r,
                        approximation &a)
{
    if (sgn(lo) != sgn(hi) || sgn(lo) == 0)
        return false;
    mpq_class l = abs(lo), h = abs(hi);
    mpz_class whole = l.get_num() / l.get_den();
    if (whole != h.get_num() / h.get_den())
        return false;
    mpq_class pl = l - whole, ph = h - whole;
    if (sgn(pl) == 0 || sgn(ph) == 0)
        return false;
    choice got;
    if (!firstofboth(std::min(pl, ph), std::max(pl, ph), r.accuracy / 100, r.table, got))
        return false;
    a = presented(lo, r, whole, pl, nullptr, got, true);
    approximation b = presented(hi, r, whole, ph, nullptr, got, true);
    if (!alike(a, b))
        return false;
    exactly(a, lo, r);
    return true;
}

// The first convergent within the relative tolerance t of every f in [fl, fh], each of
// its terms shared by both ends, as choose gives it for one f (with table, the
// convergents on the way); false where the ends part before it is decided: the walk over
// both ends, each convergent tested against each end.
static bool firstofboth(const mpq_class &fl, const mpq_class &fh, const mpq_class &t,
                        bool table, choice &got)
{
    if (t == 0)
        return false;  // only the number itself is within 0: no convergent of an irrational
    mpz_class tn1 = t.get_num() * fl.get_num(), tn2 = t.get_num() * fh.get_num();
    const mpz_class &td = t.get_den();
    mpz_class lhs, rhs;
    bool found = false;
    auto test = [&](const mpz_class &a, const mpz_class &p, const mpz_class &q,
                    const mpz_class &r1, const mpz_class &r2, const cfstate<mpz_class> &c) {
        // neither end's expansion stops at the term, and both are within or neither is
        if (sgn(r1) == 0 || sgn(r2) == 0)
            return verdict::refuse;
        if (table)
            got.table.push_back({kind::convergent, static_cast<int>(c.n), a, mpq_class(p, q)});
        bool w = within(r1, td, tn1, q, lhs, rhs);
        if (w != within(r2, td, tn2, q, lhs, rhs))
            return verdict::refuse;
        found = w;
        return w ? verdict::last : verdict::take;
    };
    // the terms of 1/f: after the term 0 of the floor, 0/1 and 1/0
    cfend<mpz_class> lo{fl.get_den(), fl.get_num()}, hi{fh.get_den(), fh.get_num()};
    cfstate<mpz_class> c;
    c.p = 0, c.q = 1, c.p0 = 1, c.q0 = 0;
    walk(lo, &hi, c, test);
    if (!found)
        return false;
    got.r = mpq_class(c.p, c.q);
    got.met = true;
    if (table)
        got.table.back().chosen = true;
    return true;
}

// Whether a and b, made from the two ends of an enclosure, agree in all that is shown.
static bool alike(const approximation &a, const approximation &b)
{
    if (a.number.value != b.number.value || a.met != b.met || a.far != b.far ||
        !alike(a.frac, b.frac) || a.table.size() != b.table.size() ||
        a.trains.size() != b.trains.size())
        return false;
    for (std::size_t k = 0; k < a.trains.size(); k++) {
        const train &p = a.trains[k], &q = b.trains[k];
        if (p.numerators != q.numerators || p.denominators != q.denominators ||
            !alike(p.frac, q.frac) || p.numbererror != q.numbererror)
            return false;
    }
    for (std::size_t k = 0; k < a.table.size(); k++) {
        const row &p = a.table[k], &q = b.table[k];
        if (p.is != q.is || p.index != q.index || p.term != q.term || p.chosen != q.chosen ||
            !alike(p.frac, q.frac))
            return false;
    }
    return true;
}

static bool alike(const fraction &a, const fraction &b)
{
    return a.sign == b.sign && a.whole == b.whole && a.num == b.num && a.den == b.den &&
           a.improper == b.improper && a.value.value == b.value.value &&
           a.value.exact == b.value.exact && a.error == b.error;
}

// Whether lo and hi have one whole part and one continued fraction up to the largest
// denominator the choice of a looks at: its own, and the bounds of maxden and
// denominator. The walk over both fractional parts takes the terms they share up to
// there; past it, each expansion goes no further than one more convergent, which must be
// beyond that denominator for both.
static bool sharedterms(const mpq_class &lo, const mpq_class &hi, const request &r,
                        const approximation &a)
{
    mpq_class l = abs(lo), h = abs(hi);
    mpz_class wl = l.get_num() / l.get_den(), wh = h.get_num() / h.get_den();
    if (wl != wh)
        return false;
    mpz_class top = a.frac.den;
    if (r.how == way::maxden || r.how == way::denominator)
        top = std::max(top, r.bound);
    for (const mpz_class &d : r.denominators)
        top = std::max(top, d);
    mpq_class fl = l - wl, fh = h - wh;
    // the terms of 1/f: after the term 0 of the floor, 0/1 and 1/0; an f of 0 has none
    cfend<mpz_class> el{fl.get_den(), fl.get_num()}, eh{fh.get_den(), fh.get_num()};
    cfstate<mpz_class> c;
    c.p = 0, c.q = 1, c.p0 = 1, c.q0 = 0;
    auto test = [&](const mpz_class &, const mpz_class &, const mpz_class &q,
                    const mpz_class &r1, const mpz_class &r2, const cfstate<mpz_class> &) {
        if (q > top)
            return verdict::refuse;
        return sgn(r1) == 0 || sgn(r2) == 0 ? verdict::last : verdict::take;
    };
    if (sgn(fl) != 0 && sgn(fh) != 0 && walk(el, &eh, c, test) == walked::stopped &&
        sgn(el.y) != 0 && sgn(eh.y) != 0)
        return true;  // both went past top at a term they share
    // where an end's expansion has ended, or the ends part: the next convergent of each
    // that goes on is beyond top
    mpz_class t, rem;
    for (const cfend<mpz_class> *e : {&el, &eh}) {
        if (sgn(e->y) == 0)
            continue;
        divmod(e->x, e->y, t, rem);
        if (t * c.q + c.q0 <= top)
            return false;
    }
    return true;
}

mpq_class decimal(std::string_view text)
{
    mpq_class v;
    limit over = limit::none;
    if (readdecimal(text, v, &over))
        return v;
    switch (over) {
    case limit::digits:
        throw std::invalid_argument("ratapprox: more than 1,000,000 digits");
    case limit::exponent:
        throw std::invalid_argument("ratapprox: an exponent beyond 1,000,000 in magnitude");
    case limit::period:
        throw std::invalid_argument("ratapprox: a period of more than 100,000 digits");
    default:
        throw std::invalid_argument("ratapprox: not a decimal number");
    }
}

// The request's values in range for the way it asks for, of a double or an exact number:
// each field only for the ways that take it, as the command line takes them.
static void check(const request &r, bool exact)
{
    auto bad = [](const char *why) { throw std::invalid_argument(why); };
    if (r.how != way::firstwithin && r.how != way::maxden && r.how != way::simplest &&
        r.how != way::denominator && r.how != way::train)
        bad("ratapprox: no such way of choosing");
    if (r.only != side::either && r.only != side::below && r.only != side::above)
        bad("ratapprox: no such side");
    if (r.within && !tolerant(r))
        bad("ratapprox: a tolerance goes with firstwithin, simplest and a train");
    if (r.maxnumerator != 0 && r.how != way::maxden && r.how != way::train)
        bad("ratapprox: a numerator bound goes with maxden and train");
    if (!r.denominators.empty() && r.how != way::denominator)
        bad("ratapprox: more denominators go with denominator");
    if (r.bound != 0 && usesaccuracy(r.how))
        bad("ratapprox: a bound goes with maxden, denominator and train");
    if (tolerant(r) && r.within) {
        if (*r.within < 0)
            bad("ratapprox: the tolerance must be 0 or more");
    } else if (tolerant(r)) {
        if (!accuracyok(r.accuracy))
            bad("ratapprox: the accuracy must be from 0 to 100 %");
    }
    auto inrange = [&](const mpz_class &n) { return n >= 1 && (exact || n <= maxdoublebound); };
    const char *range = exact ? "ratapprox: a bound must be 1 or more"
                              : "ratapprox: a bound must be from 1 to 2147483647";
    if (r.how == way::train || ranged(r)) {
        partsof(r);  // throws, saying what is wrong
    } else if (r.how == way::maxden) {
        bool numerator = r.maxnumerator != 0;
        if ((numerator && !inrange(r.maxnumerator)) ||
            !(inrange(r.bound) || (numerator && r.bound == 0)))
            bad(range);
    } else if (r.how == way::denominator) {
        if (!inrange(r.bound))
            bad(range);
        for (const mpz_class &d : r.denominators)
            if (!inrange(d))
                bad(range);
    }
}

// The dialogue's own way: the expansion in doubles of x's magnitude, and its fraction
// reduced (the convergents come in lowest terms: the division is kept as a safeguard),
// turned negative with x.
static approximation dialogue(double x, const request &r)
{
    double number = std::fabs(x);
    double ipart = std::trunc(number);
    double fpart = number - ipart;  // exact
    double pct = nearest(r.accuracy);
    double tol = todouble(ext(pct) * ext(pcttofrac));
    expanded e;
    expand(fpart, tol, e);
    std::int32_t divisor = gcd(e.num, e.den);
    approximation a;
    a.number = real{x < 0 ? x : number, {}};  // not -0.0, which reports as the 0 it is
    reduced(ipart, fpart, e.num / divisor, e.den / divisor, a.frac);
    a.accuracy = real{pct, {}};
    // At accuracy 0 the expansion of a double runs, by design, to the last convergent
    // that fits, the nearest to the number its arithmetic can tell: that is its answer,
    // and it misses only where none fits.
    a.met = met(e) || (tol == 0.0 && e.n > 0);
    if (r.table)
        tabulate(ipart, fpart, e, a);
    if (x < 0)
        negate(a);
    if (r.table && r.stream) {  // a few dozen rows at most: kept, and handed on from there
        a.rows = [t = std::move(a.table)](const std::function<void(const row &)> &each) {
            for (const row &w : t)
                each(w);
        };
        a.table.clear();
    }
    return a;
}

// The fraction p/q of the fractional part fpart as the dialogue works out its answer,
// into f, whose texts a batch line's run makes anew in place.
static void reduced(double ipart, double fpart, std::int32_t p, std::int32_t q, fraction &f)
{
    auto whole = static_cast<std::int64_t>(ipart);  // below 2^63, not negative
    f.sign = whole != 0 || p != 0 ? 1 : 0;
    setint64(f.whole.get_mpz_t(), whole);
    mpz_set_si(f.num.get_mpz_t(), p);
    mpz_set_si(f.den.get_mpz_t(), q);
    // whole * q + p, below 2^94: in a word where whole is below 2^31, as it nearly
    // always is, and in GMP's steps beyond
    if (whole < (std::int64_t{1} << 31)) {
        setint64(f.improper.get_mpz_t(), whole * q + p);
    } else {
        mpz_mul_si(f.improper.get_mpz_t(), f.whole.get_mpz_t(), q);
        mpz_add_ui(f.improper.get_mpz_t(), f.improper.get_mpz_t(), static_cast<unsigned>(p));
    }
    double part = todouble(ext(p) / ext(q));
    f.value = real{todouble(ext(ipart) + ext(part)), {}};
    // Relative to the fractional part alone; a whole number is exact.
    f.error = 0.0;
    if (fpart != 0.0)
        f.error = todouble((ext(part) - ext(fpart)) * ext(fractopct) / ext(fpart));
}

// The dialogue's way to its answer, the convergents of its terms, each with the error by
// which the expansion went on or stopped, so that the table shows why it stopped where
// it did. Where no convergent fits (a whole number, or a fraction below 2^-31), the
// answer 0/1 gets a row of its own, so that the chosen one is always there.
static void tabulate(double ipart, double fpart, const expanded &e, approximation &a)
{
    for (int k = 0; k < e.n; k++) {
        std::int32_t p = 0, q = 1;
        convergent(e.terms, static_cast<std::int16_t>(k), &p, &q);  // fits: expand made it
        row w;
        w.index = k;
        mpz_set_si(w.term.get_mpz_t(), e.terms[static_cast<std::size_t>(k)]);  // at most q
        reduced(ipart, fpart, p, q, w.frac);
        w.frac.error = todouble(ext(converr(fpart, p, q)) * ext(fractopct));
        w.chosen = k == e.n - 1;
        a.table.push_back(w);
    }
    if (e.n == 0)
        a.table.push_back({kind::answer, 0, 0, a.frac, true});
}

// x approximated by the chooser, its sign kept: the fraction chosen for its magnitude,
// turned negative with it. tol is the accuracy as a relative tolerance, maxq the largest
// denominator of the ways that have no bound of their own (0: none); exact says whether
// the values are shown as exact rationals or as their doubles.
static approximation chosen(const mpq_class &x, const request &r, mpq_class &&tol,
                            const mpz_class &maxq, bool exact)
{
    // The floor and the fractional part of |x|, in integers: (|n| - w d) / d is in lowest
    // terms as n / d is, so no gcd is taken, as a rational's subtraction would.
    mpz_class whole;
    mpq_class part;
    mpz_tdiv_qr(whole.get_mpz_t(), part.get_num_mpz_t(), x.get_num_mpz_t(), x.get_den_mpz_t());
    mpz_abs(whole.get_mpz_t(), whole.get_mpz_t());
    mpz_abs(part.get_num_mpz_t(), part.get_num_mpz_t());
    mpz_set(part.get_den_mpz_t(), x.get_den_mpz_t());
    choosing c;
    c.how = r.how;
    mpq_swap(c.t.get_mpq_t(), tol.get_mpq_t());
    if (r.within) {  // |p/q - part| <= amount is a relative error of amount / part
        c.t = part > 0 ? mpq_class(*r.within / part) : mpq_class(0);
    }
    if (r.how == way::maxden) {
        c.maxden = r.bound;
        if (r.bound == 0)
            c.maxden = maxq;  // a numerator bound alone: for a double still 32-bit fractions
        c.maxnum = r.maxnumerator;
    }
    if (r.how == way::denominator) {
        c.dens.push_back(r.bound);
        c.dens.insert(c.dens.end(), r.denominators.begin(), r.denominators.end());
    }
    c.maxq = maxq;
    // numeric order: below a negative number is above its magnitude
    c.side = r.only == side::below ? -1 : r.only == side::above ? 1 : 0;
    if (sgn(x) < 0)
        c.side = -c.side;
    c.table = r.table && !r.stream;
    if (r.how == way::train || ranged(r))
        return trained(x, r, whole, part, c, exact);
    return presented(x, r, whole, part, &c, choose(whole, part, c), exact);
}

// The choice got, of the fraction of part for the magnitude whole + part of x, as the
// report shows it; with c, the way it was chosen, a streamed table makes its rows again.
static approximation presented(const mpq_class &x, const request &r, const mpz_class &whole,
                               const mpq_class &part, const choosing *c, const choice &got,
                               bool exact)
{
    // The dialogue's way shows a convergent of 1/1 as it is; the options carry a whole
    // into the whole part, so that they always show a proper fraction.
    bool carry = r.how != way::firstwithin;
    approximation a;
    showninto(a.frac, whole, part, got.r, carry, exact);
    if (tolerant(r)) {
        if (r.within)
            a.within = real{};
        else
            a.accuracy = real{};
    }
    a.met = got.met;
    a.far = got.far;
    for (const candidate &d : got.table)
        a.table.push_back({d.is, d.index, d.is == kind::convergent ? d.term : 0,
                           shown(whole, part, d.r, carry, exact), d.chosen});
    if (sgn(x) < 0) {
        negate(a);
        // the neighbours of the magnitude, turned negative, swap sides: the one below
        // the number comes first, as for a positive number
        auto b = std::find_if(a.table.begin(), a.table.end(),
                              [](const row &w) { return w.is == kind::below; });
        if (b != a.table.end() && b + 1 != a.table.end() && b[1].is == kind::above) {
            mirror(b[0]), mirror(b[1]);
            std::iter_swap(b, b + 1);
        }
    }
    if (r.table && r.stream && c) {
        // the rows made again from the choice, the expansion with them: only its last
        // two convergents and the row at hand are held at a time
        bool negative = sgn(x) < 0;
        a.rows = [whole, part, c = *c, got, carry, exact,
                  negative](const std::function<void(const row &)> &each) {
            std::optional<row> held;  // a negative number's neighbour below its magnitude
            candidates(whole, part, c, got, [&](const candidate &d) {
                row w{d.is, d.index, d.is == kind::convergent ? d.term : 0,
                      shown(whole, part, d.r, carry, exact), d.chosen};
                if (negative)
                    negate(w.frac);
                if (negative && w.is == kind::below) {
                    mirror(w);
                    held = std::move(w);
                    return;
                }
                if (negative && w.is == kind::above)
                    mirror(w);
                each(w);
                if (held && w.is == kind::below) {
                    each(*held);
                    held.reset();
                }
            });
            if (held)
                each(*held);
        };
    }
    if (r.how == way::maxden) {
        a.maxdenominator = r.bound;
        a.maxnumerator = r.maxnumerator;
    }
    if (r.how == way::denominator) {
        a.denominators.push_back(r.bound);
        a.denominators.insert(a.denominators.end(), r.denominators.begin(),
                              r.denominators.end());
    }
    a.only = r.only;
    return a;
}

// r, a fraction of part, as the report shows it; with carry the whole part is that of
// whole + r (a fraction of 1 becomes the next whole, and one below 0, where a numerator
// bound is below the whole part, an earlier one). The value and the error are the exact
// ones, each rounded once.
static fraction shown(const mpz_class &whole, const mpq_class &part, const mpq_class &r,
                      bool carry, bool exact)
{
    fraction f;
    showninto(f, whole, part, r, carry, exact);
    return f;
}

// shown's fraction into f, which is new: the answer's own, made in its place, as its
// exact value is, which a move would make again.
static void showninto(fraction &f, const mpz_class &whole, const mpq_class &part,
                      const mpq_class &r, bool carry, bool exact)
{
    // In integers where a rational's operations would take gcds: r = p/q in lowest terms
    // makes whole + r = (whole q + p) / q in lowest terms too, and so its proper part.
    const mpz_class &p = r.get_num(), &q = r.get_den();
    std::optional<mpq_class> scratch;  // made only where the value is not kept
    mpq_class &value = exact ? f.value.exact.emplace() : scratch.emplace();
    mpz_mul(value.get_num_mpz_t(), whole.get_mpz_t(), q.get_mpz_t());
    mpz_add(value.get_num_mpz_t(), value.get_num_mpz_t(), p.get_mpz_t());
    mpz_set(value.get_den_mpz_t(), q.get_mpz_t());
    if (carry && (r >= 1 || r < 0)) {
        mpz_fdiv_qr(f.whole.get_mpz_t(), f.num.get_mpz_t(), value.get_num_mpz_t(),
                    q.get_mpz_t());
    } else {
        f.whole = whole;
        f.num = p;
    }
    f.sign = sgn(value) != 0 ? 1 : 0;
    f.den = q;
    f.improper = value.get_num();  // proper and value share their denominator
    f.value.value = nearest(value);
    if (part != 0) {
        // (r - part) / part * 100 = (p d - q n) 100 / (q n), rounded once; nearest takes
        // it as it is, in lowest terms or not
        const mpz_class &n = part.get_num(), &d = part.get_den();
        mpq_class e;
        mpz_mul(e.get_num_mpz_t(), p.get_mpz_t(), d.get_mpz_t());
        mpz_submul(e.get_num_mpz_t(), q.get_mpz_t(), n.get_mpz_t());
        mpz_mul_ui(e.get_num_mpz_t(), e.get_num_mpz_t(), 100);
        mpz_mul(e.get_den_mpz_t(), q.get_mpz_t(), n.get_mpz_t());
        f.error = nearest(e);
    }
}

// a, chosen for a number's magnitude, for the number itself, which is negative: each
// fraction turned to the other side of zero, its error left that of the magnitudes.
static void negate(approximation &a)
{
    negate(a.frac);
    for (row &w : a.table)
        negate(w.frac);
}

// A neighbour's side turned over: below a number's magnitude is above the negative number.
static void mirror(row &w)
{
    if (w.is == kind::below)
        w.is = kind::above;
    else if (w.is == kind::above)
        w.is = kind::below;
}

static void negate(fraction &f)
{
    if (f.sign == 0)
        return;
    f.sign = -f.sign;
    mpz_neg(f.improper.get_mpz_t(), f.improper.get_mpz_t());
    f.value.value = -f.value.value;
    if (f.value.exact)
        f.value.exact = -*f.value.exact;
}

// pct / 100 into t, in lowest terms without a rational's division: pct = n/d is in
// lowest terms, so (n/g) / (d (100/g)) is, for g the gcd of n and 100 (100 for n = 0).
static void hundredth(const mpq_class &pct, mpq_class &t)
{
    unsigned long g = mpz_gcd_ui(nullptr, pct.get_num_mpz_t(), 100);
    mpz_divexact_ui(t.get_num_mpz_t(), pct.get_num_mpz_t(), g);
    mpz_mul_ui(t.get_den_mpz_t(), pct.get_den_mpz_t(), 100 / g);
}

// Whether x is in lowest terms over a positive denominator, as GMP's rationals must be
// and a caller's mpq_class(44100, 48000) is not. A gcd would tell, but for a long decimal
// it costs a third of the approximation: so a denominator of 2s and 5s alone, as every
// decimal's is, is told by those two primes, and one that fits a word by a gcd in words.
static bool lowest(const mpq_class &x)
{
    const mpz_class &n = x.get_num(), &d = x.get_den();
    if (sgn(d) <= 0)
        return false;
    if (sgn(n) == 0)
        return d == 1;
    if (mpz_fits_ulong_p(d.get_mpz_t())) {
        unsigned long dw = mpz_get_ui(d.get_mpz_t());
        if (mpz_cmpabs_ui(n.get_mpz_t(), ~0ul) <= 0)
            return std::gcd(mpz_getlimbn(n.get_mpz_t(), 0), mp_limb_t{dw}) == 1;
        return mpz_gcd_ui(nullptr, n.get_mpz_t(), dw) == 1;
    }
    mp_bitcnt_t twos = mpz_scan1(d.get_mpz_t(), 0);
    if (twos > 0 && mpz_even_p(n.get_mpz_t()))
        return false;
    mpz_class odd = d >> twos;
    if (odd == 1)
        return true;
    // 5^b has floor(b log2 5) + 1 bits: at most one b gives odd's length
    auto bits = static_cast<double>(mpz_sizeinbase(odd.get_mpz_t(), 2));
    auto b = static_cast<unsigned long>(std::ceil((bits - 1) / std::log2(5.0)));
    mpz_class five;
    mpz_ui_pow_ui(five.get_mpz_t(), 5, b);
    if (five == odd)
        return mpz_divisible_ui_p(n.get_mpz_t(), 5) == 0;
    mpz_class g;
    mpz_gcd(g.get_mpz_t(), n.get_mpz_t(), d.get_mpz_t());
    return g == 1;
}


// Whether r chooses within its accuracy, or within instead: the ways that do, and a train
// that asks for it.
static bool tolerant(const request &r)
{
    return usesaccuracy(r.how) || (r.how == way::train && (r.withaccuracy || r.within));
}

// Whether r asks for a pair within ranges: the maxima with a minimum.
static bool ranged(const request &r)
{
    return r.how == way::maxden && (r.minnumerator != 0 || r.mindenominator != 0);
}

// x approximated by the trains that r asks for (a pair within ranges, a train of pairs),
// the best of them its fraction, chosen for the magnitude whole + part and turned
// negative with x, as chosen does; c holds the side in its own terms, and the accuracy
// as a tolerance relative to part.
static approximation trained(const mpq_class &x, const request &r, const mpz_class &whole,
                             const mpq_class &part, const choosing &c, bool exact)
{
    trainparts parts = partsof(r);
    mpq_class magnitude = abs(x);
    std::optional<mpq_class> tol;
    if (r.how == way::train && r.within)
        tol = *r.within;
    else if (r.how == way::train && r.withaccuracy)
        tol = c.t * part;
    trainresult t = searchtrains(magnitude, parts, c.side, tol, r.top,
                                 r.progress ? &r.progress : nullptr);
    choice got;
    got.r = t.best.front().product - whole;
    got.met = t.met;
    got.far = t.far;
    approximation a = presented(x, r, whole, part, nullptr, got, exact);
    for (const found &f : t.best) {
        train w;
        for (std::size_t k = 0; k < f.nums.size(); k++) {
            w.numerators.push_back(mpz_class(static_cast<unsigned long>(f.nums[k])));
            w.denominators.push_back(mpz_class(static_cast<unsigned long>(f.dens[k])));
            w.teeth += w.numerators.back() + w.denominators.back();
        }
        w.frac = shown(whole, part, mpq_class(f.product - whole), true, exact);
        if (sgn(x) < 0)
            negate(w.frac);
        if (sgn(magnitude) != 0)
            w.numbererror = nearest(mpq_class((f.product - magnitude) * 100 / magnitude));
        a.trains.push_back(std::move(w));
    }
    return a;
}

}  // namespace ratapprox
