// extended: the precision in which the dialogue forms its expressions before it rounds
// their result once, to double: x87's extended format, a 64-bit significand (its integer
// bit explicit) and a 15-bit exponent, with its overflow to infinity, its subnormals and
// rounding to nearest, even on ties.
//
// Where the compiler's long double is that format (x86), extended is long double. Elsewhere
// (arm64's long double has a 113-bit significand, armhf's and WebAssembly's 53 or 113) the
// dialogue would stop its expansion at other convergents, so extended is x80 there, a
// type of its own that gives bit for bit the results of the x87 operations the dialogue
// uses: +, -, *, /, the comparisons, and the conversions from double, float and the 32-
// and 64-bit integers and back (to double and float rounded to nearest, to the integers
// truncated). Defining RATAPPROX_PORTABLE_EXTENDED (the CMake option of that name) selects
// x80 on x86 too, where tests/extended_test checks it against the hardware.
//
// NaNs follow x87 as well: an invalid operation (0/0, inf - inf, 0 * inf) gives the
// negative quiet NaN x87 calls the real indefinite; a NaN operand is quieted and passed on,
// the one with the larger significand where both are NaNs.
#pragma once

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <utility>

struct x80 {
    std::uint64_t sig = 0;   // the significand; bit 63, the integer bit, is set when normal
    std::uint16_t sexp = 0;  // the sign (bit 15) and the exponent biased by 16383
};

// Inside x80: its fields taken apart, a value before its rounding, and the rounding.
namespace x80impl {

constexpr int bias = 16383;
constexpr std::uint16_t maxexp = 0x7fff;  // infinities and NaNs
constexpr std::uint64_t unit = std::uint64_t{1} << 63;
constexpr std::uint64_t quiet = std::uint64_t{1} << 62;
constexpr x80 indefinite = {unit | quiet, 0xffff};  // x87's NaN for an invalid operation

enum kind : std::uint8_t { zero, finite, infinite, nan };

// A value taken apart: for a finite one, sig (bit 63 set) times 2^(exp - 63).
struct parts {
    bool neg;
    kind k;
    int exp;
    std::uint64_t sig;
};

// A result before rounding: (hi + lo / 2^64) 2^(exp - 63), hi's bit 63 set; a set low bit of
// lo may stand for bits dropped below it (sticky), which no rounding below can tie with.
struct wide {
    bool neg;
    int exp;
    std::uint64_t hi, lo;
};

// A rounded finite value: k 2^(exp - p + 1) in a format of p bits whose smallest normal
// exponent is emin; k is below 2^(p - 1) only for a subnormal or 0, whose exp is emin.
struct fitted {
    bool inf;
    int exp;
    std::uint64_t k;
};

constexpr parts split(x80 v)
{
    bool neg = (v.sexp & 0x8000) != 0;
    int e = v.sexp & maxexp;
    if (e == maxexp)
        return {neg, (v.sig << 1) == 0 ? infinite : nan, 0, v.sig};
    if (v.sig == 0)
        return {neg, zero, 0, 0};
    int s = std::countl_zero(v.sig);  // 0 but for subnormals
    return {neg, finite, (e == 0 ? 1 : e) - bias - s, v.sig << s};
}

constexpr x80 signed80(bool neg, std::uint16_t e, std::uint64_t sig)
{
    return {sig, static_cast<std::uint16_t>(e | (neg ? 0x8000 : 0))};
}

// w rounded to nearest (even on a tie) into p bits (1 to 64) with exponents emin to emax.
constexpr fitted fit(const wide &w, int p, int emin, int emax)
{
    int e = w.exp;
    int kept = p;  // the leading bits of hi kept
    if (e < emin) {
        kept = emin - e >= p + 1 ? -1 : p - (emin - e);
        e = emin;
    }
    if (kept < 0)  // below half the smallest subnormal
        return {false, emin, 0};
    std::uint64_t k = kept == 0 ? 0 : w.hi >> (64 - kept);
    bool half, below;  // the first bit dropped, and whether any after it is set
    if (kept == 64) {
        half = (w.lo >> 63) != 0;
        below = (w.lo << 1) != 0;
    } else {
        std::uint64_t h = std::uint64_t{1} << (63 - kept);
        half = (w.hi & h) != 0;
        below = (w.hi & (h - 1)) != 0 || w.lo != 0;
    }
    if (half && (below || (k & 1) != 0)) {
        ++k;
        if (kept == p && (p == 64 ? k == 0 : k >> p != 0)) {  // carried into a new bit
            k = std::uint64_t{1} << (p - 1);
            ++e;
        }
    }
    if (e > emax)
        return {true, 0, 0};
    return {false, e, k};
}

constexpr x80 round80(const wide &w)
{
    fitted f = fit(w, 64, 1 - bias, bias);
    if (f.inf)
        return signed80(w.neg, maxexp, unit);
    if (f.k == 0)
        return signed80(w.neg, 0, 0);
    bool normal = (f.k & unit) != 0;  // a subnormal rounded up to 2^-16382 is normal
    return signed80(w.neg, static_cast<std::uint16_t>(normal ? f.exp + bias : 0), f.k);
}

// To an IEEE binary format of p bits (its hidden bit counted) and exponents to emax,
// as the bits of its encoding, the sign in bit 63 (shifted down for float by the caller).
constexpr std::uint64_t roundieee(const parts &v, int p, int emax)
{
    std::uint64_t sign = v.neg ? std::uint64_t{1} << 63 : 0;
    std::uint64_t frac = (std::uint64_t{1} << (p - 1)) - 1;
    std::uint64_t inf = static_cast<std::uint64_t>(2 * emax + 1) << (p - 1);
    if (v.k == zero)
        return sign;
    if (v.k == infinite)
        return sign | inf;
    if (v.k == nan)  // quieted, the leading bits of the payload kept
        return sign | inf | (std::uint64_t{1} << (p - 2)) | ((v.sig >> (64 - p)) & frac);
    fitted f = fit({v.neg, v.exp, v.sig, 0}, p, 1 - emax, emax);
    if (f.inf)
        return sign | inf;
    // A normal k carries its hidden bit into the exponent field, and a subnormal rounded
    // up to the smallest normal does so too.
    std::uint64_t e = (f.k >> (p - 1)) != 0 ? static_cast<std::uint64_t>(f.exp + emax - 1) : 0;
    return sign | ((e << (p - 1)) + f.k);
}

// The NaN an operation with a NaN operand gives, quieted; a and b are its operands.
constexpr x80 nanof(x80 a, x80 b)
{
    parts pa = split(a), pb = split(b);
    x80 r = pa.k != nan ? b : pb.k != nan ? a : (a.sig << 1) >= (b.sig << 1) ? a : b;
    r.sig |= quiet;
    return r;
}

// 64 x 64 -> 128 bits, in halves: no 128-bit integer type on 32-bit targets.
constexpr void mul64(std::uint64_t a, std::uint64_t b, std::uint64_t &hi, std::uint64_t &lo)
{
    std::uint64_t a0 = a & 0xffffffffu, a1 = a >> 32, b0 = b & 0xffffffffu, b1 = b >> 32;
    std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    std::uint64_t mid = (p00 >> 32) + (p01 & 0xffffffffu) + (p10 & 0xffffffffu);
    lo = (mid << 32) | (p00 & 0xffffffffu);
    hi = p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32);
}

constexpr x80 add(x80 a, x80 b)
{
    parts pa = split(a), pb = split(b);
    if (pa.k == nan || pb.k == nan)
        return nanof(a, b);
    if (pa.k == infinite || pb.k == infinite) {
        if (pa.k == infinite && pb.k == infinite && pa.neg != pb.neg)
            return indefinite;
        return pa.k == infinite ? a : b;
    }
    if (pa.k == zero && pb.k == zero)  // -0 only as -0 + -0
        return signed80(pa.neg && pb.neg, 0, 0);
    if (pa.k == zero || pb.k == zero)
        return pa.k == zero ? b : a;

    // Step 1: the larger magnitude first; the other aligned to it, its bits shifted out
    // below the 128 kept folded into the lowest.
    if (pb.exp > pa.exp || (pb.exp == pa.exp && pb.sig > pa.sig))
        std::swap(pa, pb);
    int d = pa.exp - pb.exp;
    std::uint64_t bhi = 0, blo = 0;
    if (d == 0)
        bhi = pb.sig;
    else if (d < 64) {
        bhi = pb.sig >> d;
        blo = pb.sig << (64 - d);
    } else if (d == 64)
        blo = pb.sig;
    else if (d < 128)
        blo = (pb.sig >> (d - 64)) | ((pb.sig << (128 - d)) != 0 ? 1 : 0);
    else
        blo = 1;

    // Step 2: the sum or the difference, normalised.
    wide w = {pa.neg, pa.exp, pa.sig, 0};
    if (pa.neg == pb.neg) {
        w.lo = blo;
        w.hi = pa.sig + bhi;
        if (w.hi < bhi) {  // carried out of 128 bits
            w.lo = (w.lo >> 1) | (w.hi << 63) | (w.lo & 1);
            w.hi = (w.hi >> 1) | unit;
            ++w.exp;
        }
    } else {
        w.lo = 0 - blo;
        w.hi = pa.sig - bhi - (blo != 0 ? 1 : 0);
        if (w.hi == 0 && w.lo == 0)  // x - x is +0 when rounding to nearest
            return {0, 0};
        int s = w.hi != 0 ? std::countl_zero(w.hi) : 64 + std::countl_zero(w.lo);
        if (s >= 64) {
            w.hi = w.lo << (s - 64);
            w.lo = 0;
        } else if (s > 0) {
            w.hi = (w.hi << s) | (w.lo >> (64 - s));
            w.lo <<= s;
        }
        w.exp -= s;
    }
    return round80(w);
}

constexpr x80 mul(x80 a, x80 b)
{
    parts pa = split(a), pb = split(b);
    if (pa.k == nan || pb.k == nan)
        return nanof(a, b);
    bool neg = pa.neg != pb.neg;
    if (pa.k == infinite || pb.k == infinite) {
        if (pa.k == zero || pb.k == zero)
            return indefinite;
        return signed80(neg, maxexp, unit);
    }
    if (pa.k == zero || pb.k == zero)
        return signed80(neg, 0, 0);
    wide w = {neg, pa.exp + pb.exp + 1, 0, 0};
    mul64(pa.sig, pb.sig, w.hi, w.lo);
    if ((w.hi & unit) == 0) {  // the product of [1, 2) by [1, 2) is below 2
        w.hi = (w.hi << 1) | (w.lo >> 63);
        w.lo <<= 1;
        --w.exp;
    }
    return round80(w);
}

constexpr x80 div(x80 a, x80 b)
{
    parts pa = split(a), pb = split(b);
    if (pa.k == nan || pb.k == nan)
        return nanof(a, b);
    bool neg = pa.neg != pb.neg;
    if (pa.k == infinite)
        return pb.k == infinite ? indefinite : signed80(neg, maxexp, unit);
    if (pb.k == infinite)
        return signed80(neg, 0, 0);
    if (pb.k == zero)
        return pa.k == zero ? indefinite : signed80(neg, maxexp, unit);
    if (pa.k == zero)
        return signed80(neg, 0, 0);

    // Long division, a bit a step: the remainder (top, r) stays below twice the divisor,
    // which has its bit 63 set, so that every step gives one bit of the quotient.
    wide w = {neg, pa.exp - pb.exp, 0, 0};
    std::uint64_t r = pa.sig;
    bool top = false;
    if (pa.sig < pb.sig) {  // the quotient is below 1: start from twice the dividend
        top = true;         // its bit 63 shifted out
        r <<= 1;
        --w.exp;
    }
    for (int i = 0; i < 65; ++i) {
        bool bit = top || r >= pb.sig;
        if (bit)
            r -= pb.sig;
        if (i < 64)
            w.hi = (w.hi << 1) | (bit ? 1 : 0);
        else
            w.lo = bit ? unit : 0;
        top = (r & unit) != 0;
        r <<= 1;
    }
    if (r != 0 || top)  // what remains, sticky below the rounding bit
        w.lo |= 1;
    return round80(w);
}

// -1, 0 or 1 as a is below, equal to or above b, neither a NaN; 2 when one is.
constexpr int compare(x80 a, x80 b)
{
    parts pa = split(a), pb = split(b);
    if (pa.k == nan || pb.k == nan)
        return 2;
    if (pa.k == zero && pb.k == zero)
        return 0;
    // Magnitudes order as their encodings (exponent, then significand) do; a zero of
    // either sign is taken as positive.
    int ea = a.sexp & maxexp, eb = b.sexp & maxexp;
    int m = ea != eb ? (ea < eb ? -1 : 1) : a.sig != b.sig ? (a.sig < b.sig ? -1 : 1) : 0;
    bool na = pa.neg && pa.k != zero, nb = pb.neg && pb.k != zero;
    if (na != nb)
        return na ? -1 : 1;
    return na ? -m : m;
}

}  // namespace x80impl

constexpr x80 operator+(x80 a, x80 b) { return x80impl::add(a, b); }
constexpr x80 operator-(x80 a) { return {a.sig, static_cast<std::uint16_t>(a.sexp ^ 0x8000)}; }
// x87 subtracts a NaN without changing its sign.
constexpr x80 operator-(x80 a, x80 b)
{
    return x80impl::split(b).k == x80impl::nan ? x80impl::nanof(a, b) : x80impl::add(a, -b);
}
constexpr x80 operator*(x80 a, x80 b) { return x80impl::mul(a, b); }
constexpr x80 operator/(x80 a, x80 b) { return x80impl::div(a, b); }
constexpr bool operator<(x80 a, x80 b) { return x80impl::compare(a, b) == -1; }
constexpr bool operator>(x80 a, x80 b) { return x80impl::compare(a, b) == 1; }
constexpr bool operator<=(x80 a, x80 b) { int c = x80impl::compare(a, b); return c == -1 || c == 0; }
constexpr bool operator>=(x80 a, x80 b) { int c = x80impl::compare(a, b); return c == 1 || c == 0; }
constexpr bool operator==(x80 a, x80 b) { return x80impl::compare(a, b) == 0; }

// The conversions, each exact but for those to double and float, rounded to nearest, and
// those to the integers, truncated (a NaN or a value out of range gives the integer
// indefinite, INT64_MIN, as x87's store does).
constexpr x80 x80of(double v)
{
    using namespace x80impl;
    auto bits = std::bit_cast<std::uint64_t>(v);
    bool neg = (bits >> 63) != 0;
    int e = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t frac = bits & ((std::uint64_t{1} << 52) - 1);
    if (e == 0x7ff)  // infinities; NaNs quieted, their payloads kept
        return signed80(neg, maxexp, frac == 0 ? unit : unit | quiet | (frac << 11));
    if (e == 0 && frac == 0)
        return signed80(neg, 0, 0);
    std::uint64_t sig = e == 0 ? frac : frac | (std::uint64_t{1} << 52);
    int s = std::countl_zero(sig);
    int exp = (e == 0 ? 1 : e) - 1023 - (s - 11);
    return signed80(neg, static_cast<std::uint16_t>(exp + bias), sig << s);
}

constexpr x80 x80of(std::int64_t v)
{
    using namespace x80impl;
    if (v == 0)
        return {0, 0};
    std::uint64_t u = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    int s = std::countl_zero(u);
    return signed80(v < 0, static_cast<std::uint16_t>(63 - s + bias), u << s);
}

constexpr double todouble(x80 v)
{
    std::uint64_t bits = x80impl::roundieee(x80impl::split(v), 53, 1023);
    return std::bit_cast<double>(bits);
}

constexpr float tofloat(x80 v)
{
    std::uint64_t bits = x80impl::roundieee(x80impl::split(v), 24, 127);
    auto b32 = static_cast<std::uint32_t>((bits >> 32 & 0x80000000u) | (bits & 0x7fffffffu));
    return std::bit_cast<float>(b32);
}

constexpr std::int64_t toint64(x80 v)
{
    x80impl::parts p = x80impl::split(v);
    constexpr std::int64_t indefinite = INT64_MIN;
    if (p.k == x80impl::zero || (p.k == x80impl::finite && p.exp < 0))
        return 0;
    if (p.k != x80impl::finite || p.exp >= 63)  // -2^63 itself is INT64_MIN too
        return indefinite;
    std::uint64_t u = p.sig >> (63 - p.exp);
    return p.neg ? static_cast<std::int64_t>(0 - u) : static_cast<std::int64_t>(u);
}

// 10^n for n from 309 to 324, past double's range, for the engineering notation of the
// smallest doubles: as x86's powl gives them, which were the values before there was x80
// (three of them one unit in the last place above the nearest), each sig 2^exp.
struct bigten {
    std::uint64_t sig;
    int exp;
};
constexpr int bigtenfirst = 309;
constexpr bigten bigtens[] = {
    {0xb201833b35d63f73U, 963},   // 10^309
    {0xde81e40a034bcf50U, 966},
    {0x8b112e86420f6192U, 970},
    {0xadd57a27d29339f6U, 973},
    {0xd94ad8b1c7380874U, 976},
    {0x87cec76f1c830549U, 980},
    {0xa9c2794ae3a3c69bU, 983},
    {0xd433179d9c8cb842U, 986},   // 10^316, one unit above the nearest
    {0x849feec281d7f329U, 990},
    {0xa5c7ea73224deff3U, 993},
    {0xcf39e50feae16bf0U, 996},
    {0x81842f29f2cce376U, 1000},
    {0xa1e53af46f801c54U, 1003},  // 10^321, one unit above
    {0xca5e89b18b602368U, 1006},
    {0xfcf62c1dee382c42U, 1009},
    {0x9e19db92b4e31baaU, 1013},  // 10^324, one unit above
};

constexpr x80 x80ten(int n)
{
    bigten t = bigtens[n - bigtenfirst];
    return {t.sig, static_cast<std::uint16_t>(t.exp + 63 + x80impl::bias)};
}

// The type the dialogue computes in.
#if !defined(RATAPPROX_PORTABLE_EXTENDED) && LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && \
    LDBL_MIN_EXP == -16381
#define RATAPPROX_NATIVE_EXTENDED 1
using extended = long double;

constexpr extended ext(double v) { return static_cast<extended>(v); }
constexpr extended ext(std::int32_t v) { return static_cast<extended>(v); }
constexpr extended ext(std::int64_t v) { return static_cast<extended>(v); }
constexpr double todouble(extended v) { return static_cast<double>(v); }
constexpr float tofloat(extended v) { return static_cast<float>(v); }
constexpr std::int64_t toint64(extended v) { return static_cast<std::int64_t>(v); }
inline extended tenpower(int n)  // 309 to 324
{
    bigten t = bigtens[n - bigtenfirst];
    return std::ldexp(static_cast<extended>(t.sig), t.exp);
}
#else
using extended = x80;

constexpr extended ext(double v) { return x80of(v); }
constexpr extended ext(std::int32_t v) { return x80of(std::int64_t{v}); }
constexpr extended ext(std::int64_t v) { return x80of(v); }
constexpr extended tenpower(int n) { return x80ten(n); }  // 309 to 324
#endif
