// expr: a number written as an expression ("pi", "sqrt(2)", "2^(1/12)", "1/3 + 1/6"), its
// exact value where that is a rational, and otherwise enclosures of its true value at any
// working precision, by interval arithmetic (MPFI, on MPFR).
//
// An expression of rationals alone is folded while it is read, in GMP's integers, so that
// it is the very rational it stands for. Anything else is kept as a tree and enclosed on
// demand: enclose(x, bits) gives rationals lo <= x <= hi whose gap shrinks as bits grow.
// A decision about x is proven when both ends of one enclosure decide it alike (see
// approximate.cpp); what no enclosure up to a precision cap decides is reported as such.
#pragma once

#include <ratapprox/ratapprox.h>

#include <cstdint>
#include <gmpxx.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The largest exact value an expression may make, in decimal digits of its numerator or
// denominator: as many as a decimal text may have (decimal.h's maxdigits), so that an
// expression costs what a number typed in does ("10^10^10" would need ten billion
// digits, and is refused before it is made).
constexpr long maxexactdigits = 10000;
// The working precision, in bits, up to which an irrational is refined (the public
// header's limits): by default about 30,000 decimal digits, which decides a fraction
// within 1e-10000 of pi with room to spare and ends the hopeless cases (an irrational at
// accuracy 0) within a few seconds.
using ratapprox::defaultbits;
using ratapprox::maxbits;
using ratapprox::minbits;

enum class op : std::uint8_t {
    num, pi, e, phi, tau,                  // a number, a constant
    neg, add, sub, mul, div, pow,          // operators
    sqrt, cbrt, exp, ln, log2, log10, sin, cos, tan,  // functions
};

struct node {
    op is = op::num;
    int a = -1, b = -1;          // the operands, indices into expression::nodes
    std::optional<mpq_class> q;  // the exact value, where the node is a rational
};

struct expression {
    std::vector<node> nodes;
    int root = -1;
};

// What reading an expression gave.
struct parsed {
    bool ok = false;       // an expression was read, from the front of the text
    std::size_t end = 0;   // where it ends in the text
    std::string why;       // when not ok and not empty: why the text is no number, naming
                           // the word or the function at fault
    bool unknown = false;  // why names a word that is neither constant nor function
    expression x;
};

// The expression at the front of text, after white space: numbers as readform reads them
// (a mixed number "2 1/2" is one number; period says whether "0.(3)" is one), + - * /, ^
// (right-associative, above a unary sign: "-2^2" is -4), parentheses, the constants pi,
// e, phi, tau and the functions sqrt cbrt exp ln log2 log10 sin cos tan of a
// parenthesized argument. A fraction N/D right before ^ is a quotient: "2/3^2" is 2/9.
// Reading stops where the text cannot go on ("2pi" ends after 2). Not ok for a text
// that begins with no expression, a word that is neither constant nor function, a
// function of an exact argument outside its domain (sqrt(-1), ln(0)), a division by an
// exact 0, or an exact value beyond maxexactdigits.
parsed parseexpr(std::string_view text, bool period);

// Whether text, the rest after a number that a plain reader took, could continue it as
// an expression: after white space, an operator, a parenthesis or a letter.
bool exprlike(std::string_view text);

// How an enclosure came out.
enum class enclosure : std::uint8_t {
    ok,       // lo <= x <= hi
    wider,    // this precision cannot tell (a square root of an interval around 0, a
              // pole of tan, an overflow): more bits may
    outside,  // proven outside a function's domain: why says which
};

// x enclosed at a working precision of bits into lo <= x <= hi.
enclosure enclose(const expression &x, long bits, mpq_class &lo, mpq_class &hi,
                  std::string &why);

// The work of refining one expression, which bounds what an entry can cost whatever it
// holds: each enclosure of x at b bits counts b times the work of x per bit (each
// distinct subexpression once, as enclose works it out once: exp, ln, log2, log10, sin,
// cos and tan and the constant e count costly each, a power that is no small integer
// twice that, *, /, sqrt and cbrt 1, an integer power 2 a bit of its exponent, + and -
// nothing). A refinement up to cap bits may spend workbudget(cap): about 20 of the costly
// functions taken up to the cap, as the precisions of a climb by doubling add up to
// about 2.3 times the cap; a larger expression stops at a lower precision, which the
// message of what it could not decide names. At the default cap that is a few seconds
// at most; the cost of a raised cap grows as its precision does, a little faster than
// linearly (see --precision).
constexpr long costly = 64;
constexpr long workbudget(long cap) { return 20 * costly * 23 / 10 * cap; }

// The precisions of one refinement of x, each counted against its work budget.
struct climb {
    long perbit = 0;   // the work of x per bit, as above
    long cap = 0;      // the working precision limit
    long spent = 0;
    long reached = 0;  // the highest precision taken so far
};

// A climb of x up to cap bits, nothing spent.
climb climbof(const expression &x, long cap);

// Whether an enclosure at bits bits is within c's budget, counted as spent if it is; the
// first is always taken.
bool afford(climb &c, long bits);

// How far c went, for a message of what it could not decide: "within 100000 bits of
// working precision", and where its budget ended it below the cap, ", of which an
// expression of this size may take 16384".
std::string climbed(const climb &c);

// The double nearest x, a tie to even, decided by enclosures from minbits up to cap
// bits: true with v set, or false with why set when none decides it (x on a tie
// between two doubles) or x is outside a domain.
bool nearestdouble(const expression &x, long cap, double &v, std::string &why);

// Frees what MPFR keeps for the calling thread between calls (its constants, such as pi
// at the last precision asked): a call of the library keeps no state, and a thread that
// ends after one would otherwise leave them behind.
void dropcaches();
