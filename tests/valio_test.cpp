// Tests of cf, ndigits, vpr and vin: every routine gets its streams from the test, output
// is captured in a temporary file and input is fed from one.
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include <unistd.h>

#include <gtest/gtest.h>

#include "capture.h"
#include "extended.h"
#include "valio.h"

// What vpr prints for a variable holding v.
template <class T>
static std::string printed(T v, const char *spec, const char *label = "")
{
    return captured([&](std::FILE *out) { vpr(label, &v, sizeof v, spec, out); });
}

template <class T>
struct prow {
    T v;
    const char *spec;
    const char *want;
};

template <class T, std::size_t N>
static void expectprinted(const prow<T> (&rows)[N])
{
    for (const auto &r : rows) {
        SCOPED_TRACE(r.spec);
        EXPECT_EQ(printed(r.v, r.spec), r.want);
    }
}

TEST(cf, codes)
{
    const struct {
        const char *spec;
        int code;
    } rows[] = {
        {"lf", 9}, {"lf\n", 9}, {"Lf", 9}, {"f", 8},
        {"ld", 6}, {"lu", 7}, {"d", 4}, {"u", 5}, {"i", 4},
        {"hd", 2}, {"hu", 3}, {"c", 0}, {"s", 1},
        {"hf", 6},           // h takes the float code down by 2: an integer code
        {"hlf", 8},          // and l brings it up by 2, not by 1, as it is no longer 8
        {"l", 1},            // l alone lands on the string code
        {"h", -3},           // h alone: negative, and reported
        {"x", -1},           // no significant letter
        {"", -1},            // nothing at all
        {"ud", 5},           // each later test overrides: u after d
        {"dg", 8},           // a float letter overrides an integer one
        {"Lu", 7},           // L counts as l for integers too
        {"u per s", 1},      // letters count anywhere: the s of "per s" makes a string
        {"lf c", 0},         // and a c anywhere makes a character
        {"hhd", 2},          // h is tested once, not counted
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.spec);
        std::string said = captured([&](std::FILE *out) { EXPECT_EQ(int{cf(r.spec, out)}, r.code); });
        EXPECT_EQ(said, r.code < 0 ? "cf ERROR\n" : "");
        EXPECT_EQ(int{cf(r.spec, nullptr)}, r.code);  // silent, as ndigits calls it
    }
}

TEST(ndigits, fewest)
{
    const struct {
        double v;
        const char *spec;
        int n;
    } doubles[] = {
        {3.14159, "lf", 5},
        {0.01, "lf", 2},
        {0.1, "lf", 1},
        {1234.5678, "lf", 4},
        {355.0 / 113, "lf", 8},
        {22.0 / 7, "lf", 9},
        {1.0 / 3, "lf", 9},             // 9 decimals are within the bound, never 10
        {1e-10, "lf", 0},               // below the bound: "0" is close enough
        {-9.9e-10, "lf", 0},            // the bound is on the magnitude of the difference
        {0, "lf", 0},
        {-2.5, "lf", 1},                // the sign does not cost a decimal
        {1e15, "lf", 0},
        {12345, "le", 4},               // the spec's letter decides: 1.2345e+04
        {12345, "lg", 5},               // %g counts significant digits
        {3.14159, "d", 5},              // no conversion letter: f
        {std::numeric_limits<double>::infinity(), "lf", 10},   // never reads back within
        {std::numeric_limits<double>::quiet_NaN(), "lf", 10},  // the bound: 10
        {-DBL_MAX, "lf", 0},            // the widest rendering is not cut
    };
    for (const auto &r : doubles) {
        SCOPED_TRACE(r.v);
        EXPECT_EQ(ndigits(&r.v, r.spec), r.n);
    }

    const struct {
        float v;
        int n;
    } floats[] = {
        {0.1f, 1},        // compared as floats: as a double "0.1" is 1.5e-9 away from 0.1f
        {1.5f, 1},
        {0.044721f, 6},
        {3.14159f, 5},
        {1e-10f, 0},
        {16777216.0f, 0},  // 2^24
        {FLT_MAX, 0},
    };
    for (const auto &r : floats) {
        SCOPED_TRACE(r.v);
        EXPECT_EQ(ndigits(&r.v, "f"), r.n);
    }
}

// The reference check: when ndigits says n, the value printed with n decimals reads back
// within 1e-9 and with n - 1 it does not.
TEST(ndigits, readsback)
{
    auto within = [](double v, double back) {
        extended d = ext(v) - ext(back);
        return d < ext(1e-9) && -d < ext(1e-9);
    };
    auto decimals = [](int n, double v) {
        std::array<char, 400> text;
        std::snprintf(text.data(), text.size(), "%.*f", n, v);
        return std::strtod(text.data(), nullptr);
    };
    const double doubles[] = {3.14159,  0.01,    1234.5678, 355.0 / 113, 22.0 / 7,  1.0 / 3,
                              2.0 / 3,  0.125,   1e-8,      123456.789,  -0.00042, 9.99999,
                              0.5e-9,   2.75,    1e9 + 0.1, 1.0 / 7,     4.2e-5,   1234.56779661};
    for (double v : doubles) {
        SCOPED_TRACE(v);
        int n = ndigits(&v, "lf");
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 10);
        EXPECT_TRUE(within(v, decimals(n, v)));
        if (n > 0) {
            EXPECT_FALSE(within(v, decimals(n - 1, v)));
        }
    }
    const float floats[] = {0.1f, 0.3f, 3.14159f, 0.044721f, 1234.5678f, 1.0f / 3, 2.5e-4f};
    for (float f : floats) {
        SCOPED_TRACE(f);
        int n = ndigits(&f, "f");
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 10);
        auto back = [&](int k) { return static_cast<float>(decimals(k, static_cast<double>(f))); };
        EXPECT_TRUE(within(f, back(n)));
        if (n > 0) {
            EXPECT_FALSE(within(f, back(n - 1)));
        }
    }
}

TEST(vpr, integers)
{
    const prow<char> chars[] = {
        {'A', "c", "A"},
        {'A', "%3c|", "  A|"},          // a %-spec is used as it is
    };
    const prow<std::int8_t> bytes[] = {
        {-56, "hd", "-56"},             // 200 in a signed byte reads back sign-extended
        {-56, "%hhx hd", "c8 hd"},      // hh keeps the byte's bits
    };
    const prow<std::uint8_t> ubytes[] = {
        {200, "hu", "200"},             // zero-extended
        {200, "%05hu", "00200"},        // codes 0 to 3 are never grouped
    };
    const prow<std::int16_t> ints[] = {
        {1234, "d", "1,234"},           // codes 4 to 9 are grouped
        {-32768, "d", "-32,768"},       // no comma after the sign
        {42, "+d", "+42"},              // flags kept without '%'
        {1234, "6d|", "  1,234|"},      // width applies before the grouping
        {7, "d\n", "7\n"},              // the spec's newline is in the format
    };
    const prow<std::uint16_t> uints[] = {
        {65535, "u", "65,535"},         // zero-extended: not -1
        {65535, "%x u", "ffff u"},
    };
    const prow<std::int32_t> longs[] = {
        {42, "5ld", "   42"},           // integer width kept without '%'
        {42, "%5ld", "   42"},
        {-7, "-5ld|", "-7   |"},        // left-justified
        {-2147483647 - 1, "ld", "-2,147,483,648"},
        {-1, "%lx d", "ffffffffffffffff d"},  // sign-extended to the 64-bit long %lx takes
        {-1, "%d l", "-1 l"},           // no length modifier: passed as an int
        {-5, "%lld l", "-5 l"},         // ll: passed as a long long
        {42, "ld\n", "42\n"},
    };
    const prow<std::uint32_t> ulongs[] = {
        {4294967295u, "lu", "4,294,967,295"},  // zero-extended to the long %lu takes
        {4294967295u, "%llu l", "4,294,967,295 l"},
    };
    expectprinted(chars);
    expectprinted(bytes);
    expectprinted(ubytes);
    expectprinted(ints);
    expectprinted(uints);
    expectprinted(longs);
    expectprinted(ulongs);
    EXPECT_EQ(printed('\0', "c"), std::string(1, '\0'));  // a NUL is a byte of output
    EXPECT_EQ(printed(std::int32_t{42}, "ld\n", "Count"), "Count = 42\n");
}

TEST(vpr, reals)
{
    const prow<double> doubles[] = {
        {3.14159, "lf", "3.14159"},         // fewest decimals, line left open
        {3.14159, "8.3lf", "3.14159"},      // width and precision dropped without '%'
        {3.14159, "%8.3lf", "   3.142"},    // a %-spec is used unchanged
        {1e-10, "lf", "0"},
        {1234.5678, "lf", "1,234.5678"},
        {1234.5, "lf\n", "1,234.5\n"},      // trailing newline carried
        {355.0 / 113, "lf", "3.14159292"},
        {22.0 / 7, "lf", "3.142857143"},
        {0.1, "Lf", "0.1"},                 // L is a double; the format gets l
        {3.5, "\nlf", "3.5\n"},             // text before the letter is dropped, the
                                            // newline still ends the line
        {12.5, "%.2lf%%", "12.50%"},        // "%%" after the conversion
        {12.5, "%% %.1lf", "% 12.5"},       // and before it
        {2.5, "Rate %lf", "Rate 2.500000"}, // the e of text before the number selects
                                            // no engineering form
        {1234.5, "Sum: %.1lf", "Sum: 1,234.5"},  // nor is that text grouped
        {-0.0, "lf", "-0"},
    };
    const prow<float> floats[] = {
        {1.5f, "f", "1.5"},
        {0.1f, "f", "0.1"},                 // the float's decimals, not its double's
        {0.1f, "hlf", "0.1"},               // hlf is the float code
        {1234.5f, "%.1f", "1,234.5"},
    };
    expectprinted(doubles);
    expectprinted(floats);
    EXPECT_EQ(printed(3.14159, "lf\n", "Number"), "Number = 3.14159\n");
    EXPECT_EQ(printed(3.14159, "lf", ""), "3.14159");  // no " = " without a label
}

TEST(vpr, strings)
{
    const struct {
        const char *text;
        const char *spec;
        const char *want;
    } rows[] = {
        {"hello", "s", "hello"},
        {"hello", "%8s|", "   hello|"},
        {"hello", "%.2s", "he"},
        {"1234567", "s", "1234567"},  // never grouped
        {"abc", "s\n", "abc\n"},
        {"", "s", ""},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.spec);
        std::string text = r.text;
        EXPECT_EQ(captured([&](std::FILE *out) { vpr("", text.c_str(), text.size() + 1, r.spec, out); }),
                  r.want);
    }
    // A text without a NUL within its capacity is not read past it: the guards after the
    // four bytes never show.
    const std::array<char, 7> guarded = {'#', 'a', 'b', 'c', 'd', '#', '#'};
    EXPECT_EQ(captured([&](std::FILE *out) { vpr("", guarded.data() + 1, 4, "s", out); }), "abcd");
    EXPECT_EQ(captured([&](std::FILE *out) { vpr("Name", "Ada", 4, "s", out); }), "Name = Ada");
}

// The value is read byte by byte: an address that is not aligned for its type is fine.
TEST(vpr, unaligned)
{
    std::array<unsigned char, 1 + sizeof(double)> bytes{};
    double d = 1234.5;
    std::memcpy(bytes.data() + 1, &d, sizeof d);
    EXPECT_EQ(captured([&](std::FILE *out) { vpr("", bytes.data() + 1, sizeof d, "lf", out); }),
              "1,234.5");
}

TEST(vpr, misuse)
{
    const struct {
        const char *spec;
        std::size_t size;
    } rows[] = {
        {"x", 8},             // cf knows no type
        {"h", 8},             // cf gives -3
        {"%", 8},             // a lone '%': no type either
        {"hf", 8},            // code 6, but "%hf" wants a double
        {"l", 8},             // the string code, but "%l" is no conversion
        {"%Lf", 8},           // a long double, where a double is passed
        {"%hhf", 8},
        {"%.*lf", 8},         // '*' takes an argument of its own
        {"%*d", 8},
        {"%n d", 8},          // would write through the argument
        {"%1$ld", 8},         // positions are not taken
        {"%ld %", 8},         // a lone trailing '%'
        {"%5%d", 8},          // "%5%" is no "%%"
        {"%lf %lf", 8},       // two conversions, one value
        {"lf %%", 8},         // with a '%' the spec is the format, and this one has none
        {"%d items %s", 8},   // the string code, with an integer conversion as well
        {"%ls", 8},           // a wide string
        {"%lc", 8},           // a wide character
        {"%.3c", 8},          // precision with c is undefined
        {"%#d", 8},           // so is '#' with d
        {"%'ld", 8},          // no thousands flag: grouping is the library's
        {"%qd", 8},
        {"%jd", 8},
        {"%99999d", 8},       // a width beyond 4095
        {"%.5000lf", 8},      // a precision beyond 4095
        {"lf", 4},            // a double in 4 bytes
        {"f", 3},
        {"ld", 2},
        {"d", 1},
        {"c", 0},
        {"s", 0},             // a string needs room for its NUL
    };
    std::array<unsigned char, 8> var{};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.spec);
        EXPECT_EQ(captured([&](std::FILE *out) { vpr("Label", var.data(), r.size, r.spec, out); }),
                  "cf ERROR\nvpr ERROR\n");
    }
}

// One prompt for a variable of type T: its output and the value it leaves.
template <class T>
struct vrow {
    const char *spec;
    double def;
    const char *unit;
    const char *input;
    const char *prompt;
    T want;
};

template <class T, std::size_t N>
static void expectread(const vrow<T> (&rows)[N])
{
    for (const auto &r : rows) {
        SCOPED_TRACE(std::string(r.spec) + " <- " + r.input);
        T var = static_cast<T>(99);  // not a default of any row: a store always shows
        std::string said = dialogue(r.input, [&](std::FILE *in, std::FILE *out) {
            vin("X", &var, sizeof var, r.spec, r.def, r.unit, in, out);
        });
        EXPECT_EQ(said, r.prompt);
        EXPECT_EQ(var, r.want);
    }
}

TEST(vin, reals)
{
    const double inf = std::numeric_limits<double>::infinity();
    const vrow<double> doubles[] = {
        {"lf", 3.14159, "", "\n", "X [3.14159] ? ", 3.14159},  // empty line: the default
        {"lf", 0.01, "%", "\n", "X [0.01 %] ? ", 0.01},        // unit in the tail
        {"lf", 0.01, "%", "2.5\n", "X [0.01 %] ? ", 2.5},
        {"lf", 1, "", "3.5x\n", "X [1] ? ", 3.5},              // the numeric prefix
        {"lf", 1, "", " \t-7e2 V\n", "X [1] ? ", -700},        // leading white space
        {"lf", 1, "", "apples\n", "X [1] ? ", 1},              // no number: the default
        {"lf", 1234.5, "", "1,234.5\n", "X [1,234.5] ? ", 1234.5},  // read as it is shown
        {"lf", 1, "", "-1,234,567.25e-3\n", "X [1] ? ", -1234.56725},
        {"lf", 1, "", "3,5\n", "X [1] ? ", 3},                  // a comma that makes no
        {"lf", 1, "", "1234,567\n", "X [1] ? ", 1234},          // group ends the number
        {"lf", 1, "", "1,234,56\n", "X [1] ? ", 1234},
        {"lf", 1, "", "0x1,000\n", "X [1] ? ", 1},              // hexadecimal: no groups
        {"lf", 1, "", "", "X [1] ? ", 1},                      // end of input
        {"lf", 1, "", "7", "X [1] ? ", 7},                     // a last line without newline
        {"lf\n", 3.5, "", "\n", "X [3.5\n] ? ", 3.5},          // the line ends before the tail
        {"lf\n", 3.5, "V", "\n", "X [3.5\n V] ? ", 3.5},
        {"le", 12345, "", "\n", "X [12.345 E3] ? ", 12345},    // shown in the spec's form
        {"%5.1lf", 2, "", "", "X [  2.0] ? ", 2},
        {"lf", inf, "", "\n", "X [inf] ? ", inf},
    };
    const vrow<float> floats[] = {
        {"f", 0.1, "", "\n", "X [0.1] ? ", 0.1f},              // rounded to single
        {"f", 1e39, "", "", "X [inf] ? ", std::numeric_limits<float>::infinity()},
        {"f", 0, "", "0.044721\n", "X [0] ? ", 0.044721f},
        {"f", 0, "", "1e39\n", "X [0] ? ", std::numeric_limits<float>::infinity()},
        {"f", 0, "", "1,234.5\n", "X [0] ? ", 1234.5f},
    };
    expectread(doubles);
    expectread(floats);
}

TEST(vin, integers)
{
    const vrow<std::int16_t> ints[] = {
        {"d", 5, "", "70000\n", "X [5] ? ", 4464},     // 32-bit scan, low 16 bits stored
        {"d", 5, "", "42 apples\n", "X [5] ? ", 42},
        {"d", 5, "", "apples\n", "X [5] ? ", 5},
        {"d", 5, "", "-\n", "X [5] ? ", 5},            // a sign without digits
        {"d", 5, "", " \t+12\n", "X [5] ? ", 12},
        {"d", 5, "", "4294967301\n", "X [5] ? ", 5},   // wraps at 2^32
        {"d", -1.9, "", "\n", "X [-1] ? ", -1},        // default truncated toward zero
        {"d", 1234, "min", "\n", "X [1,234 min] ? ", 1234},
        {"d", 65536 + 7, "", "", "X [7] ? ", 7},       // default's low 16 bits
        {"d", 5, "", "-32,768\n", "X [5] ? ", -32768},  // grouped, as vpr shows it
        {"d", 5, "", "1,23\n", "X [5] ? ", 1},         // no group of three: read to ','
    };
    const vrow<std::uint16_t> uints[] = {
        {"u", 5, "", "-1\n", "X [5] ? ", 65535},       // a sign is taken for unsigned
        {"u", 65537.7, "", "\n", "X [1] ? ", 1},
        {"u", -1, "", "\n", "X [65,535] ? ", 65535},
    };
    const vrow<std::int32_t> longs[] = {
        {"ld", -1e20, "", "\n", "X [-1,661,992,960] ? ", -1661992960},  // low 32 bits of
                                                                          // -10^20
        {"ld", 4294967301.0, "", "\n", "X [5] ? ", 5},
        {"ld", 1e300, "", "\n", "X [0] ? ", 0},         // a multiple of 2^32
        {"ld", std::numeric_limits<double>::quiet_NaN(), "", "\n", "X [0] ? ", 0},
        {"ld", -std::numeric_limits<double>::infinity(), "", "\n", "X [0] ? ", 0},
        {"ld", 0, "", "-2147483649\n", "X [0] ? ", 2147483647},  // wraps once around
        {"5ld", 42, "", "\n", "X [   42] ? ", 42},
    };
    const vrow<std::uint32_t> ulongs[] = {
        {"lu", 0, "", "4294967295\n", "X [0] ? ", 4294967295u},
        {"lu", 0, "", "4,294,967,295\n", "X [0] ? ", 4294967295u},
        {"lu", -1e20, "", "\n", "X [2,632,974,336] ? ", 2632974336u},
    };
    const vrow<std::int8_t> bytes[] = {
        {"hd", 0, "", "200\n", "X [0] ? ", -56},        // low 8 bits, signed
        {"hd", 300, "", "\n", "X [44] ? ", 44},
    };
    const vrow<std::uint8_t> ubytes[] = {
        {"hu", 0, "", "300\n", "X [0] ? ", 44},
        {"hu", 0, "", "1,000\n", "X [0] ? ", 232},    // vpr never groups a byte; read
                                                       // grouped all the same
        {"hu", -56, "", "\n", "X [200] ? ", 200},
    };
    const vrow<char> chars[] = {
        {"c", 65, "", "xyz\n", "X [A] ? ", 'x'},        // the first character
        {"c", 65, "", "1,234\n", "X [A] ? ", '1'},      // a character is no number
        {"c", 65, "", " y\n", "X [A] ? ", ' '},         // whatever it is
        {"c", 65, "", "\xff\n", "X [A] ? ", '\xff'},
        {"c", 65, "", "\n", "X [A] ? ", 'A'},           // empty line: the default
        {"c", 65, "", "", "X [A] ? ", 'A'},             // end of input
        {"c", 65.9, "", "\n", "X [A] ? ", 'A'},         // truncated
        {"c", 256 + 65, "", "\n", "X [A] ? ", 'A'},     // low 8 bits
    };
    expectread(ints);
    expectread(uints);
    expectread(longs);
    expectread(ulongs);
    expectread(bytes);
    expectread(ubytes);
    expectread(chars);
}

// What vpr prints, vin reads back: the program's own numbers can be typed in again.
TEST(vin, readsback)
{
    auto again = [](auto v, const char *spec) {
        decltype(v) back{};
        std::string shown = printed(v, spec);
        dialogue(shown + "\n", [&](std::FILE *in, std::FILE *out) {
            vin("X", &back, sizeof back, spec, 0, "", in, out);
        });
        SCOPED_TRACE(shown);
        EXPECT_EQ(back, v);
    };
    for (double v : {1234.5678, -1234567.25, 9007199254740992.0, 1e20, 999.5, 0.5})
        again(v, "lf");  // 2^53 and 10^20 with six and seven groups
    for (std::int32_t v : {-2147483647 - 1, -1000, 999, 1000, 2147483647})
        again(v, "ld");
    for (std::int32_t v : {-1234, 1234567})
        again(v, "%012ld");  // zeros of a width grouped too: "-000,001,234"
    again(std::uint32_t{4294967295u}, "lu");
    again(std::int16_t{-32768}, "d");
    again(std::uint16_t{65535}, "u");
    again(1234.5f, "f");
}

TEST(vin, strings)
{
    const struct {
        const char *spec;
        const char *input;
        const char *want;
    } rows[] = {
        {"s", "new\n", "new"},
        {"s", "\n", "old"},                  // an empty answer keeps the text
        {"s", "", "old"},                    // so does the end of input
        {"s", "abcdefghijk\n", "abcdefg"},   // cut to the capacity, 7 and a NUL
        {"s", " a b\n", " a b"},             // the whole line, blanks and all
        {"s", "tail", "tail"},               // a last line without newline
        {"l", "new\n", "new"},               // "%l" is no format, but none is used here
        {"%d items %s", "new\n", "new"},     // nor here
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(std::string(r.spec) + " <- " + r.input);
        // capacity 8 between two guards
        std::array<char, 10> buf = {'#', 'o', 'l', 'd', '\0', '?', '?', '?', '?', '#'};
        std::string said = dialogue(r.input, [&](std::FILE *in, std::FILE *out) {
            vin("Name", buf.data() + 1, 8, r.spec, 99, "unit", in, out);
        });
        EXPECT_EQ(said, "Name [old] ? ");  // the text is the default; no unit, no 99
        EXPECT_STREQ(buf.data() + 1, r.want);
        EXPECT_EQ(buf[0], '#');
        EXPECT_EQ(buf[9], '#');
    }
    // A text without a NUL within its capacity is shown no further than the capacity.
    std::array<char, 6> full = {'#', 'a', 'b', 'c', 'd', '#'};
    EXPECT_EQ(dialogue("", [&](std::FILE *in, std::FILE *out) {
                  vin("T", full.data() + 1, 4, "s", 0, "", in, out);
              }),
              "T [abcd] ? ");
}

// Lines: each prompt takes one line, whatever its length, and no more.
TEST(vin, lines)
{
    std::int16_t a = 0, b = 0;
    char name[8] = "old";
    double d = 0;
    std::string longline = "7" + std::string(99, 'x');  // 100 characters
    std::string said = dialogue(longline + "\n5\n", [&](std::FILE *in, std::FILE *out) {
        vin("A", &a, sizeof a, "d", 1, "", in, out);
        vin("B", &b, sizeof b, "d", 2, "", in, out);
    });
    EXPECT_EQ(said, "A [1] ? B [2] ? ");
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 5);  // nothing of the long line reached the second prompt

    // Only the first linecap bytes of a line are the answer, blanks included; the rest is
    // read to the newline and dropped, so the next prompt still gets the next line.
    const struct {
        std::size_t blanks;
        std::int16_t want;
    } capped[] = {
        {linecap - 1, 7},  // the 7 is the last byte kept
        {linecap, 1},      // the 7 is the first byte dropped: the default
        {linecap + 1, 1},  // and past it, still nothing of the rest
    };
    for (const auto &r : capped) {
        SCOPED_TRACE(r.blanks);
        a = b = 0;
        dialogue(std::string(r.blanks, ' ') + "7\n5\n", [&](std::FILE *in, std::FILE *out) {
            vin("A", &a, sizeof a, "d", 1, "", in, out);
            vin("B", &b, sizeof b, "d", 2, "", in, out);
        });
        EXPECT_EQ(a, r.want);
        EXPECT_EQ(b, 5);
    }

    // At the end of the input every prompt shows and stores its default; a string keeps
    // its text.
    a = b = 0;
    said = dialogue("3", [&](std::FILE *in, std::FILE *out) {
        vin("A", &a, sizeof a, "d", 1, "", in, out);
        vin("B", &b, sizeof b, "d", 2, "", in, out);
        vin("N", name, sizeof name, "s", 0, "", in, out);
        vin("D", &d, sizeof d, "lf", 0.01, "%", in, out);
    });
    EXPECT_EQ(said, "A [1] ? B [2] ? N [old] ? D [0.01 %] ? ");
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 2);
    EXPECT_STREQ(name, "old");
    EXPECT_EQ(d, 0.01);

    // A NUL inside a line is part of it: "%c" takes it.
    char c = 'z';
    dialogue(std::string("\0x\n", 3), [&](std::FILE *in, std::FILE *out) {
        vin("C", &c, 1, "c", 65, "", in, out);
    });
    EXPECT_EQ(c, '\0');
}

// Everything printed before a line is read is on the console before the read waits:
// the input stream's reader looks at what has reached the output file when vin first
// asks it for a character.
TEST(vin, flushes)
{
    struct seen {
        std::FILE *out;
        std::string console;
        bool served;
    } state{std::tmpfile(), "", false};
    cookie_io_functions_t reader{};
    reader.read = [](void *cookie, char *buf, std::size_t size) -> ssize_t {
        auto *st = static_cast<seen *>(cookie);
        if (st->served || size < 2)
            return 0;
        std::array<char, 256> text{};
        ssize_t n = pread(fileno(st->out), text.data(), text.size(), 0);  // the file, not
        st->console.assign(text.data(), n > 0 ? static_cast<std::size_t>(n) : 0);  // the buffer
        st->served = true;
        std::memcpy(buf, "7\n", 2);
        return 2;
    };
    std::FILE *in = fopencookie(&state, "r", reader);
    std::int16_t v = 0;
    vin("Count", &v, sizeof v, "d", 1234, "items", in, state.out);
    EXPECT_EQ(state.console, "Count [1,234 items] ? ");
    EXPECT_EQ(v, 7);
    std::fclose(in);
    std::fclose(state.out);

    char name[8] = "old";
    state = {std::tmpfile(), "", false};
    in = fopencookie(&state, "r", reader);
    vin("Name", name, sizeof name, "s", 0, "", in, state.out);
    EXPECT_EQ(state.console, "Name [old] ? ");
    std::fclose(in);
    std::fclose(state.out);
}

TEST(vin, misuse)
{
    const struct {
        const char *spec;
        std::size_t size;
    } rows[] = {
        {"x", 8},        // cf knows no type
        {"h", 8},
        {"hf", 8},       // the default could not be shown: "%hf" wants a double
        {"%Lf", 8},
        {"%*d", 8},
        {"%lf %lf", 8},
        {"lf", 4},       // a double in 4 bytes
        {"ld", 2},
        {"s", 0},        // no room for a NUL
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.spec);
        std::array<unsigned char, 8> var;
        var.fill(0xAB);
        std::int16_t next = 0;
        std::string said = dialogue("12\n", [&](std::FILE *in, std::FILE *out) {
            vin("X", var.data(), r.size, r.spec, 1, "V", in, out);
            vin("Y", &next, sizeof next, "d", 0, "", in, out);
        });
        EXPECT_EQ(said, "X [cf ERROR\nVIN ERROR\nY [0] ? ");
        for (unsigned char byte : var)
            EXPECT_EQ(byte, 0xAB);  // left unchanged
        EXPECT_EQ(next, 12);        // and nothing was read
    }
}
