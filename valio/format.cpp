// The formats valio prints with: built from a spec, and checked against the one argument
// a type code passes.
#include <algorithm>
#include <cassert>

#include "chars.h"
#include "format.h"
#include "valio.h"

static bool isin(char c, std::string_view set);
static std::size_t field(std::string_view fmt, std::size_t &at);
static std::string_view lengthat(std::string_view fmt, std::size_t at);
static bool fits(std::int8_t code, std::string_view flags, bool prec, std::string_view len,
                 char letter);
static std::size_t cutconv(std::int8_t code, std::string_view fmt, std::size_t at,
                           fmtparts &parts);

constexpr std::size_t npos = std::string_view::npos;
constexpr std::string_view flagset = "-+ #0";
// C promises at least 4095 characters from one conversion; a wider field is refused
// rather than rendered, so that no spec can ask for gigabytes.
constexpr std::size_t fieldmax = 4095;

std::size_t letterat(std::string_view spec)
{
    for (std::size_t at = 0; at < spec.size(); ++at)
        if (has(spec.substr(at, 1), realletters))
            return at;
    return npos;
}

char convletter(std::string_view spec)
{
    std::size_t at = letterat(spec);
    return at == npos ? 'f' : spec[at];
}

std::array<char, convcap> precconv(std::int8_t code, int nd, char letter)
{
    assert(nd >= 0 && nd <= 10);
    std::array<char, convcap> conv;
    [[maybe_unused]] int n = std::snprintf(conv.data(), conv.size(), "%%.%d%s%c", nd,
                                           code == vdouble ? "l" : "", letter);
    assert(n > 0 && static_cast<std::size_t>(n) < conv.size());
    return conv;
}

std::string vprformat(std::int8_t code, const char *spec, int nd)
{
    std::string_view s(spec);
    if (has(s, "%"))
        return std::string(s);
    std::size_t at = letterat(s);
    // (cf gives vfloat and vdouble only to a spec that holds one of those letters)
    // (appended rather than "%" + std::string(s), which g++ 12 -O3 warns of, falsely, as
    // an overlapping memcpy: -Wrestrict)
    if ((code != vfloat && code != vdouble) || at == npos)
        return std::string("%").append(s);
    return std::string(precconv(code, nd, s[at]).data()).append(s.substr(at + 1));
}

// True when c is one of set.
static bool isin(char c, std::string_view set)
{
    return set.find(c) != npos;
}

// The decimal number at fmt[at] (0 when there is none), moving at past its digits;
// fieldmax + 1 stands for anything larger.
static std::size_t field(std::string_view fmt, std::size_t &at)
{
    std::size_t n = 0;
    for (; at < fmt.size() && isdigit09(fmt[at]); ++at)
        n = std::min(n * 10 + static_cast<std::size_t>(fmt[at] - '0'), fieldmax + 1);
    return n;
}

// The length modifier at fmt[at]: "hh", "h", "ll", "l", "L" or empty.
static std::string_view lengthat(std::string_view fmt, std::size_t at)
{
    std::string_view s = fmt.substr(at);
    for (std::string_view len : {"hh", "h", "ll", "l", "L"})  // the doubled ones first
        if (s.starts_with(len))
            return len;
    return {};
}

// Whether a conversion with these flags, precision, length and letter takes exactly the
// argument that code passes, without anything C leaves undefined.
static bool fits(std::int8_t code, std::string_view flags, bool prec, std::string_view len,
                 char letter)
{
    bool alt = has(flags, "#"), zero = has(flags, "0");
    switch (code) {
    case vstr:
        return letter == 's' && len.empty() && !alt && !zero;
    case vfloat:
    case vdouble:  // both pass a double: L would want a long double
        return isin(letter, "eEfFgGaA") && (len.empty() || len == "l");
    case vchar: case vbyte: case vubyte: case vint: case vuint: case vlong: case vulong:
        if (letter == 'c')  // "%lc" wants a wint_t; '#', '0' and precision are undefined
            return len.empty() && !alt && !zero && !prec;
        return isin(letter, "diouxX") && len != "L" && (!alt || isin(letter, "oxX"));
    default:
        return false;
    }
}

// Read the conversion whose '%' is fmt[at] into parts; the position after it, or npos
// when it is not a conversion that code can pass its argument to.
static std::size_t cutconv(std::int8_t code, std::string_view fmt, std::size_t at,
                           fmtparts &parts)
{
    std::size_t i = at + 1;
    // Read flags
    std::size_t nflags = std::min(fmt.find_first_not_of(flagset, i), fmt.size()) - i;
    std::string_view flags = fmt.substr(i, nflags);
    i += nflags;
    // Read field width and precision: digits only, as '*' would take an argument of its own
    if (field(fmt, i) > fieldmax)
        return npos;
    bool prec = i < fmt.size() && fmt[i] == '.';
    if (prec && field(fmt, ++i) > fieldmax)
        return npos;
    // Read length modifier and conversion letter
    std::string_view len = lengthat(fmt, i);
    i += len.size();
    if (i >= fmt.size() || !fits(code, flags, prec, len, fmt[i]))
        return npos;  // also a format that ends inside its conversion, as "%" or "%l"
    parts.longs = len == "ll" ? 2 : len == "l" ? 1 : 0;
    parts.letter = fmt[i];
    return i + 1;
}

bool cutformat(std::int8_t code, std::string_view fmt, fmtparts &parts)
{
    parts = fmtparts{};
    bool found = false;
    for (std::size_t i = 0; i < fmt.size();) {
        std::string &literal = found ? parts.after : parts.before;
        if (fmt[i] != '%') {
            literal += fmt[i++];
        } else if (i + 1 < fmt.size() && fmt[i + 1] == '%') {
            literal += '%';
            i += 2;
        } else {
            if (found)
                return false;  // a second conversion would take a second argument
            std::size_t end = cutconv(code, fmt, i, parts);
            if (end == npos)
                return false;
            parts.conv = fmt.substr(i, end - i);
            found = true;
            i = end;
        }
    }
    return found;
}
