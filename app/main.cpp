// ratapprox: the nearest simple fraction to a number, within a stated accuracy.
#include "device.h"
#include "run.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

static int options(int argc, char **argv, char **number);
static bool isoption(const char *word);
static int putinfo(const char *text);
static int usage(const char *word);

constexpr int goon = -1;  // options() found no option that ends the program

static const char help[] =
    "Usage: ratapprox [NUMBER]\n"
    "       ratapprox --help | --version\n"
    "\n"
    "Find the simple fraction nearest to a number within a relative accuracy.\n"
    "\n"
    "The number is the first argument; without one, ratapprox asks for it. Then\n"
    "it asks for the accuracy in percent, from 0 to 100. An empty answer, or the\n"
    "end of input, takes the default in brackets; an accuracy out of range is\n"
    "refused with a tone and asked for again:\n"
    "\n"
    "  Number to approximate [3.14159] ? 1234.5678\n"
    "  Desired approximation accuracy [0.01 %] ? 0.001\n"
    "\n"
    "  Number = 1,234.5678\n"
    "  1234 & 67/118 = 145679/118 = 1,234.56779661\n"
    "  Approximation Error = -0.000597011 %\n"
    "\n"
    "The report gives the number, the fraction as a mixed number, as an improper\n"
    "fraction and as a decimal, and the error relative to the fractional part.\n"
    "A negative number such as -2.75 is taken as its absolute value. Arguments after\n"
    "the number are ignored; \"--\" ends the options.\n"
    "\n"
    "Options:\n"
    "  -h, --help     print this help and exit\n"
    "      --version  print the version and exit\n"
    "\n"
    "Exit status:\n"
    "  0      a report was written (or this help, or the version)\n"
    "  1      the output could not be written\n"
    "  2      a bad argument or an unknown option\n"
    "  128+N  interrupted by signal N: 130 for Ctrl-C (SIGINT), 143 for SIGTERM,\n"
    "         129 for SIGHUP\n"
    "\n"
    "On a terminal the screen is cleared to yellow on green for the dialogue, and\n"
    "its own colours come back when the run ends. NO_COLOR set and not empty, or\n"
    "TERM unset or dumb, keeps them throughout. On a pipe or into a file nothing\n"
    "but text is written.\n";

static const char version[] = "ratapprox " RATAPPROX_VERSION "\n";

int main(int argc, char **argv)
{
    char *number = nullptr;
    int status = options(argc, argv, &number);
    if (status != goon)
        return status;

    // The run sees at most the number: it reads argv[1] alone, and what follows is
    // ignored in any case.
    std::array<char *, 3> args = {argc > 0 ? argv[0] : nullptr, number, nullptr};
    std::FILE *out = scropen();
    status = run(number ? 2 : 1, args.data(), stdin, out, stderr, askopen());
    scrdone(out);
    return status;
}

// Options are the words that begin with "--", and "-h"; every other word, such as the
// negative number -2.75, is an operand. The first option decides, wherever it stands, as
// a user who adds --help to a line expects; "--" ends the options. The first operand,
// left in *number, is the number; the rest are ignored. Returns goon, or the exit
// status when an option ends the program.
static int options(int argc, char **argv, char **number)
{
    bool ended = false;  // after "--"
    for (int i = 1; i < argc; i++) {
        const char *w = argv[i];
        if (!ended && std::strcmp(w, "--") == 0) {
            ended = true;
            continue;
        }
        if (ended || !isoption(w)) {
            if (!*number)
                *number = argv[i];
            continue;
        }
        if (std::strcmp(w, "--help") == 0 || std::strcmp(w, "-h") == 0)
            return putinfo(help);
        if (std::strcmp(w, "--version") == 0)
            return putinfo(version);
        return usage(w);
    }
    return goon;
}

static bool isoption(const char *word)
{
    return std::strncmp(word, "--", 2) == 0 || std::strcmp(word, "-h") == 0;
}

// The help or the version on standard output; a text that did not get out is an error,
// as a lost report is.
static int putinfo(const char *text)
{
    errno = 0;
    std::fputs(text, stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "ratapprox: cannot write: %s\n",
                     errno ? std::strerror(errno) : "write error");
        return exitwrite;
    }
    return exitok;
}

static int usage(const char *word)
{
    std::fprintf(stderr, "ratapprox: unknown option '%s'\n"
                         "Try 'ratapprox --help' for more information.\n", word);
    return exitusage;
}
