// libcalls: the library's calls, each against a C loop doing the least the same answer
// takes, over the batch's million numbers (numbers.h, the same seed), in this process:
//   approximate(x, request{}) against the dialogue's expansion in x87 extended precision
//   with the recurrence of the convergents in 64-bit integers (goal: at most 1.5 times);
//   way::maxden with a bound of 1000 against the bounded continued fraction of x's exact
//   value m / 2^k in 128-bit integers (goal: at most 2 times).
// Each pair is timed five times, which first alternating, and the median ratio printed.
#include <ratapprox/ratapprox.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "numbers.h"

using u128 = unsigned __int128;

// The first convergent of x's fractional part within tol of it, relative, as the
// dialogue expands it: each reciprocal in x87 extended precision rounded to a double, its
// floor in double precision, the error of each convergent in extended precision.
static long long cdialogue(double x, double tol)
{
    double f = x - std::floor(x), r = f;
    long long p0 = 1, q0 = 0, p1 = 0, q1 = 1;
    while (r != 0) {
        r = static_cast<double>(1.0L / r);
        double a = std::floor(r);
        r -= a;
        long long t = static_cast<long long>(a), p = t * p1 + p0, q = t * q1 + q0;
        p0 = p1, q0 = q1, p1 = p, q1 = q;
        long double e = (static_cast<long double>(p) / q - f) / f;
        if (std::fabs(e) <= tol || q > (1LL << 31))
            break;
    }
    return q1;
}

// The nearest fraction to x's exact value with a denominator of at most maxd.
static long long cmaxden(double x, u128 maxd)
{
    int e;
    double m = std::frexp(x, &e);
    u128 n = static_cast<u128>(std::ldexp(m, 53)), d = 1;
    e -= 53;
    if (e >= 0)
        n <<= e;
    else
        d <<= std::min(-e, 120);
    u128 d0 = 1, d1 = 0;
    while (d != 0) {
        u128 a = n / d, r = n % d, dp = d, d2 = d0 + a * d1;
        n = d;
        d = r;
        if (d2 > maxd) {
            u128 t = (maxd - d0) / d1;
            if (2 * t > a || (2 * t == a && d0 * dp > d1 * d))
                d1 = d0 + t * d1;
            break;
        }
        d0 = d1, d1 = d2;
    }
    return static_cast<long long>(d1);
}

template <class F>
static double seconds(F f)
{
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

template <class A, class B>
static void pair(const char *what, const char *floor, double goal, A ours, B theirs)
{
    std::vector<double> ratios, a, b;
    for (int i = 0; i < 5; ++i) {
        double ta, tb;
        if (i % 2 == 0)
            ta = seconds(ours), tb = seconds(theirs);
        else
            tb = seconds(theirs), ta = seconds(ours);
        ratios.push_back(ta / tb);
        a.push_back(ta);
        b.push_back(tb);
    }
    for (std::vector<double> *v : {&ratios, &a, &b})
        std::sort(v->begin(), v->end());
    std::printf("%s: a million calls, median of 5 pairs: %.3f times %s (medians: %.1f ns "
                "against %.1f ns a call) (goal: at most %g)\n",
                what, ratios[2], floor, a[2] * 1e3, b[2] * 1e3, goal);
}

int main()
{
    std::mt19937_64 g(20261222);
    std::vector<double> xs;
    for (int i = 0; i < 1000000; ++i)
        xs.push_back(std::strtod(numbertext(g).c_str(), nullptr));
    long long sink = 0;
    pair("library approximate(x, request{})", "the C loop of its expansion", 1.5,
         [&] {
             for (double x : xs)
                 sink += ratapprox::approximate(x, ratapprox::request{}).frac.den.get_si();
         },
         [&] {
             for (double x : xs)
                 sink += cdialogue(x, 1e-4);
         });
    ratapprox::request r;
    r.how = ratapprox::way::maxden;
    r.bound = 1000;
    pair("library way::maxden 1000", "the C loop in 128-bit words", 2,
         [&] {
             for (double x : xs)
                 sink += ratapprox::approximate(x, r).frac.den.get_si();
         },
         [&] {
             for (double x : xs)
                 sink += cmaxden(x, 1000);
         });
    return sink == 42 ? 1 : 0;
}
