// The run's messages and the check of its output.
#include "output.h"

#include "rational.h"
#include "report.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>

bool flushed(std::FILE *out, std::FILE *err, const char *what)
{
    if (std::fflush(out) == 0 && !std::ferror(out))
        return true;
    cannotwrite(err, what, errno);
    return false;
}

void cannotwrite(std::FILE *err, const char *what, int e)
{
    std::fprintf(err, "ratapprox: %s: %s\n", what, e ? std::strerror(e) : "write error");
}

void unmet(std::FILE *err, const char *where, const ratapprox::approximation &a,
           ratapprox::way how)
{
    double pct = a.accuracy ? a.accuracy->value : 0.0;
    const char *sep = *where ? " " : "";
    // The dialogue's expansion stops where its next convergent would leave 32 bits (0/1
    // is the convergent before the first term); --simplest then looks for the nearest
    // fraction among all that fit.
    if (how == ratapprox::way::firstwithin && a.within)
        std::fprintf(err, "ratapprox: %s%sthe expansion leaves 32 bits before it is within %lg "
                          "of the number: the last convergent that fits is reported\n", where,
                     sep, a.within->value);
    else if (how == ratapprox::way::firstwithin)
        std::fprintf(err, "ratapprox: %s%sthe expansion leaves 32 bits before it is within %lg %%: "
                          "the last convergent that fits is reported\n", where, sep, pct);
    else if (a.within)
        std::fprintf(err, "ratapprox: %s%sno fraction with a 32-bit denominator is within %lg "
                          "of the number: the nearest is reported\n", where, sep,
                     a.within->value);
    else
        std::fprintf(err, "ratapprox: %s%sno fraction with a 32-bit denominator is within %lg %%: "
                          "the nearest is reported\n", where, sep, pct);
}

// The report's error is relative to the fractional part, which says nothing of a whole
// number bound: the message gives the error relative to the whole number, of the
// magnitudes, exact where both values are, rounded once.
void far(std::FILE *err, const char *where, const ratapprox::approximation &a)
{
    double pct = 0.0;
    if (a.number.exact && a.frac.value.exact && sgn(*a.number.exact) != 0)
        pct = nearest((abs(*a.frac.value.exact) - abs(*a.number.exact)) * 100 /
                      abs(*a.number.exact));
    else if (a.number.value != 0.0)
        pct = (std::fabs(a.frac.value.value) - std::fabs(a.number.value)) * 100.0 /
              std::fabs(a.number.value);
    std::fprintf(err, "ratapprox: %s%sthe number is beyond the numerator bound %s: "
                      "the nearest fraction within the bounds, %s/1, is far from it, "
                      "by %lg %% of the number\n",
                 where, *where ? " " : "", digits(a.maxnumerator).c_str(),
                 digits(a.frac.improper).c_str(), pct);
}

void refusal(std::FILE *err, const char *where, const char *text, double v, bool found)
{
    const char *why = !found ? "no number in it"
                      : std::isnan(v) ? "not a number"
                                      : "too large: the whole part must be below 2^63";
    // What was read, in full: 9223372036854775807 reads as 2^63, and only so is it too
    // large.
    if (found && std::isfinite(v))
        std::fprintf(err, "ratapprox: %s '%s': reads as %.0f, %s\n", where, text, v, why);
    else
        std::fprintf(err, "ratapprox: %s '%s': %s\n", where, text, why);
}

void zerodenominator(std::FILE *err, const char *where, const char *text)
{
    std::fprintf(err, "ratapprox: %s '%s': a denominator of 0 makes no number\n", where, text);
}

void unknownunit(std::FILE *err, const char *where, const char *text, const char *unit)
{
    std::fprintf(err, "ratapprox: %s '%s': unknown unit '%s' (mm, cm, m, in or \", ft or ')\n",
                 where, text, unit);
}

void noexpression(std::FILE *err, const char *where, const char *text, const char *why)
{
    std::fprintf(err, "ratapprox: %s '%s': %s\n", where, text, why);
}

const char *unprefixed(const char *what)
{
    static const char prefix[] = "ratapprox: ";
    return std::strncmp(what, prefix, sizeof prefix - 1) == 0 ? what + sizeof prefix - 1 : what;
}

void exactrefusal(std::FILE *err, const char *where, const char *text)
{
    std::fprintf(err, "ratapprox: %s '%s': not a decimal number as --exact reads one\n", where,
                 text);
}

void overlimit(std::FILE *err, const char *where, const char *text, limit over)
{
    static_assert(maxdigits == 1000000 && maxexponent == 1000000 && maxperiod == 100000 &&
                      maxtext == 4194304,
                  "the messages name the limits");
    std::fprintf(err, "ratapprox: %s '%s': %s\n", where, text, overwhat(over).c_str());
}

std::string overwhat(limit over)
{
    const char *why = over == limit::digits     ? "more than 1,000,000 digits"
                      : over == limit::exponent ? "an exponent beyond 1,000,000 in magnitude"
                      : over == limit::period   ? "a period of more than 100,000 digits"
                                                : "longer than 4,194,304 bytes";
    return std::string(why) + ", past what --exact reads";
}

std::size_t utf8length(std::string_view text, std::uint32_t &cp)
{
    auto c = static_cast<unsigned char>(text[0]);
    cp = c;
    if (c < 0x80)
        return 1;
    // The length from the lead byte, and the code point, which must take all of that
    // length (no overlong form), be no surrogate and end by U+10FFFF.
    std::size_t len = c >= 0xf0 && c < 0xf5   ? 4
                      : c >= 0xe0 && c < 0xf0 ? 3
                      : c >= 0xc2 && c < 0xe0 ? 2
                                              : 0;
    cp = len == 4 ? c & 0x07u : len == 3 ? c & 0x0fu : c & 0x1fu;
    bool ok = len > 0 && len <= text.size();
    for (std::size_t k = 1; ok && k < len; k++) {
        auto t = static_cast<unsigned char>(text[k]);
        ok = (t & 0xc0) == 0x80;
        cp = cp << 6 | (t & 0x3fu);
    }
    static const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    ok = ok && cp >= least[len] && cp <= 0x10ffff && !(cp >= 0xd800 && cp <= 0xdfff);
    return ok ? len : 0;
}

bool reorders(std::uint32_t cp)
{
    return cp == 0x061c || cp == 0x200e || cp == 0x200f || (cp >= 0x202a && cp <= 0x202e) ||
           (cp >= 0x2066 && cp <= 0x2069) || cp == 0x2028 || cp == 0x2029;
}

std::string printable(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t cp;
        std::size_t len = utf8length(text.substr(i), cp);
        // the C0 controls, DEL and the C1 controls, the characters that reorder the text,
        // or no character at all: each byte of it, as of a C1 control
        if (len == 0 || cp < 0x20 || (cp >= 0x7f && cp < 0xa0) || reorders(cp)) {
            out.append(len == 0 ? 1 : len, '?');
            i += len == 0 ? 1 : len;
            continue;
        }
        out.append(text.substr(i, len));
        i += len;
    }
    return out;
}

std::string shown(std::string_view text)
{
    if (text.size() <= quotecap)
        return printable(text);
    std::size_t end = quotecap;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80)
        --end;  // a UTF-8 continuation byte: cut before its character
    return printable(text.substr(0, end)) + "...";
}
