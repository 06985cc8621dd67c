// Tests of the two rewrites of a rendering: digit grouping and engineering notation,
// each on its own and as vpr applies them.
#include <algorithm>
#include <array>
#include <cfloat>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "capture.h"
#include "notation.h"
#include "valio.h"

// What vpr prints for a variable holding v.
template <class T>
static std::string printed(T v, const char *spec)
{
    return captured([&](std::FILE *out) { vpr("", &v, sizeof v, spec, out); });
}

TEST(group, texts)
{
    const struct {
        const char *text;
        const char *want;
    } rows[] = {
        {"999", "999"},                   // three digits: no comma
        {"1000", "1,000"},                // a first group of one
        {"123456", "123,456"},            // no comma at the very start
        {"1234567", "1,234,567"},
        {"1234567.5", "1,234,567.5"},
        {"12345.678\n", "12,345.678\n"},
        {"0.0001234", "0.0001234"},       // decimals are never grouped
        {"123.456", "123.456"},
        {"1234.5678", "1,234.5678"},
        {"-1234", "-1,234"},              // no comma after the sign
        {"-123", "-123"},
        {"+1234", "+1,234"},
        {"   1234", "   1,234"},         // the blanks of a field width
        {"1 E3", "1 E3"},                 // an exponent is not an integer part
        {"100 E12", "100 E12"},
        {"1000 E0", "1,000 E0"},
        {"1234 V2.5", "1,234 V2.5"},      // a '.' in trailing text
        {"1234 10x", "1,234 10x"},        // digits in trailing text
        {"12 345678", "12 345678"},       // only the first number
        {"1234567890123456789012", "1,234,567,890,123,456,789,012"},
        {"", ""},
        {"   ", "   "},
        {"-", "-"},
        {"inf", "inf"},
        {"x1234", "x1234"},               // the text does not begin with a number
        {"\xb2\xb3\xb9\xb2", "\xb2\xb3\xb9\xb2"},  // bytes above 127 are no digits
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.text);
        std::string text = r.text;
        group(text);
        EXPECT_EQ(text, r.want);
    }
}

TEST(ungroup, texts)
{
    const struct {
        const char *text;
        const char *want;
    } rows[] = {
        {"1,234.5678", "1234.5678"},        // the report's own form
        {"1,234,567", "1234567"},
        {"12,345", "12345"}, {"123,456", "123456"},  // first groups of two and three
        {"0,001,234", "0001234"},          // zeros of a width are grouped too
        {"-32,768", "-32768"},             // the sign is kept
        {"+1,234", "+1234"},
        {" \t1,234", " \t1234"},           // white space, as strtod skips it
        {"1,234 V", "1234 V"},             // a unit after the number
        {"3,5", "3,5"},                    // a group of one after the comma ends it at once
        {"1,2345", "1,2345"},              // so does a group of four
        {"1234,567", "1234,567"},          // and a first group of four
        {"1,234,56", "1234,56"},           // the first comma that makes no group ends it
        {"1,234,5678", "1234,5678"},
        {"1,234,", "1234,"},
        {"1,,234", "1,,234"},
        {",234", ",234"},                  // no digit before the comma
        {"1,234.567,890", "1234.567,890"}, // decimals are never grouped
        {"1,234e3", "1234e3"},             // nor an exponent
        {"2 1,234", "2 1,234"},            // only the leading number
        {"1,234 and 5,678", "1234 and 5,678"},
        {"0x1,000", "0x1,000"},            // a hexadecimal number has no groups
        {"- 1,234", "- 1,234"},            // no digit after the sign
        {"1\xef\xbc\x8c" "234", "1\xef\xbc\x8c" "234"},  // a full-width comma is no comma
        {"1,\xb2\xb3\xb9", "1,\xb2\xb3\xb9"},   // bytes above 127 are no digits
        {"", ""},
        {"-", "-"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(ungroup(r.text), r.want);
    }
    // A NUL is a character like any other, not the end of the text.
    EXPECT_EQ(ungroup(std::string_view("1,234\0,567", 10)), std::string_view("1234\0,567", 9));
}

// What group writes, ungroup takes back, for every length of integer part.
TEST(ungroup, undoesgroup)
{
    std::string digits;
    for (int n = 1; n <= 22; ++n) {
        digits += static_cast<char>('0' + n % 10);
        for (const std::string &text : {digits, "-" + digits + ".25 V", "  " + digits}) {
            SCOPED_TRACE(text);
            std::string grouped = text;
            group(grouped);
            EXPECT_EQ(ungroup(grouped), text);
        }
    }
}

TEST(group, throughvpr)
{
    EXPECT_EQ(printed(1234567890.125, "lf\n"), "1,234,567,890.125\n");  // ten integer digits
    EXPECT_EQ(printed(1234.5, "lf V2.5"), "1,234.5 V2.5");
    EXPECT_EQ(printed(std::int32_t{1234}, "ld 10x"), "1,234 10x");
    EXPECT_EQ(printed(1000.0, "le"), "1 E3");            // not "1, E3"
    EXPECT_EQ(printed(1e14, "le"), "100 E12");           // not "1,00 E12"
    EXPECT_EQ(printed(999.99999999999, "le"), "1,000 E0");  // within 1e-9 of 1000

    // 1e308 with 309 integer digits: every one of them grouped, none lost.
    std::array<char, 400> ref;
    std::snprintf(ref.data(), ref.size(), "%.0f", 1e308);
    std::string got = printed(1e308, "lf");
    std::string digits = got;
    digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
    EXPECT_EQ(digits, ref.data());
    ASSERT_EQ(digits.size(), 309u);
    EXPECT_EQ(std::count(got.begin(), got.end(), ','), 102);
    for (std::size_t i = 0; i < got.size(); ++i)  // a comma before every three from the right
        EXPECT_EQ(got[i] == ',', (got.size() - i) % 4 == 0) << "at " << i;
}

TEST(engfmt, doubles)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double v;
        const char *spec;
        const char *want;
    } rows[] = {
        {12345, "le", "12.345 E3"},
        {0.00012345, "le", "123.45 E-6"},     // the exponent goes down to -6
        {-1500, "le", "-1.5 E3"},
        {1.5, "le", "1.5 E0"},
        {1e-5, "le", "10 E-6"},
        {0.5, "lg", "0.5"},                   // no exponent in the g rendering: left alone
        {1e20, "lg", "100 E18"},              // g's exponent form is rewritten
        {12345, "le V\n", "12.345 E3 V\n"},   // the rest follows, the line ends once
        {3.5, "lf eV", "3.5 E0 eV"},          // the e of the rest selects the form
        {12345, "%8.3le", "12.345 E3"},       // also for a %-spec: fewest decimals
        {12345, "%le %%", "12.345 E3 %"},     // the rest's "%%" prints as one '%'
        {0, "le", "0 E0"},                    // no logarithm of 0
        {-0.0, "le", "0 E0"},
        {0, "lf eV", "0 E0 eV"},
        {5e-324, "le", "4.940656458 E-324"},  // 10^324 is past the double range
        {1e-310, "le", "100 E-312"},
        {1e308, "le", "100 E306"},
        {DBL_MAX, "le", "179.769313486 E306"},
        {1e-255, "le", "1 E-255"},            // x87's log10 of it is below -255
        {1e-204, "le", "1 E-204"},
        {1e-22, "le", "100 E-24"},            // double's log10 of it is above -22
        {inf, "le", "inf"},                   // nothing to rewrite
        {-inf, "le eV", "-inf eV"},
        {std::numeric_limits<double>::quiet_NaN(), "le", "nan"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.spec);
        SCOPED_TRACE(r.v);
        EXPECT_EQ(printed(r.v, r.spec), r.want);
    }
}

TEST(engfmt, floats)
{
    const struct {
        float v;
        const char *spec;
        const char *want;
    } rows[] = {
        {1500.0f, "e", "1.5 E3"},             // as le gives for a double
        {0.044721f, "e", "44.720997 E-3"},    // the mantissa is a float at every step;
                                              // as a double it would be 44.720999897
        {-0.044721f, "e", "-44.720997 E-3"},
        {0.0f, "e", "0 E0"},
        {FLT_MAX, "e", "340.28235 E36"},
        {FLT_TRUE_MIN, "e", "1.4012985 E-45"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.spec);
        SCOPED_TRACE(r.v);
        EXPECT_EQ(printed(r.v, r.spec), r.want);
    }
}

// engfmt on its own: the rest is literal text, and codes without an engineering form,
// zero and the non-finite values behave as documented.
TEST(engfmt, rewrites)
{
    const double v = 12345, zero = 0, inf = std::numeric_limits<double>::infinity();
    const std::int16_t n = 1234;
    const struct {
        std::int8_t code;
        const void *addr;
        const char *rest;
        const char *text;
        const char *want;
    } rows[] = {
        {vdouble, &v, " %s V", "1.2345e+04 %s V", "12.345 E3 %s V"},  // never a format
        {vdouble, &zero, " V", "0e+00 V", "0 E0 V"},
        {vdouble, &inf, " V", "inf V", "inf V"},                        // left as it is
        {vint, &n, "", "1234e", "1234e"},                               // not floating
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.text);
        std::string text = r.text;
        engfmt(r.code, r.addr, r.rest, text);
        EXPECT_EQ(text, r.want);
    }
}
