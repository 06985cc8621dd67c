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

#include <algorithm>
#include <array>
#include <cstdlib>
#include <gmp.h>
#include <malloc.h>
#include <new>

static void *gmpalloc(std::size_t n);
static void *gmprealloc(void *p, std::size_t was, std::size_t n);
static void gmpfree(void *p, std::size_t n);

void gmpthrows()
{
    mp_set_memory_functions(gmpalloc, gmprealloc, gmpfree);
}

// An exact batch makes and drops a few dozen small integers a line, each a block of a
// limb or a few: malloc and free were a third of its time. A freed block of up to
// classes * grain bytes is kept on a list of its size class instead, and handed out again
// by the next allocation of that class. A block's class is what malloc_usable_size says
// it holds, rounded down, so that a block GMP's own functions made before gmpthrows is
// kept alike; each list holds at most keep blocks, so little is held back. The lists are
// the thread's own: a block made in one thread and freed in another is simply the
// other's from then on, as every block is malloc's.
constexpr std::size_t grain = 16;
constexpr std::size_t classes = 8;
constexpr int keep = 64;

struct freelist {
    std::array<void *, keep> block;
    int n = 0;
};
static thread_local std::array<freelist, classes + 1> cache;  // [0] unused

// malloc's, as GMP's own are, so a block made before gmpthrows is freed here alike.
static void *gmpalloc(std::size_t n)
{
    std::size_t c = (n + grain - 1) / grain;
    if (c >= 1 && c <= classes) {
        freelist &l = cache[c];
        if (l.n > 0)
            return l.block[static_cast<std::size_t>(--l.n)];
        n = c * grain;
    }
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

static void gmpfree(void *p, std::size_t n)
{
    if (p && n <= classes * grain) {
        std::size_t c = std::min(malloc_usable_size(p) / grain, classes);
        freelist &l = cache[c];
        if (c >= 1 && l.n < keep) {
            l.block[static_cast<std::size_t>(l.n++)] = p;
            return;
        }
    }
    std::free(p);
}
