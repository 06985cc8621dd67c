// The ways of showing one approximation, for a double and an exact number alike: the
// dialogue's text report, with the table of convergents where it holds one, and a JSON
// line.
#pragma once

#include <ratapprox/ratapprox.h>

#include <cstdio>

// The report as the dialogue prints it after its prompts: an empty line, the number, the
// fraction as a mixed number, an improper fraction and a decimal, and the error; then
// the table, where a holds one.
void report(std::FILE *out, const ratapprox::approximation &a);

// a as one JSON object on a line of its own. Integers are written with all their digits;
// a double in its shortest round-trip form, an exact value as the decimal of at most 17
// significant digits nearest it; never grouped. accuracy_percent is null where a was
// chosen without an accuracy.
void putjson(std::FILE *out, const ratapprox::approximation &a);

// a as the run shows it: the JSON line (json), or the report.
void show(std::FILE *out, const ratapprox::approximation &a, bool json);
