// A GMP integer and a 64-bit word, each way, wherever unsigned long is narrower.
#pragma once

#include <climits>
#include <cstdint>
#include <gmpxx.h>

// |x|, for an x below 2^64 in magnitude (mpz_sizeinbase(x, 2) <= 64). mpz_get_ui gives
// it where unsigned long has 64 bits; where it has 32 (wasm32, armhf), mpz_get_ui would
// give the low half alone, and the word is exported whole instead.
inline std::uint64_t word64(const mpz_class &x)
{
#if ULONG_MAX >= UINT64_MAX
    return mpz_get_ui(x.get_mpz_t());
#else
    std::uint64_t v = 0;
    mpz_export(&v, nullptr, -1, sizeof v, 0, 0, x.get_mpz_t());
    return v;
#endif
}

// x = v, for every 64-bit v, as mpz_set_ui where unsigned long holds it.
inline void setword64(mpz_ptr x, std::uint64_t v)
{
#if ULONG_MAX >= UINT64_MAX
    mpz_set_ui(x, v);
#else
    mpz_import(x, 1, -1, sizeof v, 0, 0, &v);
#endif
}

// x = v, for every signed 64-bit v, as mpz_set_si where long holds it.
inline void setint64(mpz_ptr x, std::int64_t v)
{
#if LONG_MAX >= INT64_MAX
    mpz_set_si(x, v);
#else
    setword64(x, v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v));
    if (v < 0)
        mpz_neg(x, x);
#endif
}

// v as a GMP integer, for every 64-bit v.
inline mpz_class mpz64(std::uint64_t v)
{
    mpz_class x;
    setword64(x.get_mpz_t(), v);
    return x;
}
