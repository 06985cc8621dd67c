// x80 (approx/extended.h) against the x87 hardware it stands in for, on x86 alone: every
// operation the dialogue uses, over random operands drawn to meet the cases where a
// software rounding goes wrong (subnormals and the step to them, exact ties, carries into
// a new bit, the largest and smallest exponents, cancellation, overflow), each result
// compared bit for bit with long double's.
//
//   extended_test [N]   N operands a kind of operation (default 200000); prints the count
//                       of operations and the first differences, and fails on any.
#include "extended.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>

static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384, "x87's long double is the reference");

static std::mt19937_64 rng(20261226);
static long ops = 0;
static long diffs = 0;

static long double native(x80 v)
{
    long double d = 0;
    auto *b = reinterpret_cast<unsigned char *>(&d);
    std::memcpy(b, &v.sig, 8);
    std::memcpy(b + 8, &v.sexp, 2);
    return d;
}

static x80 bits(long double d)
{
    x80 v;
    const auto *b = reinterpret_cast<const unsigned char *>(&d);
    std::memcpy(&v.sig, b, 8);
    std::memcpy(&v.sexp, b + 8, 2);
    return v;
}

static bool same(x80 a, x80 b)
{
    return a.sig == b.sig && a.sexp == b.sexp;
}

static void report(const char *op, x80 a, x80 b, x80 got, x80 want)
{
    if (++diffs <= 10)
        std::printf("%s %04x:%016llx %04x:%016llx: x80 %04x:%016llx, x87 %04x:%016llx\n", op,
                    a.sexp, static_cast<unsigned long long>(a.sig), b.sexp,
                    static_cast<unsigned long long>(b.sig), got.sexp,
                    static_cast<unsigned long long>(got.sig), want.sexp,
                    static_cast<unsigned long long>(want.sig));
}

static std::uint64_t below(std::uint64_t n)
{
    return rng() % n;
}

// A significand: full random bits, a few leading bits alone (products and sums of such
// fall on ties), runs of ones (carries), or a power of two.
static std::uint64_t significand()
{
    std::uint64_t s = rng();
    switch (below(6)) {
    case 0:
        s &= ~std::uint64_t{0} << (64 - 1 - below(40));
        break;
    case 1:
        s = ~std::uint64_t{0} << below(64);
        break;
    case 2:
        s = 0;
        break;
    case 3:
        s |= (std::uint64_t{1} << below(64)) - 1;
        break;
    default:
        break;
    }
    return s | x80impl::unit;
}

// An operand: its exponent anywhere, near the ends of the range, near double's range, or
// near another's exponent `near` (for sums that cancel or products that under- or overflow);
// now and then a subnormal, a zero, an infinity or a NaN.
static x80 operand(int near)
{
    x80 v;
    v.sig = significand();
    int e;
    switch (below(8)) {
    case 0:
        e = static_cast<int>(below(0x7fff));
        break;
    case 1:
        e = static_cast<int>(below(80));
        break;
    case 2:
        e = 0x7ffe - static_cast<int>(below(80));
        break;
    case 3:
        e = 16383 + (below(2) ? 1 : -1) * (1000 + static_cast<int>(below(140)));
        break;
    case 4: {
        std::uint64_t r = below(16);
        if (r == 0)
            return {0, static_cast<std::uint16_t>(below(2) << 15)};
        if (r == 1)
            return {x80impl::unit, static_cast<std::uint16_t>(0x7fff | below(2) << 15)};
        if (r == 2)
            return {x80impl::unit | (rng() >> 1), static_cast<std::uint16_t>(0x7fff | below(2) << 15)};
        v.sig >>= 1 + below(63);  // a subnormal
        e = 0;
        break;
    }
    default:
        e = near + static_cast<int>(below(140)) - 70;
        break;
    }
    if (e < 1)  // the exponent field of a subnormal is 0
        v.sig >>= 1 - e > 63 ? 63 : 1 - e, e = 0;
    if (e > 0x7ffe)
        e = 0x7ffe;
    if (e == 0x7fff)
        e = 0x7ffe;
    if (e == 0 && (v.sig & x80impl::unit) != 0)
        e = 1;
    v.sexp = static_cast<std::uint16_t>(e | (below(2) << 15));
    return v;
}

static void arith(long n)
{
    for (long i = 0; i < n; ++i) {
        x80 a = operand(16383);
        int ea = a.sexp & 0x7fff;
        // b near a for the sums; for products and quotients near where they leave the range.
        x80 b = operand(below(2) ? ea : below(2) ? 2 * 16383 - ea : ea - 16383 + below(2) * 0x7ffe);
        long double x = native(a), y = native(b);
        const struct {
            const char *op;
            x80 got;
            long double want;
        } rows[] = {
            {"+", a + b, x + y},
            {"-", a - b, x - y},
            {"*", a * b, x * y},
            {"/", a / b, x / y},
        };
        for (const auto &r : rows) {
            ++ops;
            if (!same(r.got, bits(r.want)))
                report(r.op, a, b, r.got, bits(r.want));
        }
        const struct {
            const char *op;
            bool got, want;
        } cmps[] = {
            {"<", a < b, x < y},
            {">", a > b, x > y},
            {"<=", a <= b, x <= y},
            {">=", a >= b, x >= y},
            {"==", a == b, x == y},
        };
        for (const auto &c : cmps) {
            ++ops;
            if (c.got != c.want)
                report(c.op, a, b, {static_cast<std::uint64_t>(c.got), 0},
                       {static_cast<std::uint64_t>(c.want), 0});
        }
    }
}

// To double and float: the operand near their ranges' ends and their subnormals too.
static void narrowing(long n)
{
    for (long i = 0; i < n; ++i) {
        x80 a = operand(below(2) ? 16383 - 1022 - below(2) * 60 : 16383 + below(2) * 1024 - 126 - below(2) * 60);
        long double x = native(a);
        double d = todouble(a), wd = static_cast<double>(x);
        float f = tofloat(a), wf = static_cast<float>(x);
        ops += 2;
        if (std::memcmp(&d, &wd, sizeof d) != 0)
            report("double", a, a, x80of(d), x80of(wd));
        if (std::memcmp(&f, &wf, sizeof f) != 0)
            report("float", a, a, x80of(static_cast<double>(f)), x80of(static_cast<double>(wf)));
        // And back from double: exact (a NaN quieted).
        x80 back = x80of(wd);
        ++ops;
        if (!same(back, bits(static_cast<long double>(wd))))
            report("from double", a, a, back, bits(static_cast<long double>(wd)));
    }
}

// The integers: from every width, and truncated back where the value fits.
static void integers(long n)
{
    for (long i = 0; i < n; ++i) {
        auto v = static_cast<std::int64_t>(rng() >> below(64));
        if (below(2))
            v = -v;
        if (below(64) == 0)
            v = INT64_MIN;
        auto w = static_cast<std::int32_t>(v);
        ops += 2;
        if (!same(x80of(v), bits(static_cast<long double>(v))))
            report("from int64", x80of(v), x80of(v), x80of(v), bits(static_cast<long double>(v)));
        x80 w80 = x80of(std::int64_t{w});
        if (!same(w80, bits(static_cast<long double>(w))))
            report("from int32", w80, w80, w80, bits(static_cast<long double>(w)));
        x80 a = operand(16383 + static_cast<int>(below(64)));
        long double x = native(a);
        if (std::isfinite(x) && std::fabs(x) < 0x1p63L) {
            ++ops;
            if (toint64(a) != static_cast<std::int64_t>(x))
                report("to int64", a, a, x80of(toint64(a)), x80of(static_cast<std::int64_t>(x)));
        }
    }
}

// The powers of ten past double's range, as x86's powl gives them.
static void powers()
{
    for (int n = bigtenfirst; n < bigtenfirst + static_cast<int>(std::size(bigtens)); ++n) {
        ++ops;
        long double p = std::pow(10.0L, n);
        if (!same(x80ten(n), bits(p)))
            report("10^n", x80of(std::int64_t{n}), x80of(std::int64_t{n}), x80ten(n), bits(p));
    }
}

int main(int argc, char **argv)
{
    long n = argc > 1 ? std::atol(argv[1]) : 200000;
    arith(n);
    narrowing(n);
    integers(n);
    powers();
    std::printf("extended: %ld operations against x87, %ld differences\n", ops, diffs);
    return diffs == 0 ? 0 : 1;
}
