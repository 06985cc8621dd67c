// valio's fast rendering path against the printf path, byte for byte (rendersweep.h).
#include <gtest/gtest.h>

#include "rendersweep.h"

// Every kind of value (all magnitudes, subnormals, ties and their neighbours, decimals
// as typed, ratios), every precision 0 to 10 and every letter: a few seconds' worth here,
// millions of values in `make bench`.
TEST(render, sameasprintf)
{
    sweep::result r = sweep::run(20261222, 7000);
    for (const std::string &f : r.faults)
        ADD_FAILURE() << f;
    EXPECT_EQ(r.differences, 0u);
    EXPECT_EQ(r.values, 14000u);  // the sweep drew what it was asked for
}
