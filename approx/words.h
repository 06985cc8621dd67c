// words: whether the word paths are built, the steps in 64-bit machine integers and
// their 128-bit products that stand in for GMP's where the values fit. They hand values
// to GMP and back as unsigned long, which must hold 64 bits for that; where it does not
// (armhf's long has 32) or the compiler has no 128-bit integer, GMP's steps alone are
// taken, which give the same results.
#pragma once

#include <climits>

#if ULONG_MAX >= 0xffffffffffffffffu && defined(__SIZEOF_INT128__)
#define RATAPPROX_WORDS 1
#endif
