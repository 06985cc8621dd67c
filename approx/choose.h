// choose: the fractions that the choosing options report, worked out exactly.
//
// A fraction f (0 < f < 1) expands as 1/(a0 + 1/(a1 + 1/(a2 + ...))): terms a0, a1, ...,
// and convergent k is the fraction of a0..ak in lowest terms (0.14159 gives 7, 15, 1, ...
// and 1/7, 15/106, 16/113). All values are GMP rationals in canonical form and all
// integers GMP integers: the exact fractional part of a double can have a denominator up
// to 2^1074, its terms and convergents run as long, and two candidates can differ from f
// by amounts that no floating-point subtraction tells apart.
#pragma once

#include <ratapprox/ratapprox.h>

#include <gmpxx.h>
#include <functional>
#include <optional>
#include <vector>

struct step {
    mpz_class term;  // a_k
    mpz_class p, q;  // the convergent p/q of a_0..a_k, in lowest terms
};

// The convergents of f (0 < f < 1) in order, up to and including the one that equals f,
// or up to the last whose denominator is at most maxq (maxq <= 0: no bound); empty when
// even the first denominator, a0, exceeds maxq. Empty for f outside (0, 1).
std::vector<step> expansion(const mpq_class &f, const mpz_class &maxq);

struct bounded {
    mpq_class best;   // the fraction nearest x within the bounds
    mpq_class below;  // the nearest at or below x within them
    mpq_class above;  // the nearest at or above x within them
};

// The fraction with the smallest denominator in the closed interval
// [f - t*f, f + t*f] (0 <= f < 1, t >= 0), the ends compared exactly. Only the
// denominator 1 can have two fractions in such an interval (0 and 1): then the one
// nearest f, an exact tie (f = 1/2) to the larger. Found by a walk down the Stern-Brocot
// tree that takes each run of turns the same way in one step, so it makes one step per
// continued-fraction term. Only denominators up to maxq count (maxq <= 0: no bound):
// returns false, leaving r as it was, when none of them has a fraction in the interval,
// and also for f outside [0, 1) or t < 0. With t = 0 the interval is f alone.
bool simplest(const mpq_class &f, const mpq_class &t, const mpz_class &maxq, mpq_class &r);

// The multiple of 1/n (n >= 1) nearest f (f >= 0), in lowest terms, an exact tie rounded
// away from zero. It may be a whole: 0.99 with n = 8 gives 1. A negative f rounds as its
// magnitude does; an n below 1 has no multiples and gives f back unchanged.
mpq_class nearestmultiple(const mpq_class &f, const mpz_class &n);

// A candidate of the table of a choice: a convergent (with its index and term), or for a
// bounded search its neighbour below or above, or the answer where it is none of these.
struct candidate {
    ratapprox::kind is = ratapprox::kind::convergent;
    int index = 0;
    mpz_class term;
    mpq_class r;
    bool chosen = false;
};

// How a fraction is chosen, in the chooser's own terms: for the magnitude of a number,
// whole + f with 0 <= f < 1.
struct choosing {
    ratapprox::way how = ratapprox::way::firstwithin;
    mpq_class t;                       // firstwithin, simplest: the relative tolerance
    mpz_class maxden;                  // maxden: the denominator bound (0: none)
    mpz_class maxnum;                  // maxden: the improper numerator's bound (0: none)
    std::vector<mpz_class> dens;       // denominator: the denominators, one at least
    mpz_class maxq;                    // firstwithin, simplest: the largest
                                       // denominator (0: none)
    int side = 0;                      // -1: at or below, 1: at or above, 0: either
    bool table = false;
};

// A fraction chosen for f, and the table of the way there.
struct choice {
    mpq_class r;       // in lowest terms, whole + r the answer; r may be 1 or more, and
                       // below 0 where the numerator bound is below whole
    bool met = true;   // false where none with a denominator up to maxq is within c.t
    bool far = false;  // true where whole alone exceeds the numerator bound, or whole + f
                       // does with side 1
    bool both = false;        // maxden: below and above are f's neighbours within the
                              // bounds, which the table shows where they differ; made
    std::optional<mpq_class> below, above;  // only there, as no other way has them
    std::vector<candidate> table;
};

// The fraction r of f (0 <= f < 1), for the magnitude whole + f, chosen as c asks: the
// first convergent within c.t (firstwithin; where none up to maxq is, the last up to
// maxq, and met false); the nearest with a denominator up to maxden
// and an improper numerator up to maxnum, a tie to the smaller denominator, then to the
// convergent (maxden); the smallest denominator within c.t, up to maxq (simplest; where
// none has one, the nearest with one, and met false); the nearest multiple of 1/d for d
// any of dens, a tie away from zero for one d, and for several to the smaller denominator
// in lowest terms, then away from zero (denominator). With a side, only fractions on
// that side of f count, f itself included. With table, the candidates on the way: the convergents up to the answer's
// denominator (for maxden those within the bounds, then below and above where they
// differ), the last that equals the answer chosen, or the answer in a row of its own.
choice choose(const mpz_class &whole, const mpq_class &f, const choosing &c);

// The candidates of the table of got, choose's choice for whole + f as c asks (c.table
// aside), handed to each one at a time in the order of choice.table, none kept: the
// expansion is made again, and holds no more than its last two convergents.
void candidates(const mpz_class &whole, const mpq_class &f, const choosing &c,
                const choice &got, const std::function<void(const candidate &)> &each);

// The neighbours of x (x >= 0) among the fractions p/q with p at most m (m <= 0: no
// bound) and q at most n (n <= 0: no bound), and the nearer of them, a tie to the
// smaller denominator, then to the last convergent; x itself where it is one of them.
// Where x exceeds m, no fraction lies above it: below, above and best are m/1. best
// alone is the best approximation, semiconvergents included: with m = 0 and x in [0, 1),
// Python's fractions.Fraction(x).limit_denominator(n), ties included (a tie, x midway
// between below and above, goes to the smaller denominator, the last convergent: x = 1/2
// with n = 1 gives 0/1; among doubles ties occur where x is 1/(2n) or 1 - 1/(2n) with n
// a power of two). One of below and above is the last convergent p/q within the bounds,
// the other the semiconvergent (p' + k*p)/(q' + k*q) of the convergent p'/q' before it,
// with the largest k that the bounds allow.
bounded limitboth(const mpq_class &x, const mpz_class &m, const mpz_class &n);
