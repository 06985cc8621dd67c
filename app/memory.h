// Memory that runs out: GMP's allocations made to fail as the standard library's do.
#pragma once

// From here on GMP allocates through functions that throw std::bad_alloc where memory
// runs out, as operator new does, instead of GMP's own, which print a message and abort:
// a number that does not fit ends with a message and the run goes on. Call it before any
// GMP object is made.
void gmpthrows();
