// fuzz_notation: group over any text and over real renderings, engfmt over any float or
// double and any rest of a spec.
//
// Data: a mode letter, then
//   g  text                    group(text)
//   f  P value NUL rest        group of printf("%.*f", P % 32, value) + rest; P is one byte
//   e  value NUL rest          engfmt of value read as a float (strtof)
//   E  value NUL rest          engfmt of value read as a double (strtod)
//   b  4 bytes, rest           engfmt of a float of those bits
//   B  8 bytes, rest           engfmt of a double of those bits
//   x  code, 8 bytes, rest     engfmt with a code byte other than vfloat and vdouble
// Any other first byte is mode g. Values are text, so hex floats, "inf" and "nan" reach
// every class of value; b and B reach every bit pattern.
#include "memio.h"
#include "notation.h"
#include "valio.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

static std::string grouped(const std::string &text);
static void checkgroup(const std::string &text);
template <class T>
static void checkeng(std::int8_t code, T v, const std::string &rest);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    auto mode = static_cast<char>(take<std::uint8_t>(data, size));
    switch (mode) {
    case 'f': {
        if (size == 0)
            return 0;
        int prec = data[0] % 32;
        ++data;
        --size;
        double v = std::strtod(field(data, size).c_str(), nullptr);
        std::string rest(reinterpret_cast<const char *>(data), size);
        int n = std::snprintf(nullptr, 0, "%.*f", prec, v);
        std::string text(static_cast<std::size_t>(n), '\0');
        std::snprintf(text.data(), text.size() + 1, "%.*f", prec, v);
        checkgroup(text + rest);
        break;
    }
    case 'e': {
        float v = std::strtof(field(data, size).c_str(), nullptr);
        checkeng(vfloat, v, field(data, size));
        break;
    }
    case 'E': {
        double v = std::strtod(field(data, size).c_str(), nullptr);
        checkeng(vdouble, v, field(data, size));
        break;
    }
    case 'b': {
        auto v = take<float>(data, size);
        checkeng(vfloat, v, field(data, size));
        break;
    }
    case 'B': {
        auto v = take<double>(data, size);
        checkeng(vdouble, v, field(data, size));
        break;
    }
    case 'x': {
        if (size < 1 + sizeof(double))
            return 0;
        auto code = static_cast<std::int8_t>(data[0]);
        std::array<unsigned char, sizeof(double)> var;
        std::memcpy(var.data(), data + 1, var.size());
        data += 1 + var.size();
        size -= 1 + var.size();
        if (code == vfloat || code == vdouble)
            return 0;
        std::string rest = field(data, size);
        std::string text = "12345";
        engfmt(code, var.data(), rest.c_str(), text);
        require(text == "12345", "engfmt leaves the text of other codes alone", text);
        break;
    }
    default:
        checkgroup(std::string(reinterpret_cast<const char *>(data), size));
        break;
    }
    return 0;
}

// The reference: commas between the groups of three integer digits of the number that
// text begins with, after leading blanks and one sign, built from the left.
static std::string grouped(const std::string &text)
{
    std::size_t first = 0;
    while (first < text.size() && text[first] == ' ')
        ++first;
    if (first < text.size() && (text[first] == '+' || text[first] == '-'))
        ++first;
    std::size_t end = first;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    std::string out = text.substr(0, first);
    for (std::size_t i = first; i < end; ++i) {
        if (i > first && (end - i) % 3 == 0)
            out += ',';
        out += text[i];
    }
    return out + text.substr(end);
}

static void checkgroup(const std::string &text)
{
    std::string got = text;
    group(got);
    // Blanks other than spaces ahead of the number are left to the implementation.
    std::size_t lead = text.find_first_not_of(' ');
    if (lead != std::string::npos && std::strchr("\t\n\v\f\r", text[lead]) && text[lead] != '\0')
        return;
    require(got == grouped(text), "group puts commas into the leading integer digits only", got);
}

// engfmt of v: an infinity or NaN is left alone, zero is "0 E0"; else a mantissa of 1 to
// 1000 in magnitude (a mantissa just below 1000 may print as 1000) with v's sign, " E",
// an exponent that is a multiple of 3 and the rest, and the two together give back v.
// The variable is a heap block of exactly v's size.
template <class T>
static void checkeng(std::int8_t code, T v, const std::string &rest)
{
    auto var = std::make_unique<unsigned char[]>(sizeof v);
    std::memcpy(var.get(), &v, sizeof v);
    const std::string before = "1.5e+03" + rest;  // as vpr hands over a rendering
    std::string text = before;
    engfmt(code, var.get(), rest.c_str(), text);

    if (!std::isfinite(v)) {
        require(text == before, "an infinity or NaN is left as it is", text);
        return;
    }
    if (v == 0) {
        require(text == "0 E0" + rest, "zero is 0 E0", text);
        return;
    }
    // The rest may begin with digits, so it is taken off the end before the exponent is read.
    require(text.size() > rest.size() &&
                text.compare(text.size() - rest.size(), rest.size(), rest) == 0,
            "the rest of the spec ends the text", text);
    std::string core = text.substr(0, text.size() - rest.size());
    const char *s = core.c_str();
    char *end = nullptr;
    long double m = std::strtold(s, &end);
    require(end != s && std::strncmp(end, " E", 2) == 0, "a mantissa, then \" E\"", text);
    const char *es = end + 2;
    long e = std::strtol(es, &end, 10);
    require(end != es && *end == '\0' && (*es == '-' || (*es >= '0' && *es <= '9')),
            "an exponent, then the rest", text);
    require(e % 3 == 0, "the exponent is a multiple of 3", text);
    require(std::fabs(m) >= 1 && std::fabs(m) <= 1000, "the mantissa lies in 1 to 1000", text);
    require((m < 0) == (v < 0), "the mantissa has the value's sign", text);
    // The mantissa is held as a T and printed within 1e-9: far inside 1e-5 of v.
    long double back = m * std::pow(10.0L, static_cast<long double>(e));
    long double x = static_cast<long double>(v);
    require(std::fabs(back - x) <= 1e-5L * std::fabs(x), "mantissa and exponent give v", text);
}
