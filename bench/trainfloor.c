/* The train floor: for each number, every combination of the pairs' numbers tried in
 * turn, in doubles, the nearest product kept and printed.
 *
 *   trainfloor K PARTS COUNT SLICE < numbers
 *
 * PARTS is a range "LO-HI" (each number of each pair from it) or a set "G1,G2,..." (each
 * gear once a train, in every order); COUNT numbers are read. With SLICE 1 the first two
 * numbers of a range's train stay at LO: 1/(HI-LO+1)^2 of the combinations, for a train
 * whose every combination would take hours. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int k, nvals, slice;
static double vals[256];
static int used[256];
static double x, best, bestdiff;

/* Position pos of the 2K numbers (numerators at even positions, denominators at odd),
 * with the products so far. */
static void walk(int pos, double num, double den, int sets)
{
    if (pos == 2 * k) {
        double d = fabs(num / den - x);
        if (d < bestdiff) {
            bestdiff = d;
            best = num / den;
        }
        return;
    }
    int last = slice && pos < 2 ? 0 : nvals - 1;
    for (int i = 0; i <= last; i++) {
        if (sets && used[i])
            continue;
        used[i] = 1;
        if (pos % 2 == 0)
            walk(pos + 1, num * vals[i], den, sets);
        else
            walk(pos + 1, num, den * vals[i], sets);
        used[i] = 0;
    }
}

int main(int argc, char **argv)
{
    if (argc < 5)
        return 2;
    k = atoi(argv[1]);
    int count = atoi(argv[3]);
    slice = atoi(argv[4]);
    int sets = strchr(argv[2], ',') != NULL;
    if (sets) {
        for (char *p = strtok(argv[2], ","); p && nvals < 256; p = strtok(NULL, ","))
            vals[nvals++] = atof(p);
    } else {
        int lo = 0, hi = 0;
        if (sscanf(argv[2], "%d-%d", &lo, &hi) != 2 || hi - lo >= 256)
            return 2;
        for (int v = lo; v <= hi; v++)
            vals[nvals++] = v;
    }
    char line[256];
    for (int n = 0; n < count && fgets(line, sizeof line, stdin); n++) {
        x = strtod(line, NULL);
        bestdiff = INFINITY;
        walk(0, 1.0, 1.0, sets);
        printf("%.17g\n", best);
    }
    return 0;
}
