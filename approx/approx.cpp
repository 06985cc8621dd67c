// The dialogue's program-wide expansion state, filled from expand().
#include "approx.h"

termtable terms;
std::int32_t num;
std::int32_t den;

int contfrac(double x, double tol)
{
    expanded e;
    expand(x, tol, e);
    // Every term the expansion wrote, also the one whose convergent no longer fit.
    int written = e.why == stop::nofit ? e.n + 1 : e.n;
    for (int k = 0; k < written; k++)
        terms[static_cast<std::size_t>(k)] = e.terms[static_cast<std::size_t>(k)];
    num = e.num;
    den = e.den;
    return e.n;
}

bool convergent(std::int16_t n, std::int32_t *p, std::int32_t *q)
{
    return convergent(terms, n, p, q);
}
