// readdecimal, readcount, fewestdecimals, decimaltext, reportdecimal and jsonnumber: the
// grammar's accepted and refused texts with its limits just inside and just outside,
// repeating decimals, the ties and carries of rounding, grouping, values below 1e-9 that
// must not show as 0, and JSON numbers far outside a double's range.
#include "decimal.h"
#include "rounding.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

static mpq_class q(const char *fraction);
static mpq_class dec(const std::string &text);
static std::string groupednines(int groups);

// An exact value written as a fraction, "15/7".
static mpq_class q(const char *fraction)
{
    mpq_class v(fraction, 10);
    v.canonicalize();
    return v;
}

// The value of a text readdecimal must take; the test fails where it does not.
static mpq_class dec(const std::string &text)
{
    mpq_class v;
    EXPECT_TRUE(readdecimal(text, v)) << text;
    return v;
}

// "9" and groups of ",999" after it: 1 + 3 groups digits.
static std::string groupednines(int groups)
{
    std::string text = "9";
    for (int k = 0; k < groups; ++k)
        text += ",999";
    return text;
}

// The rounding every decimal text and every double made from a rational rests on.
TEST(roundeven, values)
{
    const struct {
        long t, d, want;
    } rows[] = {
        {7, 1, 7},
        {5, 2, 2},     // a tie down to even
        {7, 2, 4},     // a tie up to even
        {8, 3, 3},     // no tie: 2.67 up
        {7, 3, 2},
        {-5, 2, -2},   // ties to even below zero too, not away from it
        {-7, 2, -4},   // a quotient truncated toward zero (-3, rest -1) would stay at -3
        {-1, 3, 0},
        {-2, 3, -1},   // and this one (0, rest -2) at 0
        {0, 5, 0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(std::to_string(r.t) + "/" + std::to_string(r.d));
        EXPECT_EQ(roundeven(mpz_class(r.t), mpz_class(r.d)), mpz_class(r.want));
    }
}

TEST(readdecimal, accepted)
{
    const struct {
        const char *text;
        const char *value;
    } rows[] = {
        {"0", "0"},
        {"-0", "0"},                      // a negative zero is plain 0
        {"+5", "5"},
        {"-2.75", "-11/4"},
        {"5.", "5"},                      // a point with no decimals
        {".5", "1/2"},                    // decimals with no integer digits
        {"-.5", "-1/2"},
        {"010", "10"},                    // a leading zero is no octal prefix
        {"000.000", "0"},
        {"3.14159", "314159/100000"},
        {"0.1", "1/10"},                  // exact: no double's 0.1000000000000000055511
        {"1,234,567", "1234567"},         // grouped as the program writes it
        {"1,234.5", "2469/2"},
        {"-999,999.25", "-3999997/4"},
        {"0,123", "123"},                 // a first group of one to three digits, whatever they are
        {"1,234e3", "1234000"},           // a grouped number takes an exponent too
        {"1e3", "1000"},
        {"1E-3", "1/1000"},
        {"2.5e+1", "25"},
        {"5.e2", "500"},
        {".5e-1", "1/20"},
        {"7e0", "7"},
        {"1e-00", "1"},                   // a signed, all-zero exponent
        {" \t\n\v\f\r3.25\r\n", "13/4"},  // every white space around the number
        {"0.(3)", "1/3"},
        {"0.1(6)", "1/6"},                // a period after decimals that do not repeat
        {"2.(142857)", "15/7"},
        {"1.(9)", "2"},                   // nines repeated are the next number up
        {"-0.(3)", "-1/3"},               // the sign covers the period as well
        {".(3)", "1/3"},                  // the period's digits count as decimals
        {"0.(0)", "0"},
        {"0.(09)", "1/11"},               // a period's leading zero kept
        {"1,234.(5)", "11111/9"},
        {"0.00(12)", "1/825"},            // the period scaled past the zeros before it
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.text);
        mpq_class v;
        ASSERT_TRUE(readdecimal(r.text, v));
        EXPECT_EQ(v, q(r.value));
        EXPECT_EQ(v.get_den(), q(r.value).get_den());  // kept in lowest terms
    }
}

TEST(readdecimal, refused)
{
    const char *rows[] = {
        "", " ", "\t\r\n",                    // empty and blank
        "+", "-", ".", "-.", "+.",            // no digit at all
        "3.5x", "3.5 x", "12 34", "3.5.", "1..5",  // trailing text
        "- 5", "+-5", "--5", "5-",            // a sign where none goes
        "inf", "-inf", "infinity", "nan", "NaN",
        "0x1p3", "0x10", "0b101",             // other bases
        "1_000", "1 000", "1'000",            // other group marks
        "1,23", "1,2345", "1234,567", "3,5",  // groups of other sizes than three
        "1,", ",5", ",123", "1,234,", "1,234,56", "1,,234",
        "e5", ".e5", "-e5", "5e", "5e+", "5e-", "5e+-1", "5e1.5", "5e1,000",
        "5ee1", "5e 1",
        "0.()", "0.(3", "0.3)", "0.(3)4", "0.(3)e2", "0.(x)", "0.(3)(3)",
        "1(3)", "(3)",                        // a period only after a point
        "1e2(3)",
        "\xd9\xa3",                           // ARABIC-INDIC DIGIT THREE: no ASCII digit
        "\xef\xbc\x95",                       // FULLWIDTH DIGIT FIVE
    };
    for (const char *text : rows) {
        SCOPED_TRACE(text);
        mpq_class v(7, 9);
        EXPECT_FALSE(readdecimal(text, v));
        EXPECT_EQ(v, mpq_class(7, 9));  // left as it was
    }
    mpq_class v(7, 9);
    EXPECT_FALSE(readdecimal(std::string_view("5\0", 2), v));  // a NUL is trailing text
    EXPECT_FALSE(readdecimal(std::string_view("5\0" "5", 3), v));
    EXPECT_EQ(v, mpq_class(7, 9));
}

// A decimal of at most 19 digits is read in machine words; with 20 leading zeros the
// same value takes GMP's integers. Both agree at the words' edge (19 nines, 10^19 over
// 10^19, exponents that take the value past 64 bits) and on random texts.
TEST(readdecimal, wordpath)
{
    std::vector<std::string> texts = {
        "9999999999999999999", "18446744073709551615", ".9999999999999999999",
        "1.000000000000000000e19", "9999999999999999999e1", "1e19", "1e-19", "1e20",
        "5e-20", "0.5e1", "123.456e-7", "0", "0.0000000000000000001", "-7.5e3",
        // more 2s or 5s in the digits than the power of ten has: some stay in the numerator
        "3.125", "0.0625", "78125e-3", "1024.5", "6.4", "0.000", "-390625.00",
    };
    std::mt19937_64 gen(20261222);
    for (int i = 0; i < 5000; i++) {
        std::string t = std::to_string(gen() >> (gen() % 64));
        std::size_t point = gen() % (t.size() + 1);
        t.insert(point, ".");
        if (gen() % 2)
            t += "e" + std::to_string(static_cast<int>(gen() % 41) - 20);
        texts.push_back(t);
    }
    for (const std::string &t : texts) {
        SCOPED_TRACE(t);
        mpq_class word, big;
        bool sign = t[0] == '-';
        std::string padded = (sign ? "-" : "") + std::string(20, '0') + t.substr(sign ? 1 : 0);
        ASSERT_EQ(readdecimal(t, word), readdecimal(padded, big));
        EXPECT_EQ(word, big);
        EXPECT_EQ(word.get_den(), big.get_den());  // both in lowest terms
    }
}

// Each limit just inside and just outside: where the count is off by one, one of each pair fails.
TEST(readdecimal, limits)
{
    const std::string nines(maxdigits, '9');
    const struct {
        std::string text;
        bool ok;
    } rows[] = {
        {nines, true},                                         // 1,000,000 integer digits
        {nines + "9", false},
        {"-" + nines.substr(1) + ".5", true},                  // integer and decimals together
        {nines + ".5", false},
        {"." + nines, true},
        {"0." + nines, false},                                 // a leading 0 counts as a digit
        {groupednines(maxdigits / 3), true},                   // commas are not digits:
        {groupednines(maxdigits / 3 + 1), false},              // 1 + 3 x 333,333 digits, then 3 more
        {"1e1000000", true},
        {"1e1000001", false},
        {"1e-1000000", true},
        {"1e-1000001", false},
        {"1e+0000000000000000000001000000", true},             // leading zeros do not count
        {"1e99999999999999999999999999999", false},            // no overflow into a small exponent
        {"1e4294967297", false},                               // 2^32 + 1: nor a wrap of 32 bits
        {"0.(" + std::string(maxperiod, '7') + ")", true},
        {"0.(" + std::string(maxperiod + 1, '7') + ")", false},
        {std::string(maxdigits - maxperiod, '1') + ".(" + std::string(maxperiod, '7') + ")", true},
        {std::string(maxdigits - maxperiod + 1, '1') + ".(" + std::string(maxperiod, '7') + ")",
         false},                                               // the period counts among the digits
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.text.substr(0, 40) + " (" + std::to_string(r.text.size()) + " chars)");
        mpq_class v;
        EXPECT_EQ(readdecimal(r.text, v), r.ok);
    }
    EXPECT_EQ(dec(nines), mpq_class(mpz_class(nines, 10)));
    mpz_class big;
    mpz_ui_pow_ui(big.get_mpz_t(), 10, 10000);
    EXPECT_EQ(dec("1e-10000"), mpq_class(mpz_class(1), big));
    EXPECT_EQ(dec("-1e10000"), mpq_class(mpz_class(-big)));
}

// The forms people write: where each ends, its value, and what cannot continue one.
TEST(readform, forms)
{
    const struct { const char *text; bool period; const char *v; std::size_t end; bool fraction; } rows[] = {
        {"355/113", false, "355/113", 7, true},
        {" 3 / 8 x", false, "3/8", 6, true},          // blanks around the slash only
        {"1.5/2", false, "3/4", 5, true},
        {"1.1/3", false, "11/30", 5, true},           // N read exactly, not 1.1 rounded
        {"3 1/7", false, "22/7", 5, true},
        {"7-15/16", false, "127/16", 7, true},        // the tape measure's form
        {"-2 3/4", false, "-11/4", 6, true},          // the sign is the whole number's
        {"5 7/3", false, "22/3", 5, true},            // N above D is still W + N/D
        {"1,234 1/2", false, "2469/2", 9, true},
        {"3 1", false, "3", 1, false},                // no slash: the number ends at 3
        {"3/", false, "3", 1, false},
        {"3  1/2", false, "3", 1, false},             // two spaces make no mixed number
        {"3 -1/2", false, "3", 1, false},
        {"2pi", false, "2", 1, false},
        {"1e3/7", false, "1000/7", 5, true},          // an exponent on N
        {"1e-15/16", false, "1/16000000000000000", 8, true},  // '-' of the exponent
        {"0.(3)/2", true, "1/6", 7, true},            // a period where one is taken
        {"0.(3)/2", false, "0", 2, false},            // and where not: "0." then text
        {"3,5/8", false, "3", 1, false},              // a bad group: the number ends at 3
        {"3/4,", false, "3/4", 3, true},              // a comma no group follows is not its
        {"1,234,", false, "1234", 5, false},
        {"3/4e", false, "3/4", 3, true},              // nor an exponent with no digits
        {"1e+x", false, "1", 1, false},
        {"0.(3", true, "0", 2, false},                // nor an unfinished period
        {"2.5 1/2", false, "5/2", 3, false},          // a mixed number's whole is an integer
        {"0.5-1/2", false, "1/2", 3, false},          // so that this is a subtraction
        {"1e1 1/2", false, "10", 3, false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.text);
        form f;
        bool got = readform(r.text, r.period, f);
        if (!*r.v) {
            EXPECT_FALSE(got);
            continue;
        }
        ASSERT_TRUE(got);
        EXPECT_EQ(f.v, mpq_class(r.v));
        EXPECT_EQ(f.end, r.end);
        EXPECT_EQ(f.fraction, r.fraction);
        EXPECT_FALSE(f.zeroden);
    }
    for (const char *text : {"1/0", "3 1/0", "0/0.0", "7-1/0e5"}) {
        SCOPED_TRACE(text);
        form f;
        ASSERT_TRUE(readform(text, true, f));
        EXPECT_TRUE(f.zeroden && f.fraction);  // a denominator of 0 makes no number
    }
}

TEST(readcount, values)
{
    const struct {
        const char *text;
        bool ok;
        const char *count;
    } rows[] = {
        {"1", true, "1"},
        {"007", true, "7"},                       // leading zeros are no octal prefix
        {"1,000", true, "1000"},
        {"12,345,678", true, "12345678"},
        {" 42\n", true, "42"},
        {"123456789012345678901234567890", true, "123456789012345678901234567890"},  // past 64 bits
        {"0", false, ""},                         // at least 1
        {"000", false, ""},
        {"0,000", false, ""},
        {"-1", false, ""},                        // no sign, not even +
        {"+1", false, ""},
        {"1.0", false, ""},                       // no point, even with a whole value
        {"5.", false, ""},
        {"1e3", false, ""},                       // no exponent
        {"12x", false, ""},
        {"", false, ""},
        {"  ", false, ""},
        {"1,23", false, ""},                      // the grouping of readdecimal
        {"1234,567", false, ""},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.text);
        mpz_class n(99);
        EXPECT_EQ(readcount(r.text, n), r.ok);
        EXPECT_EQ(n, r.ok ? mpz_class(r.count, 10) : mpz_class(99));  // unchanged when refused
    }
}

// The count against a reference: the nd found rounds within 1e-9, and nd - 1 does not.
TEST(fewestdecimals, values)
{
    const struct {
        const char *text;
        int nd;
    } rows[] = {
        {"0", 0},
        {"5", 0},
        {"3.14159", 5},
        {"-3.14159", 5},                  // the sign does not matter
        {"0.01", 2},
        {"0.1", 1},
        {"1234.5678", 4},
        {"0.(3)", 9},                     // 1/3, and 9 is the most an exact value needs
        {"3.(142857)", 9},                // 22/7
        {"0.99999999996", 0},             // rounds up to 1, within 4e-11
        {"0.9999999989", 9},              // 1.1e-9 from 1: rounding up to 1 is not enough
        {"0.0000000005", 0},              // exactly 5e-10 from 0
        {"0.000000001", 9},               // exactly 1e-9 from 0: the bound is strict
        {"0.0000000009", 0},
        {"2.0000000010", 9},
        {"2.00000000099", 0},
        {"1e300", 0},                     // far past a double's 17 digits, still exact
        {"123456789012345678901234567890.123456789", 9},
        {"1e-10000", 0},
    };
    const mpq_class bound(1, 1000000000);
    for (const auto &r : rows) {
        SCOPED_TRACE(r.text);
        mpq_class v = dec(r.text);
        EXPECT_EQ(fewestdecimals(v), r.nd);
        // What the report prints with that many decimals reads back within the bound, and
        // with one fewer it would not.
        EXPECT_LT(abs(dec(decimaltext(v, r.nd)) - v), bound);
        if (r.nd > 0) {
            EXPECT_GE(abs(dec(decimaltext(v, r.nd - 1)) - v), bound);
        }
    }
    EXPECT_EQ(fewestdecimals(q("355/113")), 8);
    EXPECT_EQ(fewestdecimals(q("-2/3")), 9);
}

TEST(decimaltext, values)
{
    const struct {
        const char *text;
        int nd;
        const char *want;
    } rows[] = {
        {"12345678901234567890.5", 1, "12,345,678,901,234,567,890.5"},
        {"0.(3)", 9, "0.333333333"},
        {"0.(6)", 9, "0.666666667"},
        {"0", 0, "0"},
        {"0", 3, "0.000"},
        {"0.99999999996", 0, "1"},            // a carry out of every decimal
        {"0.99999999996", 10, "1.0000000000"},
        {"999.9996", 3, "1,000.000"},         // the carry makes a new group
        {"999999.5", 0, "1,000,000"},         // a tie to the even one, and two new commas
        {"0.125", 2, "0.12"},                 // a tie down to even
        {"0.375", 2, "0.38"},                 // a tie up to even
        {"2.5", 0, "2"},
        {"3.5", 0, "4"},
        {"-2.5", 0, "-2"},                    // the tie is to even on the negative side too
        {"-3.5", 0, "-4"},
        {"0.1250000000000000000000001", 2, "0.13"},  // just above a tie is no tie
        {"0.1249999999999999999999999", 2, "0.12"},
        {"0.05", 2, "0.05"},                  // zeros between the point and the digits
        {"0.05", 1, "0.0"},                   // tie to the even 0
        {"0.15", 1, "0.2"},
        {"0.000000000049", 10, "0.0000000000"},
        {"-0.0000000001", 2, "-0.00"},        // a negative value keeps its '-', as printf's does
        {"-0.(3)", 3, "-0.333"},
        {"123", 0, "123"},
        {"1234", 0, "1,234"},                 // the first comma
        {"-123", 0, "-123"},                  // no comma after the sign
        {"-1234567.891", 2, "-1,234,567.89"},
        {"100000", 0, "100,000"},
        {"1e30", 0, "1,000,000,000,000,000,000,000,000,000,000"},
        {"1234.5678", 10, "1,234.5678000000"},
        {"1.5", -1, "2"},                     // a count below 0 is 0
        {"0.(3)", 11, "0.3333333333"},        // and above 10 is 10
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(std::string(r.text) + " at " + std::to_string(r.nd));
        EXPECT_EQ(decimaltext(dec(r.text), r.nd), r.want);
    }
    // Any magnitude: 10^10000 - 1 in full, with a comma before every three of its digits.
    std::string text = decimaltext(dec(std::string(maxdigits, '9')), 0);
    EXPECT_EQ(text.size(), std::size_t{maxdigits + (maxdigits - 1) / 3});
    EXPECT_EQ(text.substr(0, 8), "9,999,99");
}

// What the report prints reads back: decimaltext of any value, grouped, is round(v, nd).
TEST(decimaltext, readsback)
{
    for (const char *text : {"0.(3)", "-1234567.891", "999999.5", "12345678901234567890.5",
                             "-0.0000000001", "1e-10000", "7.(142857)"}) {
        mpq_class v = dec(text);
        for (int nd = 0; nd <= maxdecimals; ++nd) {
            SCOPED_TRACE(std::string(text) + " at " + std::to_string(nd));
            mpq_class back = dec(decimaltext(v, nd));
            mpz_class scale;
            mpz_ui_pow_ui(scale.get_mpz_t(), 10, static_cast<unsigned long>(nd));
            EXPECT_LE(abs(back - v) * scale, mpq_class(1, 2));  // within half a unit of nd
        }
    }
}

// Values whose numerator and denominator fit 64 bits are written in machine words; the
// same value with both multiplied by 3 * 2^64 takes GMP's integers. The texts agree:
// at the words' edge (2^64 - 1, and 2^64 just past it), at ties of every decimal, below
// 1e-9 (the significant digits) and on random pairs.
TEST(reportdecimal, wordpath)
{
    const mpz_class top = (mpz_class(1) << 64) - 1;
    std::vector<mpq_class> vs = {
        mpq_class(top), mpq_class(top, 7), mpq_class(1, top), mpq_class(top + 1, 3),
        mpq_class(5, 1000000000), mpq_class(15, 10000000000), mpq_class(-25, 100),
        mpq_class(1, 2000000000), mpq_class(1, 3000000000), mpq_class(-999999999, 1000000000),
        mpq_class(123456789, 10), mpq_class(0),
    };
    std::mt19937_64 gen(20261222);
    for (int i = 0; i < 20000; i++) {
        mpq_class v(mpz_class(static_cast<unsigned long>(gen() >> (gen() % 64))),
                    mpz_class(static_cast<unsigned long>(gen() >> (gen() % 64)) | 1));
        v.canonicalize();
        vs.push_back(i % 2 ? mpq_class(-v) : v);
    }
    mpz_class scale = mpz_class(3) << 64;
    for (const mpq_class &v : vs) {
        SCOPED_TRACE(v.get_str());
        mpq_class big;  // the same value, far from lowest terms
        big.get_num() = v.get_num() * scale;
        big.get_den() = v.get_den() * scale;
        EXPECT_EQ(reportdecimal(v), reportdecimal(big));
        EXPECT_EQ(fewestdecimals(v), fewestdecimals(big));
    }
}

TEST(reportdecimal, values)
{
    const struct {
        const char *text;
        const char *want;
    } rows[] = {
        {"0", "0"},                                        // 0 itself is shown as 0
        {"0.(3)", "0.333333333"},                          // the fewest decimals' text, kept
        {"-617283945.5", "-617,283,945.5"},                // kept with its sign and commas
        {"0.99999999996", "1"},                            // a carry to a whole number: no zero
        {"1e-9", "0.000000001"},                           // 1e-9: still the decimals' text
        {"9e-10", "0.0000000009"},                         // just below 1e-9: no longer "0"
        {"5e-10", "0.0000000005"},                         // which 0 decimals take exactly
        {"1e-10", "0.0000000001"},
        {"-1e-10", "-0.0000000001"},                       // not "-0"
        {"0.0000000000(3)", "0.00000000003333333333"},     // nine digits are 1e-9 off: strict
        {"1.5e-20", "0.000000000000000000015"},            // one digit ties to 2, a third off
        {"9.9999999999e-11", "0.0000000001"},              // the carry leaves no trailing 0
        {"1.2345678925e-10", "0.0000000001234567892"},     // a tie at the tenth digit, down
        {"1.2345678935e-10", "0.0000000001234567894"},     // and up, to even
        {"1.2345678925000000001e-10", "0.0000000001234567893"},  // no tie
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(reportdecimal(dec(r.text)), r.want);
    }
    // Far below a double's range, written out in full: 10^-10000 and -10^-20000, the
    // smallest magnitude readdecimal makes, each one exact rounding a digit away.
    std::string text = reportdecimal(dec("1e-10000"));
    EXPECT_EQ(text.size(), std::size_t{2 + 10000});
    EXPECT_EQ(text.find_first_not_of('0', 2), text.size() - 1);  // "0.", zeros, then a 1
    EXPECT_EQ(text.back(), '1');
    text = reportdecimal(dec("-." + std::string(maxdigits - 1, '0') + "1e-10000"));
    EXPECT_EQ(text.size(), std::size_t{3 + maxdigits + 10000});
    EXPECT_EQ(text.substr(0, 3), "-0.");
    EXPECT_EQ(text.find_first_not_of('0', 3), text.size() - 1);
    EXPECT_EQ(text.back(), '1');
}

TEST(jsonnumber, values)
{
    const struct {
        const char *text;
        const char *want;
    } rows[] = {
        {"0", "0"},
        {"-0", "0"},
        {"1", "1"},
        {"-1", "-1"},
        {"0.5", "0.5"},
        {"123.456", "123.456"},
        {"100", "100"},                                  // zeros up to the point kept
        {"1.2500", "1.25"},                              // trailing zeros dropped
        {"0.(3)", "0.33333333333333333"},                // 17 digits, not a double's 16
        {"0.(6)", "0.66666666666666667"},
        {"-2.(142857)", "-2.1428571428571429"},
        {"1e20", "100000000000000000000"},               // the largest plain power
        {"1e21", "1e+21"},                               // the first exponent form
        {"999999999999999999999", "1e+21"},              // rounds up into the exponent form
        {"999999999999999900000", "999999999999999900000"},
        {"1234567890123456789012", "1.2345678901234568e+21"},
        {"123456789012345678", "123456789012345680"},    // 18 digits: the 18th is rounded off
        {"12345678901234567.5", "12345678901234568"},    // a tie up to even
        {"12345678901234568.5", "12345678901234568"},    // a tie down to even
        {"12345678901234568.5000000000000000000001", "12345678901234569"},  // no tie
        {"99999999999999999.5", "100000000000000000"},   // the tie carries into an 18th digit
        {"0.000000999999999999999995", "0.000001"},      // tie at the 17th digit, carried
        {"1e-7", "0.0000001"},                           // the smallest plain power
        {"9.9999999999999999e-8", "9.9999999999999999e-8"},  // just below it
        {"9.99999999999999999e-8", "0.0000001"},         // rounds up into the plain form
        {"1.5e-7", "0.00000015"},
        {"-5e-8", "-5e-8"},
        {"1e-400", "1e-400"},                            // far below a double's range
        {"-2.5e-10000", "-2.5e-10000"},
        {"1e10000", "1e+10000"},
        {"3.33333333333333333333e-500", "3.3333333333333333e-500"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(jsonnumber(dec(r.text)), r.want);
    }
    EXPECT_EQ(jsonnumber(q("1/7")), "0.14285714285714286");
    // The extremes of readdecimal: 1,000,000 nines times 10^1000000, and 10^-1000000
    // written with 1,000,000 digits, 10^-2000000.
    EXPECT_EQ(jsonnumber(dec(std::string(maxdigits, '9') + "e1000000")), "1e+2000000");
    EXPECT_EQ(jsonnumber(dec("." + std::string(maxdigits - 1, '0') + "1e-1000000")), "1e-2000000");
    EXPECT_EQ(jsonnumber(dec("." + std::string(maxdigits - 1, '0') + "1e1000000")), "1");
}
