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

#include <cstddef>
#include <cstdint>
#include <functional>
#include <gmpxx.h>
#include <memory>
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
    train,        // the nearest product of pairs (a1/b1)(a2/b2)... made of real parts
                  // (request::pairs, the ranges, gears), a tie to the smaller value, then
                  // to the fewest teeth in all, then to the pairs first in lexicographic
                  // order; with withaccuracy or within, the fewest teeth among the trains
                  // within it, a tie to the nearest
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
    // Ranges and trains. For maxden with a minimum (minnumerator or mindenominator at
    // least 1): the pair of numbers a/b nearest the number with a in [minnumerator,
    // maxnumerator] and b in [mindenominator, bound], not reduced (16/32 for 0.5 with a
    // from 16 and b up to 32); between two values at the same distance the one the
    // maxima alone choose, among pairs of one value the smallest denominator. A maximum
    // of 0 is none: 2147483647. For train: each numerator and each denominator of each
    // pair in those ranges, or with gears drawn from them, each gear once a train (as
    // often as it is listed), within the ranges too. Every number from 1 to 2147483647
    // (also for an exact number), and the largest numerator and the largest denominator
    // raised to the power pairs below 2^64; a train whose halves come to more than
    // 8388608 sets of numbers each is refused as too large to search.
    mpz_class minnumerator = 0, mindenominator = 0;
    int pairs = 1;                 // train: the number of pairs, 1 to 4
    std::vector<mpz_class> gears;  // train: the gears at hand (empty: any in the ranges)
    // train: only trains within accuracy count (see way); within does so by itself
    bool withaccuracy = false;
    std::size_t top = 1;           // train: approximation::trains holds the top best
    // Called now and then, from the calling thread, with the share of a long train
    // search done, from 0 at its start to 1 at its end (empty: not called).
    std::function<void(double)> progress;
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

// A train of pairs: numerators[k]/denominators[k] its pair k, numerators and
// denominators each in ascending order (so the pairs, as shown, come first in
// lexicographic order among the trains of the same parts); frac its product, as
// approximation::frac shows a fraction (in lowest terms); teeth the sum of its numbers.
struct train {
    std::vector<mpz_class> numerators, denominators;
    mpz_class teeth = 0;
    fraction frac;
    double numbererror = 0.0;  // (product - number) / number in percent; 0 for 0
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
                                   // nearest fraction with such a denominator
                                   // (simplest); for a train, where none is within
                                   // the accuracy: the nearest train is reported
    bool far = false;              // true where the whole part alone exceeds the
                                   // numerator bound, or the number does and only a
                                   // fraction above it would do: frac is then the
                                   // bound over 1; for a train or a range, where no
                                   // pair lies on the side asked for: frac is then
                                   // the nearest on the other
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
    // For train, and maxden with a minimum: the best trains, best first, at most
    // request::top of them; the first is the answer, its product frac. Empty otherwise.
    std::vector<train> trains;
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

// Throws std::invalid_argument, with its message, where r's ranges, train and gears make
// no search that a call takes: an empty range, fewer gears than a train needs, products
// past 64 bits or more sets of numbers a side than a search holds. Every call checks
// this too; a program checks it once, before its numbers.
RATAPPROX_API void checkparts(const request &r);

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

// Reading a number's text, once, in every form the program reads: a decimal (its digits
// grouped by commas or not, "1,234.5"; exactly, an exponent "1.5e-3" or a repeating
// period "0.(3)"), a fraction "355/113", a mixed number "3 1/7" or a tape measure's
// "7-15/16" (its whole an integer), an expression as approximate(expression, ...) reads
// it, and with inches a length. The limits of a text read exactly, as decimal() states
// them; and the working precision of an irrational expression, in bits.
constexpr int maxdigits = 1000000;    // digits of a decimal, its period included
constexpr int maxexponent = 1000000;  // magnitude of the exponent after e or E
constexpr int maxperiod = 100000;     // digits of a repeating period
// The longest text of a number read exactly, white space included: a mixed number
// W N/D of three decimals, each of maxdigits digits grouped by commas (1,333,333
// characters) and an exponent ("e-1000000"), comes to 4,000,031 characters, and this
// leaves room for some 194,000 more of white space around and between them.
constexpr std::size_t maxtext = 4194304;
constexpr long defaultbits = 100000;  // about 30,000 decimal digits
constexpr long minbits = 64;
constexpr long maxbits = 100000000;   // about 30 million decimal digits

// How read takes a text.
struct readmode {
    bool exact = false;   // its exact value, a rational of any size; else, as a double is
                          // approximated, the double nearest it
    bool inches = false;  // a length: a number, then mm, cm, m, in or ", ft or ', or feet
                          // and inches ("5' 7 3/8\""); no unit is inches
    bool prefix = false;  // the number at the front of the text, whatever follows it, as a
                          // prompt's answer is scanned ("3.5x" is 3.5, "apples" no number);
                          // else the whole text, white space around it aside
    bool side = false;    // also a double's exact value as written, for a side of it (0.3,
                          // not the double just below it)
    long bits = defaultbits;  // the working precision up to which an irrational
                              // expression is refined, minbits to maxbits
};

// An irrational expression as read keeps it, for approximate to prove its decisions on.
struct tree;

// A number read from its text, or why there is none.
struct reading {
    bool ok = false;        // a number
    bool found = false;     // a number, or something that names one, begins the text
    std::string why;        // not ok: why, in the words of a message: "no number in it",
                            // "text after the number: 'mm'" (quoting the user's text
                            // made safe to show, and cut after 64 bytes)
    std::string after;      // read whole: the text after the number, which refused it
    std::size_t end = 0;    // where the number ends in the text
    double value = 0.0;     // without readmode.exact, the number (a length in inches)
                            // as the double nearest it
    std::optional<mpq_class> exact;      // with readmode.exact, its exact value
    std::optional<mpq_class> aswritten;  // with readmode.side, a double's value as written;
                            // for a length, always: it is chosen on its exact value
    std::shared_ptr<const tree> irrational;  // an irrational expression's value, where
                            // read exactly or for a side (else value is its nearest double)
    std::string written;    // the text as a report shows the number, where that is not
                            // its decimal: a fraction read exactly, a length
    // A length: in inches, exactly; its unit ("mm", "in", "ft"; "in" for feet and
    // inches) and the unit's length in inches.
    struct lengthof {
        mpq_class inches, perunit;
        std::string unit;
    };
    std::optional<lengthof> length;
};

// text read as m says. Never throws for a text: what is no number is a reading with its
// why (a fraction over 0, an unknown word or unit, a function outside its domain, a
// limit passed, text after the number where the whole text is read).
RATAPPROX_API reading read(std::string_view text, const readmode &m = {});

// x, which must be ok, approximated as r asks: an exact value as approximate(mpq_class)
// does, a double as approximate(double) does (a side on its value as written), an
// irrational expression with every decision proven, as approximate(expression) does,
// within the bits it was read with. Throws std::invalid_argument for an x that is not ok
// and as those calls throw.
RATAPPROX_API approximation approximate(const reading &x, const request &r);

// v as the report writes a value: the fewest decimals, 0 to 10, that lie within 1e-9 of
// it, integer digits grouped by commas ("1,234.5678"); a value below 1e-9 that is not 0
// in the fewest significant digits within a relative 1e-9 ("0.000000000000015"); never
// an exponent. Any size.
RATAPPROX_API std::string reportdecimal(const mpq_class &v);

// v as a JSON number: the decimal of at most 17 significant digits nearest it, written
// as JavaScript writes a number ("0.1", "1e-400"). Any size.
RATAPPROX_API std::string jsonnumber(const mpq_class &v);

// The double nearest v, a tie to even; an infinity beyond the doubles' range.
RATAPPROX_API double nearest(const mpq_class &v);

// A count in decimal digits, plain or grouped by commas ("1,000"), white space around it
// allowed, at least 1, any size. Throws std::invalid_argument for any other text.
RATAPPROX_API mpz_class count(std::string_view text);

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
