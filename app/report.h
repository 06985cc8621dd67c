// The ways of showing one approximation: the dialogue's text report and a JSON line.
#pragma once

#include "run.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

// The report as the dialogue prints it after its prompts: an empty line, the number, the
// fraction as a mixed number, an improper fraction and a decimal, and the error.
void report(std::FILE *out, const approximation &a);

// a as one JSON object on a line of its own. Integers are written with all their digits,
// floating values in their shortest round-trip form and never grouped; accuracy_percent
// is null when a is NaN there (a fraction chosen without an accuracy).
void putjson(std::FILE *out, const approximation &a);

// Flush out; false, after one line on err ("ratapprox: " what ": " and the reason), when
// what was written did not all get out: a lost report must not look like a finished one.
// The reason is errno's, which the caller clears before its output: a write that fails
// before the flush, as a long text's does, leaves its reason there.
bool flushed(std::FILE *out, std::FILE *err, const char *what);

// That line alone, for the reason e (an errno; 0 when none is known).
void cannotwrite(std::FILE *err, const char *what, int e);

// One line of the table of convergents as text: the mark of the chosen one ("*"), the
// index (or the side of a candidate), the term, the mixed number, the improper
// fraction, the value and the error.
constexpr int ncols = 7;
using cells = std::array<std::string, ncols>;

// After an empty line, a header line naming the columns and one line a row, the columns
// aligned (numbers to the right).
void puttable(std::FILE *out, const std::vector<cells> &rows);

// The JSON object of a row of the table, around the fields of its fraction: its start,
// after a comma unless it is the first, with the index and the term (its digits) or
// the side of a candidate; and its end, whether it is the chosen one.
void putrowhead(std::FILE *out, bool first, const char *side, int index,
                const std::string &term);
void putrowtail(std::FILE *out, bool chosen);

// v as the report prints a value: the fewest decimals, grouped.
std::string valuetext(double v);

// v, finite, in the shortest form that reads back as v, as JSON writes a number; "null"
// for NaN or an infinity, which JSON lacks (the run makes none: the number is
// reportable, the error within 100 %).
void putreal(std::FILE *out, double v);
