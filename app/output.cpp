// The run's messages and the check of its output.
#include "output.h"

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

void far(std::FILE *err, const char *where, const ratapprox::approximation &a)
{
    std::fprintf(err, "ratapprox: %s%sthe number is beyond the numerator bound %s: "
                      "the nearest fraction within the bounds, %s/1, is far from it\n",
                 where, *where ? " " : "", digits(a.maxnumerator).c_str(),
                 digits(a.frac.improper).c_str());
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

