// The dialogue's expansion (expand), convergent and gcd: the expansions of the worked
// examples, the precision of the stopping test, and the runs that end without meeting
// the tolerance.
#include "expand.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

static expanded expansion(double x, double tol)
{
    expanded e;
    expand(x, tol, e);
    return e;
}

static std::vector<double> used(const expanded &e, int n)
{
    return {e.terms.begin(), e.terms.begin() + n};
}

TEST(expand, examples)
{
    const struct {
        double x, tol;
        std::vector<double> terms;
        std::int32_t num, den;
    } rows[] = {
        {3.14159 - 3, 0.0001, {7, 15, 1}, 16, 113},          // the default run
        {3.14159 - 3, 1.0, {7}, 1, 7},                       // first convergent suffices
        {0.5, 0.0001, {2}, 1, 2},                            // exact after one term
        {0.75, 0.0001, {1, 3}, 3, 4},
        {0.75, 1.0, {1}, 1, 1},                              // error 1/3 accepted
        {2.718281828 - 2, 0.0001, {1, 2, 1, 1, 4, 1, 1}, 51, 71},
        {1234.5678 - 1234, 0.00001, {1, 1, 3, 5, 2, 1}, 67, 118},
        {0.5, 0.0, {2}, 1, 2},                               // tol 0 met by an exact error
        {0.75, 0.0, {1, 3}, 3, 4},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.x);
        expanded e = expansion(r.x, r.tol);
        EXPECT_EQ(e.n, static_cast<int>(r.terms.size()));  // the terms used
        EXPECT_EQ(used(e, static_cast<int>(r.terms.size())), r.terms);
        EXPECT_EQ(e.num, r.num);
        EXPECT_EQ(e.den, r.den);
    }
}

// The error of 16/113 formed in extended precision is 2.0625425400227905e-05, above this
// tolerance; formed in double it would be 2.0625425400214027e-05 and stop at 16/113.
TEST(expand, extendedprecision)
{
    expanded e = expansion(3.14159 - 3, 2.062542540022e-05);
    EXPECT_EQ(used(e, 4), (std::vector<double>{7, 15, 1, 25}));
    EXPECT_EQ(e.num, 415);
    EXPECT_EQ(e.den, 2931);
}

// Runs whose tolerance is never met end on the last convergent that fits in 32 bits or on
// a remainder of 0, and every fraction they leave is a true convergent in lowest terms.
TEST(expand, tolerancenevermet)
{
    const struct {
        double x, tol;
        std::int32_t num, den;
    } rows[] = {
        {0.1, 0.0, 1, 10},                        // remainder reaches exactly 0
        {3.14159 - 3, 0.0, 14159, 100000},        // tol 0: ends on the exact decimal
        {0x1p-31, 0.0001, 0, 1},                  // first term 2^31 does not fit
        {1e-10, 0.01, 0, 1},
        {4.9406564584124654e-324, 1.0, 0, 1},     // reciprocal overflows to infinity
        {0x1.0000000000001p-31, 0.0001, 1, 2147483647},  // just inside: first term 2^31-1
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.x);
        expanded e = expansion(r.x, r.tol);
        EXPECT_EQ(e.num, r.num);
        EXPECT_EQ(e.den, r.den);
        std::int32_t p = 0, q = 1;  // the count names the convergent left in num/den
        if (e.n > 0) {
            EXPECT_TRUE(convergent(e.terms, static_cast<std::int16_t>(e.n - 1), &p, &q));
        }
        EXPECT_EQ(p, r.num);
        EXPECT_EQ(q, r.den);
    }
}

TEST(expand, outsiderange)
{
    for (double x : {0.0, -0.25, 1.0, 2.5, double{NAN}, double{INFINITY}}) {
        SCOPED_TRACE(x);
        expanded e;
        e.num = 7;
        e.den = 9;
        expand(x, 0.0001, e);
        EXPECT_EQ(e.num, 0);
        EXPECT_EQ(e.den, 1);
    }
}

// At tolerance 0 the golden ratio's remainder never dies out, so the expansion runs into
// the 32-bit bound: the result is the last Fibonacci ratio that fits.
TEST(expand, lastfitting)
{
    expanded e = expansion((std::sqrt(5.0) - 1) / 2, 0.0);
    EXPECT_GT(e.den, 1000000);
    EXPECT_LE(static_cast<std::int64_t>(e.num) + e.den, INT32_MAX);  // the next would not fit
    EXPECT_EQ(gcd(e.num, e.den), 1);
    EXPECT_LT(std::fabs(static_cast<double>(e.num) / e.den - (std::sqrt(5.0) - 1) / 2), 1e-15);
}

TEST(convergent, values)
{
    termtable terms{};
    terms[0] = 7;
    terms[1] = 15;
    terms[2] = 1;
    std::int32_t p = -1, q = -1;
    ASSERT_TRUE(convergent(terms, 0, &p, &q));
    EXPECT_EQ(p, 1);
    EXPECT_EQ(q, 7);
    ASSERT_TRUE(convergent(terms, 1, &p, &q));  // t1 / (t0 t1 + 1)
    EXPECT_EQ(p, 15);
    EXPECT_EQ(q, 106);
    ASSERT_TRUE(convergent(terms, 2, &p, &q));
    EXPECT_EQ(p, 16);
    EXPECT_EQ(q, 113);
}

TEST(convergent, refused)
{
    termtable terms{};
    std::int32_t p = 5, q = 6;
    terms[0] = 2147483648.0;  // 2^31: one past the signed range
    EXPECT_FALSE(convergent(terms, 0, &p, &q));
    terms[0] = NAN;
    EXPECT_FALSE(convergent(terms, 0, &p, &q));
    EXPECT_FALSE(convergent(terms, -1, &p, &q));   // index outside the table
    EXPECT_FALSE(convergent(terms, 100, &p, &q));
    EXPECT_EQ(p, 5);  // left as they were
    EXPECT_EQ(q, 6);
    terms[0] = 2147483647.0;
    EXPECT_TRUE(convergent(terms, 0, &p, &q));
    EXPECT_EQ(q, 2147483647);
}

// All ones give Fibonacci ratios: F(46) = 1836311903 is the last denominator in range.
TEST(convergent, fibonacci)
{
    termtable terms;
    for (double &t : terms)
        t = 1;
    std::int32_t p = 0, q = 0;
    ASSERT_TRUE(convergent(terms, 44, &p, &q));
    EXPECT_EQ(p, 1134903170);  // F(45)
    EXPECT_EQ(q, 1836311903);  // F(46)
    EXPECT_FALSE(convergent(terms, 45, &p, &q));  // F(47) = 2971215073 leaves 32 bits
}

TEST(gcd, values)
{
    const struct { std::int32_t a, b, g; } rows[] = {
        {0, 0, 1},             // defined as 1, so a division by it is safe
        {16, 113, 1},
        {12, 18, 6}, {18, 12, 6},  // either order
        {0, 5, 5}, {5, 0, 5},  // zero as the lesser operand divides nothing
        {7, 7, 7},
        {INT32_MIN, -1, -1},   // INT32_MIN / -1 would overflow in 32 bits
        {INT32_MIN, INT32_MIN, INT32_MIN},
        {1836311903, 1134903170, 1},  // consecutive Fibonacci numbers
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(testing::Message() << r.a << ", " << r.b);
        EXPECT_EQ(gcd(r.a, r.b), r.g);
    }
}
