// fuzz_approx: the dialogue's expansion (expand) over any x and tolerance, convergent
// over any term table and index, gcd over any pair of 32-bit integers.
//
// Data: a mode letter, then
//   c  x NUL tol            expand(x, tol), both read by strtod ("0.14159", "0x1p-31", "nan")
//   C  16 bytes             expand of the two doubles of those bits
//   t  n a0 a1 ...          convergent(n) over whole terms from 1 to 2^40 (strtoull, modulo),
//                           checked against exact arithmetic
//   v  n a0 a1 ...          convergent(n) over any doubles (strtod)
//   V  2 bytes, 8-byte terms  convergent of the int16 n over any bit patterns
//   g  a b                  gcd of the low 32 bits of a and b (strtoll)
//   G  8 bytes              gcd of the two int32 of those bits
// Numbers in a list are separated by white space; terms not given are 1.
#include "expand.h"
#include "memio.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>

static void checkexpand(double x, double tol);
static void checkconvergent(std::int16_t n, bool whole);
static void checkgcd(std::int32_t a, std::int32_t b);
static std::int16_t readterms(const char *s, bool whole);

static termtable terms;  // the table that convergent reads, filled from the data

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    auto mode = static_cast<char>(take<std::uint8_t>(data, size));
    switch (mode) {
    case 'c': {
        double x = std::strtod(field(data, size).c_str(), nullptr);
        double tol = std::strtod(field(data, size).c_str(), nullptr);
        checkexpand(x, tol);
        break;
    }
    case 'C': {
        double x = take<double>(data, size);
        double tol = take<double>(data, size);
        checkexpand(x, tol);
        break;
    }
    case 't':
    case 'v': {
        std::string list(reinterpret_cast<const char *>(data), size);
        std::int16_t n = readterms(list.c_str(), mode == 't');
        checkconvergent(n, mode == 't');
        break;
    }
    case 'V': {
        auto n = take<std::int16_t>(data, size);
        terms.fill(1.0);
        for (int k = 0; k < maxterms && size >= sizeof(double); ++k)
            terms[k] = take<double>(data, size);
        checkconvergent(n, false);
        break;
    }
    case 'g': {
        char *end = nullptr;
        std::string list(reinterpret_cast<const char *>(data), size);
        long long a = std::strtoll(list.c_str(), &end, 0);
        long long b = std::strtoll(end, nullptr, 0);
        checkgcd(static_cast<std::int32_t>(a), static_cast<std::int32_t>(b));
        break;
    }
    case 'G': {
        auto a = take<std::int32_t>(data, size);
        auto b = take<std::int32_t>(data, size);
        checkgcd(a, b);
        break;
    }
    default:
        break;
    }
    return 0;
}

// Fill the term table from s, "n a0 a1 ...", and return n in 16 bits. Whole terms are
// brought into 1 to 2^40; the rest of the table is 1.
static std::int16_t readterms(const char *s, bool whole)
{
    char *end = nullptr;
    auto n = static_cast<std::int16_t>(std::strtoll(s, &end, 0));
    terms.fill(1.0);
    for (int k = 0; k < maxterms; ++k) {
        s = end;
        double t;
        if (whole)
            t = static_cast<double>(std::strtoull(s, &end, 0) % (1ULL << 40) + 1);
        else
            t = std::strtod(s, &end);
        if (end == s)
            break;
        terms[k] = t;
    }
    return n;
}

// The convergent left in num and den: 0 <= num <= den in lowest terms, 0/1 for x outside
// (0, 1) and for x of 2^-31 or less, never further from x than x itself, and the first
// convergent 1/a0 once the tolerance is 100 % or more.
static void checkexpand(double x, double tol)
{
    expanded e;
    expand(x, tol, e);
    std::int32_t num = e.num, den = e.den;
    std::string what = std::to_string(num) + "/" + std::to_string(den);
    require(den >= 1 && num >= 0 && num <= den, "0 <= num <= den, den >= 1", what);
    require(std::gcd(num, den) == 1, "the convergent is in lowest terms", what);
    if (!(x > 0.0 && x < 1.0))
        require(num == 0 && den == 1, "0/1 for x outside (0, 1)", what);
    if (x > 0.0 && x <= 0x1p-31)
        require(num == 0 && den == 1, "0/1 when the first term leaves 32 bits", what);
    if (num != 0) {
        auto lx = static_cast<long double>(x);
        long double off = std::fabs(static_cast<long double>(num) / den - lx);
        require(off <= lx * (1 + 0x1p-60L), "the error is at most 100 %", what);
    }
    // The expansion starts from an error of 1e6, so a tolerance that high takes no term.
    if (tol >= 1.0 && tol < 1e6 && x > 0x1p-31 && x < 1.0)
        require(num == 1, "at 100 % the first convergent suffices", what);
}

// convergent(n): refused, leaving *p and *q, outside 0 to 99; for whole terms it agrees
// with the exact forward recurrence, fitting exactly when that fits in 32 bits.
static void checkconvergent(std::int16_t n, bool whole)
{
    constexpr std::int32_t mark = 0x5eed;
    std::int32_t p = mark, q = -mark;
    bool ok = convergent(terms, n, &p, &q);
    std::string what = std::to_string(n) + ": " + std::to_string(p) + "/" + std::to_string(q);
    if (!ok)
        require(p == mark && q == -mark, "a refused convergent leaves p and q", what);
    if (n < 0 || n >= maxterms) {
        require(!ok, "an index outside 0 to 99 is refused", what);
        return;
    }
    if (!whole)
        return;

    // [0; a0, ..., an] from the front, exactly; every value grows with k, so once one
    // passes 2^62 the convergent cannot fit and the recurrence stops.
    constexpr __int128 cap = static_cast<__int128>(1) << 62;
    __int128 h2 = 1, h1 = 0;  // numerators h(-1) and h(0) of [0; ...]
    __int128 k2 = 0, k1 = 1;  // denominators k(-1) and k(0)
    __int128 h = 0, k = 1;
    bool big = false;
    for (int i = 0; i <= n && !big; ++i) {
        auto a = static_cast<__int128>(terms[i]);
        h = a * h1 + h2;
        k = a * k1 + k2;
        h2 = h1, h1 = h, k2 = k1, k1 = k;
        big = h > cap || k > cap;
    }
    bool fits = !big && h <= INT32_MAX && k <= INT32_MAX;
    require(ok == fits, "a convergent is given exactly when it fits in 32 bits", what);
    if (ok) {
        require(p == h && q == k, "the convergent of the exact recurrence", what);
        require(std::gcd(p, q) == 1, "the convergent is in lowest terms", what);
    }
}

// gcd(a, b): 1 for (0, 0), b for a = 0, else a divisor of both as large as the greatest.
static void checkgcd(std::int32_t a, std::int32_t b)
{
    std::int32_t g = gcd(a, b);
    std::string what = std::to_string(a) + ", " + std::to_string(b) + ": " + std::to_string(g);
    if (a == 0 && b == 0) {
        require(g == 1, "gcd(0, 0) is 1", what);
        return;
    }
    if (a == 0)
        require(g == b, "gcd(0, b) is b", what);
    std::int64_t wide = g;
    require(g != 0 && a % wide == 0 && b % wide == 0, "the result divides both", what);
    require(std::abs(wide) == std::gcd(std::int64_t{a}, std::int64_t{b}), "it is the greatest",
            what);
}
