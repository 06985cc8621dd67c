// GMP's memory functions for the program.
//
// GMP's manual leaves it undefined what a failing allocation function may do other than
// end the program, because the exception (or longjmp) passes through GMP's own frames.
// Here it is well defined enough, and the only way to keep a batch going: GMP's C code is
// built with unwind tables (the default on the targets Debian builds it for), so the
// exception passes through its frames; its assembly routines never allocate, so none of
// them is on the stack when one of these functions runs; and an integer's limbs are
// replaced only after its new block has been returned, so every mpz_class is still whole
// and its destructor frees it. What is lost is the scratch space of the operation that
// failed, once for a number that did not fit.
#include "memory.h"

#include <cstdlib>
#include <gmp.h>
#include <new>

static void *gmpalloc(std::size_t n);
static void *gmprealloc(void *p, std::size_t was, std::size_t n);
static void gmpfree(void *p, std::size_t n);

void gmpthrows()
{
    mp_set_memory_functions(gmpalloc, gmprealloc, gmpfree);
}

// malloc's, as GMP's own are, so a block made before gmpthrows is freed here alike.
static void *gmpalloc(std::size_t n)
{
    if (void *p = std::malloc(n))
        return p;
    throw std::bad_alloc();
}

static void *gmprealloc(void *p, std::size_t, std::size_t n)
{
    if (void *q = std::realloc(p, n))
        return q;
    throw std::bad_alloc();  // p is still the caller's, whole
}

static void gmpfree(void *p, std::size_t)
{
    std::free(p);
}
