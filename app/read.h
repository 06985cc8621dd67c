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

// How a number's text is read: the whole text or, as the dialogue scans a prompt's
// answer, the number at its front; exactly or as a double; a length or not. A run makes
// one from its settings (modeof), so that a reader never sees the whole command line.
struct readmode {
    bool exact = false;    // -x: the text exactly, a rational of any size
    bool inches = false;   // --inches: a length, approximated in inches
    bool prefix = false;   // the longest number at the front, the rest ignored
    bool asks = false;     // for a run that prompts, whose messages stay as they were
    bool side = false;     // a side of the number is asked for: keep its exact value
    long bits = defaultbits;  // the working precision up to which an expression is refined
};

// The mode of a run with settings s: prefix for the answers of a run that prompts.
readmode modeof(const settings &s, bool prefix);

// What a number's text gave: the number, or why there is none.
struct entry {
    bool ok = false;
    bool found = false;           // a number was found at the front of the text
    bool zeroden = false;         // a fraction over 0, which is no number
    limit over = limit::none;     // under --exact, a limit of the text that was passed
    std::size_t end = 0;          // where the number found ends in the text
    std::string after;            // read whole: the text after the number, which refuses it
    double v = 0.0;               // what it reads as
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

// text read as m says, in each of the forms people write (readform: a decimal, a
// fraction, a mixed number): the number at its front, after white space, its integer
// digits grouped by commas or not, which the report can show; a fraction or a mixed
// number as the double nearest its exact value, any other number as strtod reads it.
// Under m.exact exactly. With m.inches a length: a number, exactly, then a unit or none
// (readlength). Where the text goes on after what those readers take with an operator, a
// parenthesis or a letter (or begins so), it is read as an expression (parseexpr) where
// that takes more: a rational one as that rational, an irrational one as its correctly
// rounded double (under m.exact, exactly, in e.x). Read whole, any text after the number
// but white space refuses it (e.after); with m.prefix it is ignored, and so is a word
// that names no number where the number would begin.
entry readentry(const readmode &m, std::string_view text);

// Why e is no number, in the words its message and its record both use: "no number in
// it", "text after the number: 'mm'" and the like.
std::string reason(const readmode &m, const entry &e);

// One line on err saying why e is no number: "ratapprox: WHERE 'TEXT': " and its
// reason; text is the number's text as the message shows it, named by where
// ("argument", "line 12:").
void refuse(std::FILE *err, const readmode &m, const char *where, const char *text,
            const entry &e);

// e's number approximated as r asks; for a length, with the difference of the fraction.
// For an expression (e.expr->x) every decision is proven: throws std::range_error where it
// cannot be within e.bits, std::invalid_argument where its value is proven outside a
// function's domain, each with its message.
reply answer(const ratapprox::request &r, const entry &e);

// answer, its failure's message (the library's, without its "ratapprox: ") in why
// instead of thrown; why is left empty when it succeeds.
reply answer(const ratapprox::request &r, const entry &e, std::string &why);

// An amount, an absolute tolerance: a decimal of 0 or more, read exactly; with inches a
// length, which may carry its unit as the number does, in inches. False, leaving v as
// it was, for anything else.
bool readamount(std::string_view text, bool inches, mpq_class &v);

// An accuracy text read exactly: a decimal as --exact reads a number, optionally followed
// by '%' (with blanks before it, as the prompt shows its default), from 0 to 100. False,
// leaving pct as it was, for anything else.
bool readpercent(std::string_view text, mpq_class &pct);
