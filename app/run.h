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

// The batch: every line of the file descriptor in holds a number, each answered as the
// dialogue answers it after its prompts, with s's accuracy (0.01 % unless -a gave one).
// A line with no number, or one that cannot be reported, is named on err and skipped.
// Returns exitok, or exitfail when a line was skipped or out could not be written.
int batch(const settings &s, int in, std::FILE *out, std::FILE *err);
