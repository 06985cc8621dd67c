// ratapprox: the nearest simple fraction to a number, within a stated accuracy or bound.
//
//     #include <ratapprox/ratapprox.h>
//     ratapprox::request r;                          // the first convergent within 0.01 %
//     ratapprox::approximation a = ratapprox::approximate(3.14159, r);
//     // a.frac.whole 3, a.frac.num 16, a.frac.den 113, a.frac.improper 355
//
// A number's fractional part is expanded as a continued fraction, and a fraction is
// chosen from it in one of four ways (way). A double is approximated as ratapprox's own
// dialogue does it, in doubles and 32-bit integers for the first convergent within the
// accuracy, and on the double's exact value for the other ways; an exact number (a
// rational, or a decimal text read exactly) in GMP's integers, with no size limit.
//
// Integers in results are GMP's mpz_class, of any size (a.frac.den.get_str() gives its
// digits, mpz_fits_slong_p and get_si one that fits a long); exact values are GMP's
// mpq_class, in lowest terms. Every call
// is reentrant and thread-safe: it keeps no state between calls and touches nothing but
// its arguments and its result. Bad arguments throw std::invalid_argument, with a message
// that says what was wrong; nothing is ever printed. Link with -lratapprox -lgmpxx -lgmp
// (pkg-config ratapprox, or CMake's find_package(ratapprox) and ratapprox::ratapprox).
#pragma once

#include <cstdint>
#include <functional>
#include <gmpxx.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The calls the shared library exports; everything else in it stays hidden, so that its
// own helpers never meet a caller's names.
#define RATAPPROX_API __attribute__((visibility("default")))

namespace ratapprox {

// How the fraction is chosen.
enum class way : std::int8_t {
    firstwithin,  // the first convergent within the accuracy (ratapprox's dialogue)
    maxden,       // the nearest fraction with a denominator of at most bound, ties to
                  // the smaller denominator (Python's Fraction.limit_denominator)
    simplest,     // the smallest denominator within the accuracy, the nearest among those
    denominator,  // the nearest multiple of 1/bound, a tie away from zero; with more
                  // denominators, of 1/d for any of them, a tie to the smaller
                  // denominator in lowest terms, then away from zero
};

// A real number: a double, and for an exact one its exact value too (the double is then
// the nearest to it).
struct real {
    double value = 0.0;
    std::optional<mpq_class> exact;
};

// Which side of the number the fraction may lie on.
enum class side : std::int8_t {
    either,
    below,  // never greater than the number
    above,  // never less than the number
};

// What to approximate by.
struct request {
    way how = way::firstwithin;
    // The accuracy in percent, from 0 to 100, relative to the fractional part: for
    // firstwithin and simplest. One exact value for every number: a double's dialogue
    // works in the double nearest it, every other way with it exactly.
    mpq_class accuracy{1, 100};
    // For firstwithin and simplest, instead of the accuracy: an absolute tolerance, not
    // negative, decided exactly, for a double on its exact value.
    std::optional<mpq_class> within;
    // For maxden: the largest denominator, 0 for none where maxnumerator is given; for
    // denominator: the denominator. At least 1 otherwise; for a double at most
    // 2147483647, the largest denominator of its 32-bit fractions.
    mpz_class bound = 0;
    // For maxden: the largest magnitude of the improper numerator, 0 for none.
    mpz_class maxnumerator = 0;
    // For denominator: more denominators besides bound, each as bound is.
    std::vector<mpz_class> denominators;
    side only = side::either;  // in numeric order, also for a negative number
    bool table = false;        // also the table of convergents on the way to the answer
    // With table: the table not kept in approximation::table but made again, row by
    // row, by approximation::rows; for the table of a long number, whose rows of long
    // fractions would not fit in memory together.
    bool stream = false;
};

// A fraction as ratapprox reports it: sign * (whole + num/den), with num/den a proper
// fraction in lowest terms (or 1/1, where the dialogue's own expansion ends on it; every
// other way carries a whole into whole).
struct fraction {
    int sign = 0;            // -1, 0 or 1: the sign of the fraction's value
    mpz_class whole = 0;     // the magnitude's whole part
    mpz_class num = 0;       // num/den
    mpz_class den = 1;
    mpz_class improper = 0;  // sign * (whole * den + num)
    real value;              // sign * (whole + num/den): for a double, as a double
    // (num/den - part) / part in percent, for part the fractional part of the number's
    // magnitude, rounded once; 0 for a whole number. The dialogue's arithmetic rounds
    // num/den to a double first, as its report does.
    double error = 0.0;
};

// What a row of the table holds.
enum class kind : std::int8_t {
    convergent,  // the convergent of the terms 0 to index
    below,       // for maxden: the nearest fraction below the number within the bound
    above,       // and the nearest above
    answer,      // the answer, where it is none of the rows before
};

// A row of the table of convergents.
struct row {
    kind is = kind::convergent;
    int index = 0;      // for a convergent
    mpz_class term;     // for a convergent: its last term
    fraction frac;      // for the dialogue's own expansion, frac.error is the error by
                        // which it decided to go on or to stop there
    bool chosen = false;
};

// One approximation, as ratapprox's report shows it. The sign, under every way and for
// every kind of number: the fraction chosen for -x is the negative of the one for x, and
// its error that of the magnitudes (a caller who wants the magnitude's passes it).
struct approximation {
    real number;                   // the number
    fraction frac;                 // what it is approximated by
    std::optional<real> accuracy;  // the accuracy in percent, where the way takes one
    std::optional<real> within;    // the absolute tolerance, where the way takes one
    bool met = true;               // false where no fraction with a 32-bit denominator
                                   // meets it: for a double only; frac is then the
                                   // last convergent that fits (firstwithin) or the
                                   // nearest fraction with such a denominator (simplest)
    bool far = false;              // true where the whole part alone exceeds the
                                   // numerator bound, or the number does and only a
                                   // fraction above it would do: frac is then the
                                   // bound over 1
    // The bounds and the side asked for (a bound of 0: none), for showing them.
    mpz_class maxnumerator, maxdenominator;
    std::vector<mpz_class> denominators;
    side only = side::either;
    std::vector<row> table;        // with request.table: the convergents (for maxden,
                                   // those within the bound, then below and above),
                                   // one of them chosen
    // With request.table and request.stream: called with a function, calls it with each
    // row of the table in turn, as table would hold them, each made afresh and dropped
    // once handed on (the expansion is run again, holding two convergents at a time);
    // reentrant, and usable for as long as the approximation is. Empty otherwise.
    std::function<void(const std::function<void(const row &)> &)> rows;
};

// The limits that the calls check, for a caller that checks its input first.
//
// Whether a way chooses within request::accuracy, or request::within instead.
constexpr bool usesaccuracy(way how)
{
    return how == way::firstwithin || how == way::simplest;
}

// Whether pct is an accuracy that a request takes: from 0 to 100 %.
inline bool accuracyok(const mpq_class &pct)
{
    return pct >= 0 && pct <= 100;
}

// The largest bound of a request for a double: a double's fractions have signed 32-bit
// denominators.
constexpr long maxdoublebound = 2147483647;

// Whether approximate takes the double x: finite, and its whole part below 2^63 in
// magnitude (a double's report holds it in a 64-bit integer).
RATAPPROX_API bool approximable(double x);

// x approximated as r asks. Throws std::invalid_argument for a NaN or an infinity, for
// an x whose whole part is 2^63 or more in magnitude (the whole part of a double's report
// is a 64-bit integer), and for a request out of range. A request is out of range where a
// value is outside the range its field gives, where how or only is none of its
// enumerators, and where it sets a field that its way does not take, as the command
// line refuses them: within for maxden or denominator, maxnumerator for any way but
// maxden, denominators for any but denominator, bound for firstwithin or simplest.
RATAPPROX_API approximation approximate(double x, const request &r);

// x, exactly, approximated as r asks; any size. An x that is not in canonical form (as
// mpq_class's constructors from two integers leave it: 6/-4, 6/4) is read in lowest
// terms with a positive denominator (-3/2, 3/2). Throws std::invalid_argument for a
// denominator of 0 and for a request out of range.
RATAPPROX_API approximation approximate(const mpq_class &x, const request &r);

// The expression read and approximated exactly, as approximate(x, r) approximates an
// exact number: numbers as the program reads them ("2.5", "355/113", "2 1/2", "0.(3)"),
// + - * / and ^ (right-associative, "-2^2" is -4), parentheses, the constants pi, e, phi
// (the golden ratio) and tau, and the functions sqrt, cbrt, exp, ln, log2, log10, sin,
// cos and tan (radians) of an argument in parentheses. An expression of rationals alone
// ("1/3 + 1/6", "(2/3)^3", "sqrt(9/4)") is that rational, and gives what it gives; an
// exact value may have at most 10,000 digits. Any other value is enclosed by interval
// arithmetic at rising precision, up to bits bits, until every decision of the choice
// and every digit of the result is proven. Throws std::invalid_argument for a text that
// is no such expression whole, an unknown word, an argument outside a function's domain
// ("sqrt(-1)", "ln(0)") or a value too large; std::range_error where bits bits cannot
// decide the result (an irrational at accuracy 0, a value on a tie). bits is from 1 to
// 100,000,000 (below 64, 64 are used); others throw std::invalid_argument.
RATAPPROX_API approximation approximate(std::string_view expression, const request &r,
                                        long bits = 100000);

// The decimal text read exactly: an optional sign, digits (plain or grouped by commas in
// threes, "1,234.5"), a point and decimals, then an exponent ("1.5e-3", at most 1,000,000
// in magnitude) or a repeating period ("0.(3)" is 1/3; at most 100,000 digits); at most
// 1,000,000 digits in all; white space around it allowed. Throws std::invalid_argument
// for any other text, with a message that names the limit where one was passed.
RATAPPROX_API mpq_class decimal(std::string_view text);

// GMP's memory is the process's: its allocation functions are set for every user of
// GMP at once, and by default one that finds no memory prints "GNU MP: Cannot allocate
// memory" and aborts the process, from inside any call here. gmpthrows sets functions
// that throw std::bad_alloc instead, as operator new does (malloc's blocks, so a block
// made before is freed alike), so that a call on a number too large for the memory
// there is ends with the exception and the program goes on: ratapprox's own program
// calls it first thing. Call it before any GMP object is made, or with none that a
// different allocator made alive, and not while another thread uses GMP. An exception
// passes through GMP's frames, which the GMP manual leaves undefined; with GMP built as
// Debian builds it (with unwind tables) it unwinds, every mpz_class left whole, and only
// the scratch space of the operation that failed is lost.
RATAPPROX_API void gmpthrows();

}  // namespace ratapprox
