// A recording stand-in for the device layer (device.h), linked into tests and fuzzers
// of run() in place of device.cpp: it writes nothing and never waits, and keeps what the
// run asked for in devcalls, which grows until its user clears it (between runs).
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

// One request to the device, in the order the run made them.
struct devcall {
    char what;           // 's' for scrinit, 't' for tone
    std::FILE *out;      // scrinit: the stream it was given
    long at;             // scrinit and tone: bytes the run had written to that stream
                         // (the last one scrinit saw) before the call; -1 if unknown
    int hz;              // tone: the frequency asked for
    int count;           // tone: the timer count the device layer works out for it
    int ms;              // tone: the duration asked for
};

extern std::vector<devcall> devcalls;
