// The two device operations of the run: the screen set-up and the alert tone. They are
// the only code that touches the terminal beyond the dialogue's own text; tests link a
// recording stand-in in their place.
#pragma once

#include <cstdint>
#include <cstdio>

// Prepare the screen for the dialogue on out: cleared to yellow on green with the
// cursor top-left. Writes nothing unless out is a terminal that takes colours.
void scrinit(std::FILE *out);

// Sound hz for ms milliseconds; returns when the tone has ended. Writes nothing into
// the program's standard output.
void tone(std::int16_t hz, std::int32_t ms);
