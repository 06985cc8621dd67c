// cfrac: Euclid's quotients by halving, checked on the full numbers (see cfrac.h).
#include "cfrac.h"

#include <algorithm>

static std::size_t bits(const mpz_class &x);
static void push(termlist &t, const mpz_class &q);
static void pop(termlist &t, mpz_class &q);
static bool euclidstep(mpz_class &x, mpz_class &y, mat *m, termlist &t, mpz_class &q,
                       mpz_class &r);
static void hgcd(mpz_class &x, mpz_class &y, mat *m, termlist &t);
static void leading(mpz_class &x, mpz_class &y, std::size_t k, mat *m, termlist &t);
static void mul(mat &m, const mat &r);

// Below this many bits Euclid's own divisions are faster than halving: GMP's division of
// numbers this short is a few machine words' work. Measured on 10^4 to 10^6 digits.
constexpr std::size_t hgcdbits = 2400;

void term(const termlist &t, std::size_t k, mpz_class &a)
{
    if (t.small[k] != 0) {
        a = t.small[k];
        return;
    }
    auto at = std::lower_bound(t.big.begin(), t.big.end(), k,
                               [](const auto &e, std::size_t i) { return e.first < i; });
    a = at->second;
}

void cfterms(mpz_class x, mpz_class y, termlist &t)
{
    mpz_class q, r;
    while (y != 0) {
        if (bits(x) > hgcdbits)
            hgcd(x, y, nullptr, t);
        // one plain step: it ends the expansion, and makes progress where halving made none
        mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());
        push(t, q);
        mpz_swap(x.get_mpz_t(), y.get_mpz_t());
        mpz_swap(y.get_mpz_t(), r.get_mpz_t());
    }
}

void leadterms(mpz_class x, mpz_class y, std::size_t b, termlist &t)
{
    // hgcd on the leading 2k bits finds quotients whose matrix has entries of about k
    // bits; a margin for the last few, which the check on the full numbers may drop
    std::size_t keep = 2 * b + 2 * hgcdbits;
    if (bits(x) <= keep) {
        cfterms(x, y, t);
        return;
    }
    leading(x, y, bits(x) - keep, nullptr, t);
}

// Reduce x > y > 0 by Euclid's quotients, appended to t, while y keeps more than half of
// x's bits and stays above 0 (the step that would leave 0 is the caller's); m (where not
// null) times the matrix of the quotients taken, so that the old x, y are m (x', y').
// Step 1 finds about a quarter of the bits' worth of quotients on x's leading half,
// step 2 the next quarter on the leading half of what is left; each is checked on the
// full numbers by leading.
static void hgcd(mpz_class &x, mpz_class &y, mat *m, termlist &t)
{
    std::size_t n = bits(x);
    std::size_t s = n / 2 + 1;
    mpz_class q, r;
    if (n <= hgcdbits) {
        while (bits(y) > s && euclidstep(x, y, m, t, q, r)) {
        }
        return;
    }
    // Step 1: the quotients of the leading n - s bits
    if (bits(y) > s)
        leading(x, y, s, m, t);
    // Step 2: one plain step, then the quotients of the leading 2 (n' - s) bits of what
    // is left, which take it down to about s bits
    if (bits(y) <= s || !euclidstep(x, y, m, t, q, r) || bits(y) <= s)
        return;
    leading(x, y, 2 * s - bits(x), m, t);
    // Step 3: the few that the truncations could not decide
    while (bits(y) > s && euclidstep(x, y, m, t, q, r)) {
    }
}

// The quotients that x >> k and y >> k decide, taken for x and y: found by hgcd on the
// truncations, then applied to the full x and y, and the last of them dropped again for
// as long as what they leave is no pair of remainders, x' > y' > 0. (All quotients are at
// least 1, so x' > y' > 0 says that they are exactly the first terms of x/y.)
static void leading(mpz_class &x, mpz_class &y, std::size_t k, mat *m, termlist &t)
{
    mpz_class xs = x >> k, ys = y >> k;
    if (ys == 0 || xs <= ys)
        return;
    std::size_t before = t.small.size();
    mat h;
    bool odd = false;  // the determinant of h is -1
    {
        std::size_t had = t.small.size();
        hgcd(xs, ys, &h, t);
        odd = (t.small.size() - had) % 2 == 1;
    }
    if (t.small.size() == before)
        return;
    // (x, y) = h (x', y') and h's determinant is +1 or -1: x' and y' by its inverse
    mpz_class nx = h.d * x - h.b * y, ny = h.a * y - h.c * x;
    if (odd) {
        nx = -nx;
        ny = -ny;
    }
    mpz_class q, u;
    while (!(nx > ny && sgn(ny) > 0) && t.small.size() > before) {
        // h = h' [[q, 1], [1, 0]]: the pair before the last quotient, and h'
        pop(t, q);
        u = q * nx + ny;
        ny = nx;
        nx = u;
        h = mat{h.b, h.a - q * h.b, h.d, h.c - q * h.d};
    }
    mpz_swap(x.get_mpz_t(), nx.get_mpz_t());
    mpz_swap(y.get_mpz_t(), ny.get_mpz_t());
    if (m)
        mul(*m, h);
}

// One step of Euclid's algorithm on x > y > 0, its quotient appended to t and taken into
// m; false, changing nothing, where the remainder would be 0. q and r are scratch.
static bool euclidstep(mpz_class &x, mpz_class &y, mat *m, termlist &t, mpz_class &q,
                       mpz_class &r)
{
    mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());
    if (r == 0)
        return false;
    push(t, q);
    mpz_swap(x.get_mpz_t(), y.get_mpz_t());
    mpz_swap(y.get_mpz_t(), r.get_mpz_t());
    if (m) {  // m [[q, 1], [1, 0]]
        mpz_addmul(m->b.get_mpz_t(), m->a.get_mpz_t(), q.get_mpz_t());
        mpz_swap(m->a.get_mpz_t(), m->b.get_mpz_t());
        mpz_addmul(m->d.get_mpz_t(), m->c.get_mpz_t(), q.get_mpz_t());
        mpz_swap(m->c.get_mpz_t(), m->d.get_mpz_t());
    }
    return true;
}

void multerms(mat &m, const termlist &t, std::size_t lo, std::size_t hi)
{
    // Short runs one term at a time; longer ones as a product of two halves, so that the
    // large multiplications are few and balanced.
    if (hi - lo <= 16) {
        mpz_class a;
        for (std::size_t k = lo; k < hi; k++) {
            term(t, k, a);
            mpz_addmul(m.b.get_mpz_t(), m.a.get_mpz_t(), a.get_mpz_t());
            mpz_swap(m.a.get_mpz_t(), m.b.get_mpz_t());
            mpz_addmul(m.d.get_mpz_t(), m.c.get_mpz_t(), a.get_mpz_t());
            mpz_swap(m.c.get_mpz_t(), m.d.get_mpz_t());
        }
        return;
    }
    std::size_t mid = lo + (hi - lo) / 2;
    mat left, right;
    multerms(left, t, lo, mid);
    multerms(right, t, mid, hi);
    mul(left, right);
    mul(m, left);
}

// m = m r.
static void mul(mat &m, const mat &r)
{
    mat p{m.a * r.a + m.b * r.c, m.a * r.b + m.b * r.d, m.c * r.a + m.d * r.c,
          m.c * r.b + m.d * r.d};
    std::swap(m, p);
}

static std::size_t bits(const mpz_class &x)
{
    return sgn(x) == 0 ? 0 : mpz_sizeinbase(x.get_mpz_t(), 2);
}

static void push(termlist &t, const mpz_class &q)
{
    if (mpz_fits_ulong_p(q.get_mpz_t())) {
        t.small.push_back(mpz_get_ui(q.get_mpz_t()));
        return;
    }
    t.small.push_back(0);
    t.big.emplace_back(t.small.size() - 1, q);
}

static void pop(termlist &t, mpz_class &q)
{
    if (t.small.back() == 0) {
        q = t.big.back().second;
        t.big.pop_back();
    } else {
        q = t.small.back();
    }
    t.small.pop_back();
}
