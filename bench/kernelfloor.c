/* The floor of both bounds: each line's double read with strtod, taken as the exact
   fraction m / 2^k it is, and its best approximation with a numerator of at most MAXN and
   a denominator of at most MAXD found in machine words by the classic bounded continued
   fraction (the one the Linux kernel's rational_best_approximation follows): convergents
   until one passes a bound, then the largest semiconvergent within both bounds where it
   is nearer than the last convergent. Printed in the report's three lines. */
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void best(unsigned long n, unsigned long d, unsigned long maxn, unsigned long maxd,
                 unsigned long *bn, unsigned long *bd)
{
    unsigned long n0 = 0, d0 = 1, n1 = 1, d1 = 0;
    while (d != 0) {
        unsigned long a = n / d, r = n % d, dp = d;
        unsigned long n2 = n0 + a * n1, d2 = d0 + a * d1;
        n = d;
        d = r;
        if (n2 > maxn || d2 > maxd) {
            unsigned long t = ULONG_MAX;
            if (d1)
                t = (maxd - d0) / d1;
            if (n1 && (maxn - n0) / n1 < t)
                t = (maxn - n0) / n1;
            /* the semiconvergent of t is nearer than the convergent n1/d1 where t is more
               than half of a, or half of it and the remainders say so */
            if (2 * t > a || (2 * t == a && d0 * dp > d1 * d)) {
                n1 = n0 + t * n1;
                d1 = d0 + t * d1;
            }
            break;
        }
        n0 = n1;
        d0 = d1;
        n1 = n2;
        d1 = d2;
    }
    *bn = n1;
    *bd = d1;
}

int main(int argc, char **argv)
{
    unsigned long maxn = argc > 1 ? strtoul(argv[1], NULL, 10) : 10000000;
    unsigned long maxd = argc > 2 ? strtoul(argv[2], NULL, 10) : 1000;
    char line[4096];
    while (fgets(line, sizeof line, stdin)) {
        line[strcspn(line, "\n")] = '\0';
        double x = strtod(line, NULL);
        int e;
        double m = frexp(x, &e);  /* x = m 2^e, 0.5 <= m < 1 */
        unsigned long num = (unsigned long)ldexp(m, 53), den = 1;
        e -= 53;
        while (e < 0 && !(num & 1)) {
            num >>= 1;
            e++;
        }
        if (e > 0)
            num <<= e;  /* the benchmark's numbers stay far below 2^64 */
        else if (e < -63)
            num >>= -63 - e, den <<= 63;
        else
            den <<= -e;
        unsigned long p, q;
        best(num, den, maxn, maxd, &p, &q);
        double v = (double)p / (double)q, f = x - floor(x);
        printf("Number = %s\n%lu & %lu/%lu = %lu/%lu = %.9g\nApproximation Error = %g %%\n\n",
               line, p / q, p % q, q, p, q, v, f > 0 ? 100 * (v - x) / f : 0.0);
    }
    return 0;
}
