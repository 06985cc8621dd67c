/* The long number's floor in FLINT: the decimal in FILE (".ddd...") read as an exact
   rational, its first TERMS continued-fraction terms found by fmpq_get_cfrac and their
   convergent by fmpq_set_cfrac, printed as p/q. "flintfloor FILE -q Q" prints instead how
   many terms give the convergent of denominator Q (found once, before the timed runs). */
#include <flint/fmpq.h>
#include <flint/fmpz.h>
#include <flint/fmpz_vec.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    FILE *f = fopen(argv[1], "r");
    if (!f)
        return 1;
    fseek(f, 0, SEEK_END);
    long size = ftell(f);
    rewind(f);
    char *text = malloc((size_t)size + 1);
    size_t m = 0;
    for (int c; (c = getc(f)) != EOF;)
        if (c >= '0' && c <= '9')
            text[m++] = (char)c;
    text[m] = '\0';
    fclose(f);
    fmpq_t x, rem, conv;
    fmpq_init(x);
    fmpq_init(rem);
    fmpq_init(conv);
    fmpz_set_str(fmpq_numref(x), text, 10);
    fmpz_set_ui(fmpq_denref(x), 10);
    fmpz_pow_ui(fmpq_denref(x), fmpq_denref(x), (ulong)m);
    fmpq_canonicalise(x);
    free(text);
    if (strcmp(argv[2], "-q") == 0 && argc > 3) {
        /* every term, then the count whose convergent has the denominator Q */
        fmpz_t q;
        fmpz_init(q);
        fmpz_set_str(q, argv[3], 10);
        slong n = (slong)(4 * m + 8);
        fmpz *c = _fmpz_vec_init(n);
        n = fmpq_get_cfrac(c, rem, x, n);
        slong lo = 1, hi = n;
        while (lo < hi) {
            slong k = (lo + hi) / 2;
            fmpq_set_cfrac(conv, c, k);
            if (fmpz_cmp(fmpq_denref(conv), q) < 0)
                lo = k + 1;
            else
                hi = k;
        }
        fmpq_set_cfrac(conv, c, lo);
        printf("%ld\n", fmpz_equal(fmpq_denref(conv), q) ? (long)lo : -1L);
        return 0;
    }
    slong k = atol(argv[2]);
    fmpz *c = _fmpz_vec_init(k);
    fmpq_get_cfrac(c, rem, x, k);
    fmpq_set_cfrac(conv, c, k);
    fmpz_print(fmpq_numref(conv));
    printf("/");
    fmpz_print(fmpq_denref(conv));
    printf("\n");
    return 0;
}
