// The run under --exact: the number as written, in exact rationals (app/exact.cpp).
#pragma once

#include "run.h"

#include <cstdio>
#include <gmpxx.h>
#include <string_view>

// The dialogue for one number, as run() is for a double; run() hands over to it.
int exactrun(const settings &s, std::FILE *in, std::FILE *out, std::FILE *ask, std::FILE *err);

// One batch line's text answered, as the batch answers a double; false, writing nothing,
// when it is no decimal.
bool exactline(const settings &s, std::string_view text, std::FILE *out);

// One line on err saying that text, named by where ("argument", "line 12:"), is not a
// decimal as --exact reads one.
void exactrefusal(std::FILE *err, const char *where, const char *text);

// An accuracy text read exactly: a decimal as readdecimal takes it, optionally followed by
// '%' (with blanks before it, as the prompt shows its default), from 0 to 100. False,
// leaving pct as it was, for anything else.
bool readpercent(std::string_view text, mpq_class &pct);
