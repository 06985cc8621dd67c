// words: whether the word paths are built, the steps in 64-bit machine integers and
// their 128-bit products that stand in for GMP's where the values fit. They hand values
// to GMP and back as unsigned long, which must hold 64 bits for that; where it does not
// (armhf's long has 32) or the compiler has no 128-bit integer, GMP's steps alone are
// taken, which give the same results.
#pragma once

#include <climits>
#include <compare>
#include <cstdint>

#if ULONG_MAX >= 0xffffffffffffffffu && defined(__SIZEOF_INT128__)
#define RATAPPROX_WORDS 1
#endif

// The 128-bit products of two words that the walks compare (walk.h): the compiler's own
// integer where it has one, else (armhf) one of two halves that is made from a word,
// multiplied by a word (modulo 2^128, as the compiler's is) and compared.
#ifdef __SIZEOF_INT128__
using u128 = unsigned __int128;
#else
struct u128 {
    std::uint64_t hi = 0, lo = 0;  // compared in this order
    constexpr u128(std::uint64_t v = 0) : lo(v) {}
    friend constexpr auto operator<=>(const u128 &, const u128 &) = default;
};

constexpr u128 operator*(u128 a, std::uint64_t b)
{
    std::uint64_t a0 = a.lo & 0xffffffffu, a1 = a.lo >> 32, b0 = b & 0xffffffffu, b1 = b >> 32;
    std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    std::uint64_t mid = (p00 >> 32) + (p01 & 0xffffffffu) + (p10 & 0xffffffffu);
    u128 r;
    r.lo = (mid << 32) | (p00 & 0xffffffffu);
    r.hi = a.hi * b + p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32);
    return r;
}
#endif

// v into z, whole also where long has 32 bits (GMP takes no long long).
#include <gmp.h>

inline void setint64(mpz_ptr z, std::int64_t v)
{
    if constexpr (sizeof(long) >= sizeof v) {
        mpz_set_si(z, static_cast<long>(v));
    } else {
        std::uint64_t u = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
        mpz_set_ui(z, static_cast<unsigned long>(u >> 32));
        mpz_mul_2exp(z, z, 32);
        mpz_add_ui(z, z, static_cast<unsigned long>(u & 0xffffffffu));
        if (v < 0)
            mpz_neg(z, z);
    }
}

// z's magnitude mod 2^64, as mpz_get_ui gives it mod 2^64 where long has 64 bits.
inline std::uint64_t getuint64(mpz_srcptr z)
{
    if constexpr (sizeof(unsigned long) >= sizeof(std::uint64_t)) {
        return mpz_get_ui(z);
    } else {
        mpz_t high;
        mpz_init(high);
        mpz_tdiv_q_2exp(high, z, 32);
        std::uint64_t v = static_cast<std::uint64_t>(mpz_get_ui(high)) << 32 | (mpz_get_ui(z) & 0xffffffffu);
        mpz_clear(high);
        return v;
    }
}

inline void setuint64(mpz_ptr z, std::uint64_t v)
{
    if constexpr (sizeof(unsigned long) >= sizeof v) {
        mpz_set_ui(z, static_cast<unsigned long>(v));
    } else {
        mpz_set_ui(z, static_cast<unsigned long>(v >> 32));
        mpz_mul_2exp(z, z, 32);
        mpz_add_ui(z, z, static_cast<unsigned long>(v & 0xffffffffu));
    }
}
