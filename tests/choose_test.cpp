// exact, nearest and the choosing functions: the worked values and the edges that each
// function has (f = 0, ties, f within the bound, n = 1, n = 2^31-1, t = 0, t large), then
// scans of every denominator for small bounds. The values are GMP rationals because the
// exact fractional part of a double can have a denominator up to 2^1074: no fixed-width
// integer holds it, and a scan in floating point would find false ties.
#include "choose.h"
#include "rational.h"
#include "walk.h"

#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

// 2^e exactly, for either sign of e.
static mpq_class pow2(long e)
{
    mpz_class one = 1;
    mpq_class r = e >= 0 ? mpq_class(mpz_class(one << static_cast<mp_bitcnt_t>(e)))
                         : mpq_class(one, mpz_class(one << static_cast<mp_bitcnt_t>(-e)));
    return r;
}

// p/q in canonical form, whatever the sign and common factor of p and q.
static mpq_class frac(long p, long q)
{
    mpq_class r(p, q);
    r.canonicalize();
    return r;
}

// The exact fractional part of the double v, in [0, 1), as the program forms it.
static mpq_class fracpart(double v)
{
    mpq_class x = exact(v);
    mpz_class whole;
    mpz_fdiv_q(whole.get_mpz_t(), x.get_num_mpz_t(), x.get_den_mpz_t());
    return x - whole;
}

// v in C99 hex, which shows every bit of the significand, for the traces.
static std::string hex(double v)
{
    std::array<char, 25> b;  // "-0x1.fffffffffffffp-1022": 24 characters, and a NUL
    int n = std::snprintf(b.data(), b.size(), "%a", v);
    return n > 0 && n < static_cast<int>(b.size()) ? b.data() : "?";
}

// 0.14159 as the program holds it: 3.14159 - 3, exact in double.
static const mpq_class x14159 = exact(3.14159 - 3);

TEST(exact, values)
{
    const struct {
        double v;
        mpq_class want;
    } rows[] = {
        {0.5, frac(1, 2)},
        {0.1, mpq_class(mpz_class("3602879701896397"), mpz_class("36028797018963968"))},
        {-0.75, frac(-3, 4)},                  // sign kept on the numerator
        {3.0, frac(3, 1)},                     // a whole: denominator 1
        {0x1p-1074, pow2(-1074)},              // the smallest subnormal: 2^1074 below
        {DBL_MAX, pow2(1024) - pow2(971)},
        {-0.0, frac(0, 1)},
        {INFINITY, frac(0, 1)},                // no exact value: 0, not a trap
        {NAN, frac(0, 1)},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(hex(r.v));
        mpq_class got = exact(r.v);
        // compared part by part: a value left uncanonical would still compare equal
        EXPECT_EQ(got.get_num(), r.want.get_num());
        EXPECT_EQ(got.get_den(), r.want.get_den());
    }
}

TEST(nearest, rounding)
{
    const struct {
        mpq_class v;
        double want;
    } rows[] = {
        {1 + pow2(-53), 1.0},                           // halfway, down to the even 1
        {1 + 3 * pow2(-53), 0x1.0000000000002p+0},      // halfway, up to the even
        {1 + pow2(-53) + pow2(-300), 0x1.0000000000001p+0},  // just past halfway
        {1 - pow2(-54), 1.0},                           // truncation gives 1 - 2^-53
        {1 - pow2(-54) - pow2(-300), 0x1.fffffffffffffp-1},
        {frac(1, 3), 0x1.5555555555555p-2},
        {frac(2, 3), 0x1.5555555555555p-1},             // rounds down, unlike 1/3's tail
        {frac(1, 10), 0.1},
        {frac(-1, 3), -0x1.5555555555555p-2},
        {pow2(-1075), 0.0},                             // half the smallest: tie to 0
        {pow2(-1075) + pow2(-2000), 0x1p-1074},         // just past it: the smallest
        {3 * pow2(-1075), 0x1p-1073},                   // 1.5 units: tie up to 2
        {5 * pow2(-1075), 0x1p-1073},                   // 2.5 units: tie down to 2
        {pow2(-1022) - pow2(-1075), 0x1p-1022},         // subnormal carries into normal
        {pow2(-1022) - 3 * pow2(-1075), 0x0.ffffffffffffep-1022},
        {mpq_class(1, mpz_class(mpz_class(10) * mpz_class("1" + std::string(399, '0')))),
         0.0},                                          // 10^-400, far below
        {pow2(1024) - pow2(970), INFINITY},             // DBL_MAX + half: tie to 2^1024
        {pow2(1024) - pow2(970) - frac(1, 2), DBL_MAX}, // just below that tie
        {pow2(1024), INFINITY},
        {pow2(5000), INFINITY},                         // far beyond: no long shifts
        {-(pow2(1024) - pow2(970)), -INFINITY},
        {-pow2(-1076), -0.0},                           // rounds to zero, keeps the sign
        {frac(0, 1), 0.0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.v.get_str());
        double got = nearest(r.v);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(r.want))
            << hex(got) << " against " << hex(r.want);
    }
}

// Where numerator and denominator fit a double's significand, nearest divides doubles;
// the same value with both multiplied by 3 * 2^64 takes the integer path. The two agree
// bit for bit: at the edges of the fast path (2^53, and 2^53 + 1 just past it), on
// quotients of every size, and on random pairs of 1 to 53 bits.
TEST(nearest, wordpath)
{
    const mpz_class two53 = mpz_class(1) << 53;
    std::vector<mpq_class> vs = {
        mpq_class(two53, 3), mpq_class(two53 + 1, 3), mpq_class(3, two53),
        mpq_class(1, two53 + 1), mpq_class(two53 - 1, two53), mpq_class(-7, 10),
        mpq_class(two53, 1), mpq_class(1, 1), mpq_class(-1, two53),
    };
    std::mt19937_64 gen(20261222);
    for (int i = 0; i < 20000; i++) {
        mpz_class n = static_cast<unsigned long>(gen() >> (11 + gen() % 53));
        mpz_class d = static_cast<unsigned long>(gen() >> (11 + gen() % 53)) + 1;
        vs.push_back(mpq_class(i % 2 ? -n : n, d));
    }
    mpz_class scale = mpz_class(3) << 64;
    for (const mpq_class &v : vs) {
        SCOPED_TRACE(v.get_str());
        mpq_class big;  // the same value, far from lowest terms
        big.get_num() = v.get_num() * scale;
        big.get_den() = v.get_den() * scale;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(nearest(v)), std::bit_cast<std::uint64_t>(nearest(big)));
    }
}

// Every finite double is its own nearest double: random bit patterns reach every binade,
// the subnormals included.
TEST(nearest, roundtrip)
{
    std::mt19937_64 gen(20261201);
    for (int i = 0; i < 20000; i++) {
        double v = std::bit_cast<double>(gen());
        if (!std::isfinite(v) || v == 0.0)
            continue;
        SCOPED_TRACE(hex(v));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(nearest(exact(v))), std::bit_cast<std::uint64_t>(v));
    }
}

TEST(expansion, convergents)
{
    const struct {
        mpq_class f;
        long maxq;
        std::vector<step> want;
    } rows[] = {
        {x14159, 113, {{7, 1, 7}, {15, 15, 106}, {1, 16, 113}}},  // bound met exactly
        {x14159, 112, {{7, 1, 7}, {15, 15, 106}}},
        {x14159, 7, {{7, 1, 7}}},
        {x14159, 6, {}},                                          // even a0 is too large
        {frac(1, 2), 0, {{2, 1, 2}}},                             // ends on f itself
        {frac(3, 4), 0, {{1, 1, 1}, {3, 3, 4}}},                  // first convergent 1/1
        {frac(3, 4), 1, {{1, 1, 1}}},
        {pow2(-1074), 0, {{mpz_class(pow2(1074)), 1, mpz_class(pow2(1074))}}},  // GMP's need
        {frac(0, 1), 0, {}},                                      // outside (0, 1)
        {frac(1, 1), 0, {}},
        {frac(-1, 2), 0, {}},
        {frac(3, 2), 0, {}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.f.get_str() + " maxq " + std::to_string(r.maxq));
        std::vector<step> got = expansion(r.f, r.maxq);
        ASSERT_EQ(got.size(), r.want.size());
        for (std::size_t k = 0; k < got.size(); k++) {
            EXPECT_EQ(got[k].term, r.want[k].term) << "term " << k;
            EXPECT_EQ(got[k].p, r.want[k].p) << "term " << k;
            EXPECT_EQ(got[k].q, r.want[k].q) << "term " << k;
        }
    }
}

// Whole expansions of long fractions end on f, in the shortest form (a last term of 1
// would be the other spelling of the same value), with each convergent next to the last:
// p*q' - p'*q = +1 or -1, which also says each is in lowest terms.
TEST(expansion, whole)
{
    for (double v : {3.14159 - 3, 0.1, 0x1.fffffffffffffp-1, 0x1.23456789abcdep-1000,
                     0x0.0000000000001p-1022, 0.5 + 0x1p-53}) {
        SCOPED_TRACE(hex(v));
        mpq_class f = exact(v);
        std::vector<step> got = expansion(f, 0);
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(mpq_class(got.back().p, got.back().q), f);
        if (got.size() > 1) {
            EXPECT_GE(got.back().term, 2);
        }
        for (std::size_t k = 1; k < got.size(); k++) {
            mpz_class det = got[k].p * got[k - 1].q - got[k - 1].p * got[k].q;
            EXPECT_EQ(abs(det), 1) << "convergent " << k;
            EXPECT_GE(got[k].term, 1) << "term " << k;
        }
    }
}

TEST(limitboth, edges)
{
    const mpz_class top = 2147483647;  // 2^31 - 1, the largest bound the program takes
    const struct {
        mpq_class f;
        mpz_class n;
        mpq_class best, below, above;
    } rows[] = {
        {frac(0, 1), 1, frac(0, 1), frac(0, 1), frac(0, 1)},       // f = 0 is within any bound
        {frac(1, 2), 1, frac(0, 1), frac(0, 1), frac(1, 1)},       // tie: the convergent 0/1
        {pow2(-2), 2, frac(0, 1), frac(0, 1), frac(1, 2)},         // 1/(2n), n = 2: tie to 0
        {pow2(-31), mpz_class(pow2(30)), frac(0, 1), frac(0, 1), 1 / pow2(30)},
        {1 - pow2(-2), 2, frac(1, 1), frac(1, 2), frac(1, 1)},     // 1 - 1/(2n): tie to 1
        {1 - pow2(-31), mpz_class(pow2(30)), frac(1, 1), 1 - pow2(-30), frac(1, 1)},
        {frac(3, 8), 8, frac(3, 8), frac(3, 8), frac(3, 8)},       // exact within the bound
        {frac(3, 8), 7, frac(2, 5), frac(1, 3), frac(2, 5)},       // one below it
        {x14159, 1, frac(0, 1), frac(0, 1), frac(1, 1)},
        {x14159, 7, frac(1, 7), frac(0, 1), frac(1, 7)},
        {x14159, 100, frac(14, 99), frac(14, 99), frac(1, 7)},     // a semiconvergent wins
        {x14159, 106, frac(15, 106), frac(15, 106), frac(1, 7)},
        {x14159, 113, frac(16, 113), frac(15, 106), frac(16, 113)},
        {x14159, top, frac(14159, 100000), frac(304053798, 2147424239), frac(14159, 100000)},
        {exact(0.1), top, frac(1, 10), frac(1, 10), frac(214748364, 2147483639)},
        {exact(0.99), 1, frac(1, 1), frac(0, 1), frac(1, 1)},      // rounds up to a whole
        {pow2(-1074), top, frac(0, 1), frac(0, 1), frac(1, 2147483647)},
        {1 - pow2(-53), top, frac(1, 1), frac(2147483646, 2147483647), frac(1, 1)},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.f.get_str() + " n " + r.n.get_str());
        bounded got = limitboth(r.f, 0, r.n);
        EXPECT_EQ(got.best, r.best) << got.best.get_str();
        EXPECT_EQ(got.below, r.below) << got.below.get_str();
        EXPECT_EQ(got.above, r.above) << got.above.get_str();
    }
}

TEST(simplest, edges)
{
    const mpq_class half = exact(static_cast<double>(0.5L * 0.01L));  // t of 1 %, halved
    const mpq_class x01 = exact(0.1);
    const struct {
        mpq_class f, t;
        mpz_class maxq;
        bool found;
        mpq_class want;
    } rows[] = {
        {x14159, half, 0, true, frac(11, 78)},
        {x14159, half, 78, true, frac(11, 78)},           // bound met exactly
        {x14159, half, 77, false, 0},                     // smallest denominator too large
        {exact(0.3125), exact(0.05), 0, true, frac(3, 10)},
        {exact(0.3125), exact(0.025), 0, true, frac(4, 13)},
        {frac(3, 8), 0, 8, true, frac(3, 8)},             // t = 0: f itself
        {frac(3, 8), 0, 7, false, 0},                     // t = 0: f's denominator too large
        {x01, 0, 0, true, x01},                           // t = 0: a denominator of 2^55
        {x01, 0, 2147483647, false, 0},
        {pow2(-1074), 0, 0, true, pow2(-1074)},           // one step a denominator: 2^1074
        {1 - pow2(-53), 0, 0, true, 1 - pow2(-53)},
        {frac(0, 1), 0, 0, true, frac(0, 1)},             // f = 0: the interval is 0 alone
        {frac(0, 1), 5, 0, true, frac(0, 1)},
        {exact(0.3), 2, 0, true, frac(0, 1)},             // reaches below 0: 0/1 wins
        {exact(0.3), 1, 0, true, frac(0, 1)},             // reaches exactly 0
        {exact(0.7), 10, 0, true, frac(1, 1)},            // holds 0 and 1: 1 is nearer
        {frac(1, 2), 1, 0, true, frac(1, 1)},             // [0, 1]: a tie, to the larger
        {frac(1, 4), 1, 0, true, frac(0, 1)},             // [0, 1/2]: 0 before 1/2
        {frac(4, 5), frac(1, 4), 0, true, frac(1, 1)},    // reaches 1 exactly: closed
        {frac(4, 5), frac(1, 4) - frac(1, 1000), 0, true, frac(2, 3)},
        {frac(27, 100), frac(2, 27), 0, true, frac(1, 4)},  // low end exactly 1/4
        {frac(27, 100), frac(2, 27) - frac(1, 1000000), 0, true, frac(2, 7)},
        {frac(3, 10), frac(1, 9), 0, true, frac(1, 3)},   // high end exactly 1/3
        {pow2(-40), pow2(-10), 0, true, frac(1, 1) / mpz_class("1098438933505")},
        {pow2(-40), pow2(-10), 2147483647, false, 0},
        {pow2(-30), pow2(-40), 2147483647, true, pow2(-30)},
        {frac(1, 3), frac(-1, 100), 0, false, 0},         // t < 0: misuse, no interval
        {frac(1, 1), frac(1, 100), 0, false, 0},          // f outside [0, 1)
        {frac(-1, 3), frac(1, 100), 0, false, 0},
    };
    const mpq_class untouched = frac(7, 9);
    for (const auto &r : rows) {
        SCOPED_TRACE(r.f.get_str() + " t " + r.t.get_str() + " maxq " + r.maxq.get_str());
        mpq_class got = untouched;
        EXPECT_EQ(simplest(r.f, r.t, r.maxq, got), r.found);
        EXPECT_EQ(got, r.found ? r.want : untouched) << got.get_str();
    }
}

TEST(nearestmultiple, values)
{
    const struct {
        mpq_class f;
        mpz_class n;
        mpq_class want;
    } rows[] = {
        {exact(0.3125), 64, frac(5, 16)},          // exact multiple, reduced
        {exact(0.71875), 32, frac(23, 32)},
        {exact(0.71875), 16, frac(3, 4)},          // 11.5 sixteenths: away from zero
        {exact(0.99), 8, frac(1, 1)},              // up to a whole
        {frac(0, 1), 5, frac(0, 1)},
        {frac(1, 2), 1, frac(1, 1)},               // n = 1: the tie goes up
        {exact(0.49), 1, frac(0, 1)},
        {frac(3, 8), 4, frac(1, 2)},               // 1.5 quarters: 2/4, reduced
        {frac(1, 6), 4, frac(1, 4)},
        {exact(0.1), 2147483647, frac(214748365, 2147483647)},
        {frac(-3, 8), 4, frac(-1, 2)},             // a negative f: away from zero too
        {frac(2, 7), 0, frac(2, 7)},               // n below 1: f as it was
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.f.get_str() + " n " + r.n.get_str());
        EXPECT_EQ(nearestmultiple(r.f, r.n), r.want);
    }
}

// Random fractions to scan: exact doubles of every size down to 2^-60 (long denominators,
// small terms) and fractions with small denominators (which often lie within the bound,
// and give ties).
static mpq_class randomfrac(std::mt19937_64 &gen)
{
    if (gen() % 2 == 0) {
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        int e = static_cast<int>(gen() % 60);
        return fracpart(std::ldexp(unit(gen), -e));
    }
    long den = static_cast<long>(gen() % 5000) + 1;
    return frac(static_cast<long>(gen() % static_cast<unsigned long>(den)), den);
}

// best, below and above against every fraction p/q with q up to n: the nearest, a tie to
// the smaller denominator (Python's rule, the same as "to the convergent"), and the
// nearest on each side.
TEST(limitboth, scan)
{
    std::mt19937_64 gen(31415926);
    for (int i = 0; i < 300; i++) {
        mpq_class f = randomfrac(gen);
        long n = i < 20 ? i + 1 : static_cast<long>(gen() % 3000) + 1;
        SCOPED_TRACE(f.get_str() + " n " + std::to_string(n));

        mpq_class best, below = 0, above = 1, err = 2;
        for (long q = 1; q <= n; q++) {
            mpz_class lo;
            mpz_class scaled = f.get_num() * q;
            mpz_fdiv_q(lo.get_mpz_t(), scaled.get_mpz_t(), f.get_den_mpz_t());
            for (const mpz_class &p : {lo, mpz_class(lo + 1)}) {
                mpq_class c(p, q);
                c.canonicalize();
                mpq_class e = abs(c - f);
                // Python's tie rule; at n = 1 and f = 1/2 both have denominator 1 and the
                // first seen, the floor, stays
                bool tied = e == err && c.get_den() < best.get_den();
                if (e < err || tied)
                    best = c, err = e;
                if (c <= f && c > below)
                    below = c;
                if (c >= f && c < above)
                    above = c;
            }
        }
        bounded got = limitboth(f, 0, n);
        EXPECT_EQ(got.best, best) << got.best.get_str() << " against " << best.get_str();
        EXPECT_EQ(got.below, below) << got.below.get_str() << " against " << below.get_str();
        EXPECT_EQ(got.above, above) << got.above.get_str() << " against " << above.get_str();
    }
}

// The walk (walk.h) at both of its instances, machine words and GMP's integers, against
// the continued fractions worked out here in rationals: over one number and over two
// ends, to the end, to where the ends part and to a denominator bound, the convergents
// taken, why it ended and the ends it leaves. Rows of the edges (equal ends, an end that
// is an integer, ends that part at once, near 2^63) and random ends of every length.
namespace {

struct walkrow {
    mpq_class lo, hi;  // hi == lo: one number
    mpz_class bound;   // 0: none
};

struct walkseen {
    std::vector<std::string> taken;  // "t p/q" of each convergent taken
    walked why = walked::ended;
    std::string ends;                // the ends left, "x/y x/y"
};

// The reference: the terms of lo and hi by floors and reciprocals of rationals.
walkseen reference(const walkrow &r)
{
    walkseen w;
    mpq_class a = r.lo, b = r.hi;
    mpz_class p = 1, q = 0, p0 = 0, q0 = 1;
    bool aended = false, bended = false;
    for (;;) {
        if (aended || bended) {
            w.why = walked::ended;
            break;
        }
        mpz_class ta, tb;
        mpz_fdiv_q(ta.get_mpz_t(), a.get_num_mpz_t(), a.get_den_mpz_t());
        mpz_fdiv_q(tb.get_mpz_t(), b.get_num_mpz_t(), b.get_den_mpz_t());
        if (ta != tb) {
            w.why = walked::parted;
            break;
        }
        mpz_class np = ta * p + p0, nq = ta * q + q0;
        if (r.bound > 0 && nq > r.bound) {
            w.why = walked::stopped;
            break;
        }
        w.taken.push_back(ta.get_str() + " " + np.get_str() + "/" + nq.get_str());
        p0 = p, q0 = q, p = np, q = nq;
        a -= ta, b -= tb;
        aended = a == 0, bended = b == 0;
        if (!aended)
            a = 1 / a;
        if (!bended)
            b = 1 / b;
    }
    auto end = [](const mpq_class &v, bool ended) {
        return ended ? std::string("end") : v.get_str();
    };
    w.ends = end(a, aended) + " " + end(b, bended);
    return w;
}

template <class Int>
std::string text(const Int &v)
{
    if constexpr (std::is_same_v<Int, mpz_class>)
        return v.get_str();
    else
        return std::to_string(v);
}

// The walk at the instance Int, the ends' integers as they are (lowest terms or not).
template <class Int>
walkseen walked(const walkrow &r, const mpz_class &ln, const mpz_class &ld, const mpz_class &hn,
                const mpz_class &hd)
{
    auto in = [](const mpz_class &v) {
        if constexpr (std::is_same_v<Int, mpz_class>)
            return v;
        else
            return static_cast<Int>(mpz_get_ui(v.get_mpz_t()));
    };
    Int bound = in(r.bound);
    walkseen w;
    auto test = [&](const Int &t, const Int &p, const Int &q, const Int &, const Int &,
                    const cfstate<Int> &) {
        if (!iszero(bound) && q > bound)
            return verdict::refuse;
        w.taken.push_back(text(t) + " " + text(p) + "/" + text(q));
        return verdict::take;
    };
    cfend<Int> lo{in(ln), in(ld)}, hi{in(hn), in(hd)};
    cfstate<Int> c;
    w.why = walk(lo, r.lo == r.hi ? nullptr : &hi, c, test);
    if (r.lo == r.hi)
        hi = lo;
    auto end = [](const cfend<Int> &e) {
        if (iszero(e.y))
            return std::string("end");
        mpq_class v(mpz_class(text(e.x)), mpz_class(text(e.y)));
        v.canonicalize();
        return v.get_str();
    };
    w.ends = end(lo) + " " + end(hi);
    return w;
}

}  // namespace

TEST(walk, instances)
{
    const mpz_class edge = (mpz_class(1) << 63) - 1;
    std::vector<walkrow> rows = {
        {frac(355, 113), frac(355, 113), 0},       // to the end
        {frac(355, 113), frac(355, 113), 100},     // to a bound
        {x14159, x14159, 0},
        {frac(3, 1), frac(3, 1), 0},               // an integer: one term
        {frac(0, 1), frac(0, 1), 0},
        {frac(1, 3), frac(1, 2), 0},               // parted at the second term
        {frac(2, 7), frac(3, 10), 0},
        {frac(1, 2), frac(2, 3), 0},               // one end an integer's reciprocal
        {frac(7, 2), frac(5, 1), 0},               // parted at once
        {frac(355, 113), frac(22, 7), 0},          // 22/7 is a convergent of the other
        {mpq_class(edge - 1, edge), mpq_class(edge - 2, edge - 1), 0},
        {mpq_class(1, edge), mpq_class(2, edge), 0},
    };
    std::mt19937_64 gen(1414213);
    for (int i = 0; i < 3000; i++) {
        auto draw = [&] { return mpz_class(static_cast<unsigned long>(gen() >> (1 + gen() % 62))); };
        mpz_class d = draw() + 1, n = draw() % (d * 4);
        mpq_class lo(n, d);
        lo.canonicalize();
        mpq_class hi = lo;
        if (i % 2 == 1) {  // a second end near the first
            mpz_class d2 = d + gen() % 1000, n2 = n * d2 / d + gen() % 3;
            hi = mpq_class(n2, d2);
            hi.canonicalize();
        }
        rows.push_back({lo, hi, i % 3 == 0 ? mpz_class(draw()) : mpz_class(0)});
    }
    for (const walkrow &r : rows) {
        SCOPED_TRACE(r.lo.get_str() + " " + r.hi.get_str() + " bound " + r.bound.get_str());
        walkseen want = reference(r);
        const mpz_class &ln = r.lo.get_num(), &ld = r.lo.get_den(), &hn = r.hi.get_num(),
                        &hd = r.hi.get_den();
        std::vector<walkseen> got = {walked<mpz_class>(r, ln, ld, hn, hd)};
        // the same ends far from lowest terms take GMP's integers the same way
        mpz_class k = mpz_class(1) << 70;
        got.push_back(walked<mpz_class>(r, ln * k, ld * k, hn * k, hd * k));
        bool words = true;
        for (const mpz_class *v : {&ln, &ld, &hn, &hd, &r.bound})
            words = words && mpz_sizeinbase(v->get_mpz_t(), 2) <= 63;
        if (words)
            got.push_back(walked<u64>(r, ln, ld, hn, hd));
        for (const walkseen &g : got) {
            EXPECT_EQ(g.taken, want.taken);
            EXPECT_EQ(static_cast<int>(g.why), static_cast<int>(want.why));
            EXPECT_EQ(g.ends, want.ends);
        }
    }
}

// limitboth's word steps against its steps in GMP's integers, which the same x takes
// with its numerator and denominator both multiplied by 2^64: the same terms, the same
// fractions. Rows past the bounds (within them the answer is x itself, and the scaled x
// would not be seen as within): ties, each bound binding alone, both, a whole part.
TEST(limitboth, words)
{
    const mpz_class scale = mpz_class(1) << 64;
    struct row {
        mpq_class x;
        mpz_class m, n;
    };
    std::vector<row> rows = {
        {frac(1, 2), 0, 1}, {frac(3, 4), 1, 2}, {frac(5, 12), 3, 0}, {x14159, 0, 113},
        {frac(314159, 100000), 355, 1000}, {frac(314159, 100000), 10, 0},
        {frac(2718281828, 1000000000), 49, 50}, {frac(7, 1000003), 0, 1000002},
        {frac(1, 3), 1, 0}, {frac(2, 7), 1, 3},
    };
    std::mt19937_64 gen(2718281);
    for (int i = 0; i < 2000; i++) {
        mpz_class d = static_cast<unsigned long>(gen() >> (1 + gen() % 62)) + 2;
        mpz_class n = static_cast<unsigned long>(gen() >> 1) % (d.get_ui() * 4);
        mpq_class x(n, d);
        x.canonicalize();
        auto bound = [&] { return mpz_class(static_cast<unsigned long>(gen() >> (1 + gen() % 62))); };
        mpz_class mb = gen() % 3 == 0 ? mpz_class(0) : bound(), nb = mb == 0 ? bound() + 1 : bound();
        rows.push_back({x, mb, nb});
    }
    for (const row &r : rows) {
        bool within = (r.m == 0 || abs(r.x.get_num()) <= r.m) && (r.n == 0 || r.x.get_den() <= r.n);
        if (within)
            continue;
        SCOPED_TRACE(r.x.get_str() + " m " + r.m.get_str() + " n " + r.n.get_str());
        mpq_class wide;  // the same value, far from lowest terms
        wide.get_num() = r.x.get_num() * scale;
        wide.get_den() = r.x.get_den() * scale;
        bounded word = limitboth(r.x, r.m, r.n), big = limitboth(wide, r.m, r.n);
        EXPECT_EQ(word.best, big.best) << word.best.get_str();
        EXPECT_EQ(word.below, big.below) << word.below.get_str();
        EXPECT_EQ(word.above, big.above) << word.above.get_str();
    }
}

// simplest against a scan of denominators from 1 up: the first q whose multiples reach
// into the interval, and among those multiples the nearest f, a tie to the larger. The
// result must lie in the interval, no smaller denominator may, and it must be the nearest
// of its own. Tolerances from 10^-6 keep the scan short.
TEST(simplest, scan)
{
    std::mt19937_64 gen(27182818);
    std::uniform_real_distribution<double> logt(-6.0, 0.5);
    for (int i = 0; i < 400; i++) {
        mpq_class f = randomfrac(gen);
        if (f < mpq_class(1, 1000))
            f += mpq_class(1, 1000);  // a small f has a narrow interval: a long scan
        mpq_class t = exact(std::pow(10.0, logt(gen)));
        long maxq = gen() % 3 == 0 ? static_cast<long>(gen() % 200) + 1 : 0;
        SCOPED_TRACE(f.get_str() + " t " + t.get_str() + " maxq " + std::to_string(maxq));
        mpq_class lo = f - t * f;
        mpq_class hi = f + t * f;

        bool found = false;
        mpq_class want;
        for (long q = 1; !found && (maxq <= 0 || q <= maxq); q++) {
            mpz_class first, last;  // the multiples of 1/q in [lo, hi]: first/q to last/q
            mpq_class a = lo * q, b = hi * q;
            mpz_cdiv_q(first.get_mpz_t(), a.get_num_mpz_t(), a.get_den_mpz_t());
            mpz_fdiv_q(last.get_mpz_t(), b.get_num_mpz_t(), b.get_den_mpz_t());
            for (mpz_class p = first; p <= last; p++) {
                mpq_class c(p, q);
                c.canonicalize();
                if (!found || abs(c - f) < abs(want - f) || (abs(c - f) == abs(want - f) && c > want))
                    want = c;
                found = true;
            }
        }
        mpq_class got = -1;
        EXPECT_EQ(simplest(f, t, maxq, got), found);
        if (found) {
            EXPECT_EQ(got, want) << got.get_str() << " against " << want.get_str();
        }
    }
}

// Euclid's steps one at a time: the first convergent p/q of f within the relative error
// t on the side asked for (|p/q - f| <= t f, in integers), or equal to f.
static mpq_class stepwithin(const mpq_class &f, const mpq_class &t, int side)
{
    const mpz_class &n = f.get_num(), &d = f.get_den();
    mpz_class num = n, den = d, p0 = 1, q0 = 0, p1 = 0, q1 = 1, a, r;
    mpz_class tnn = t.get_num() * n;
    for (int k = 0;; k++) {
        mpz_fdiv_qr(a.get_mpz_t(), r.get_mpz_t(), den.get_mpz_t(), num.get_mpz_t());
        mpz_class p = a * p1 + p0, q = a * q1 + q0;
        bool there = side == 0 || r == 0 || (k % 2 == 0) == (side > 0);
        // r is |p d - q n|, and |p/q - f| <= t f is r t.den <= t.num n q; where the bit
        // lengths of the two sides are far apart, they decide it
        auto bits = [](const mpz_class &x) {
            return static_cast<long>(mpz_sizeinbase(x.get_mpz_t(), 2));
        };
        long gap = bits(r) + bits(t.get_den()) - bits(tnn) - bits(q);
        bool in = r == 0 || gap < -2 || (gap < 3 && r * t.get_den() <= tnn * q);
        if (r == 0 || (there && in))
            return mpq_class(p, q);
        p0 = p1, q0 = q1, p1 = p, q1 = q;
        den = num;
        num = r;
    }
}

// Fractions whose denominators fit 63 bits walk in machine words; the words give what
// Euclid's steps in GMP's integers give, up to the edge of the word path (2^63 - 1, and
// 2^63 just past it) and at tolerances from loose to none.
TEST(firstwithin, words)
{
    std::mt19937_64 gen(20261222);
    std::vector<mpq_class> fs = {frac(1, 3), frac(355 - 339, 113)};
    mpz_class edge = (mpz_class(1) << 63) - 1;
    fs.push_back(mpq_class(edge - 2, edge));
    fs.push_back(mpq_class(5, edge + 1));
    for (int i = 0; i < 300; i++) {
        mpz_class d = static_cast<unsigned long>(gen() >> (1 + gen() % 60)) + 2;
        mpz_class n = static_cast<unsigned long>(gen()) % (d.get_ui() - 1) + 1;
        fs.push_back(mpq_class(n, d));
        fs.back().canonicalize();
    }
    for (const mpq_class &f : fs)
        for (int e : {0, 2, 4, 9, 17, 40}) {
            mpz_class p;
            mpz_ui_pow_ui(p.get_mpz_t(), 10, static_cast<unsigned long>(e));
            mpq_class t(1, p);
            for (int side : {0, -1, 1}) {
                SCOPED_TRACE(f.get_str() + " 1e-" + std::to_string(e) + " side " +
                             std::to_string(side));
                choosing c;
                c.t = t;
                c.side = side;
                EXPECT_EQ(choose(0, f, c).r, stepwithin(f, t, side));
            }
        }
}

// A long fraction's first convergent within a tolerance, found by halving (cfterms and a
// search over the products of its terms), against Euclid's steps one at a time: the same
// convergent at every tolerance and on every side. The fractions are long enough to take
// the halving path, with tolerances met early, midway (about 10^-n/2 for n digits) and
// only by the fraction itself; 0.(3) followed by digits makes a run of equal terms.
TEST(firstwithin, halving)
{
    gmp_randclass rnd(gmp_randinit_default);
    rnd.seed(7);
    std::vector<mpq_class> fs;
    for (unsigned long bits : {45000ul, 70000ul}) {
        mpz_class d = rnd.get_z_bits(bits) + 1, n = rnd.get_z_range(d - 1) + 1;
        fs.push_back(mpq_class(n, d));
        fs.back().canonicalize();
    }
    mpz_class ten;
    mpz_ui_pow_ui(ten.get_mpz_t(), 10, 15000);
    fs.push_back(mpq_class(ten / 3 * 1000 + 7, ten * 1000));  // terms 3, 3, 3, ...
    fs.back().canonicalize();
    for (const mpq_class &f : fs) {
        long digits = static_cast<long>(mpz_sizeinbase(f.get_den_mpz_t(), 10));
        for (long e : {2L, digits / 3, digits / 2, digits - 3, 2 * digits}) {
            mpz_class p;
            mpz_ui_pow_ui(p.get_mpz_t(), 10, static_cast<unsigned long>(e));
            mpq_class t(1, p);
            for (int side : {0, -1, 1}) {
                SCOPED_TRACE(std::to_string(digits) + " digits, 1e-" + std::to_string(e) +
                             ", side " + std::to_string(side));
                choosing c;
                c.t = t;
                c.side = side;
                EXPECT_EQ(choose(0, f, c).r, stepwithin(f, t, side));
            }
        }
    }
}

// A long number's nearest fractions within a bound and its simplest within a tolerance,
// which the walk finds by halving, against Euclid's steps one at a time: the last
// convergent within the bound (expansion) and its semiconvergent, and the simplest
// fraction by the descent of the Stern-Brocot tree, a run of turns a step.
TEST(walk, halving)
{
    gmp_randclass rnd(gmp_randinit_default);
    rnd.seed(11);
    for (unsigned long bits : {45000ul, 70000ul}) {
        mpz_class d = rnd.get_z_bits(bits) + 1, n = rnd.get_z_range(d - 1) + 1;
        mpq_class f(n, d);
        f.canonicalize();
        long digits = static_cast<long>(mpz_sizeinbase(f.get_den_mpz_t(), 10));
        for (long e : {5L, digits / 3, digits / 2, digits - 3}) {
            SCOPED_TRACE(std::to_string(digits) + " digits, 10^" + std::to_string(e));
            mpz_class bound;
            mpz_ui_pow_ui(bound.get_mpz_t(), 10, static_cast<unsigned long>(e));
            std::vector<step> steps = expansion(f, bound);
            ASSERT_GE(steps.size(), 2u);
            const step &last = steps.back(), &before = steps[steps.size() - 2];
            mpz_class k = (bound - before.q) / last.q;
            mpq_class conv(last.p, last.q), semi(before.p + k * last.p, before.q + k * last.q);
            bounded got = limitboth(f, 0, bound);
            EXPECT_EQ(got.below, conv < semi ? conv : semi);
            EXPECT_EQ(got.above, conv < semi ? semi : conv);

            // the simplest within 10^-2e, by the tree's descent on [lo, hi]
            mpq_class t(1, bound * bound), lo = f - t * f, hi = f + t * f, want;
            mpz_class ln = lo.get_num(), ld = lo.get_den(), hn = hi.get_num(), hd = hi.get_den();
            mpz_class p = 1, q = 0, p1 = 0, q1 = 1;
            for (;;) {
                mpz_class c;  // the smallest integer at or above lo
                mpz_cdiv_q(c.get_mpz_t(), ln.get_mpz_t(), ld.get_mpz_t());
                bool in = c * hd <= hn;
                mpz_class w = in ? c : mpz_class(c - 1);
                mpz_class np = w * p + p1, nq = w * q + q1;
                p1 = p, q1 = q, p = np, q = nq;
                if (in)
                    break;
                mpz_class l2 = hd, m2 = hn - w * hd;
                hn = ld, hd = ln - w * ld;
                ln = l2, ld = m2;
            }
            mpq_class r;
            ASSERT_TRUE(simplest(f, t, 0, r));
            EXPECT_EQ(r, mpq_class(p, q));
        }
    }
}

