// One run of the program: the dialogue for one number, or the batch over standard input.
#pragma once

#include "settings.h"

#include <cstdio>

// The dialogue for one number, a run that prompts (settings.h): the screen, the title,
// the number (s.operand, or the prompt) and the accuracy (s's, or the prompt), then the
// report. Prompts are read from in and written to ask (to out when ask is null);
// everything else goes to out; messages about a bad number or failed output go to err.
// The run's program-wide state is set afresh on each call. Returns the exit status.
int run(const settings &s, std::FILE *in, std::FILE *out, std::FILE *ask, std::FILE *err);

// A run that asks nothing: each of s.operands read whole and answered in turn, as a
// batch answers its lines, its sign kept: reports set apart by an empty line (none
// before the first), or one JSON object or one template line each. One that cannot be
// answered is named on err (with its record under --json, an empty line under --format)
// and the others answered. Returns exitok, or exitfail when one was not answered or out
// could not be written.
int answerall(const settings &s, std::FILE *out, std::FILE *err);

// The batch: every line of each of s.files in turn (of the file descriptor in where there
// are none, or for "-") holds a number, each answered as the dialogue answers it after its
// prompts, with s's accuracy (0.01 % unless -a gave one), as its report, its JSON line or
// its template's line. A line with no number, one that cannot be reported, one past the
// line cap and one whose answer runs out of memory are named on err and skipped (with a
// record or an empty line in their place under --json or --format); a file that cannot
// be opened or read is named and the rest are read. Returns exitok, or exitfail when a
// line was skipped, an input was not read to its end, or out could not be written.
int batch(const settings &s, int in, std::FILE *out, std::FILE *err);
