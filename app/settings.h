// What the command line asks of a run, read once (app/options.h), and the exit statuses.
#pragma once

#include "template.h"

#include <ratapprox/ratapprox.h>

#include <vector>

// Exit statuses of a run.
constexpr int exitok = 0;       // the report was written
constexpr int exitfail = 1;     // the output could not be written, memory ran out, a batch
                                // line was skipped or an input could not be read
constexpr int exitusage = 2;    // a bad argument or option: nothing was done

struct settings {
    const char *operand = nullptr;  // the number's text, the first operand; null: ask
    std::vector<const char *> operands;  // every number's text, each answered in turn
    bool hasaccuracy = false;      // -a gave the accuracy in req: no prompt for it
    bool batch = false;            // numbers one a line from the input, no dialogue
    bool json = false;             // one JSON object a number instead of the text
    bool exact = false;            // the number exactly as written, a rational of any size
    bool inches = false;           // the number is a length, approximated in inches
    bool hasformat = false;        // one line a number from format instead of the report
    layout format;
    bool jsonstrings = false;      // under --json every integer of the answer as a string only
    bool skipheader = false;       // under --batch the first line of each input answers nothing
    std::vector<const char *> files;  // under --batch the operands: files to read ("-": in)
    long precision = ratapprox::defaultbits;  // the working precision, in bits, up to which an
                                   // expression's irrational value is refined
    bool hasprecision = false;     // --precision gave it: a limit the request never raises
    // The way of choosing, the accuracy (-a's, else the default 0.01 %, as a double and
    // exactly), the bound and the table, each read from its text once for the whole run.
    ratapprox::request req;
};

// Whether the fraction is chosen within an accuracy (the dialogue's way and --simplest),
// and whether the run then asks for it: not when the command line gave it, nor under
// --json or --format, which are for programs and never ask.
inline bool usesaccuracy(const settings &s)
{
    return ratapprox::usesaccuracy(s.req.how);
}

inline bool asksaccuracy(const settings &s)
{
    return usesaccuracy(s) && !s.hasaccuracy && !s.req.within && !s.json && !s.hasformat;
}

// The two kinds of run. A run that prompts is the dialogue: no number was given, or the
// way needs an accuracy and none was given; it sets up the screen, asks, and reads its
// answers (and its argument) as the dialogue scans them, the number at the front. Every
// other run asks nothing: no screen, no title, each number read whole and answered in
// turn, its sign kept.
inline bool prompts(const settings &s)
{
    return !s.batch && !s.json && !s.hasformat && (!s.operand || asksaccuracy(s));
}
