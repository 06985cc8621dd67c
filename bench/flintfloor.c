/* The long number's floor in FLINT: the decimal in FILE (".ddd...") read as an exact
   rational, its first TERMS continued-fraction terms found by fmpq_get_cfrac and their
   convergent by fmpq_set_cfrac, printed as p/q. "flintfloor FILE -q QFILE" prints instead
   how many terms give the convergent whose denominator QFILE holds (found once, before
   the timed runs; in a file, as it is longer than an argument may be). */
#include <flint/fmpq.h>
#include <flint/fmpz.h>
#include <flint/fmpz_vec.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The decimal digits in the file at path, and how many into *n; null where it cannot be
   read. */
static char *digitsof(const char *path, size_t *n)
{
    FILE *f = fopen(path, "r");
    if (!f)
        return NULL;
    fseek(f, 0, SEEK_END);
    long size = ftell(f);
    rewind(f);
    char *text = size >= 0 ? malloc((size_t)size + 1) : NULL;
    size_t m = 0;
    for (int c; text && (c = getc(f)) != EOF;)
        if (c >= '0' && c <= '9')
            text[m++] = (char)c;
    if (text)
        text[m] = '\0';
    fclose(f);
    *n = m;
    return text;
}

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    size_t m = 0;
    char *text = digitsof(argv[1], &m);
    if (!text)
        return 1;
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
        size_t qn = 0;
        char *qtext = digitsof(argv[3], &qn);
        if (!qtext || qn == 0)
            return 1;
        fmpz_set_str(q, qtext, 10);
        slong n = (slong)(4 * m + 8);  /* more terms than 10^m can have */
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
