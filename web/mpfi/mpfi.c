/* Interval arithmetic on MPFR for the WebAssembly build (see mpfi.h). Every result is
   made in a scratch interval and then moved into place, so that the result may be an
   operand too. The ends of a result are each rounded outwards; where it is not known
   whether a sine's or cosine's turning point lies inside, it is taken to, which only
   widens the enclosure. The return values carry nothing (MPFI's tell which ends are
   exact; the library does not ask). */
#include "mpfi.h"

static void start(mpfi_t t, mpfi_srcptr a)
{
    mpfr_prec_t p = mpfr_get_prec(&a->left);
    mpfr_init2(&t->left, p);
    mpfr_init2(&t->right, p);
}

static int finish(mpfi_ptr a, mpfi_t t)
{
    if (mpfr_nan_p(&t->left) || mpfr_nan_p(&t->right)) {
        mpfr_set_nan(&t->left);
        mpfr_set_nan(&t->right);
    }
    mpfr_swap(&a->left, &t->left);
    mpfr_swap(&a->right, &t->right);
    mpfr_clear(&t->left);
    mpfr_clear(&t->right);
    return 0;
}

static int nan(mpfi_ptr a)
{
    mpfr_set_nan(&a->left);
    mpfr_set_nan(&a->right);
    return 0;
}

static int whole(mpfi_ptr a)
{
    mpfr_set_inf(&a->left, -1);
    mpfr_set_inf(&a->right, 1);
    return 0;
}

void mpfi_init2(mpfi_ptr a, mpfr_prec_t bits)
{
    mpfr_init2(&a->left, bits);
    mpfr_init2(&a->right, bits);
}

void mpfi_clear(mpfi_ptr a)
{
    mpfr_clear(&a->left);
    mpfr_clear(&a->right);
}

int mpfi_set(mpfi_ptr a, mpfi_srcptr b)
{
    if (a == b)
        return 0;
    mpfr_set(&a->left, &b->left, MPFR_RNDD);
    mpfr_set(&a->right, &b->right, MPFR_RNDU);
    return 0;
}

int mpfi_set_ui(mpfi_ptr a, unsigned long b)
{
    mpfr_set_ui(&a->left, b, MPFR_RNDD);
    mpfr_set_ui(&a->right, b, MPFR_RNDU);
    return 0;
}

int mpfi_set_q(mpfi_ptr a, mpq_srcptr b)
{
    mpfr_set_q(&a->left, b, MPFR_RNDD);
    mpfr_set_q(&a->right, b, MPFR_RNDU);
    return 0;
}

int mpfi_const_pi(mpfi_ptr a)
{
    mpfr_const_pi(&a->left, MPFR_RNDD);
    mpfr_const_pi(&a->right, MPFR_RNDU);
    return 0;
}

int mpfi_nan_p(mpfi_srcptr a) { return mpfr_nan_p(&a->left) || mpfr_nan_p(&a->right); }

int mpfi_bounded_p(mpfi_srcptr a)
{
    return mpfr_number_p(&a->left) && mpfr_number_p(&a->right);
}

int mpfi_has_zero(mpfi_srcptr a)
{
    return !mpfi_nan_p(a) && mpfr_sgn(&a->left) <= 0 && mpfr_sgn(&a->right) >= 0;
}

int mpfi_neg(mpfi_ptr a, mpfi_srcptr b)
{
    mpfi_t t;
    start(t, a);
    mpfr_neg(&t->left, &b->right, MPFR_RNDD);
    mpfr_neg(&t->right, &b->left, MPFR_RNDU);
    return finish(a, t);
}

int mpfi_add(mpfi_ptr a, mpfi_srcptr b, mpfi_srcptr c)
{
    mpfi_t t;
    start(t, a);
    mpfr_add(&t->left, &b->left, &c->left, MPFR_RNDD);
    mpfr_add(&t->right, &b->right, &c->right, MPFR_RNDU);
    return finish(a, t);
}

int mpfi_sub(mpfi_ptr a, mpfi_srcptr b, mpfi_srcptr c)
{
    mpfi_t t;
    start(t, a);
    mpfr_sub(&t->left, &b->left, &c->right, MPFR_RNDD);
    mpfr_sub(&t->right, &b->right, &c->left, MPFR_RNDU);
    return finish(a, t);
}

typedef int (*binary)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

/* The least and the greatest of the four ends' results, each rounded outwards: for
   products and for quotients by an interval without 0. */
static int corners(mpfi_ptr a, mpfi_srcptr b, mpfi_srcptr c, binary f)
{
    mpfi_t t;
    mpfr_t x;
    mpfr_srcptr bs[2] = {&b->left, &b->right};
    mpfr_srcptr cs[2] = {&c->left, &c->right};
    int i;
    start(t, a);
    mpfr_init2(x, mpfr_get_prec(&a->left));
    mpfr_set_inf(&t->left, 1);
    mpfr_set_inf(&t->right, -1);
    for (i = 0; i < 4; ++i) {
        f(x, bs[i / 2], cs[i % 2], MPFR_RNDD);
        if (mpfr_nan_p(x) || mpfr_less_p(x, &t->left))
            mpfr_set(&t->left, x, MPFR_RNDD);
        f(x, bs[i / 2], cs[i % 2], MPFR_RNDU);
        if (mpfr_nan_p(x) || mpfr_greater_p(x, &t->right))
            mpfr_set(&t->right, x, MPFR_RNDU);
    }
    mpfr_clear(x);
    return finish(a, t);
}

int mpfi_mul(mpfi_ptr a, mpfi_srcptr b, mpfi_srcptr c) { return corners(a, b, c, mpfr_mul); }

int mpfi_div(mpfi_ptr a, mpfi_srcptr b, mpfi_srcptr c)
{
    if (mpfi_nan_p(b) || mpfi_nan_p(c))
        return nan(a);
    if (mpfi_has_zero(c))
        return whole(a);
    return corners(a, b, c, mpfr_div);
}

int mpfi_sqr(mpfi_ptr a, mpfi_srcptr b)
{
    mpfi_t t;
    start(t, a);
    if (mpfi_has_zero(b)) {
        mpfr_set_zero(&t->left, 1);
        if (mpfr_cmpabs(&b->left, &b->right) > 0)
            mpfr_sqr(&t->right, &b->left, MPFR_RNDU);
        else
            mpfr_sqr(&t->right, &b->right, MPFR_RNDU);
    } else if (mpfr_sgn(&b->left) > 0) {
        mpfr_sqr(&t->left, &b->left, MPFR_RNDD);
        mpfr_sqr(&t->right, &b->right, MPFR_RNDU);
    } else {
        mpfr_sqr(&t->left, &b->right, MPFR_RNDD);
        mpfr_sqr(&t->right, &b->left, MPFR_RNDU);
    }
    if (mpfi_nan_p(b))
        mpfr_set_nan(&t->left);
    return finish(a, t);
}

int mpfi_inv(mpfi_ptr a, mpfi_srcptr b)
{
    mpfi_t t;
    if (mpfi_nan_p(b))
        return nan(a);
    if (mpfi_has_zero(b))
        return whole(a);
    start(t, a);
    mpfr_ui_div(&t->left, 1, &b->right, MPFR_RNDD);
    mpfr_ui_div(&t->right, 1, &b->left, MPFR_RNDU);
    return finish(a, t);
}

typedef int (*withui)(mpfr_ptr, mpfr_srcptr, unsigned long, mpfr_rnd_t);

/* An operation by an unsigned integer that grows with its interval operand. */
static int byui(mpfi_ptr a, mpfi_srcptr b, unsigned long c, withui f)
{
    mpfi_t t;
    start(t, a);
    f(&t->left, &b->left, c, MPFR_RNDD);
    f(&t->right, &b->right, c, MPFR_RNDU);
    return finish(a, t);
}

int mpfi_add_ui(mpfi_ptr a, mpfi_srcptr b, unsigned long c) { return byui(a, b, c, mpfr_add_ui); }
int mpfi_mul_2ui(mpfi_ptr a, mpfi_srcptr b, unsigned long c) { return byui(a, b, c, mpfr_mul_2ui); }
int mpfi_div_2ui(mpfi_ptr a, mpfi_srcptr b, unsigned long c) { return byui(a, b, c, mpfr_div_2ui); }

typedef int (*unary)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

/* A function that grows with its argument: each end's image, rounded outwards. An
   argument outside its domain makes the MPFR call's NaN, and so the result's. */
static int rising(mpfi_ptr a, mpfi_srcptr b, unary f)
{
    mpfi_t t;
    start(t, a);
    f(&t->left, &b->left, MPFR_RNDD);
    f(&t->right, &b->right, MPFR_RNDU);
    return finish(a, t);
}

int mpfi_sqrt(mpfi_ptr a, mpfi_srcptr b) { return rising(a, b, mpfr_sqrt); }
int mpfi_cbrt(mpfi_ptr a, mpfi_srcptr b) { return rising(a, b, mpfr_cbrt); }
int mpfi_exp(mpfi_ptr a, mpfi_srcptr b) { return rising(a, b, mpfr_exp); }
int mpfi_log(mpfi_ptr a, mpfi_srcptr b) { return rising(a, b, mpfr_log); }
int mpfi_log2(mpfi_ptr a, mpfi_srcptr b) { return rising(a, b, mpfr_log2); }
int mpfi_log10(mpfi_ptr a, mpfi_srcptr b) { return rising(a, b, mpfr_log10); }

/* The integers k for which (shift + k) pi may lie in b: from the ceiling of the least
   value b.left / pi - shift can take to the floor of the greatest of b.right / pi - shift,
   with pi rounded both ways at a precision that keeps the quotients' integer parts. Only
   their parity and number count: *first is 0 or 1 as the first is even or odd, and
   *last - *first their number less 1 (-1 for none). Returns 0 where b is too wide (2 pi
   across or more, or an end infinite) for it to matter: every turning point may then be
   in it. */
static int turns(mpfi_srcptr b, double shift, long *first, long *last)
{
    mpfr_exp_t e = 0;  /* the larger end's exponent, if positive */
    mpfr_prec_t p;
    mpfr_t pi_lo, pi_hi, x, y, lo, hi;
    int ok;
    if (!mpfi_bounded_p(b))
        return 0;
    if (!mpfr_zero_p(&b->left) && mpfr_get_exp(&b->left) > e)
        e = mpfr_get_exp(&b->left);
    if (!mpfr_zero_p(&b->right) && mpfr_get_exp(&b->right) > e)
        e = mpfr_get_exp(&b->right);
    p = mpfr_get_prec(&b->left) + e + 32;
    mpfr_inits2(p, pi_lo, pi_hi, x, y, lo, hi, (mpfr_ptr)0);
    mpfr_const_pi(pi_lo, MPFR_RNDD);
    mpfr_const_pi(pi_hi, MPFR_RNDU);
    /* (b.left / pi) - shift, at its least, and (b.right / pi) - shift at its greatest */
    mpfr_div(x, &b->left, mpfr_sgn(&b->left) >= 0 ? pi_hi : pi_lo, MPFR_RNDD);
    mpfr_sub_d(lo, x, shift, MPFR_RNDD);
    mpfr_div(y, &b->right, mpfr_sgn(&b->right) >= 0 ? pi_lo : pi_hi, MPFR_RNDU);
    mpfr_sub_d(hi, y, shift, MPFR_RNDU);
    mpfr_sub(x, hi, lo, MPFR_RNDU);
    ok = mpfr_cmp_ui(x, 2) < 0;
    if (ok) {
        /* only the parity of k counts, and how many there are */
        mpfr_ceil(lo, lo);
        mpfr_floor(hi, hi);
        mpfr_sub(x, hi, lo, MPFR_RNDN);
        mpfr_div_2ui(y, lo, 1, MPFR_RNDN);
        *first = mpfr_integer_p(y) ? 0 : 1;
        *last = *first + mpfr_get_si(x, MPFR_RNDN);
    }
    mpfr_clears(pi_lo, pi_hi, x, y, lo, hi, (mpfr_ptr)0);
    return ok;
}

/* sin or cos: the ends' images, and 1 or -1 where a maximum or minimum may lie between.
   A maximum is at shift + k pi for even k, a minimum for odd k (sin: shift 1/2; cos: 0). */
static int wave(mpfi_ptr a, mpfi_srcptr b, unary f, double shift)
{
    mpfi_t t;
    mpfr_t x;
    long first, last, k;
    int top = 0, bottom = 0;
    if (mpfi_nan_p(b))
        return nan(a);
    start(t, a);
    if (!turns(b, shift, &first, &last)) {
        mpfr_set_si(&t->left, -1, MPFR_RNDD);
        mpfr_set_si(&t->right, 1, MPFR_RNDU);
        return finish(a, t);
    }
    for (k = first; k <= last; ++k) {
        if (k % 2 == 0)
            top = 1;
        else
            bottom = 1;
    }
    mpfr_init2(x, mpfr_get_prec(&a->left));
    f(&t->left, &b->left, MPFR_RNDD);
    f(x, &b->right, MPFR_RNDD);
    if (mpfr_less_p(x, &t->left))
        mpfr_set(&t->left, x, MPFR_RNDD);
    f(&t->right, &b->left, MPFR_RNDU);
    f(x, &b->right, MPFR_RNDU);
    if (mpfr_greater_p(x, &t->right))
        mpfr_set(&t->right, x, MPFR_RNDU);
    if (bottom)
        mpfr_set_si(&t->left, -1, MPFR_RNDD);
    if (top)
        mpfr_set_si(&t->right, 1, MPFR_RNDU);
    mpfr_clear(x);
    return finish(a, t);
}

int mpfi_sin(mpfi_ptr a, mpfi_srcptr b) { return wave(a, b, mpfr_sin, 0.5); }
int mpfi_cos(mpfi_ptr a, mpfi_srcptr b) { return wave(a, b, mpfr_cos, 0.0); }

/* tan rises between its poles at 1/2 pi + k pi; an interval that may hold one has no
   finite enclosure. */
int mpfi_tan(mpfi_ptr a, mpfi_srcptr b)
{
    long first, last;
    if (mpfi_nan_p(b))
        return nan(a);
    if (!turns(b, 0.5, &first, &last) || last >= first)
        return whole(a);
    return rising(a, b, mpfr_tan);
}
