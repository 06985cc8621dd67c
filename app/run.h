// One run of the dialogue: the number, the accuracy, the approximation and the report.
#pragma once

#include <cstdio>

// Exit statuses of a run.
constexpr int exitok = 0;       // the report was written
constexpr int exitwrite = 1;    // the report could not be written
constexpr int exitusage = 2;    // the first argument cannot be reported

// Run the dialogue with argv[1], when argc > 1, as the number; prompts are read from in
// and written to ask (to out when ask is null), everything else is written to out;
// messages about a bad argument or failed output go to err. The run's program-wide state
// is set afresh on each call. Returns the exit status.
int run(int argc, char **argv, std::FILE *in, std::FILE *out, std::FILE *err,
        std::FILE *ask = nullptr);
