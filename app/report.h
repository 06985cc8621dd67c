// The ways of showing one approximation: the dialogue's text report and a JSON line.
#pragma once

#include "run.h"

#include <cstdio>

// The report as the dialogue prints it after its prompts: an empty line, the number, the
// fraction as a mixed number, an improper fraction and a decimal, and the error.
void report(std::FILE *out, const approximation &a);

// a as one JSON object on a line of its own. Integers are written with all their digits,
// floating values in their shortest round-trip form and never grouped; accuracy_percent
// is null when a is NaN there (a fraction chosen without an accuracy).
void putjson(std::FILE *out, const approximation &a);

// Flush out; false, after one line on err ("ratapprox: " what ": " and the reason), when
// what was written did not all get out: a lost report must not look like a finished one.
bool flushed(std::FILE *out, std::FILE *err, const char *what);
