// A recording stand-in for the device layer (device.h), linked into tests and fuzzers
// of run() in place of device.cpp: it writes nothing and never waits, and keeps what the
// run asked for in inits and tones, which grow until their user clears them (between
// runs).
#pragma once

#include <cstdio>
#include <vector>

// One scrinit: the stream it was given, and how many bytes the run had written to it
// before (-1 if unknown).
struct initcall {
    std::FILE *out;
    long at;
};

// One tone: what was asked for, the timer count the device layer works out for it, and
// how many bytes the run had written to the stream of the last scrinit before (-1 if
// unknown).
struct tonecall {
    int hz;
    int count;
    int ms;
    long at;
};

extern std::vector<initcall> inits;
extern std::vector<tonecall> tones;
