// read: a number's text read once, in every form the program reads, into the public
// header's reading; and the irrational expression a reading keeps for its proof.
#pragma once

#include <ratapprox/ratapprox.h>

#include "expr.h"

namespace ratapprox {

// An irrational expression as read keeps it: its parse tree, whether it was read
// exactly, and the precision up to which its decisions are refined.
struct tree {
    expression x;
    bool exact = false;
    long bits = defaultbits;
};

}  // namespace ratapprox
