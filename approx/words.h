// words: the 128-bit integer of the word paths, the steps in 64-bit machine integers
// that stand in for GMP's where the values fit (word.h hands the words to GMP and back).
#pragma once

#include <compare>
#include <cstdint>

// The 128-bit products of two words that the walks compare (walk.h, train.cpp): the
// compiler's own integer where it has one, else (armhf) one of two halves that is made
// from a word, multiplied by a word (modulo 2^128, as the compiler's is) and compared.
// decimal.cpp's division of one takes the compiler's alone.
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

