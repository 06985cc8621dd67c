// The run's messages and the check of its output.
#include "output.h"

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

void far(std::FILE *err, const char *where, const ratapprox::approximation &a)
{
    std::fprintf(err, "ratapprox: %s%sthe whole part alone is beyond the numerator bound %s: "
                      "the nearest fraction within the bounds, %s/1, is far from the number\n",
                 where, *where ? " " : "", a.maxnumerator.c_str(), a.frac.improper.c_str());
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
    const char *why = over == limit::digits     ? "more than 1,000,000 digits"
                      : over == limit::exponent ? "an exponent beyond 1,000,000 in magnitude"
                      : over == limit::period   ? "a period of more than 100,000 digits"
                                                : "longer than 4,194,304 bytes";
    std::fprintf(err, "ratapprox: %s '%s': %s, past what --exact reads\n", where, text, why);
}

std::string printable(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f) {
            out += text[i++];
            continue;
        }
        // A UTF-8 character: its length from the lead byte, and its code point, which must
        // take all of that length (no overlong form), be no surrogate, end by U+10FFFF and
        // lie above the C1 controls.
        std::size_t len = c >= 0xf0 && c < 0xf5 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 ? 2 : 0;
        if (c >= 0xf5)
            len = 0;
        std::uint32_t cp = len == 4 ? c & 0x07u : len == 3 ? c & 0x0fu : c & 0x1fu;
        bool ok = len > 0 && i + len <= text.size();
        for (std::size_t k = 1; ok && k < len; k++) {
            auto t = static_cast<unsigned char>(text[i + k]);
            ok = (t & 0xc0) == 0x80;
            cp = cp << 6 | (t & 0x3fu);
        }
        static const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        ok = ok && cp >= least[len] && cp >= 0xa0 && cp <= 0x10ffff &&
             !(cp >= 0xd800 && cp <= 0xdfff);
        if (ok) {
            out.append(text.substr(i, len));
            i += len;
        } else {
            out += '?';
            i++;
        }
    }
    return out;
}
