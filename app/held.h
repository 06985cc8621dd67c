// held: a batch's output held whole, record by record, on its way to a file or a pipe,
// so that a signal that ends the run writes every record finished before it, and none
// of the one it cut short.
#pragma once

#include <cstdio>

// A stream whose output is held for out, which must be a file or a pipe, until a record
// ends (holdmark): whole records go to out once they pass holdout bytes, and at
// holdflush. While it is open, a signal that ends the program first writes the whole
// records held to out's descriptor (device.h's keepheld). Null where none can be made;
// the caller then writes to out itself.
std::FILE *holdopen(std::FILE *out);

// The end of a record on h. False where out failed, errno set.
bool holdmark(std::FILE *h);

// Everything written to h so far to out, and out flushed: before a message, a wait for
// input or the end. False where out failed, errno set.
bool holdflush(std::FILE *h);

// h flushed, as holdflush, and closed.
bool holdclose(std::FILE *h);
