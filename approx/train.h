// train: ranges and gear trains, the fractions made of real parts. A pair a/b has each
// number within a range, and a train of K pairs (a1/b1)(a2/b2)... has the product
// (a1 a2 ...)/(b1 b2 ...): the search goes over the products of K numerators and of K
// denominators, each list sorted once, and for every denominator's product finds the
// nearest numerators' products by walking the sorted list, never every combination.
// Every decision is exact: the quick tests in long double are trusted only where their
// error cannot change the outcome, and GMP decides the rest.
#pragma once

#include <ratapprox/ratapprox.h>

#include <cstdint>
#include <functional>
#include <gmpxx.h>
#include <optional>
#include <vector>

// The largest number of a pair: the report's numbers are 32-bit, as its denominators are.
constexpr std::uint64_t maxpart = 2147483647;
// The most sets of K numbers one side of a train may have: 16 bytes each, two sides.
constexpr std::uint64_t maxsets = 8388608;
// The most gears a set may list: each is one bit of a 64-bit word while a train is made.
constexpr std::size_t maxgears = 64;

// What the pairs are made of, checked: the ranges of numerators and denominators (1 to
// maxpart), and the gears at hand in ascending order (empty: any number in the ranges).
struct trainparts {
    int pairs = 1;
    std::uint64_t minnum = 1, maxnum = maxpart, minden = 1, maxden = maxpart;
    std::vector<std::uint64_t> gears;
    bool maxima = false;  // a range alone, no train: its ties are the maxima's
};

// The request's ranges, pairs and gears as the search takes them (maxden with a minimum:
// one pair, the maxima's ties). Throws std::invalid_argument, saying what is wrong, for
// numbers out of range, an empty range, too few gears within the ranges, or a train too
// large to search (its products past 64 bits, or more than maxsets sets a side).
trainparts partsof(const ratapprox::request &r);

// A train found: its numerators and denominators in ascending order, and its product in
// lowest terms.
struct found {
    std::vector<std::uint64_t> nums, dens;
    mpq_class product;
};

struct trainresult {
    std::vector<found> best;  // best first, at most top of them
    bool met = true;          // false where none is within tol: the nearest are given
    bool far = false;         // true where none lies on the side: the nearest are given
};

// The trains of parts nearest x (x >= 0), best first, the top of them: only those on
// side (-1: at or below x, 1: at or above, 0: either), and with tol only those within
// it of x (an absolute amount), the fewest teeth first. progress, where given, is called
// now and then with the share done.
trainresult searchtrains(const mpq_class &x, const trainparts &parts, int side,
                         const std::optional<mpq_class> &tol, std::size_t top,
                         const std::function<void(double)> *progress);

// Whether every number from lo to hi (0 < lo <= hi, one whole part) has the same trains
// within the tolerance of r (a train with withaccuracy or within), on its side: no
// train's value lies where, between lo and hi, it would come within the tolerance or
// leave it, or cross the number; the ranking among those within, and of the nearest, is
// then the same for all, as it is at both ends. Throws as partsof does.
bool trainsteady(const mpq_class &lo, const mpq_class &hi, const ratapprox::request &r);
