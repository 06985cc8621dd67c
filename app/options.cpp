// The options: one loop over a table of what each option is and where its value goes.
#include "options.h"

#include "chars.h"
#include "output.h"
#include "read.h"
#include "report.h"
#include "template.h"

#include <cerrno>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <unistd.h>
#include <string>
#include <vector>

// Where an option's word goes; each has a slot of its own.
enum slot {
    ohelp, oversion, oaccuracy, obatch, ojson, omaxden, osimplest, odenominator,
    oconvergents, oexact, oinches, omaxnum, owithin, obelow, oabove, oformat, ojsonstrings,
    oskipheader, oprecision, ominnum, ominden, oteeth, otrain, ogears, otop, nslots
};

struct option {
    const char *name;   // the long name, with its "--"
    const char *alias;  // a short name, or null
    bool takes;         // takes a value: the next word, or the text after '='
    slot where;
};

static const option table[] = {
    {"--help", "-h", false, ohelp},
    {"--version", nullptr, false, oversion},
    {"--accuracy", "-a", true, oaccuracy},
    {"--batch", nullptr, false, obatch},
    {"--json", nullptr, false, ojson},
    {"--max-denominator", nullptr, true, omaxden},
    {"--simplest", nullptr, false, osimplest},
    {"--denominator", nullptr, true, odenominator},
    {"--convergents", nullptr, false, oconvergents},
    {"--exact", "-x", false, oexact},
    {"--inches", nullptr, false, oinches},
    {"--max-numerator", nullptr, true, omaxnum},
    {"--within", nullptr, true, owithin},
    {"--below", nullptr, false, obelow},
    {"--above", nullptr, false, oabove},
    {"--format", nullptr, true, oformat},
    {"--json-strings", nullptr, false, ojsonstrings},
    {"--skip-header", nullptr, false, oskipheader},
    {"--precision", nullptr, true, oprecision},
    {"--min-numerator", nullptr, true, ominnum},
    {"--min-denominator", nullptr, true, ominden},
    {"--teeth", nullptr, true, oteeth},
    {"--train", nullptr, true, otrain},
    {"--gears", nullptr, true, ogears},
    {"--top", nullptr, true, otop},
};

// What the words gave each slot: the value (a flag's own word, as given) and the name
// it was given under, for messages.
struct given {
    const char *value[nslots] = {};
    const char *as[nslots] = {};
    std::vector<const char *> dens;  // every --denominator, which makes a set
    std::vector<const char *> operands;  // the number, or under --batch the files
};

static bool isoption(const char *word);
static int longoption(int argc, char **argv, int &i, given &g, std::FILE *out, std::FILE *err);
static int findlong(const char *word, std::size_t len, const option **o, std::FILE *err);
static int shortoptions(int argc, char **argv, int &i, given &g, std::FILE *out, std::FILE *err);
static int take(given &g, const option &o, const char *name, const char *value, std::FILE *out,
                std::FILE *err);
static int needs(const char *name, std::FILE *err);
static int unknownshort(const char *word, const char *at, std::FILE *err);
static int putinfo(const char *text, std::FILE *out, std::FILE *err);
static int puthelp(std::FILE *out, std::FILE *err);
static int unknown(const char *word, std::FILE *err);
static int settle(const given &g, settings &s, std::FILE *err);
static int formats(const given &g, settings &s, std::FILE *err);
static int choosing(const given &g, settings &s, std::FILE *err);
static bool readbound(const char *text, mpz_class &n);
static bool readcountof(const char *text, mpz_class &n);
static bool boundof(const given &g, slot w, const char *text, const settings &s, mpz_class &n,
                    std::FILE *err);
static int bounded(const given &g, slot w, settings &s, std::FILE *err);
static int parts(const given &g, slot &w, settings &s, std::FILE *err);
static int partsin(const given &g, settings &s, std::FILE *err);
static bool readteeth(const char *text, mpz_class &lo, mpz_class &hi);
static bool readgears(const char *text, std::vector<mpz_class> &gears);

static const char help[] =
    "Usage: ratapprox [OPTION]... [NUMBER]...\n"
    "       ratapprox --batch [OPTION]... [FILE]...\n"
    "       ratapprox --help | --version\n"
    "\n"
    "Find the simple fraction nearest to a number within a relative accuracy.\n"
    "\n"
    "Two kinds of run:\n"
    "- A run that prompts, the dialogue: with no NUMBER, or where the way of\n"
    "  choosing needs an accuracy and -a gives none. It clears the screen, asks\n"
    "  for what is missing and reads the number at the front of each answer (3.5x\n"
    "  is 3.5); an answer with no number, an empty one, or the end of input takes\n"
    "  the default in brackets; an accuracy out of range, or a fraction over 0, is\n"
    "  refused with a tone and asked for again. Its own way reports a negative\n"
    "  number's magnitude; further NUMBERs are ignored.\n"
    "- A run that asks nothing: every NUMBER given and no accuracy to ask for, or\n"
    "  --batch, --json or --format. No screen set-up: the reports alone, set apart\n"
    "  by an empty line. Each NUMBER is read whole (text after it is refused and\n"
    "  named), keeps its sign, and is answered in turn; one that cannot be answered\n"
    "  is named on standard error, the others answered, and the status is then 1.\n"
    "\n"
    "The dialogue:\n"
    "\n"
    "  Number to approximate [3.14159] ? 1234.5678\n"
    "  Desired approximation accuracy [0.01 %] ? 0.001\n"
    "\n";

// The report of the example above, which the help shows as the program prints it.
constexpr double examplenumber = 1234.5678;
constexpr double exampleaccuracy = 0.001;

static const char helptail[] =
    "\n"
    "The report gives the number, the fraction as a mixed number, as an improper\n"
    "fraction and as a decimal, and the error relative to the fractional part.\n"
    "A number may also be a fraction or a mixed number: 355/113, 3 1/7, 7-15/16\n"
    "(a tape measure's), -2 3/4, or an expression: + - * / ^ and parentheses, the\n"
    "constants pi, e, phi, tau and sqrt, cbrt, exp, ln, log2, log10, sin, cos, tan:\n"
    "ratapprox --max-denominator 100 '2^(1/12)' gives 89/84. A rational one is\n"
    "exact; an irrational one is the double nearest its value, and under --exact\n"
    "every digit and decision of it is proven.\n"
    "Options count wherever they stand; \"--\" ends them. Short options bundle\n"
    "(-xa 1) and take a value attached (-a0.5); a long one may be cut to a prefix\n"
    "of it alone (--max-d 100). A word that begins with '-' and no digit or point\n"
    "is an option: a negative constant goes after \"--\" (ratapprox -- -pi).\n"
    "\n"
    "Options:\n"
    "  -a, --accuracy PCT  the accuracy in percent, 0 to 100 (\"0.5\" or \"0.5%\"); no\n"
    "                      accuracy prompt: ratapprox -a 0.01 3.14159 asks nothing\n"
    "      --batch         read numbers one a line from each FILE in turn (\"-\" and\n"
    "                      no FILE: standard input) and print the report of each,\n"
    "                      without title or prompts; a line with no number, one that\n"
    "                      cannot be reported, one past the line cap (64 KiB) or\n"
    "                      one that runs out of memory, and a file that cannot be\n"
    "                      read, are named on standard error, and the rest answered:\n"
    "                      ratapprox --batch -a 0.1 sizes.txt\n"
    "      --skip-header   with --batch, the first line of each input is a header\n"
    "                      and answers nothing\n"
    "      --json          one JSON object a number instead of the report,\n"
    "                      never a prompt (the number as argument, or --batch);\n"
    "                      every integer comes with a twin NAME_text holding its\n"
    "                      digits as a string; relative_error (null for 0) and\n"
    "                      absolute_error give the whole number's error; of several\n"
    "                      NUMBERs each object begins with \"input\"; under --batch\n"
    "                      each object begins with\n"
    "                      \"line\" and \"input\" (and \"file\" for a FILE), and a line\n"
    "                      with no answer gives {\"line\":N,\"input\":...,\"error\":...}:\n"
    "                      ratapprox --batch --json sizes.txt | jq .denominator\n"
    "      --json-strings  --json with every integer as a string alone\n"
    "      --format TEMPLATE  one line a number from TEMPLATE instead of the report,\n"
    "                      never a prompt; its fields {number} {whole} {numerator}\n"
    "                      {denominator} {improper} {value} {error}, the whole\n"
    "                      number's error {relerror} (value - number) / number and\n"
    "                      {abserror} value - number, with --inches {difference}\n"
    "                      {unit}, and\n"
    "                      forms {mixed} (7 15/16) {tape} (7-15/16) {fraction}\n"
    "                      (127/16) {unicode} (digits raised and lowered about\n"
    "                      U+2044, or one character: U+215D for 5/8) {latex}\n"
    "                      (7\\frac{15}{16}); the sign where the fraction has one;\n"
    "                      {{ and }} are braces; under --batch a line with no answer\n"
    "                      gives an empty line: ratapprox --format '{tape}' 2.71875\n"
    "\n"
    "Choosing the fraction (at most one of the first three; each works on the exact\n"
    "value of the number as a double and compares its candidates exactly):\n"
    "      --max-denominator N  the fraction nearest the number among all with a\n"
    "                      denominator up to N (1 to 2147483647), no accuracy:\n"
    "                      ratapprox --max-denominator 100 3.14159 gives 3 & 14/99\n"
    "      --simplest      the fraction with the smallest denominator within the\n"
    "                      accuracy: ratapprox --simplest -a 0.5 3.14159 gives\n"
    "                      3 & 11/78 where the dialogue gives 3 & 15/106\n"
    "      --denominator N the nearest multiple of 1/N, in lowest terms, a tie\n"
    "                      rounded up; no accuracy: for a ruler in sixteenths,\n"
    "                      ratapprox --denominator 16 2.71875 gives 2 & 3/4\n"
    "      --convergents   after the report, a table of the convergents on the way\n"
    "                      to it, each with its error; the chosen row is marked *\n"
    "                      (for --max-denominator, ending with the best fraction\n"
    "                      below and the best above within the bound):\n"
    "                      ratapprox --convergents -a 0.01 3.14159\n"
    "\n"
    "Limits on the fraction (with the ways above):\n"
    "      --max-numerator M  the nearest fraction whose improper numerator is at\n"
    "                      most M, alone or with --max-denominator: with both\n"
    "                      bounds 100, 3.14159 gives 3 & 1/7 = 22/7\n"
    "      --within AMOUNT an absolute tolerance instead of -a, for the dialogue\n"
    "                      and --simplest (with --inches a length: 0.1mm):\n"
    "                      ratapprox --simplest --within 0.001 3.14159 gives 201/64\n"
    "      --below, --above  never greater (never less) than the number as\n"
    "                      written, for every way: a ruler's floor,\n"
    "                      ratapprox --denominator 16 --below 2.71875 gives 43/16\n"
    "      --denominator N more than once: the nearest multiple of 1/N for any N\n"
    "                      given (--denominator 8 --denominator 12)\n"
    "\n"
    "Ranges and gear trains (no accuracy asked; -a or --within take the train with\n"
    "the fewest teeth within them):\n"
    "      --min-numerator M, --min-denominator N  with the maxima, ranges: the pair\n"
    "                      of numbers within them nearest the number, not reduced:\n"
    "                      --min-numerator 16 --max-numerator 255 --max-denominator\n"
    "                      32 0.5 gives 16/32\n"
    "      --teeth MIN-MAX every number of a pair or train from MIN to MAX\n"
    "      --train K       the number as a product of K pairs (1 to 4), a lathe's\n"
    "                      change gears: ratapprox --train 2 --teeth 20-127 pi\n"
    "      --gears LIST    the gears at hand (20,25,30,...,127), each used at most\n"
    "                      once a train, as often as listed\n"
    "      --top N         the N best trains, best first, as a table\n"
    "\n"
    "Other options:\n"
    "  -x, --exact         take the number exactly as written, a decimal of any\n"
    "                      length (up to 1,000,000 digits, grouped or not, an\n"
    "                      exponent, or a repeating period: 0.(3), 2.(142857)), and\n"
    "                      compute everything exactly, with no 32-bit limit; trailing\n"
    "                      text, hex, inf and nan are refused: ratapprox -x -a 5 0.9\n"
    "                      gives 0 & 9/10 where the double 0.9 gives 8/9\n"
    "      --precision BITS  the working precision limit of an irrational\n"
    "                      expression, 64 to 100000000 (default 100000, raised to\n"
    "                      what -a or a bound needs: -a 1e-100000 about 332000);\n"
    "                      what it cannot decide (ratapprox -x -a 0 'sqrt(2)') ends\n"
    "                      with a message, exit 1\n"
    "      --inches        the number is a length in mm, cm, m, in (or \"), ft (or ')\n"
    "                      or feet and inches (5' 7 3/8\"), inches without a unit,\n"
    "                      converted exactly; the fraction is in inches and the\n"
    "                      report adds the difference in the length's unit:\n"
    "                      ratapprox --inches --denominator 16 10mm gives 3/8\n"
    "  -h, --help          print this help and exit\n"
    "      --version       print the version and the licence (MIT), and exit\n"
    "\n"
    "Exit status:\n"
    "  0      the work was done: every report was written (or this help, or the\n"
    "         version)\n"
    "  1      the work was not done completely: the output could not be written,\n"
    "         memory ran out, a batch line or a NUMBER of a run that asks nothing\n"
    "         was skipped, an input could not be read or an expression could not\n"
    "         be decided\n"
    "  2      a bad option, or the dialogue's bad argument: nothing was done\n"
    "  128+N  interrupted by signal N, which ends the program itself, so a loop or\n"
    "         script stops too: 130 for Ctrl-C (SIGINT), 131 for Ctrl-\\ (SIGQUIT),\n"
    "         143 for SIGTERM, 129 for SIGHUP\n"
    "\n"
    "On a terminal the screen is cleared to yellow on green for the dialogue, and\n"
    "its own colours come back when the run ends. NO_COLOR set and not empty, or\n"
    "TERM unset or dumb, keeps them throughout. On a pipe or into a file nothing\n"
    "but text is written; when only the output is redirected (ratapprox > file),\n"
    "the prompts still go to the terminal.\n";

// The version, and the licence it is given under (the LICENSE file, installed with the
// documentation).
static const char version[] =
    "ratapprox " RATAPPROX_VERSION "\n"
    "License MIT: free to use, change and share; there is NO WARRANTY.\n";

int options(int argc, char **argv, settings &s, std::FILE *out, std::FILE *err)
{
    s = settings{};
    given g;
    bool ended = false;  // after "--"
    for (int i = 1; i < argc; i++) {
        const char *w = argv[i];
        if (!ended && std::strcmp(w, "--") == 0) {
            ended = true;
            continue;
        }
        if (ended || !isoption(w)) {
            g.operands.push_back(w);
            continue;
        }
        int r = w[1] == '-' ? longoption(argc, argv, i, g, out, err)
                            : shortoptions(argc, argv, i, g, out, err);
        if (r != goon)
            return r;
    }
    return settle(g, s, err);
}

// Whether word is an option: it begins with '-' and then anything but a digit or a
// point, which make it a negative number (-2.75, -.5, -1/2); a lone "-" is an operand.
static bool isoption(const char *word)
{
    return word[0] == '-' && word[1] != '\0' && word[1] != '.' && !isdigit09(word[1]);
}

// The long option argv[i], --NAME or --NAME=VALUE, the name whole or a prefix of one
// name alone, as getopt_long takes it; a value not after '=' is the next word, whatever
// it is, and i moves past it.
static int longoption(int argc, char **argv, int &i, given &g, std::FILE *out, std::FILE *err)
{
    const char *w = argv[i];
    const char *eq = std::strchr(w, '=');
    std::size_t len = eq ? static_cast<std::size_t>(eq - w) : std::strlen(w);
    const option *o = nullptr;
    if (int r = findlong(w, len, &o, err); r != goon)
        return r;
    if (eq && !o->takes)
        return unknown(w, err);  // "--help=all" is no option of ours
    if (eq)
        return take(g, *o, o->name, eq + 1, out, err);
    if (!o->takes)
        return take(g, *o, o->name, w, out, err);
    if (i + 1 >= argc)
        return needs(o->name, err);
    return take(g, *o, o->name, argv[++i], out, err);
}

// The option named by the first len bytes of word, into *o: the long name it is, else
// the only one it begins (--max-d), so that a name added later that begins with an older
// one (--json-strings) leaves the older one as it was. None, or more than one, is a usage
// error.
static int findlong(const char *word, std::size_t len, const option **o, std::FILE *err)
{
    std::vector<const option *> begun;
    for (const option &c : table) {
        if (std::strncmp(word, c.name, len) != 0)
            continue;
        if (c.name[len] == '\0') {
            *o = &c;
            return goon;
        }
        begun.push_back(&c);
    }
    if (len <= 2 || begun.empty())  // "--=x" begins every name and names none
        return unknown(word, err);
    if (begun.size() == 1) {
        *o = begun[0];
        return goon;
    }
    std::string names;
    for (std::size_t k = 0; k < begun.size(); k++)
        names.append(k == 0 ? "" : k + 1 == begun.size() ? " or " : ", ").append(begun[k]->name);
    std::fprintf(err, "ratapprox: option '%s' is ambiguous: %s\n"
                      "Try 'ratapprox --help' for more information.\n",
                 shown(std::string_view(word, len)).c_str(), names.c_str());
    return exitusage;
}

// The short options of argv[i], bundled as getopt takes them ("-xa 1", "-xa1"): an
// option that takes a value takes the rest of the word ("-a0.5"), else the next word,
// whatever it is (i moves past it).
static int shortoptions(int argc, char **argv, int &i, given &g, std::FILE *out, std::FILE *err)
{
    const char *w = argv[i];
    for (const char *p = w + 1; *p; p++) {
        const option *o = nullptr;
        for (const option &c : table)
            if (c.alias && c.alias[1] == *p)
                o = &c;
        if (!o)
            return unknownshort(w, p, err);
        if (!o->takes) {
            if (int r = take(g, *o, o->alias, w, out, err); r != goon)
                return r;
            continue;
        }
        if (p[1])
            return take(g, *o, o->alias, p + 1, out, err);
        if (i + 1 >= argc)
            return needs(o->alias, err);
        return take(g, *o, o->alias, argv[++i], out, err);
    }
    return goon;
}

// Option o given under name with value (a flag's own word): the help and the version end
// the run here; any other is kept for settle().
static int take(given &g, const option &o, const char *name, const char *value, std::FILE *out,
                std::FILE *err)
{
    if (o.where == ohelp)
        return puthelp(out, err);
    if (o.where == oversion)
        return putinfo(version, out, err);
    g.value[o.where] = value;
    g.as[o.where] = name;
    if (o.where == odenominator)
        g.dens.push_back(value);
    return goon;
}

static int needs(const char *name, std::FILE *err)
{
    std::fprintf(err, "ratapprox: option '%s' needs a value\n", name);
    return exitusage;
}

// The values checked and put into s, now that the last of each is known.
static int settle(const given &g, settings &s, std::FILE *err)
{
    s.exact = g.value[oexact] != nullptr;
    s.inches = g.value[oinches] != nullptr;
    if (const char *a = g.value[oaccuracy]) {
        if (!readpercent(a, s.req.accuracy)) {
            std::fprintf(err, "ratapprox: option '%s' takes an accuracy from 0 to 100 %%, "
                              "not '%s'\n", g.as[oaccuracy], shown(a).c_str());
            return exitusage;
        }
        s.hasaccuracy = true;
    }
    if (const char *b = g.value[oprecision]) {
        mpz_class n;
        if (!readcountof(b, n) || n < ratapprox::minbits || n > ratapprox::maxbits) {
            std::fprintf(err, "ratapprox: option '%s' takes a number of bits from %ld to %ld, "
                              "not '%s'\n", g.as[oprecision], ratapprox::minbits, ratapprox::maxbits,
                         shown(b).c_str());
            return exitusage;
        }
        s.precision = n.get_si();
        s.hasprecision = true;
    }
    s.batch = g.value[obatch] != nullptr;
    s.json = g.value[ojson] != nullptr;
    s.req.table = g.value[oconvergents] != nullptr;
    s.req.stream = s.req.table && s.exact;  // an exact number's rows may not fit together
    if (choosing(g, s, err) != goon)
        return exitusage;
    // Under --batch the operands are the files to read; otherwise they are the numbers,
    // each answered in turn where the run asks nothing (the dialogue takes the first).
    if (s.batch)
        s.files = g.operands;
    else if (!g.operands.empty())
        s.operand = g.operands.front();
    if (!s.batch)
        s.operands = g.operands;
    if (formats(g, s, err) != goon)
        return exitusage;
    if (g.value[oskipheader] && !s.batch) {
        std::fprintf(err, "ratapprox: %s goes with --batch\n", g.as[oskipheader]);
        return exitusage;
    }
    s.skipheader = g.value[oskipheader] != nullptr;
    if ((s.json || s.hasformat) && !s.batch && !s.operand) {
        std::fprintf(err, "ratapprox: %s never asks: give the number as an argument, "
                          "or use --batch\n", s.json ? "--json" : g.as[oformat]);
        return exitusage;
    }
    return goon;
}

// The forms of output other than the report: the JSON line, with integers as strings
// (which asks for JSON by itself), or the template, which holds no table.
static int formats(const given &g, settings &s, std::FILE *err)
{
    s.jsonstrings = g.value[ojsonstrings] != nullptr;
    s.json |= s.jsonstrings;
    const char *t = g.value[oformat];
    if (!t)
        return goon;
    if (s.json || s.req.table) {
        std::fprintf(err, "ratapprox: %s writes its template alone, not %s\n", g.as[oformat],
                     s.json ? (g.value[ojson] ? g.as[ojson] : g.as[ojsonstrings])
                            : g.as[oconvergents]);
        return exitusage;
    }
    std::string why;
    if (!readlayout(t, s.format, why)) {
        std::fprintf(err, "ratapprox: option '%s' has %s in '%s'\n", g.as[oformat],
                     shown(why).c_str(), shown(t).c_str());
        return exitusage;
    }
    s.hasformat = true;
    return goon;
}

// The option that chooses the fraction, if any: at most one, and the accuracy only
// with the one that uses it.
static int choosing(const given &g, settings &s, std::FILE *err)
{
    using ratapprox::way;
    static const struct { slot where; way how; } choosers[] = {
        {omaxden, way::maxden}, {osimplest, way::simplest}, {odenominator, way::denominator},
    };
    slot w = nslots;  // the slot of the one given
    for (const auto &c : choosers) {
        if (!g.value[c.where])
            continue;
        if (w != nslots) {
            std::fprintf(err, "ratapprox: %s and %s both choose the fraction: give one\n",
                         g.as[w], g.as[c.where]);
            return exitusage;
        }
        w = c.where;
        s.req.how = c.how;
    }
    // A numerator bound chooses as --max-denominator does, alone or with it.
    if (g.value[omaxnum]) {
        if (w != nslots && w != omaxden) {
            std::fprintf(err, "ratapprox: %s goes alone or with --max-denominator, not %s\n",
                         g.as[omaxnum], g.as[w]);
            return exitusage;
        }
        if (w == nslots)
            w = omaxnum;
        s.req.how = way::maxden;
    }
    if (parts(g, w, s, err) != goon)
        return exitusage;
    if (w != nslots && !usesaccuracy(s) && s.req.how != way::train && g.value[oaccuracy]) {
        std::fprintf(err, "ratapprox: %s chooses the fraction without an accuracy: "
                          "%s goes with the dialogue and --simplest\n", g.as[w],
                     g.as[oaccuracy]);
        return exitusage;
    }
    return bounded(g, w, s, err);
}

// The bounds, the tolerance and the side, each checked against the way of choosing,
// which the option in slot w chose (nslots: the dialogue's way).
static int bounded(const given &g, slot w, settings &s, std::FILE *err)
{
    if (g.value[omaxden] && !boundof(g, omaxden, g.value[omaxden], s, s.req.bound, err))
        return exitusage;
    if (g.value[omaxnum] &&
        !boundof(g, omaxnum, g.value[omaxnum], s, s.req.maxnumerator, err))
        return exitusage;
    for (std::size_t k = 0; k < g.dens.size(); k++) {
        mpz_class d;
        if (!boundof(g, odenominator, g.dens[k], s, d, err))
            return exitusage;
        if (k == 0)
            s.req.bound = d;
        else
            s.req.denominators.push_back(d);
    }
    if (const char *amount = g.value[owithin]) {
        if (g.value[oaccuracy]) {
            std::fprintf(err, "ratapprox: %s and %s both say how near the fraction must be: "
                              "give one\n", g.as[owithin], g.as[oaccuracy]);
            return exitusage;
        }
        if (!usesaccuracy(s) && s.req.how != ratapprox::way::train) {
            std::fprintf(err, "ratapprox: %s goes with the dialogue, --simplest and --train, not %s\n",
                         g.as[owithin], g.as[w]);
            return exitusage;
        }
        mpq_class v;
        if (!readamount(amount, s.inches, v)) {
            // a decimal past a limit of the reader is named so, not as a bad amount
            std::string why;
            try {
                if (!s.inches)
                    ratapprox::decimal(amount);
            } catch (const std::invalid_argument &x) {
                why = unprefixed(x.what());
            }
            if (!why.empty() && why != "not a decimal number") {
                std::fprintf(err, "ratapprox: option '%s' takes an amount of 0 or more, not "
                                  "'%s': %s\n", g.as[owithin], shown(amount).c_str(), why.c_str());
                return exitusage;
            }
            std::fprintf(err, "ratapprox: option '%s' takes an amount of 0 or more%s, not '%s'\n",
                         g.as[owithin], s.inches ? " (a length may carry its unit)" : "",
                         shown(amount).c_str());
            return exitusage;
        }
        // Without --exact the tolerance is shown as its double: one that rounds to 0 would
        // read as within 0 while the choice is made within it.
        if (!s.exact && sgn(v) > 0 && ratapprox::nearest(v) == 0.0) {
            std::fprintf(err, "ratapprox: option '%s' takes, without --exact, an amount that a "
                              "double can hold, not '%s', which rounds to 0 as one\n",
                         g.as[owithin], shown(amount).c_str());
            return exitusage;
        }
        s.req.within = v;
    }
    if (g.value[obelow] && g.value[oabove]) {
        std::fprintf(err, "ratapprox: %s and %s ask for both sides: give one\n", g.as[obelow],
                     g.as[oabove]);
        return exitusage;
    }
    if (g.value[obelow])
        s.req.only = ratapprox::side::below;
    if (g.value[oabove])
        s.req.only = ratapprox::side::above;
    return partsin(g, s, err);
}

// The ranges, the train and its gears: a minimum (or --teeth) makes the maxima a range,
// whose answer is a pair within it; --train or --gears a train, which takes -a and
// --within as the dialogue does, but asks for neither. w is the slot of the way chosen
// so far (nslots: none), and becomes --train's or the range's.
static int parts(const given &g, slot &w, settings &s, std::FILE *err)
{
    using ratapprox::way;
    bool train = g.value[otrain] || g.value[ogears];
    bool range = g.value[ominnum] || g.value[ominden] || g.value[oteeth];
    slot at = g.value[otrain] ? otrain : g.value[ogears] ? ogears
              : g.value[oteeth] ? oteeth : g.value[ominnum] ? ominnum : ominden;
    if ((train || range) && w != nslots && w != omaxden && w != omaxnum) {
        std::fprintf(err, "ratapprox: %s and %s both choose the fraction: give one\n",
                     g.as[w], g.as[at]);
        return exitusage;
    }
    if (g.value[otop] && !train && !range) {
        std::fprintf(err, "ratapprox: %s goes with --train, --gears or a range\n", g.as[otop]);
        return exitusage;
    }
    if ((train || range) && g.value[oconvergents]) {
        std::fprintf(err, "ratapprox: %s has no convergents to show for %s\n",
                     g.as[oconvergents], g.as[at]);
        return exitusage;
    }
    if (!train && !range)
        return goon;
    w = at;
    s.req.how = train ? way::train : way::maxden;
    s.req.withaccuracy = train && g.value[oaccuracy];
    if (const char *k = g.value[otrain]) {
        mpz_class n;
        if (!readcountof(k, n) || n < 1 || n > 4) {
            std::fprintf(err, "ratapprox: option '%s' takes a number of pairs from 1 to 4, "
                              "not '%s'\n", g.as[otrain], shown(k).c_str());
            return exitusage;
        }
        s.req.pairs = static_cast<int>(n.get_si());
    }
    if (const char *t = g.value[otop]) {
        mpz_class n;
        if (!readcountof(t, n) || n < 1 || n > 10000) {
            std::fprintf(err, "ratapprox: option '%s' takes a count from 1 to 10000, not '%s'\n",
                         g.as[otop], shown(t).c_str());
            return exitusage;
        }
        s.req.top = static_cast<std::size_t>(n.get_si());
    }
    return goon;
}

// The numbers of the ranges and the gears, read after the maxima (which a minimum's
// range shares, and --teeth sets with the minima, each option given beside it counting
// over it), then checked by the library as a search would check them.
static int partsin(const given &g, settings &s, std::FILE *err)
{
    if (s.req.how != ratapprox::way::train &&
        !(g.value[ominnum] || g.value[ominden] || g.value[oteeth]))
        return goon;
    if (const char *t = g.value[oteeth]) {
        mpz_class lo, hi;
        if (!readteeth(t, lo, hi)) {
            std::fprintf(err, "ratapprox: option '%s' takes a range MIN-MAX of whole numbers "
                              "from 1 to 2147483647, not '%s'\n", g.as[oteeth], shown(t).c_str());
            return exitusage;
        }
        s.req.minnumerator = s.req.mindenominator = lo;
        if (!g.value[omaxnum])
            s.req.maxnumerator = hi;
        if (!g.value[omaxden])
            s.req.bound = hi;
    }
    mpz_class n;
    settings within32;  // the numbers of a pair are 32-bit, also under --exact
    for (slot m : {ominnum, ominden}) {
        if (!g.value[m])
            continue;
        if (!boundof(g, m, g.value[m], within32, n, err))
            return exitusage;
        (m == ominnum ? s.req.minnumerator : s.req.mindenominator) = n;
    }
    if (const char *list = g.value[ogears]; list && !readgears(list, s.req.gears)) {
        std::fprintf(err, "ratapprox: option '%s' takes a list of whole numbers from 1 to "
                          "2147483647 parted by commas, not '%s'\n", g.as[ogears],
                     shown(list).c_str());
        return exitusage;
    }
    try {
        ratapprox::checkparts(s.req);
    } catch (const std::invalid_argument &x) {
        std::fprintf(err, "%s\n", x.what());
        return exitusage;
    }
    // A long search shows how far it has come, where someone is watching.
    if (isatty(STDERR_FILENO))
        s.req.progress = progressline(stderr);
    return goon;
}

// "MIN-MAX", each a whole number from 1 to 2147483647 (white space around each allowed).
static bool readteeth(const char *text, mpz_class &lo, mpz_class &hi)
{
    const char *dash = std::strchr(text, '-');
    if (!dash)
        return false;
    std::string first(text, dash);
    return readbound(first.c_str(), lo) && readbound(dash + 1, hi);
}

// "20,24,25": whole numbers from 1 to 2147483647, parted by commas (white space around
// each allowed), at least one.
static bool readgears(const char *text, std::vector<mpz_class> &gears)
{
    std::string_view rest = text;
    gears.clear();
    for (;;) {
        std::size_t comma = rest.find(',');
        std::string one(rest.substr(0, comma));
        mpz_class v;
        if (!readbound(one.c_str(), v))
            return false;
        gears.push_back(v);
        if (comma == std::string_view::npos)
            return true;
        rest = rest.substr(comma + 1);
    }
}

// The bound text of option w read as a run reads it (any size under --exact, else 32
// bits), into n; false after one line on err.
static bool boundof(const given &g, slot w, const char *text, const settings &s, mpz_class &n,
                    std::FILE *err)
{
    if (s.exact ? readcountof(text, n) : readbound(text, n))
        return true;
    std::fprintf(err, "ratapprox: option '%s' takes a whole number %s, not '%s'\n", g.as[w],
                 s.exact ? "of 1 or more" : "from 1 to 2147483647", shown(text).c_str());
    return false;
}

// A count as --exact reads one (digits, grouped or not, white space around them), from
// 1 to 2^31 - 1: the same texts with and without --exact, within the report's 32 bits.
static bool readbound(const char *text, mpz_class &n)
{
    mpz_class v;
    if (!readcountof(text, v) || v > ratapprox::maxdoublebound)
        return false;
    n = v;
    return true;
}

// The help on out, its example's report made by the report itself, each line indented.
static int puthelp(std::FILE *out, std::FILE *err)
{
    ratapprox::request r;
    r.accuracy = mpq_class(exampleaccuracy);
    std::string lines = help;
    char *text = nullptr;
    std::size_t len = 0;
    if (std::FILE *m = open_memstream(&text, &len)) {
        report(m, reply{ratapprox::approximate(examplenumber, r), {}, {}, {}});
        std::fclose(m);
        for (std::size_t at = 1; at < len;) {  // after the report's empty line
            const char *nl = static_cast<const char *>(std::memchr(text + at, '\n', len - at));
            std::size_t end = nl ? static_cast<std::size_t>(nl - text) + 1 : len;
            lines.append("  ").append(text + at, end - at);
            at = end;
        }
        std::free(text);  // open_memstream's own buffer
    }
    lines += helptail;
    return putinfo(lines.c_str(), out, err);
}

// The help or the version on out; a text that did not get out is an error, as a lost
// report is.
static int putinfo(const char *text, std::FILE *out, std::FILE *err)
{
    errno = 0;
    std::fputs(text, out);
    return flushed(out, err, "cannot write") ? exitok : exitfail;
}

static int unknown(const char *word, std::FILE *err)
{
    std::fprintf(err, "ratapprox: unknown option '%s'\n"
                      "Try 'ratapprox --help' for more information.\n", shown(word).c_str());
    return exitusage;
}

// The character at at, in the word of bundled short options, names none. A word such as
// -pi is most likely a negative number that begins with no digit, hence the hint.
static int unknownshort(const char *word, const char *at, std::FILE *err)
{
    std::size_t len = 1;  // the whole of a UTF-8 character (at most 4 bytes), shown as one
    while (len < 4 && at[len] && (static_cast<unsigned char>(at[len]) & 0xc0) == 0x80)
        len++;
    std::string letter(1, '-');
    letter += printable(std::string_view(at, len));
    if (std::strlen(word) == len + 1)
        std::fprintf(err, "ratapprox: unknown option '%s'\n", letter.c_str());
    else
        std::fprintf(err, "ratapprox: unknown option '%s' in '%s'\n", letter.c_str(),
                     shown(word).c_str());
    std::fputs("A negative constant or expression goes after '--': ratapprox -- -pi\n"
               "Try 'ratapprox --help' for more information.\n", err);
    return exitusage;
}

// A count as --exact reads one (the library's count), into n; false, n left alone, for
// any other text.
static bool readcountof(const char *text, mpz_class &n)
{
    try {
        n = ratapprox::count(text);
    } catch (const std::invalid_argument &) {
        return false;
    }
    return true;
}
