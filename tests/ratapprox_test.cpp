// The library's calls (include/ratapprox/ratapprox.h): each way of choosing for a double
// and for an exact number, what a miss of the accuracy says, the table, and the refusals.
#include <ratapprox/ratapprox.h>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <sys/resource.h>
#include <unistd.h>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using ratapprox::way;

namespace {

ratapprox::request ask(way how, mpq_class pct, long bound = 0, bool table = false)
{
    ratapprox::request r;
    r.how = how;
    r.accuracy = pct;
    r.bound = bound;
    r.table = table;
    return r;
}

std::string mixed(const ratapprox::approximation &a)
{
    const ratapprox::fraction &f = a.frac;
    return (f.sign < 0 ? "-" : "") + f.whole.get_str() + " & " + f.num.get_str() + "/" +
           f.den.get_str() + " = " + f.improper.get_str() + "/" + f.den.get_str();
}

}  // namespace

TEST(library, doubles)
{
    const struct { double x; way how; double pct; long bound; const char *want; bool met; } rows[] = {
        {3.14159, way::firstwithin, 0.01, 0, "3 & 16/113 = 355/113", true},
        {3.14159, way::maxden, 0, 100, "3 & 14/99 = 311/99", true},
        {3.14159, way::simplest, 0.5, 0, "3 & 11/78 = 245/78", true},
        {2.71875, way::denominator, 0, 16, "2 & 3/4 = 11/4", true},     // 11.5/16 rounds away
        {0.99, way::denominator, 0, 8, "1 & 0/1 = 1/1", true},          // a whole carries
        {2.75, way::firstwithin, 100, 0, "2 & 1/1 = 3/1", true},        // the dialogue does not
        {-2.75, way::firstwithin, 0.01, 0, "-2 & 3/4 = -11/4", true},   // every way keeps
        {-2.75, way::maxden, 0, 8, "-2 & 3/4 = -11/4", true},           // the sign, also
        {-0.75, way::denominator, 0, 4, "-0 & 3/4 = -3/4", true},       // by a whole of 0
        {-0.75, way::firstwithin, 0.01, 0, "-0 & 3/4 = -3/4", true},
        {-0.01, way::denominator, 0, 8, "0 & 0/1 = 0/1", true},         // 0 has none
        {5.0000000003, way::firstwithin, 1, 0, "5 & 0/1 = 5/1", false}, // no convergent fits
        {3.14159, way::firstwithin, 0, 0, "3 & 14159/100000 = 314159/100000", true},  // 0 %:
                                                                // the last that fits is it
        {3.14159, way::simplest, 0, 0, "3 & 14159/100000 = 314159/100000", false},  // nearest
        {3000000000.25, way::firstwithin, 0.01, 0, "3000000000 & 1/4 = 12000000001/4", true},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.want);
        ratapprox::approximation a = ratapprox::approximate(r.x, ask(r.how, r.pct, r.bound));
        EXPECT_EQ(mixed(a), r.want);
        EXPECT_EQ(a.met, r.met);
        EXPECT_EQ(a.number.value, r.x);
        EXPECT_FALSE(a.number.exact || a.frac.value.exact);  // a double's values are doubles
        EXPECT_EQ(a.accuracy.has_value(), r.how == way::firstwithin || r.how == way::simplest);
        EXPECT_TRUE(a.table.empty());
    }
}

TEST(library, exact)
{
    const struct { const char *x; way how; const char *pct; const char *bound; const char *want; } rows[] = {
        {"0.9", way::firstwithin, "5", "0", "0 & 9/10 = 9/10"},  // the double 0.9 gives 8/9
        {"12,345,678,901,234,567,890.5", way::firstwithin, "0", "0",
         "12345678901234567890 & 1/2 = 24691357802469135781/2"},     // past 64 bits
        {"0.(3)", way::maxden, "0", "2", "0 & 1/2 = 1/2"},            // 1/3 is beyond 2
        {"3.14159", way::maxden, "0", "100000000000000000000", "3 & 14159/100000 = 314159/100000"},
        {"-0.75", way::simplest, "0", "0", "-0 & 3/4 = -3/4"},      // the sign kept
        {"2.5", way::denominator, "0", "1", "3 & 0/1 = 3/1"},         // a tie away from zero
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.want);
        ratapprox::request q;
        q.how = r.how;
        q.accuracy = ratapprox::decimal(r.pct);
        q.bound = mpz_class(r.bound);
        ratapprox::approximation a = ratapprox::approximate(ratapprox::decimal(r.x), q);
        EXPECT_EQ(mixed(a), r.want);
        EXPECT_TRUE(a.met);
        ASSERT_TRUE(a.number.exact && a.frac.value.exact);
        EXPECT_EQ(*a.number.exact, ratapprox::decimal(r.x));
        EXPECT_EQ(*a.frac.value.exact, mpq_class(a.frac.improper, a.frac.den));
    }
}

// One row of the table chosen, the answer's; and the rows a bounded search adds.
TEST(library, table)
{
    ratapprox::approximation a = ratapprox::approximate(3.14159, ask(way::maxden, 0, 100, true));
    ASSERT_EQ(a.table.size(), 3u);  // 1/7 (15/106 is past the bound), below, above
    EXPECT_EQ(a.table[0].is, ratapprox::kind::convergent);
    EXPECT_EQ(a.table[0].term, 7);
    EXPECT_EQ(a.table[1].is, ratapprox::kind::below);
    EXPECT_EQ(a.table[2].is, ratapprox::kind::above);
    int chosen = 0;
    for (const auto &r : a.table)
        chosen += r.chosen;
    EXPECT_EQ(chosen, 1);
    EXPECT_TRUE(a.table[1].chosen);  // 14/99, the nearer neighbour
    EXPECT_EQ(a.table[1].frac.improper, a.frac.improper);

    // where no convergent fits, the answer has a row of its own
    ratapprox::approximation t = ratapprox::approximate(1e-10, ask(way::firstwithin, 0.01, 0, true));
    ASSERT_EQ(t.table.size(), 1u);
    EXPECT_EQ(t.table[0].is, ratapprox::kind::answer);
    EXPECT_TRUE(t.table[0].chosen);
}

// A bounded search's neighbours in numeric order, below before above, for either sign,
// exact or a double, kept or streamed: below a negative number is above its magnitude.
TEST(library, sides)
{
    const struct { double x; ratapprox::side only; long below, above, chosen; } rows[] = {
        {3.14159, ratapprox::side::below, 3, 22, 3},  // the improper numerators, over 1 and 7
        {-3.14159, ratapprox::side::below, -22, -3, -22},
        {-3.14159, ratapprox::side::above, -22, -3, -3},
        {-3.14159, ratapprox::side::either, -22, -3, -22},
    };
    for (const auto &r : rows)
        for (int exact = 0; exact < 2; exact++)
            for (int stream = 0; stream < 2; stream++) {
                SCOPED_TRACE(std::to_string(r.x) + " side " + std::to_string(static_cast<int>(r.only)) +
                             (exact ? " exact" : "") + (stream ? " streamed" : ""));
                ratapprox::request q = ask(way::maxden, 0, 7, true);
                q.only = r.only;
                q.stream = stream;
                ratapprox::approximation a =
                    exact ? ratapprox::approximate(mpq_class(ratapprox::decimal(std::to_string(r.x))), q)
                          : ratapprox::approximate(r.x, q);
                std::vector<ratapprox::row> t = a.table;
                if (stream)
                    a.rows([&](const ratapprox::row &w) { t.push_back(w); });
                ASSERT_EQ(t.size(), 3u);
                EXPECT_EQ(t[1].is, ratapprox::kind::below);
                EXPECT_EQ(t[1].frac.improper, r.below);
                EXPECT_EQ(t[2].is, ratapprox::kind::above);
                EXPECT_EQ(t[2].frac.improper, r.above);
                EXPECT_EQ(a.frac.improper, r.chosen);
                EXPECT_EQ((t[1].chosen ? t[1] : t[2]).frac.improper, r.chosen);
            }
}

TEST(library, refusals)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct { double x; ratapprox::request r; const char *why; } rows[] = {
        {std::nan(""), ask(way::firstwithin, 1), "NaN"},
        {inf, ask(way::firstwithin, 1), "an infinity"},
        {9223372036854775808.0, ask(way::firstwithin, 1), "a whole part of 2^63"},
        {1.5, ask(way::firstwithin, mpq_class(-1, 1000)), "an accuracy below 0"},
        {1.5, ask(way::simplest, mpq_class(100001, 1000)), "an accuracy above 100"},
        {1.5, ask(way::maxden, 0, 0), "a bound of 0"},
        {1.5, ask(way::denominator, 0, 2147483648), "a bound past 32 bits for a double"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.why);
        EXPECT_THROW(ratapprox::approximate(r.x, r.r), std::invalid_argument);
    }
    // misuse: each field only for the ways that take it, as the command line has it
    auto with = [](way how, auto change) {
        ratapprox::request q = ask(how, 1, how == way::maxden || how == way::denominator ? 7 : 0);
        change(q);
        return q;
    };
    const struct { ratapprox::request r; const char *why; } misuse[] = {
        {with(way::firstwithin, [](auto &q) { q.how = static_cast<way>(5); }), "no such way"},
        {with(way::firstwithin, [](auto &q) { q.how = static_cast<way>(-1); }), "no such way"},
        {with(way::maxden, [](auto &q) { q.only = static_cast<ratapprox::side>(3); }), "no such side"},
        {with(way::simplest, [](auto &q) { q.maxnumerator = 5; }), "maxnumerator with simplest"},
        {with(way::maxden, [](auto &q) { q.within = mpq_class(1, 10); }), "within with maxden"},
        {with(way::denominator, [](auto &q) { q.within = mpq_class(1, 10); }), "within with denominator"},
        {with(way::maxden, [](auto &q) { q.denominators = {3}; }), "more denominators with maxden"},
        {with(way::simplest, [](auto &q) { q.bound = 7; }), "a bound with simplest"},
    };
    for (const auto &m : misuse) {
        SCOPED_TRACE(m.why);
        EXPECT_THROW(ratapprox::approximate(1.5, m.r), std::invalid_argument);
        EXPECT_THROW(ratapprox::approximate(mpq_class(3, 2), m.r), std::invalid_argument);
        EXPECT_THROW(ratapprox::approximate("pi", m.r), std::invalid_argument);
    }
    // the working precision: from 1 bit (below 64 it works at 64) to 100000000
    for (long bits : {0L, -5L, 100000001L, 1L << 40}) {
        SCOPED_TRACE(bits);
        EXPECT_THROW(ratapprox::approximate("pi", ask(way::maxden, 0, 100), bits),
                     std::invalid_argument);
    }
    EXPECT_EQ(mixed(ratapprox::approximate("pi", ask(way::maxden, 0, 100), 1)),
              "3 & 14/99 = 311/99");
    // a rational as mpq_class holds it before canonicalize(): a denominator of 0 is no
    // number, and any other is read in lowest terms with its sign on the numerator
    mpq_class zero;
    mpz_set_ui(zero.get_den_mpz_t(), 0);
    EXPECT_THROW(ratapprox::approximate(zero, ask(way::maxden, 0, 100)), std::invalid_argument);
    const struct { long n, d; const char *want; } raw[] = {
        {6, -4, "-1 & 1/2 = -3/2"}, {6, 4, "1 & 1/2 = 3/2"}, {-6, -4, "1 & 1/2 = 3/2"},
        {0, -3, "0 & 0/1 = 0/1"}, {10, 5, "2 & 0/1 = 2/1"},
    };
    for (const auto &w : raw) {
        SCOPED_TRACE(std::to_string(w.n) + "/" + std::to_string(w.d));
        mpq_class q;
        mpz_set_si(q.get_num_mpz_t(), w.n);
        mpz_set_si(q.get_den_mpz_t(), w.d);
        ratapprox::approximation a = ratapprox::approximate(q, ask(way::maxden, 0, 100));
        EXPECT_EQ(mixed(a), w.want);
        ASSERT_TRUE(a.number.exact);
        mpq_class want(w.n, w.d);
        want.canonicalize();
        EXPECT_EQ(*a.number.exact, want);
    }
    // an exact number takes a bound of any size, and no text that is not a decimal
    EXPECT_NO_THROW(ratapprox::approximate(mpq_class(3, 2), ask(way::denominator, 0, 2147483648)));
    EXPECT_THROW(ratapprox::decimal("3.5x"), std::invalid_argument);
    EXPECT_THROW(ratapprox::decimal("inf"), std::invalid_argument);
}

// A rational that is not in lowest terms, or has its sign below, is taken as the one in
// lowest terms, on each way its check goes: a denominator of a word, of 2s and 5s, and
// any other.
TEST(library, lowestterms)
{
    mpz_class big = mpz_class(1) << 70;
    const struct { mpq_class x; const char *why; } rows[] = {
        {mpq_class(44100, 48000), "a word's gcd"},
        {mpq_class(3, -4), "a negative denominator"},
        {mpq_class(0, 7), "zero"},
        {mpq_class(big * 15, big * 10), "a decimal's denominator, sharing a 5"},
        {mpq_class(big * 6, big * 4), "a decimal's denominator, sharing a 2"},
        {mpq_class(big * 22, big * 21), "another denominator"},
        {mpq_class(mpz_class(1) << 80, 3), "a numerator past a word"},
    };
    ratapprox::request r = ask(way::maxden, 0, 1000);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.why);
        mpq_class canon = row.x;
        canon.canonicalize();
        ratapprox::approximation a = ratapprox::approximate(row.x, r);
        ASSERT_TRUE(a.number.exact);
        EXPECT_EQ(a.number.exact->get_num(), canon.get_num());
        EXPECT_EQ(a.number.exact->get_den(), canon.get_den());
        EXPECT_EQ(mixed(a), mixed(ratapprox::approximate(canon, r)));
    }
    EXPECT_THROW(ratapprox::approximate(mpq_class(1, 0), r), std::invalid_argument);
}

// Expressions: how they bind and fold (a rational one is its exact value), what the
// proven path gives for irrationals, and what it refuses or cannot decide.
TEST(library, expressions)
{
    const struct { const char *text; mpq_class want; } exact[] = {
        {"1/3 + 1/6", mpq_class(1, 2)}, {"-2^2", -4},          // the sign below ^
        {"2^3^2", 512},                                        // right-associative
        {"2/3^2", mpq_class(2, 9)}, {"(2/3)^2", mpq_class(4, 9)},  // N/D before ^ divides
        {"2^-1", mpq_class(1, 2)}, {"1 - -1", 2}, {"2 1/2*2", 5},   // a mixed number is one
        {"7-15/16", mpq_class(127, 16)}, {"7 - 15/16", mpq_class(97, 16)},
        {"sqrt(9/4)", mpq_class(3, 2)}, {"cbrt(-8/27)", mpq_class(-2, 3)},
        {"27^(2/3)", 9}, {"(-8)^(1/3)", -2},                   // an odd root of a negative
        {"log2(1/8)", -3}, {"log10(1000)", 3}, {"ln(1) + exp(0) + cos(0)", 2},
        {"0^0", 1}, {"1,000 * 2", 2000}, {"0.(3) * 3", 1},
    };
    ratapprox::request r = ask(way::maxden, 0, 1000000);
    for (const auto &row : exact) {
        SCOPED_TRACE(row.text);
        ratapprox::approximation a = ratapprox::approximate(std::string_view(row.text), r);
        ASSERT_TRUE(a.number.exact);
        EXPECT_EQ(*a.number.exact, row.want);
    }
    const struct { const char *text; way how; double pct; long bound; const char *want; } proven[] = {
        {"pi", way::maxden, 0, 1000, "3 & 16/113 = 355/113"},
        {"pi^2/6", way::maxden, 0, 10, "1 & 5/8 = 13/8"},      // an exponent's decimal alone
        {"phi", way::maxden, 0, 100, "1 & 55/89 = 144/89"},
        {"-sqrt(2)", way::denominator, 0, 16, "-1 & 7/16 = -23/16"},  // the sign kept
        {"e", way::simplest, 0.01, 0, "2 & 51/71 = 193/71"},
        {"tau", way::firstwithin, 0.01, 0, "6 & 32/113 = 710/113"},
        {"sin(1)", way::firstwithin, 1e-6, 0, "0 & 6773/8049 = 6773/8049"},
        {"sin(2^4096-1)", way::firstwithin, 1, 0, "0 & 52/53 = 52/53"},  // just below the cap
        // a subexpression used twice is enclosed once, and stands for one same value
        {"sin(1)*sin(1) - sin(1)^2 + pi", way::maxden, 0, 1000, "3 & 16/113 = 355/113"},
        {"(e+phi)/(e+phi)*tau", way::maxden, 0, 1000, "6 & 32/113 = 710/113"},
        {"-cos(-(2^4096-1))", way::maxden, 0, 100, "0 & 19/99 = 19/99"},
    };
    for (const auto &row : proven) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(mixed(ratapprox::approximate(std::string_view(row.text),
                                               ask(row.how, row.pct, row.bound))),
                  row.want);
    }
    const char *bad[] = {"foo", "2pi", "sqrt(-1)", "ln(0)", "1/(1-1)", "10^10^10", "(1+2",
                         "sqrt 2", "ln(-pi)", "", "3 +",
                         "4^4825297619064521518",  // its size past a long, not wrapped
                         // a value past 10^10000 inside, as at the top: too large at once
                         "exp(10^5)/exp(10^5)", "ln(exp(exp(exp(3))))", "pi^100000/pi^100000",
                         "1/exp(10^5)", "sin(2^4096)", "tan(-2^4096-1)"};
    for (const char *text : bad) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ratapprox::approximate(std::string_view(text), r), std::invalid_argument);
    }
    // an irrational at accuracy 0, and a value on a tie, within 4096 bits: undecided
    EXPECT_THROW(ratapprox::approximate("sqrt(2)", ask(way::firstwithin, 0), 4096),
                 std::range_error);
    EXPECT_THROW(ratapprox::approximate("1/4 + sin(pi)", ask(way::denominator, 0, 2), 4096),
                 std::range_error);
    // an expression's work is bounded whatever it holds: 332 sines that cancel end as
    // undecided within the budget of the default precision (at it, they took 40 s)
    std::string sines;
    for (int k = 1; k <= 166; k++)
        sines += (k > 1 ? "+sin(" : "sin(") + std::to_string(k) + ")";
    EXPECT_THROW(ratapprox::approximate(sines + "-(" + sines + ")", ask(way::firstwithin, 0.01)),
                 std::range_error);
}

// A streamed table is the kept one, row by row, every field alike, and so on each call:
// for each way, a negative number, an answer that is no convergent (its own row), a
// bounded search's neighbours, a double through the dialogue and through the chooser.
TEST(library, streamed)
{
    auto fields = [](const ratapprox::row &w) {
        const ratapprox::fraction &f = w.frac;
        return std::to_string(static_cast<int>(w.is)) + " " + std::to_string(w.index) + " " +
               w.term.get_str() + " " + std::to_string(f.sign) + " " + f.whole.get_str() + " " +
               f.num.get_str() + "/" + f.den.get_str() + " " + f.improper.get_str() + " " +
               std::to_string(f.value.value) + " " +
               (f.value.exact ? f.value.exact->get_str() : "-") + " " +
               std::to_string(f.error) + (w.chosen ? " *" : "");
    };
    const struct {
        const char *x;
        bool exact;
        way how;
        double pct;
        long bound;
    } rows[] = {
        {"3.14159", true, way::firstwithin, 0.01, 0},
        {"-3.14159", true, way::firstwithin, 0, 0},     // to the end, negated
        {"3.14159", true, way::maxden, 0, 100},         // below and above
        {"3.14159", true, way::maxden, 0, 113},         // the bound met: no neighbours
        {"0.33", true, way::simplest, 5, 0},
        {"2.7", true, way::denominator, 0, 8},           // 3/4 is no convergent of 0.7
        {"3.14159", false, way::firstwithin, 0.01, 0},  // the dialogue's own table
        {"-3.14159", false, way::firstwithin, 0.01, 0},  // and negated
        {"-3.14159", false, way::maxden, 0, 100},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(std::string(r.x) + " way " + std::to_string(static_cast<int>(r.how)));
        ratapprox::request q = ask(r.how, r.pct, r.bound, true);
        auto approx = [&](const ratapprox::request &rq) {
            return r.exact ? ratapprox::approximate(ratapprox::decimal(r.x), rq)
                           : ratapprox::approximate(std::stod(r.x), rq);
        };
        ratapprox::approximation kept = approx(q);
        q.stream = true;
        ratapprox::approximation streamed = approx(q);
        EXPECT_TRUE(streamed.table.empty());
        EXPECT_EQ(mixed(streamed), mixed(kept));
        ASSERT_TRUE(streamed.rows);
        for (int pass = 0; pass < 2; pass++) {
            std::vector<std::string> got;
            streamed.rows([&](const ratapprox::row &w) { got.push_back(fields(w)); });
            ASSERT_EQ(got.size(), kept.table.size());
            for (std::size_t k = 0; k < got.size(); k++)
                EXPECT_EQ(got[k], fields(kept.table[k])) << "row " << k;
        }
    }
}

// Memory that runs out inside a call: GMP's own allocator aborts the process, the one
// gmpthrows sets throws std::bad_alloc, and the caller goes on. Each in a child process,
// whose address space is capped 64 KB above what it holds once its number is made: the
// first integer of the number's size that the call makes (its fractional part) is GMP's
// and does not fit. Address- and
// thread-sanitized builds reserve terabytes of address space, so there it is skipped.
TEST(library, memoryrunsout)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a capped address space and a sanitizer's shadow memory do not mix";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto call = [](bool throws) {
        if (throws)
            ratapprox::gmpthrows();
        std::string digits = "0.";
        std::uint32_t v = 12345;
        for (int k = 0; k < 999999; ++k) {  // digits with no short period
            v = v * 1103515245u + 12345u;
            digits += static_cast<char>('0' + (v >> 16) % 10);
        }
        mpq_class x = ratapprox::decimal(digits);
        digits = std::string();
        std::FILE *statm = std::fopen("/proc/self/statm", "r");
        unsigned long pages = 0;
        if (!statm || std::fscanf(statm, "%lu", &pages) != 1)
            std::_Exit(3);
        std::fclose(statm);
        rlimit cap{};
        cap.rlim_cur = cap.rlim_max = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (64 << 10);
        if (setrlimit(RLIMIT_AS, &cap) != 0)
            std::_Exit(3);
        try {
            ratapprox::approximate(x, ask(way::firstwithin, 0));
        } catch (const std::bad_alloc &) {
            std::_Exit(0);
        }
        std::_Exit(1);  // it fit after all: the cap tests nothing
    };
    EXPECT_EXIT(call(true), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(call(false), testing::KilledBySignal(SIGABRT), "GNU MP: Cannot allocate memory");
#endif
}

// The one reader: each form read whole or, as a prompt scans an answer, at the front;
// exactly or as a double; what is no number carries the words of its message.
TEST(library, read)
{
    using ratapprox::readmode;
    readmode whole, front, exact, inches;
    front.prefix = true;
    exact.exact = true;
    inches.inches = true;
    const struct { const char *text; readmode m; bool ok; const char *v; const char *why; } rows[] = {
        {"355/113", whole, true, "355/113", ""},
        {"7-15/16", whole, true, "127/16", ""},          // a tape measure's
        {"1,234.5", whole, true, "2469/2", ""},          // grouped digits
        {"25.4mm", whole, false, "", "text after the number: 'mm'; --inches reads lengths"},
        {"29,97", whole, false, "", "text after the number: ',97'"},
        {"0x1p-2", whole, false, "", "text after the number: 'x1p-2'"},  // no hex read whole
        {"3.5x", front, true, "7/2", ""},                // the front of an answer
        {"3/4,", front, true, "3/4", ""},                // a comma no group follows
        {"1+2,", front, true, "3", ""},
        {"3/4e", front, true, "3/4", ""},                // an exponent with no digits
        {"apples", front, false, "", "no number in it: 'apples' is neither a constant nor a function"},
        {"1/0", front, false, "", "a denominator of 0 makes no number"},
        {"0.5-1/2", exact, true, "0", ""},               // a whole is an integer: a subtraction
        {"2.5 1/2", exact, false, "", "text after the number: '1/2'"},
        {"0.(3)", exact, true, "1/3", ""},
        {"-0' 6\"", inches, true, "-6", ""},             // the sign with no feet
        {"exp(1000) in", inches, false, "", "too large: the whole part must be below 2^63"},
        {"10 mi", inches, false, "", "unknown unit 'mi' (mm, cm, m, in or \", ft or ')"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.text);
        ratapprox::reading x = ratapprox::read(r.text, r.m);
        EXPECT_EQ(x.ok, r.ok);
        EXPECT_EQ(x.why, r.why);
        if (!r.ok)
            continue;
        mpq_class want(r.v);
        if (r.m.exact) {  // braced: EXPECT_EQ is an if of its own
            EXPECT_EQ(*x.exact, want);
        } else {
            EXPECT_EQ(x.value, ratapprox::nearest(want));
        }
        if (r.m.inches) {
            EXPECT_EQ(x.length->inches, want);
        }
    }
    // A reading is answered as its kind of number is: an irrational one with proof.
    ratapprox::readmode proof;
    proof.exact = true;
    ratapprox::request r;
    EXPECT_EQ(ratapprox::approximate(ratapprox::read("pi", proof), r).frac.improper, 355);
    EXPECT_THROW(ratapprox::approximate(ratapprox::read("pi/0"), r), std::invalid_argument);
}
