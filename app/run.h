// One run of the program: the dialogue for one number, or the batch over standard input.
#pragma once

#include "settings.h"

#include <cstdio>

// The dialogue for one number: the screen, the title, the number (s.operand, or the
// prompt) and the accuracy (s's, or the prompt), then the report; with s.json only the
// JSON line, and no prompt for the accuracy. Prompts are read from in and written to ask
// (to out when ask is null); everything else goes to out; messages about a bad number or
// failed output go to err. The run's program-wide state is set afresh on each call.
// Returns the exit status.
int run(const settings &s, std::FILE *in, std::FILE *out, std::FILE *ask, std::FILE *err);

// The batch: every line of each of s.files in turn (of the file descriptor in where there
// are none, or for "-") holds a number, each answered as the dialogue answers it after its
// prompts, with s's accuracy (0.01 % unless -a gave one), as its report, its JSON line or
// its template's line. A line with no number, one that cannot be reported, one past the
// line cap and one whose answer runs out of memory are named on err and skipped (with a
// record or an empty line in their place under --json or --format); a file that cannot
// be opened or read is named and the rest are read. Returns exitok, or exitfail when a
// line was skipped, an input was not read to its end, or out could not be written.
int batch(const settings &s, int in, std::FILE *out, std::FILE *err);
