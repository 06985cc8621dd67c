// The command line: options and the number, read into the settings of a run.
#pragma once

#include "settings.h"

#include <cstdio>

constexpr int goon = -1;  // options() found nothing that ends the program

// Read argv into s. Options are the words that begin with "--", and the short names "-h",
// "-a" and "-x"; every other word, such as the negative number -2.75, is an operand, and the
// first operand is the number (the rest are ignored); under --batch the operands are the
// files to read. "--" ends the options. The first
// of --help, --version or an unknown option decides, wherever it stands: the help or
// the version goes to out. An option that takes a value takes the next word, whatever it
// is, or the text after '='; an option given twice counts with its last value. A bad
// value or combination is one line on err. Returns goon, or the exit status when the
// program should end here.
int options(int argc, char **argv, settings &s, std::FILE *out, std::FILE *err);
