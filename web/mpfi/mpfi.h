/* The part of MPFI's interface that the library calls, for the WebAssembly build where
   the archive serves no MPFI source: intervals of two MPFR numbers, each operation's
   result an enclosure of every value it can take, its left end rounded down and its
   right end up. The layout and the names are MPFI's, so that the library's code is the
   same for both. */
#ifndef RATAPPROX_WEB_MPFI_H
#define RATAPPROX_WEB_MPFI_H

#include <gmp.h>
#include <mpfr.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
    __mpfr_struct left;
    __mpfr_struct right;
} __mpfi_struct;
typedef __mpfi_struct mpfi_t[1];
typedef __mpfi_struct *mpfi_ptr;
typedef const __mpfi_struct *mpfi_srcptr;

void mpfi_init2(mpfi_ptr a, mpfr_prec_t bits);
void mpfi_clear(mpfi_ptr a);

int mpfi_set(mpfi_ptr a, mpfi_srcptr b);
int mpfi_set_ui(mpfi_ptr a, unsigned long b);
int mpfi_set_q(mpfi_ptr a, mpq_srcptr b);
int mpfi_const_pi(mpfi_ptr a);

int mpfi_neg(mpfi_ptr a, mpfi_srcptr b);
int mpfi_add(mpfi_ptr a, mpfi_srcptr b, mpfi_srcptr c);
int mpfi_sub(mpfi_ptr a, mpfi_srcptr b, mpfi_srcptr c);
int mpfi_mul(mpfi_ptr a, mpfi_srcptr b, mpfi_srcptr c);
int mpfi_div(mpfi_ptr a, mpfi_srcptr b, mpfi_srcptr c);
int mpfi_sqr(mpfi_ptr a, mpfi_srcptr b);
int mpfi_inv(mpfi_ptr a, mpfi_srcptr b);
int mpfi_add_ui(mpfi_ptr a, mpfi_srcptr b, unsigned long c);
int mpfi_mul_2ui(mpfi_ptr a, mpfi_srcptr b, unsigned long c);
int mpfi_div_2ui(mpfi_ptr a, mpfi_srcptr b, unsigned long c);

int mpfi_sqrt(mpfi_ptr a, mpfi_srcptr b);
int mpfi_cbrt(mpfi_ptr a, mpfi_srcptr b);
int mpfi_exp(mpfi_ptr a, mpfi_srcptr b);
int mpfi_log(mpfi_ptr a, mpfi_srcptr b);
int mpfi_log2(mpfi_ptr a, mpfi_srcptr b);
int mpfi_log10(mpfi_ptr a, mpfi_srcptr b);
int mpfi_sin(mpfi_ptr a, mpfi_srcptr b);
int mpfi_cos(mpfi_ptr a, mpfi_srcptr b);
int mpfi_tan(mpfi_ptr a, mpfi_srcptr b);

/* Positive when 0 lies in a (ends included), else 0. */
int mpfi_has_zero(mpfi_srcptr a);
/* Non-zero when an end is NaN. */
int mpfi_nan_p(mpfi_srcptr a);
/* Non-zero when both ends are finite numbers. */
int mpfi_bounded_p(mpfi_srcptr a);

#ifdef __cplusplus
}
#endif

#endif
