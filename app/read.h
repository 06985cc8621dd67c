// read: a number's text as a run reads it, from the argument or a batch line: the double
// the dialogue holds, or under --exact the exact rational the text stands for; and the
// accuracy's text read exactly.
#pragma once

#include "decimal.h"
#include "report.h"
#include "settings.h"

#include <cstdio>
#include <gmpxx.h>
#include <optional>
#include <string>
#include <string_view>

// What an entry read as an expression (parseexpr) holds: x, where its value is not
// known to be rational, which answer approximates with proof, up to bits of working
// precision (under --exact always, without it where the run keeps to one side, the
// entry's v then its nearest double); why, where the expression is no number.
struct expressed {
    std::optional<expression> x;
    bool exact = false;
    long bits = defaultbits;
    std::string why;
};

// What a number's text gave: the number, or why there is none.
struct entry {
    bool ok = false;
    bool found = false;           // a number was found at the front of the text
    bool zeroden = false;         // a fraction over 0, which is no number
    limit over = limit::none;     // under --exact, a limit of the text that was passed
    double v = 0.0;               // what it reads as (the dialogue takes its magnitude)
    std::optional<mpq_class> q;   // under --exact, the text's exact value
    // Without --exact, for a run that keeps to one side of the number: the text's own
    // exact value, which that side is of (0.3, not the double just below it).
    std::optional<mpq_class> aswritten;
    std::string written;          // under --exact, a fraction's text as the report shows it
                                  // (with --inches, the length's, always)
    // With --inches: the length in inches and its unit's length in inches, exactly (v and
    // q hold the length in inches too); unit is empty where no unit is known.
    struct lengthof {
        mpq_class inches, perunit;
    };
    std::optional<lengthof> length;
    std::string unit;
    std::string badunit;          // with --inches, the text after the number, no unit
    // For a text read as an expression alone (see expressed), so that a plain number's
    // entry costs no more than it did before expressions.
    std::optional<expressed> expr;
};

// text read as s reads a number, in each of the forms people write (readform: a decimal,
// a fraction, a mixed number): the number at its front, after white space, its integer
// digits grouped by commas or not, what follows ignored, which the report can show; a
// fraction or a mixed number as the double nearest its exact value, any other number as
// strtod reads it. Under s.exact the whole text, exactly. With s.inches a length: a
// number, exactly, then a unit or none (readlength). Where the text goes on after what
// those readers take with an operator, a parenthesis or a letter (or begins so), it is
// read as an expression (parseexpr) where that takes more: a rational one as that
// rational, an irrational one as its correctly rounded double (under s.exact, exactly,
// in e.x); what follows it is ignored as after a number (under s.exact refused).
entry readentry(const settings &s, std::string_view text);

// One line on err saying why e is no number; text is the number's text as the message
// shows it, named by where ("argument", "line 12:").
void refuse(std::FILE *err, const settings &s, const char *where, const char *text,
            const entry &e);

// Why e is no number, as refuse says it after the text: "no number in it" and the like,
// for a record of the line.
std::string reason(const settings &s, const entry &e);

// e's number approximated as r asks; for a length, with the difference of the fraction.
// For an expression (e.expr->x) every decision is proven: throws std::range_error where it
// cannot be within e.bits, std::invalid_argument where its value is proven outside a
// function's domain, each with its message.
result answer(const ratapprox::request &r, const entry &e);

// answer, its failure's message (the library's, without its "ratapprox: ") in why
// instead of thrown; why is left empty when it succeeds.
result answer(const ratapprox::request &r, const entry &e, std::string &why);

// An amount, an absolute tolerance: a decimal of 0 or more, read exactly; with inches a
// length, which may carry its unit as the number does, in inches. False, leaving v as
// it was, for anything else.
bool readamount(std::string_view text, bool inches, mpq_class &v);

// An accuracy text read exactly: a decimal as --exact reads a number, optionally followed
// by '%' (with blanks before it, as the prompt shows its default), from 0 to 100. False,
// leaving pct as it was, for anything else.
bool readpercent(std::string_view text, mpq_class &pct);
