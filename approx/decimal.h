// decimal: numbers taken exactly as the user wrote them, and exact values rendered as the
// report and the JSON line show numbers.
//
// Under --exact the number is a rational of any length rather than the double nearest it:
// readdecimal reads the text into an mpq_class without rounding, and decimaltext,
// fewestdecimals, reportdecimal and jsonnumber write such values back out. Every loop is
// bounded by the limits below, so a hostile text costs at most a second or two and some
// megabytes, never minutes or gigabytes: the reading is GMP's, in less than quadratic
// time, and so is every expansion of such a number (cfrac.h).
#pragma once

#include <ratapprox/ratapprox.h>

#include <gmpxx.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The limits of a text read exactly, stated in the public header.
using ratapprox::maxdigits;
using ratapprox::maxexponent;
using ratapprox::maxperiod;
using ratapprox::maxtext;

// Which limit a refused text went past, where that is why it was refused.
enum class limit : std::int8_t {
    none,
    digits,    // more than maxdigits digits in a decimal
    exponent,  // an exponent beyond maxexponent in magnitude
    period,    // a period of more than maxperiod digits
    text,      // a text longer than maxtext (for the program's readers of lines)
};
constexpr int maxdecimals = 10;     // the most decimals a report shows
constexpr int jsondigits = 17;      // significant digits of a JSON number

// The whole of text, white space around it (space, \t, \n, \v, \f, \r) aside, read as an
// exact decimal into v. Grammar: an optional sign (+ or -); integer digits, either plain or
// grouped by commas as the program writes them (one to three digits, then groups of exactly
// three: "1,234,567"); an optional point and decimals; then either an exponent (e or E,
// optional sign, digits, at most maxexponent in magnitude, leading zeros allowed) or a
// repeating period in parentheses after the point ("0.(3)" is 1/3, "0.1(6)" is 1/6,
// "2.(142857)" is 15/7, "1.(9)" is 2, ".(3)" is 1/3; 1 to maxperiod digits, no exponent
// after it). At least one digit before or after the point ("5." and ".5" are numbers). At
// most maxdigits digits in all, integer, decimals and period together. Returns false,
// leaving v as it was, for anything else: trailing text ("3.5x"), hex floats, "inf", "nan",
// a bad grouping ("1,23", "1234,567", "3,5"), an empty or blank text, a too long text or
// exponent. "-0" is 0. Where a limit was passed, *over (where not null) says which.
bool readdecimal(std::string_view text, mpq_class &v, limit *over = nullptr);

// A number as people write it, at the front of a text.
struct form {
    mpq_class v;            // its exact value; 0 where zeroden
    std::size_t end = 0;    // where the number ends in the text
    bool fraction = false;  // it was a fraction N/D or a mixed number W N/D, W-N/D
    bool zeroden = false;   // a fraction whose denominator is 0: no number at all
    limit over = limit::none;  // a limit that a decimal in the text went past, which
                               // ended the number before it (or left none)
};

// The number at the front of text, after white space, read exactly into f: a decimal as
// readdecimal reads one (period: a repeating period taken too) and unsigned, with an
// optional sign before it for the whole number, and after it either a fraction's slash
// and denominator, white space allowed around the slash ("355/113", "3 / 8", "1.5/2"),
// or one space or a '-' and a fraction, for a mixed number W + N/D ("3 1/7", the tape
// measure's "7-15/16", "5 7/3" is 22/3, "-2 3/4" is -11/4). What cannot continue a form
// ends the number ("3 1" is 3, "3/" is 3, "2pi" is 2). False when no decimal begins the
// text.
bool readform(std::string_view text, bool period, form &f);

// A count written in decimal digits, plain or grouped as readdecimal takes them, of any
// size, at least 1, into n; white space around it is allowed, leading zeros too ("007" is
// 7). Returns false, leaving n as it was, for anything else: a sign, a point, an exponent,
// trailing text, an empty text, a value of 0.
bool readcount(std::string_view text, mpz_class &n);

// The fewest decimals nd, 0 to maxdecimals, with which v rounded to nd decimals lies within
// 1e-9 of v (strictly: |round(v, nd) - v| < 10^-9, exactly); maxdecimals when none does.
// This is how the program chooses the decimals of the values it reports.
int fewestdecimals(const mpq_class &v);

// v rounded to nd decimals, an exact tie to even (as printf rounds), with a '-' for a
// negative value (also when it rounds to zero: "-0.00", as printf writes) and its integer
// digits grouped by commas: decimaltext(12345678901234567890.5, 1) is
// "12,345,678,901,234,567,890.5", decimaltext(1/3, 9) is "0.333333333". Any magnitude.
// An nd outside 0 to maxdecimals is taken as the nearer end of that range.
std::string decimaltext(const mpq_class &v, int nd);

// v as the report shows it: decimaltext(v, fewestdecimals(v)) whenever that text is not a
// zero, byte for byte. A value that is not 0 is never shown as 0, though: one below 1e-9,
// which those decimals round to zero, is rounded instead to the fewest significant digits,
// 1 to 10, that lie strictly within a relative 1e-9 of it, an exact tie to even, and
// written plainly with as many decimals as they take, a '-' for a negative value: 1e-10
// is "0.0000000001", 1.5e-20 "0.000000000000000000015". Never an exponent form, at any
// magnitude (10^-10000 is written with its 10,000 zeros); "0" for 0.
using ratapprox::reportdecimal;  // declared in the public header

// v as a JSON number: the decimal of at most jsondigits significant digits nearest v, an
// exact tie to even, trailing zeros dropped; written plainly when that decimal's magnitude
// d is 1e-7 <= d < 1e21 ("123.5", "0.0000001", "100000000000000000000") and in exponent
// form otherwise, as JavaScript writes an exponent ("1.2345678901234568e+21", "1e-400",
// "-5e-8"); "0" for 0. Exact at any exponent, far beyond a double's range. Always valid JSON.
using ratapprox::jsonnumber;  // declared in the public header
