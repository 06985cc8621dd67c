// cfrac: the terms of a long continued fraction in less than quadratic time, and the
// products of runs of them.
//
// Euclid's algorithm, one division a term, costs time quadratic in the length of the
// numbers: for a decimal of a million digits, hours. cfterms finds the same terms by
// halving (a half-gcd): the leading half of two numbers decides about half of their
// quotients, so they are found on that half, recursively, and applied to the whole in
// one product of matrices. Every batch of terms found on a truncation is checked on the
// full numbers before it is kept, so the terms are exactly Euclid's.
#pragma once

#include <gmpxx.h>

#include <cstddef>
#include <utility>
#include <vector>

// The terms of a continued fraction, kept compactly: nearly every term fits a machine
// word (a random fraction's term is 1 in 41 % of cases, and above 2^64 almost never).
// small[k] is term k, or 0 where it does not fit; big then holds it beside its index,
// in the order of the indices.
struct termlist {
    std::vector<unsigned long> small;
    std::vector<std::pair<std::size_t, mpz_class>> big;
};

// Term k of t, into a.
void term(const termlist &t, std::size_t k, mpz_class &a);

// Every quotient of Euclid's algorithm on x and y (x > y > 0) appended to t, in order:
// the terms of x/y, the last of them at least 2 unless it is the only one.
void cfterms(mpz_class x, mpz_class y, termlist &t);

// The first terms of x/y (x > y > 0) appended to t: those that the leading bits of x and
// y decide, about enough for convergents with denominators of b bits, checked on the
// full numbers as cfterms checks its own; every term where x has few more bits than that.
// A first convergent within a tolerance needs only those: for a loose tolerance on a long
// fraction, a fraction of the time of all the terms.
void leadterms(mpz_class x, mpz_class y, std::size_t b, termlist &t);

// A 2x2 matrix of integers, [[a, b], [c, d]].
struct mat {
    mpz_class a = 1, b = 0, c = 0, d = 1;
};

// m times the product of [[t_k, 1], [1, 0]] for k from lo to hi - 1: applied to the
// state [[p, p'], [q, q']] of two convergents, the state hi - lo terms further on.
void multerms(mat &m, const termlist &t, std::size_t lo, std::size_t hi);
