// GMP's memory functions that throw, for the program and for any caller (gmpthrows in
// include/ratapprox/ratapprox.h).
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
#include <ratapprox/ratapprox.h>

#include <cstdlib>
#include <gmp.h>
#include <new>

static void *gmpalloc(std::size_t n);
static void *gmprealloc(void *p, std::size_t was, std::size_t n);
static void gmpfree(void *p, std::size_t n);

void ratapprox::gmpthrows()
{
    mp_set_memory_functions(gmpalloc, gmprealloc, gmpfree);
}

// An exact batch makes and drops a few dozen small integers a line, each a block of a
// limb or a few: malloc and free were a third of its time. A freed block of up to
// classes limbs is kept on the list of its size instead, and handed out again by the
// next allocation of that size. GMP frees a block with the size it was made or last
// resized to, which is what the block holds, so the size alone picks the list, for a
// block that GMP's own functions made before gmpthrows too; each list holds at most keep
// blocks, so little is held back. The lists are the thread's own: a block made in one
// thread and freed in another is simply the other's from then on, as every block is
// malloc's. They start empty, as zeros, so a thread's first use of them costs nothing.
constexpr std::size_t limb = sizeof(mp_limb_t);
constexpr std::size_t classes = 16;
constexpr int keep = 64;
// Under AddressSanitizer every block goes back to free at once, so that a use after it
// is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kept = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kept = false;
#else
constexpr bool kept = true;
#endif
#else
constexpr bool kept = true;
#endif

struct freelist {
    void *block[keep];
    int n;
};
// A thread's lists, their blocks freed when it ends: a caller of the library may start
// and end threads by the thousand. The lists are plain data, so that reaching them is a
// plain thread-local access (a batch makes some thirty blocks a line); the one object
// with a destructor is made once a thread, when its lists are first used.
struct freelists {
    freelist by[classes + 1];  // by limbs; [0] unused
    bool armed;                // the thread's freeing is set up
};
static thread_local freelists cache;

struct freeing {
    ~freeing()
    {
        for (freelist &l : cache.by)
            while (l.n > 0)
                std::free(l.block[--l.n]);
    }
};

static void arm()
{
    static thread_local freeing f;
    (void)f;
    cache.armed = true;
}

// The list that keeps blocks of n bytes, or null for a size kept on none.
static freelist *listof(std::size_t n)
{
    std::size_t c = n / limb;
    if (!kept || n % limb != 0 || c < 1 || c > classes)
        return nullptr;
    if (!cache.armed)
        arm();
    return &cache.by[c];
}

// malloc's, as GMP's own are, so a block made before gmpthrows is freed here alike.
static void *gmpalloc(std::size_t n)
{
    freelist *l = listof(n);
    if (l && l->n > 0)
        return l->block[--l->n];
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
    freelist *l = p ? listof(n) : nullptr;
    if (l && l->n < keep) {
        l->block[l->n++] = p;
        return;
    }
    std::free(p);
}
