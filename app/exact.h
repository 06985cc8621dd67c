// The run under --exact: the number as written, in exact rationals (app/exact.cpp).
#pragma once

#include "run.h"

#include <cstdio>
#include <gmpxx.h>
#include <string_view>

// The dialogue for one number, as run() is for a double; run() hands over to it.
int exactrun(const settings &s, std::FILE *in, std::FILE *out, std::FILE *ask, std::FILE *err);

// One batch line's text answered, as the batch answers a double; false, after a message
// on err naming it by where, when it is no decimal.
bool exactline(const settings &s, const char *text, const char *where, std::FILE *out,
               std::FILE *err);

// An accuracy text read exactly: a decimal as readdecimal takes it, optionally followed by
// '%' (with blanks before it, as the prompt shows its default), from 0 to 100. False,
// leaving pct as it was, for anything else.
bool readpercent(std::string_view text, mpq_class &pct);
