// options(): the command line read into the settings of a run, or the status that ends
// the run there, with its exact line on standard error (or the help or the version on
// standard output). Each row is one command line.
#include "options.h"
#include "read.h"

#include "capture.h"
#include "rational.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using ratapprox::way;

namespace {

struct row {
    std::vector<std::string> args;  // the words after the program's name
    int status = goon;
    // for goon, what the settings must hold; the defaults are those of a bare run
    const char *number = nullptr;
    bool hasaccuracy = false;
    bool batch = false;
    bool json = false;
    bool exact = false;
    way how = way::firstwithin;
    bool table = false;
    double accuracy = 0.01;
    const char *accexact = "1/100";
    const char *bound = "0";
    const char *maxnum = "0";
    std::vector<const char *> dens = {};  // the denominators besides bound
    const char *within = nullptr;    // the tolerance, exactly; null: none
    ratapprox::side only = ratapprox::side::either;
    const char *out = "";  // the start of standard output: the help, or the version
    std::string err = "";  // the whole of standard error
};

const char usage[] = "Usage: ratapprox [OPTION]... [NUMBER]...\n";
const char version[] =
    "ratapprox " VERSION "\nLicense MIT: free to use, change and share; there is NO WARRANTY.\n";

// The refusals as options() words them.
std::string unknown(const std::string &word)
{
    return "ratapprox: unknown option '" + word +
           "'\nTry 'ratapprox --help' for more information.\n";
}

// An unknown short name, alone or in the word of a bundle.
std::string unknownshort(const std::string &name, const std::string &word)
{
    return "ratapprox: unknown option '" + name + "'" + (word.empty() ? "" : " in '" + word + "'") +
           "\nA negative constant or expression goes after '--': ratapprox -- -pi"
           "\nTry 'ratapprox --help' for more information.\n";
}

std::string badacc(const std::string &as, const std::string &value)
{
    return "ratapprox: option '" + as + "' takes an accuracy from 0 to 100 %, not '" +
           value + "'\n";
}

std::string badbound(const std::string &as, const std::string &value, bool exact = false)
{
    return "ratapprox: option '" + as + "' takes a whole number " +
           (exact ? "of 1 or more" : "from 1 to 2147483647") + ", not '" + value + "'\n";
}

std::string needs(const std::string &as)
{
    return "ratapprox: option '" + as + "' needs a value\n";
}

std::string twochoosers(const std::string &first, const std::string &second)
{
    return "ratapprox: " + first + " and " + second + " both choose the fraction: give one\n";
}

std::string noaccuracy(const std::string &chooser, const std::string &as)
{
    return "ratapprox: " + chooser + " chooses the fraction without an accuracy: " + as +
           " goes with the dialogue and --simplest\n";
}

const char jsonalone[] =
    "ratapprox: --json never asks: give the number as an argument, or use --batch\n";

}  // namespace

TEST(options, table)
{
    const row rows[] = {
        // the number: the first operand, whatever stands around it
        {.args = {}},                                        // settings kept from before
        {.args = {"3.14159"}, .number = "3.14159"},          // the operand not taken
        {.args = {"-2.75"}, .number = "-2.75"},              // a negative number as an option
        {.args = {"1", "2"}, .number = "1"},                 // a later operand taking over
        {.args = {"--", "-a", "5"}, .number = "-a"},         // short names after "--"

        // the first of --help, --version or an unknown option decides
        {.args = {"--help"}, .status = exitok, .out = usage},    // the help not on out
        {.args = {"-h"}, .status = exitok, .out = usage},    // the short name unknown
        {.args = {"--version"}, .status = exitok,
         .out = version},                                    // a status other than 0
        {.args = {"--version", "--help"}, .status = exitok,
         .out = version},                                    // the last one deciding
        {.args = {"--help", "--bogus"}, .status = exitok,
         .out = usage},                                      // unknowns looked for first
        {.args = {"3.14159", "--bogus", "--help"}, .status = exitusage,
         .err = unknown("--bogus")},                         // the help looked for first
        {.args = {"-a", "500", "--help"}, .status = exitok,
         .out = usage},                                      // a bad value refused first
        {.args = {"--help=all"}, .status = exitusage,
         .err = unknown("--help=all")},                      // '=' ignored on a flag
        {.args = {"--x\x1b[2J"}, .status = exitusage,
         .err = unknown("--x?[2J")},                         // an escape sent to the terminal
        {.args = {"--x\u202e\u2066\u2028\u0085"}, .status = exitusage,
         .err = unknown("--x???????????")},                  // text reordered or broken
        {.args = {"--" + std::string(100, 'y')}, .status = exitusage,
         .err = unknown("--" + std::string(62, 'y') + "...")},  // a screenful quoted
        {.args = {"-a", std::string(63, '1') + "\u00e9"}, .status = exitusage,
         .err = badacc("-a", std::string(63, '1') + "...")},  // cut inside a character

        // words as getopt reads them: short names bundled or with their value attached,
        // long names by a prefix of one alone, a '-' and then a digit or point a number
        {.args = {"-a0.5", "3"}, .number = "3", .hasaccuracy = true, .accuracy = 0.5,
         .accexact = "1/2"},                                 // the word taken as an operand
        {.args = {"-xa", "1", "3"}, .number = "3", .hasaccuracy = true, .exact = true,
         .accuracy = 1, .accexact = "1"},                    // a bundle left unread
        {.args = {"-xa1", "3"}, .number = "3", .hasaccuracy = true, .exact = true,
         .accuracy = 1, .accexact = "1"},                    // the value ending the bundle
        {.args = {"-ax", "3"}, .status = exitusage,
         .err = badacc("-a", "x")},                          // a value read as a flag
        {.args = {"3", "-xa"}, .status = exitusage, .err = needs("-a")},  // past argv's end
        {.args = {"-xh"}, .status = exitok, .out = usage},  // a later letter unread
        {.args = {"-.5"}, .number = "-.5"},                  // a point read as an option
        {.args = {"-1/2"}, .number = "-1/2"},
        {.args = {"-"}, .number = "-"},                      // standard input's name kept
        {.args = {"--", "-pi"}, .number = "-pi"},
        {.args = {"-pi"}, .status = exitusage,
         .err = unknownshort("-p", "-pi")},                  // a constant taken as 0, or
                                                             // as a number
        {.args = {"-q", "--help"}, .status = exitusage,
         .err = unknownshort("-q", "")},                     // unknowns looked for later
        {.args = {"-x\xc3\xa9"}, .status = exitusage,
         .err = unknownshort("-\xc3\xa9", "-x\xc3\xa9")},     // a character cut in two
        {.args = {"--max-d", "100", "3"}, .number = "3", .how = way::maxden,
         .bound = "100"},                                    // prefixes refused
        {.args = {"--simp", "--accuracy=5", "3"}, .number = "3", .hasaccuracy = true,
         .how = way::simplest, .accuracy = 5, .accexact = "5"},
        {.args = {"--ver"}, .status = exitok, .out = version},
        {.args = {"--max-d=0", "3"}, .status = exitusage,
         .err = badbound("--max-denominator", "0")},         // the prefix named, not the option
        {.args = {"--max", "100", "3"}, .status = exitusage,
         .err = "ratapprox: option '--max' is ambiguous: --max-denominator or "
                "--max-numerator\nTry 'ratapprox --help' for more information.\n"},
        {.args = {"--=1"}, .status = exitusage, .err = unknown("--=1")},  // every name begun
        {.args = {"--bat=1"}, .status = exitusage, .err = unknown("--bat=1")},

        // a value: the text after '=', else the next word whatever it is
        {.args = {"--accuracy=0.5%", "3.14159"}, .number = "3.14159", .hasaccuracy = true,
         .accuracy = 0.5, .accexact = "1/2"},                // '=' not split off
        {.args = {"--accuracy=", "3.14159"}, .status = exitusage,
         .err = badacc("--accuracy", "")},                   // an empty value taken as none,
                                                             // and the next word read
        {.args = {"-a", "--help"}, .status = exitusage,
         .err = badacc("-a", "--help")},                     // an option-like value skipped
        {.args = {"3.14159", "-a"}, .status = exitusage,
         .err = needs("-a")},                                // reading past argv's end

        // the last of a repeated option counts
        {.args = {"-a", "100", "--accuracy", "0.01", "3.14159"}, .number = "3.14159",
         .hasaccuracy = true},                               // the first one kept
        {.args = {"-a", "500", "-a", "5", "3"}, .number = "3", .hasaccuracy = true,
         .accuracy = 5, .accexact = "5"},                    // each value checked as read
        {.args = {"-a", "5", "--accuracy", "x", "3"}, .status = exitusage,
         .err = badacc("--accuracy", "x")},                  // the first one's name shown
        {.args = {"--simplest", "--simplest", "3"}, .number = "3",
         .how = way::simplest},                              // one chooser twice as two

        // the accuracy
        {.args = {"-a", " 5 % ", "2.3"}, .number = "2.3", .hasaccuracy = true,
         .accuracy = 5, .accexact = "5"},                    // blanks around it, or a '%'
                                                             // after a blank, refused
        {.args = {"-a", "0", "3"}, .number = "3", .hasaccuracy = true, .accuracy = 0,
         .accexact = "0"},                                   // 0 refused, or taken as unset
        {.args = {"-a", "100"}, .hasaccuracy = true, .accuracy = 100,
         .accexact = "100"},                                 // the top refused as too high
        {.args = {"-a", "33.(3)"}, .hasaccuracy = true, .accuracy = 33.333333333333336,
         .accexact = "100/3"},                               // the double cut at the period
        {.args = {"--denominator", " 16 ", "3"}, .number = "3", .how = way::denominator,
         .bound = "16"},                                     // blanks taken only under -x
        {.args = {"--max-denominator", " 5", "3"}, .number = "3", .how = way::maxden,
         .bound = "5"},
        {.args = {"-x", "--max-denominator", " 5", "3"}, .number = "3", .exact = true,
         .how = way::maxden, .bound = "5"},
        {.args = {"-a", "0.(9)", "3"}, .number = "3", .hasaccuracy = true, .accuracy = 1,
         .accexact = "1"},                                   // the period dropped: 0
        {.args = {"-a", "100.0001", "3"}, .status = exitusage,
         .err = badacc("-a", "100.0001")},                   // the top tested on whole percents
        {.args = {"-a", "-0.001", "3"}, .status = exitusage,
         .err = badacc("-a", "-0.001")},                     // the sign dropped
        {.args = {"-a", "0x10", "2.3"}, .status = exitusage,
         .err = badacc("-a", "0x10")},                       // strtod's hex let through
        {.args = {"-a", "nan", "3"}, .status = exitusage,
         .err = badacc("-a", "nan")},                        // NaN passing every compare
        {.args = {"-a", "0.5x", "3"}, .status = exitusage,
         .err = badacc("-a", "0.5x")},                       // trailing text ignored
        {.args = {"-a", "1%%", "3"}, .status = exitusage,
         .err = badacc("-a", "1%%")},                        // every '%' stripped
        {.args = {"-x", "-a", "1e3", "2.5"}, .status = exitusage,
         .err = badacc("-a", "1e3")},                        // the exponent not applied

        // the bounds
        {.args = {"--max-denominator", "1", "3"}, .number = "3", .how = way::maxden,
         .bound = "1"},                                      // the bottom refused
        {.args = {"--max-denominator", "2147483647", "3"}, .number = "3", .how = way::maxden,
         .bound = "2147483647"},                             // the top refused, or wrapped
        {.args = {"--max-denominator", "0", "3"}, .status = exitusage,
         .err = badbound("--max-denominator", "0")},         // 0 taken: no denominator
        {.args = {"--max-denominator", "2147483648", "3"}, .status = exitusage,
         .err = badbound("--max-denominator", "2147483648")},  // 2^31 wrapped to a negative
        {.args = {"3.14159", "--max-denominator"}, .status = exitusage,
         .err = needs("--max-denominator")},                 // a bound read past argv's end
        {.args = {"--denominator", "-16", "3"}, .status = exitusage,
         .err = badbound("--denominator", "-16")},           // a sign read as part of it
        {.args = {"--denominator=16x", "3"}, .status = exitusage,
         .err = badbound("--denominator", "16x")},           // trailing text ignored
        {.args = {"-x", "--max-denominator", "2147483648", "3"}, .number = "3", .exact = true,
         .how = way::maxden, .bound = "2147483648"},         // the 32-bit top kept under -x
        {.args = {"--denominator", "123456789012345678901234567890", "-x", "1"},
         .number = "1", .exact = true, .how = way::denominator,
         .bound = "123456789012345678901234567890"},         // the bound checked before a
                                                             // later -x, or cut to 64 bits
        {.args = {"-x", "--max-denominator", "0", "3"}, .status = exitusage,
         .err = badbound("--max-denominator", "0", true)},   // -x letting 0 through
        {.args = {"-x", "--max-denominator", "1.5", "2.5"}, .status = exitusage,
         .err = badbound("--max-denominator", "1.5", true)},  // a bound read as a decimal

        // choosing the fraction
        {.args = {"--convergents", "-a", "0.01", "3"}, .number = "3", .hasaccuracy = true,
         .table = true},                                     // the table not asked for
        {.args = {"--simplest", "-a", "0.5", "3"}, .number = "3", .hasaccuracy = true,
         .how = way::simplest, .accuracy = 0.5, .accexact = "1/2"},  // -a refused with it
        {.args = {"--max-denominator", "10", "--simplest", "3"}, .status = exitusage,
         .err = twochoosers("--max-denominator", "--simplest")},  // the last one winning
        {.args = {"--denominator", "10", "--simplest", "3"}, .status = exitusage,
         .err = twochoosers("--simplest", "--denominator")},  // the pair named otherwise
        {.args = {"--denominator", "16", "-a", "1", "3"}, .status = exitusage,
         .err = noaccuracy("--denominator", "-a")},          // an accuracy silently unused

        // bounds, tolerances and sides
        {.args = {"--max-numerator", "100", "3"}, .number = "3", .how = way::maxden,
         .maxnum = "100"},                                   // the numerator alone not a way
        {.args = {"--max-numerator", "7", "--max-denominator", "5", "3"}, .number = "3",
         .how = way::maxden, .bound = "5", .maxnum = "7"},   // both bounds not kept
        {.args = {"--max-numerator", "0", "3"}, .status = exitusage,
         .err = badbound("--max-numerator", "0")},           // a bound of 0 taken as none
        {.args = {"--max-numerator", "9", "--denominator", "4", "3"}, .status = exitusage,
         .err = "ratapprox: --max-numerator goes alone or with --max-denominator, not "
                "--denominator\n"},                          // a bound silently unused
        {.args = {"--max-numerator", "9", "-a", "1", "3"}, .status = exitusage,
         .err = noaccuracy("--max-numerator", "-a")},
        {.args = {"--denominator", "8", "--denominator", "12", "--denominator", "8,125", "1"},
         .number = "1", .how = way::denominator, .bound = "8",
         .dens = {"12", "8125"}},                            // the last one winning; a comma
        {.args = {"--denominator", "8", "--denominator", "0", "1"}, .status = exitusage,
         .err = badbound("--denominator", "0")},             // a later one left unchecked
        {.args = {"--simplest", "--within", "0.001", "3"}, .number = "3", .how = way::simplest,
         .within = "1/1000"},                                // the amount rounded
        {.args = {"--within=0.(3)", "3"}, .number = "3", .within = "1/3"},
        {.args = {"--inches", "--within", "0.1mm", "3"}, .number = "3",
         .within = "1/254"},                                 // the unit dropped
        {.args = {"--within", "0.1mm", "3"}, .status = exitusage,
         .err = "ratapprox: option '--within' takes an amount of 0 or more, not '0.1mm'\n"},
        {.args = {"--within", "-1", "3"}, .status = exitusage,
         .err = "ratapprox: option '--within' takes an amount of 0 or more, not '-1'\n"},
        {.args = {"-x", "--within", "1e-1000001", "3"}, .status = exitusage,
         .err = "ratapprox: option '--within' takes an amount of 0 or more, not '1e-1000001': "
                "an exponent beyond 1,000,000 in magnitude\n"},  // the limit, not the sign
        {.args = {"--within", "1e-1000000", "3"}, .status = exitusage,
         .err = "ratapprox: option '--within' takes, without --exact, an amount that a double "
                "can hold, not '1e-1000000', which rounds to 0 as one\n"},  // not within 0
        {.args = {"--within", "1", "-a", "1", "3"}, .status = exitusage,
         .err = "ratapprox: --within and -a both say how near the fraction must be: "
                "give one\n"},                               // one of them silently unused
        {.args = {"--within", "1", "--max-denominator", "9", "3"}, .status = exitusage,
         .err = "ratapprox: --within goes with the dialogue, --simplest and --train, "
                "not --max-denominator\n"},
        {.args = {"--below", "--denominator", "16", "3"}, .number = "3",
         .how = way::denominator, .bound = "16", .only = ratapprox::side::below},
        {.args = {"--above", "3"}, .number = "3", .only = ratapprox::side::above},
        {.args = {"--below", "--above", "3"}, .status = exitusage,
         .err = "ratapprox: --below and --above ask for both sides: give one\n"},

        // --batch and --json
        {.args = {"--batch"}, .batch = true},                // the flag not set
        {.args = {"--batch", "--json"}, .batch = true, .json = true},  // --json refused
        {.args = {"--json", "-a", "100", "-2.75"}, .number = "-2.75", .hasaccuracy = true,
         .json = true, .accuracy = 100, .accexact = "100"},  // the number read as an option
        {.args = {"--batch", "3.5"}, .batch = true},         // a file, not the number
        {.args = {"--json-strings", "3"}, .number = "3", .json = true},  // JSON by itself

        // --format, --skip-header: what cannot go together
        {.args = {"--format", "{mixed}", "--json", "3"}, .status = exitusage,
         .err = "ratapprox: --format writes its template alone, not --json\n"},
        {.args = {"--format", "{mixed}", "--convergents", "3"}, .status = exitusage,
         .err = "ratapprox: --format writes its template alone, not --convergents\n"},
        {.args = {"--format", "{mixed}"}, .status = exitusage,
         .err = "ratapprox: --format never asks: give the number as an argument, or use "
                "--batch\n"},
        {.args = {"--format", "{Mixed}", "3"}, .status = exitusage,  // names are exact
         .err = "ratapprox: option '--format' has an unknown field '{Mixed}' in '{Mixed}'\n"},
        {.args = {"--format=a{\x1b}", "3"}, .status = exitusage,     // the user's text made safe
         .err = "ratapprox: option '--format' has an unknown field '{?}' in 'a{?}'\n"},
        {.args = {"--skip-header", "3"}, .status = exitusage,
         .err = "ratapprox: --skip-header goes with --batch\n"},
        {.args = {"--json"}, .status = exitusage, .err = jsonalone},  // --json left to prompt
    };
    for (const auto &r : rows) {
        std::vector<std::string> words{"ratapprox"};
        std::string trace;
        for (const std::string &w : r.args) {
            words.push_back(w);
            trace += " " + w;
        }
        SCOPED_TRACE(trace);
        std::vector<char *> argv;
        for (std::string &w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);

        // settings left from something else: options() must set every one of them
        settings s;
        s.operand = "stale";
        s.hasaccuracy = s.batch = s.json = s.exact = s.req.table = true;
        s.req.how = way::denominator;
        s.req.accuracy = mpq_class(1, 2);
        s.req.bound = 7;
        s.req.maxnumerator = 9;
        s.req.denominators = {5};
        s.req.within = mpq_class(1);
        s.req.only = ratapprox::side::above;

        std::FILE *out = std::tmpfile();
        std::FILE *err = std::tmpfile();
        int status = options(static_cast<int>(words.size()), argv.data(), s, out, err);
        std::string outtext = slurp(out);
        std::string errtext = slurp(err);
        std::fclose(out);
        std::fclose(err);

        EXPECT_EQ(status, r.status);
        EXPECT_EQ(errtext, r.err);
        if (*r.out)
            EXPECT_EQ(outtext.substr(0, std::string(r.out).size()), r.out);
        else
            EXPECT_EQ(outtext, "");
        if (r.status != goon || status != goon)
            continue;
        EXPECT_STREQ(s.operand, r.number);
        EXPECT_EQ(s.hasaccuracy, r.hasaccuracy);
        EXPECT_EQ(s.batch, r.batch);
        EXPECT_EQ(s.json, r.json);
        EXPECT_EQ(s.exact, r.exact);
        EXPECT_EQ(s.req.how, r.how);
        EXPECT_EQ(s.req.table, r.table);
        EXPECT_EQ(nearest(s.req.accuracy), r.accuracy);  // the dialogue's double
        EXPECT_EQ(s.req.accuracy, mpq_class(r.accexact));
        EXPECT_EQ(s.req.bound, mpz_class(r.bound));
        EXPECT_EQ(s.req.maxnumerator, mpz_class(r.maxnum));
        std::vector<mpz_class> dens(r.dens.begin(), r.dens.end());
        EXPECT_EQ(s.req.denominators, dens);
        EXPECT_EQ(s.req.within.has_value(), r.within != nullptr);
        if (s.req.within && r.within) {  // braced: EXPECT_EQ is an if of its own
            EXPECT_EQ(*s.req.within, mpq_class(r.within));
        }
        EXPECT_EQ(s.req.only, r.only);
    }
}

// The working precision a run reads an expression with: the default limit, raised to what
// the accuracy, the tolerance or a bound asks, and --precision's whatever they ask.
TEST(options, workingprecision)
{
    struct prow {
        std::vector<std::string> args;
        long least, most;
    };
    const prow rows[] = {
        {{"-x", "pi"}, 100000, 100000},
        {{"-x", "-a", "1e-20", "pi"}, 100000, 100000},                    // asks less
        {{"-x", "-a", "1e-100000", "pi"}, 332200, 332400},                // 2^-332,199 and 64
        {{"-x", "--within", "1e-50000", "pi"}, 166100, 166300},
        {{"-x", "-a", "1e-100000", "--precision", "5000", "pi"}, 5000, 5000},  // a limit
        {{"-x", "--precision", "200000", "pi"}, 200000, 200000},
    };
    for (const prow &r : rows) {
        std::vector<std::string> words = {"ratapprox"};
        words.insert(words.end(), r.args.begin(), r.args.end());
        std::vector<char *> argv;
        for (std::string &w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        settings s;
        std::FILE *sink = std::tmpfile();
        ASSERT_EQ(options(static_cast<int>(words.size()), argv.data(), s, sink, sink), goon);
        std::fclose(sink);
        long bits = modeof(s, false).bits;
        std::string line;
        for (const std::string &w : r.args)
            line += " " + w;
        EXPECT_GE(bits, r.least) << line;
        EXPECT_LE(bits, r.most) << line;
    }
}
