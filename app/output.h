// What a run writes besides its answers: the messages on standard error, made safe to
// show, and the check that the output got out.
#pragma once

#include "decimal.h"

#include <ratapprox/ratapprox.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// Flush out; false, after one line on err ("ratapprox: " what ": " and the reason), when
// what was written did not all get out: a lost report must not look like a finished one.
// The reason is errno's, which the caller clears before its output: a write that fails
// before the flush, as a long text's does, leaves its reason there.
bool flushed(std::FILE *out, std::FILE *err, const char *what);

// That line alone, for the reason e (an errno; 0 when none is known).
void cannotwrite(std::FILE *err, const char *what, int e);

// One line on err saying that a, chosen the way how, does not meet its accuracy (a.met
// is false): no fraction with a 32-bit denominator does; where, empty or as in refusal,
// names the line it is about.
void unmet(std::FILE *err, const char *where, const ratapprox::approximation &a,
           ratapprox::way how);

// One line on err saying that a, chosen within a numerator bound, is far from its number
// (a.far is true): the number is beyond the bound, by its whole part alone or on the side
// asked for.
void far(std::FILE *err, const char *where, const ratapprox::approximation &a);

// One line on err saying why text is not a number the report can show: no number was
// found in it, or v, what it reads as, is NaN or too large. where names the text
// ("argument", "line 12:").
void refusal(std::FILE *err, const char *where, const char *text, double v, bool found);

// One line on err saying that text, named by where, is a fraction over 0, which is no
// number.
void zerodenominator(std::FILE *err, const char *where, const char *text);

// One line on err saying that text, named by where, is a length with an unknown unit,
// what follows its number.
void unknownunit(std::FILE *err, const char *where, const char *text, const char *unit);

// One line on err saying that text, named by where, is no number for the reason why: an
// expression with an unknown word, a function outside its domain, or a value that could
// not be decided.
void noexpression(std::FILE *err, const char *where, const char *text, const char *why);

// A library message without its "ratapprox: ", which the program's own line puts first.
const char *unprefixed(const char *what);

// One line on err saying that text, named by where, is not a decimal as --exact reads one.
void exactrefusal(std::FILE *err, const char *where, const char *text);

// The message for a text that --exact refuses for its length, naming the limit passed.
void overlimit(std::FILE *err, const char *where, const char *text, limit over);

// What that message says of the limit: "more than 1,000,000 digits, past what --exact
// reads".
std::string overwhat(limit over);

// The length of the well-formed UTF-8 character at the start of text (not empty), 1 for
// ASCII, and its code point in cp; 0 where the bytes there make no character (a stray
// continuation, an overlong form, a surrogate, past U+10FFFF, cut short).
std::size_t utf8length(std::string_view text, std::uint32_t &cp);

// Whether cp reorders or breaks the text around it on a terminal, as a control does: the
// bidirectional marks, embeddings, overrides and isolates, and the line and paragraph
// separators (U+0085, the C1 next line, is a control already).
bool reorders(std::uint32_t cp);

// text as a message may show it on a terminal: each byte of a control character (C0,
// DEL, C1), of a bidirectional formatting character or a line separator (U+061C,
// U+200E/F, U+202A..U+202E, U+2066..U+2069, U+2028, U+2029), and each byte that is no
// part of a well-formed UTF-8 character, becomes '?', so that input can neither send the
// terminal a control sequence nor make the message read otherwise than it is.
std::string printable(std::string_view text);

// How much of a user's text a message quotes: a number of 64 digits is shown whole,
// while an argument of 100,000 bytes does not fill the screen.
constexpr std::size_t quotecap = 64;

// text as a message quotes it: printable, and cut after quotecap bytes (at the start of
// a character, not inside one) with "..." where it was cut.
std::string shown(std::string_view text);
