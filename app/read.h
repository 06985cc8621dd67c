// read: a number's text as a run reads it, through the library's one reader, and the
// program's own words for it: the mode a run reads in, its messages, and the answer
// with what the report shows beside the library's approximation.
#pragma once

#include "report.h"
#include "settings.h"

#include <ratapprox/ratapprox.h>

#include <cstdio>
#include <gmpxx.h>
#include <string>
#include <string_view>

using entry = ratapprox::reading;

// The mode a run with settings s reads a number in: for the answers (and the argument)
// of a run that prompts (prompting), the number at the front of the text, as the
// dialogue scans an answer, but under --exact the whole text, as it always has.
ratapprox::readmode modeof(const settings &s, bool prompting);

// Why e is no number, in the words of its message and its record: the library's, but
// for a run that prompts under --exact, whose trailing text is no decimal as --exact
// reads one, as it always said.
std::string reason(const ratapprox::readmode &m, bool prompting, const entry &e);

// One line on err saying why e is no number: "ratapprox: WHERE 'TEXT': " and its
// reason; text is the number's text as the message shows it, named by where
// ("argument", "line 12:").
void refuse(std::FILE *err, const ratapprox::readmode &m, bool prompting, const char *where,
            const char *text, const entry &e);

// e's number approximated as r asks; for a length, with the difference of the fraction.
// For an irrational expression every decision is proven: throws std::range_error where
// it cannot be within the bits it was read with, std::invalid_argument where its value
// is proven outside a function's domain, each with its message.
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
