// The options: one loop over a table of what each option is and where its value goes.
#include "options.h"

#include "decimal.h"
#include "notation.h"
#include "output.h"
#include "rational.h"
#include "read.h"
#include "report.h"

#include <cerrno>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// The largest bound of --max-denominator and --denominator: the report's denominators
// are signed 32-bit integers.
constexpr std::int64_t maxden = 2147483647;

// Where an option's word goes; each has a slot of its own.
enum slot {
    ohelp, oversion, oaccuracy, obatch, ojson, omaxden, osimplest, odenominator,
    oconvergents, oexact, oinches, omaxnum, owithin, obelow, oabove, nslots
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
};

// What the words gave each slot: the value (a flag's own word, as given) and the name
// it was given under, for messages.
struct given {
    const char *value[nslots] = {};
    const char *as[nslots] = {};
    std::vector<const char *> dens;  // every --denominator, which makes a set
};

static const option *find(const char *word, std::size_t len, bool *alias);
static bool isalias(const char *word);
static int putinfo(const char *text, std::FILE *out, std::FILE *err);
static int puthelp(std::FILE *out, std::FILE *err);
static int unknown(const char *word, std::FILE *err);
static int settle(const given &g, settings &s, std::FILE *err);
static bool readaccuracy(const char *text, ratapprox::real &pct);
static int choosing(const given &g, settings &s, std::FILE *err);
static bool readbound(const char *text, mpz_class &n);
static bool boundof(const given &g, slot w, const char *text, const settings &s, mpz_class &n,
                    std::FILE *err);
static int bounded(const given &g, slot w, settings &s, std::FILE *err);

static const char help[] =
    "Usage: ratapprox [OPTION]... [NUMBER]\n"
    "       ratapprox --batch [OPTION]... < NUMBERS\n"
    "       ratapprox --help | --version\n"
    "\n"
    "Find the simple fraction nearest to a number within a relative accuracy.\n"
    "\n"
    "The number is the first argument; without one, ratapprox asks for it. Then\n"
    "it asks for the accuracy in percent, from 0 to 100, unless -a gives it. An\n"
    "empty answer, or the end of input, takes the default in brackets; an accuracy\n"
    "out of range is refused with a tone and asked for again:\n"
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
    "A negative number such as -2.75 is taken as its absolute value (the options\n"
    "that choose the fraction and --exact keep its sign). A number may also be a\n"
    "fraction or a mixed number: 355/113, 3 1/7, 7-15/16 (a tape measure's), -2 3/4.\n"
    "Other words after the number are ignored, options aside, which count wherever\n"
    "they stand; \"--\" ends the options.\n"
    "\n"
    "Options:\n"
    "  -a, --accuracy PCT  the accuracy in percent, 0 to 100 (\"0.5\" or \"0.5%\"); no\n"
    "                      accuracy prompt: ratapprox -a 0.01 3.14159 asks nothing\n"
    "      --batch         read numbers from standard input, one a line, and print\n"
    "                      the report of each, without title or prompts; a line\n"
    "                      with no number, or one that cannot be reported, is named\n"
    "                      on standard error and skipped:\n"
    "                      ratapprox --batch -a 0.1 < sizes.txt\n"
    "      --json          one JSON object a number instead of the title and report,\n"
    "                      never a prompt (the number as argument, or --batch):\n"
    "                      ratapprox --batch --json < sizes.txt | jq .denominator\n"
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
    "Bounds of real parts (with the ways above):\n"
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
    "Other options:\n"
    "  -x, --exact         take the number exactly as written, a decimal of any\n"
    "                      length (up to 1,000,000 digits, grouped or not, an\n"
    "                      exponent, or a repeating period: 0.(3), 2.(142857)), and\n"
    "                      compute everything exactly, with no 32-bit limit; trailing\n"
    "                      text, hex, inf and nan are refused: ratapprox -x -a 5 0.9\n"
    "                      gives 0 & 9/10 where the double 0.9 gives 8/9\n"
    "      --inches        the number is a length in mm, cm, m, in (or \"), ft (or ')\n"
    "                      or feet and inches (5' 7 3/8\"), inches without a unit,\n"
    "                      converted exactly; the fraction is in inches and the\n"
    "                      report adds the difference in the length's unit:\n"
    "                      ratapprox --inches --denominator 16 10mm gives 3/8\n"
    "  -h, --help          print this help and exit\n"
    "      --version       print the version and exit\n"
    "\n"
    "Exit status:\n"
    "  0      the work was done: every report was written (or this help, or the\n"
    "         version)\n"
    "  1      the work was not done completely: the output could not be written, or\n"
    "         a batch line was skipped\n"
    "  2      a bad argument or option: nothing was done\n"
    "  128+N  interrupted by signal N, which ends the program itself, so a loop or\n"
    "         script stops too: 130 for Ctrl-C (SIGINT), 131 for Ctrl-\\ (SIGQUIT),\n"
    "         143 for SIGTERM, 129 for SIGHUP\n"
    "\n"
    "On a terminal the screen is cleared to yellow on green for the dialogue, and\n"
    "its own colours come back when the run ends. NO_COLOR set and not empty, or\n"
    "TERM unset or dumb, keeps them throughout. On a pipe or into a file nothing\n"
    "but text is written; when only the output is redirected (ratapprox > file),\n"
    "the prompts still go to the terminal.\n";

static const char version[] = "ratapprox " RATAPPROX_VERSION "\n";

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
        if (ended || (std::strncmp(w, "--", 2) != 0 && !isalias(w))) {
            if (!s.operand)
                s.operand = w;
            continue;
        }
        // a long name may carry its value after an equals sign; a short name is always a
        // word of its own
        const char *eq = w[1] == '-' ? std::strchr(w, '=') : nullptr;
        std::size_t len = eq ? static_cast<std::size_t>(eq - w) : std::strlen(w);
        bool alias = false;
        const option *o = find(w, len, &alias);
        if (!o)
            return unknown(w, err);
        if (eq && !o->takes)
            return unknown(w, err);  // "--help=all" is no option of ours
        const char *name = alias ? o->alias : o->name;
        if (o->where == ohelp)
            return puthelp(out, err);
        if (o->where == oversion)
            return putinfo(version, out, err);
        const char *value = w;
        if (o->takes) {
            if (eq) {
                value = eq + 1;
            } else if (i + 1 < argc) {
                value = argv[++i];
            } else {
                std::fprintf(err, "ratapprox: option '%s' needs a value\n", name);
                return exitusage;
            }
        }
        g.value[o->where] = value;
        g.as[o->where] = name;
        if (o->where == odenominator)
            g.dens.push_back(value);
    }
    return settle(g, s, err);
}

// The option named by the first len bytes of word, long name or short; *alias tells
// which. Null when there is none.
static const option *find(const char *word, std::size_t len, bool *alias)
{
    for (const option &o : table) {
        if (std::strlen(o.name) == len && std::strncmp(word, o.name, len) == 0) {
            *alias = false;
            return &o;
        }
        if (o.alias && std::strlen(o.alias) == len && std::strncmp(word, o.alias, len) == 0) {
            *alias = true;
            return &o;
        }
    }
    return nullptr;
}

// Whether word is exactly one of the short names; "-2.75" is not.
static bool isalias(const char *word)
{
    for (const option &o : table)
        if (o.alias && std::strcmp(word, o.alias) == 0)
            return true;
    return false;
}

// The values checked and put into s, now that the last of each is known.
static int settle(const given &g, settings &s, std::FILE *err)
{
    s.exact = g.value[oexact] != nullptr;
    s.inches = g.value[oinches] != nullptr;
    if (const char *a = g.value[oaccuracy]) {
        if (!readaccuracy(a, s.req.accuracy)) {
            std::fprintf(err, "ratapprox: option '%s' takes an accuracy from 0 to 100 %%, "
                              "not '%s'\n", g.as[oaccuracy], printable(a).c_str());
            return exitusage;
        }
        s.hasaccuracy = true;
    }
    s.batch = g.value[obatch] != nullptr;
    s.json = g.value[ojson] != nullptr;
    s.req.table = g.value[oconvergents] != nullptr;
    s.req.stream = s.req.table && s.exact;  // an exact number's rows may not fit together
    if (choosing(g, s, err) != goon)
        return exitusage;
    if (s.batch && s.operand) {
        std::fprintf(err, "ratapprox: --batch reads the numbers from standard input, "
                          "not the argument '%s'\n", printable(s.operand).c_str());
        return exitusage;
    }
    if (s.json && !s.batch && !s.operand) {
        std::fputs("ratapprox: --json never asks: give the number as an argument, "
                   "or use --batch\n", err);
        return exitusage;
    }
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
    if (w != nslots && !usesaccuracy(s) && g.value[oaccuracy]) {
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
        if (!usesaccuracy(s)) {
            std::fprintf(err, "ratapprox: %s goes with the dialogue and --simplest, not %s\n",
                         g.as[owithin], g.as[w]);
            return exitusage;
        }
        mpq_class v;
        if (!readamount(amount, s.inches, v)) {
            std::fprintf(err, "ratapprox: option '%s' takes an amount of 0 or more%s, not '%s'\n",
                         g.as[owithin], s.inches ? " (a length may carry its unit)" : "",
                         printable(amount).c_str());
            return exitusage;
        }
        s.req.within = ratapprox::real{nearest(v), v};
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
    return goon;
}

// The bound text of option w read as a run reads it (any size under --exact, else 32
// bits), into n; false after one line on err.
static bool boundof(const given &g, slot w, const char *text, const settings &s, mpz_class &n,
                    std::FILE *err)
{
    if (s.exact ? readcount(text, n) : readbound(text, n))
        return true;
    std::fprintf(err, "ratapprox: option '%s' takes a whole number %s, not '%s'\n", g.as[w],
                 s.exact ? "of 1 or more" : "from 1 to 2147483647", printable(text).c_str());
    return false;
}

// A count as --exact reads one (digits, grouped or not, white space around them), from
// 1 to 2^31 - 1: the same texts with and without --exact, within the report's 32 bits.
static bool readbound(const char *text, mpz_class &n)
{
    mpz_class v;
    if (!readcount(text, v) || v > maxden)
        return false;
    n = v;
    return true;
}

// A decimal and nothing else (white space around it aside), optionally followed by '%',
// from 0 to 100: read as --exact reads it, so that a text such as "0x10" or "33.(3)"
// means the same with or without it; and as the double nearest it, which the dialogue
// holds (strtod would stop at a period's parenthesis, and keep the sign of "-0").
static bool readaccuracy(const char *text, ratapprox::real &pct)
{
    mpq_class exact;
    if (!readpercent(text, exact))
        return false;
    pct = {nearest(exact), exact};
    return true;
}

// The help on out, its example's report made by the report itself, each line indented.
static int puthelp(std::FILE *out, std::FILE *err)
{
    ratapprox::request r;
    r.accuracy = {exampleaccuracy, {}};
    std::string lines = help;
    char *text = nullptr;
    std::size_t len = 0;
    if (std::FILE *m = open_memstream(&text, &len)) {
        report(m, ratapprox::approximate(examplenumber, r));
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
                      "Try 'ratapprox --help' for more information.\n", printable(word).c_str());
    return exitusage;
}
