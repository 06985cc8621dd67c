/* The exact batch's floor in C and GMP: each line's decimal read with mpz_set_str over a
   power of ten, in lowest terms, and its fractional part expanded as a continued fraction
   with mpz_tdiv_qr up to the first convergent within 0.01 % of it, printed as the report
   prints its fraction ("W & p/q = N/q"). What the program does beyond this is its report. */
#include <gmp.h>
#include <stdio.h>

int main(void)
{
    char line[4096], digits[4096];
    mpz_t n, d, w, f, num, den, a, r, p0, q0, p1, q1, lhs, rhs;
    mpz_inits(n, d, w, f, num, den, a, r, p0, q0, p1, q1, lhs, rhs, NULL);
    while (fgets(line, sizeof line, stdin)) {
        /* the digits without the point, and how many of them are decimals */
        size_t m = 0;
        unsigned long k = 0;
        int point = 0;
        for (const char *c = line; *c && *c != '\n'; c++) {
            if (*c == '.') {
                point = 1;
                continue;
            }
            digits[m++] = *c;
            k += point;
        }
        digits[m] = '\0';
        if (mpz_set_str(n, digits, 10) != 0)
            continue;
        mpz_ui_pow_ui(d, 10, k);
        mpz_gcd(a, n, d);
        mpz_divexact(n, n, a);
        mpz_divexact(d, d, a);
        mpz_tdiv_qr(w, f, n, d);
        /* |p/q - f/d| <= 10^-4 f/d is r * 10^4 <= f * q, r the remainder after p/q */
        mpz_set(num, f);
        mpz_set(den, d);
        mpz_set_ui(p0, 1), mpz_set_ui(q0, 0), mpz_set_ui(p1, 0), mpz_set_ui(q1, 1);
        while (mpz_sgn(num) != 0) {
            mpz_tdiv_qr(a, r, den, num);
            mpz_addmul(p0, a, p1);
            mpz_swap(p0, p1);
            mpz_addmul(q0, a, q1);
            mpz_swap(q0, q1);
            mpz_mul_ui(lhs, r, 10000);
            mpz_mul(rhs, f, q1);
            if (mpz_cmp(lhs, rhs) <= 0)
                break;
            mpz_swap(den, num);
            mpz_swap(num, r);
        }
        mpz_mul(a, w, q1);
        mpz_add(a, a, p1);
        gmp_printf("%Zd & %Zd/%Zd = %Zd/%Zd\n", w, p1, q1, a, q1);
    }
    return 0;
}
