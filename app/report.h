// The ways of showing one approximation, for a double and an exact number alike: the
// dialogue's text report, with the table of convergents where it holds one, and a JSON
// line.
#pragma once

#include <ratapprox/ratapprox.h>

#include <gmpxx.h>

#include <cstdio>
#include <string>
#include <string_view>

// One number's answer as the program shows it: the library's approximation, and beside
// it what only the program knows of the number: its text as the user wrote it, where the
// report shows it so, and for a length the unit of the difference (empty: none) and the
// difference, the fraction in inches less the length, in that unit.
struct reply {
    ratapprox::approximation a;
    std::string written = {};
    std::string unit = {};
    ratapprox::real difference = {};
};

// The report as the dialogue prints it after its prompts: an empty line, the number, the
// fraction as a mixed number, an improper fraction and a decimal, and the error; then
// the table, where a holds one.
// With lead false the empty line is left out: the first of the reports of a run that
// asks nothing, whose reports are separated by one.
void report(std::FILE *out, const reply &x, bool lead = true);

// The error of the whole number, as a script wants it rather than the report's error of
// the fractional part: abs = value - number and rel = (value - number) / number, for the
// number as the report shows it (its double, or its exact value) and the fraction's exact
// value. False, rel left alone, for a number of 0, which has no relative error.
bool wholeerror(const ratapprox::approximation &a, mpq_class &abs, mpq_class &rel);

// Which input a batch's JSON object answers: the file (null where the input is standard
// input alone), the line's number (0: no batch, none of these fields) and its text; and
// whether integers are strings only.
struct record {
    const char *file = nullptr;
    long long line = 0;
    std::string_view input;
    bool strings = false;
    bool named = false;  // no batch line, but input named all the same: one operand of several
};

// a as one JSON object on a line of its own, newline included, after r's fields. Every
// integer of a (not sign and index, which are small) is written with all its digits and
// beside it a twin, NAME_text, holding the same digits as a string; with r.strings as
// that string alone. A double in its shortest round-trip form, an exact value as the
// decimal of at most 17 significant digits nearest it; never grouped. accuracy_percent is
// null where a was chosen without an accuracy. The table is there where a keeps it; a
// streamed one (a.rows) is putjson's to write.
std::string jsontext(const reply &x, const record &r);

// The object of a line that has no answer: r's fields and "error", why.
std::string jsonerror(const record &r, std::string_view why);

// text as a JSON string, quotes included: every control character (C0, DEL, C1) and the
// line and paragraph separators escaped, each byte that is no part of a well-formed UTF-8
// character as U+FFFD.
std::string jsonstring(std::string_view text);

// jsontext of x alone on out.
void putjson(std::FILE *out, const reply &x, bool strings);

// jsontext of x after r's fields on out; where x's table is streamed (x.a.rows), its rows
// go out one by one as they come, after the rest of the line.
void putjson(std::FILE *out, const reply &x, const record &r);

// v's digits, a '-' before them where it is negative, appended to o: one that fits a word
// without GMP's own text, which it allocates and frees.
void putdigits(std::string &o, const mpz_class &v);

// A train's pairs as the report shows them: "30/20 x 40/127".
std::string trainline(const ratapprox::train &t);

// v's digits as putdigits writes them.
std::string digits(const mpz_class &v);
