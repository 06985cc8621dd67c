// The command line: options and the number, read into the settings of a run.
#pragma once

#include "settings.h"

#include <cstdio>

constexpr int goon = -1;  // options() found nothing that ends the program

// Read argv into s, as getopt_long reads a command line. Options are the words that begin
// with '-' and then anything but a digit or a point: "-2.75", "-.5" and "-1/2" are
// operands, and so is "-", while "-pi" is the short options p and i. Short names bundle
// ("-xa 1") and take a value attached ("-a0.5"); a long name may be cut to any prefix
// that begins it alone ("--max-d"). The first operand is the number (the rest are
// ignored; under --batch the operands are the files to read); "--" ends the options. The first of --help, --version or an unknown or
// ambiguous option decides, wherever it stands: the help or the version goes to out. An
// option that takes a value takes the rest of its word, the text after '=', or else the
// next word, whatever it is; an option given twice counts with its last value. A bad
// value or combination is one line on err; an unknown or ambiguous name is followed by
// the pointer to --help, and an unknown short one by the hint that a negative constant
// goes after "--" too. Words are quoted cut and printable (output.h's shown). Returns
// goon, or the exit status when the program should end here.
int options(int argc, char **argv, settings &s, std::FILE *out, std::FILE *err);
