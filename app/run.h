// One run of the program: the dialogue for one number, or the batch over standard input,
// and the one value that every way of showing an approximation prints.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// Exit statuses of a run.
constexpr int exitok = 0;       // the report was written
constexpr int exitfail = 1;     // the output could not be written, or a batch line skipped
constexpr int exitusage = 2;    // a bad argument or option: nothing was done

// How the fraction is chosen: by the dialogue's own expansion, or by an option.
enum choice : std::int8_t {
    bydialogue,     // the first convergent within the accuracy
    bymaxden,       // the nearest with a denominator at most bound
    bysimplest,     // the smallest denominator within the accuracy
    bydenominator,  // the nearest multiple of 1/bound
};

// What the command line asks of the run, its texts already checked (app/options.h).
struct settings {
    const char *number = nullptr;  // the number's text; null: ask for it
    bool hasaccuracy = false;      // the accuracy came with the command line:
    double accuracy = 0.01;        // in percent, 0 to 100; else the prompt's default
    bool batch = false;            // numbers one a line from the input, no dialogue
    bool json = false;             // one JSON object a number instead of the text
    choice choose = bydialogue;
    std::int32_t bound = 0;        // the denominator of bymaxden and bydenominator
    bool convergents = false;      // the table of the way to the fraction as well
    bool exact = false;            // the number exactly as written (app/exact.cpp), and
    const char *accuracytext = nullptr;  // the accuracy's and the bound's texts, taken
    const char *boundtext = nullptr;     // exactly too, of any size
};

// A fraction as the report shows it: a whole part and a proper fraction, or 1/1 where
// the dialogue's expansion ends on it.
struct fraction {
    std::int64_t whole = 0;         // the number's whole part
    std::int32_t num = 0;           // num/den, in lowest terms
    std::int32_t den = 1;
    unsigned __int128 improper = 0; // whole * den + num: below 2^94 (whole below 2^63,
                                    // den below 2^31)
    double value = 0.0;             // whole + num/den as a double, as the report shows it
    double error = 0.0;             // (num/den - part) / part for the fractional part, in
                                    // percent; 0 for a whole number
};

// One line of the table of convergents.
struct row {
    int index = 0;                  // k, for the convergent of the terms 0 to k
    const char *side = nullptr;     // else "below" or "above": a candidate of the last
                                    // step of a bounded search; or "chosen": the answer
                                    // where it is no convergent
    std::int64_t term = 0;          // the k-th term (none for the others)
    fraction frac;
    bool chosen = false;
};

// One approximation, as the report, the JSON line and the batch loop print it.
struct approximation {
    double number = 0.0;            // the number as reported, non-negative
    fraction frac;                  // what it is approximated by
    double accuracy = 0.0;          // the accuracy asked for, in percent; NaN when the
                                    // fraction was chosen without one
    bool met = true;                // false when no fraction within 32 bits meets it
    bool tabled = false;            // settings.convergents: the table is printed,
    std::vector<row> table;         // the way there
};

// The dialogue for one number: the screen, the title, the number (s.number, or the
// prompt) and the accuracy (s.accuracy, or the prompt), then the report; with s.json
// only the JSON line, and no prompt for the accuracy. Prompts are read from in and
// written to ask (to out when ask is null); everything else goes to out; messages about
// a bad number or failed output go to err. The run's program-wide state is set afresh on
// each call. Returns the exit status.
int run(const settings &s, std::FILE *in, std::FILE *out, std::FILE *ask, std::FILE *err);

// The batch: every line of the file descriptor in holds a number, each answered as the
// dialogue answers it after its prompts, with s.accuracy (0.01 % unless s.hasaccuracy).
// A line with no number, or one that cannot be reported, is named on err and skipped.
// Returns exitok, or exitfail when a line was skipped or out could not be written.
int batch(const settings &s, int in, std::FILE *out, std::FILE *err);

// Approximate number (not negative, its whole part below 2^63) as s asks, within
// accuracy percent where it takes one; sets the run's program-wide state on the way.
approximation approximate(const settings &s, double number, double accuracy);

// The same by an option that chooses the fraction (s.choose is not bydialogue), with
// exact arithmetic on the values of number and of the tolerance (app/choose.cpp).
approximation choose(const settings &s, double number, double tolerance);

// Whether v has a whole part that the report can print: |v| below 2^63; false for NaN
// and the infinities.
bool reportable(double v);

// Whether the fraction is chosen within an accuracy (the dialogue's and --simplest), and
// whether the run then asks for it: not when the command line gave it, nor under
// --json, which is for programs and never asks.
bool usesaccuracy(const settings &s);
bool asksaccuracy(const settings &s);

// Whether pct is an accuracy the run takes: 0 to 100 percent, both included; not NaN.
bool accuracyok(double pct);

// The number at the front of text as the number prompt reads an answer: after white
// space, its longest numeric prefix, with digits grouped by commas read as one number.
// False when there is no number at all; *v is then left alone.
bool readnumber(const char *text, double *v);

// One line on err saying that no fraction with a 32-bit denominator meets an accuracy of
// pct percent; where, empty or as in refusal, names the line it is about.
void unmet(std::FILE *err, const char *where, double pct);

// One line on err saying why text is not a number the report can show: no number was
// found in it, or v, what it reads as, is NaN or too large. where names the text
// ("argument", "line 12:").
void refusal(std::FILE *err, const char *where, const char *text, double v, bool found);

// text as a message may show it on a terminal: each control character (C0, DEL, C1),
// each byte that is no part of a well-formed UTF-8 character, becomes '?', so that input
// cannot send the terminal a control sequence.
std::string printable(std::string_view text);
