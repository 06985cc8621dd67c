// A number's text read as the run reads it, as a double or exactly.
#include "read.h"

#include "decimal.h"
#include "notation.h"
#include "chars.h"
#include "output.h"

#include <cmath>
#include <cstdlib>
#include <string>

// 2^63: the integer part of a larger number cannot be held in a 64-bit integer, so no
// mixed number can be printed for it.
constexpr double toolarge = 9223372036854775808.0;
constexpr double maxaccuracy = 100.0;

entry readentry(const settings &s, std::string_view text)
{
    entry e;
    if (s.exact) {
        mpq_class q;
        e.ok = e.found = readdecimal(text, q);
        if (e.ok)
            e.q = q;
        return e;
    }
    e.found = readnumber(text, &e.v);
    e.ok = e.found && reportable(e.v);
    return e;
}

void refuse(std::FILE *err, const settings &s, const char *where, const char *text,
            const entry &e)
{
    if (s.exact)
        exactrefusal(err, where, text);
    else
        refusal(err, where, text, e.v, e.found);
}

ratapprox::approximation answer(const ratapprox::request &r, const entry &e)
{
    return e.q ? ratapprox::approximate(*e.q, r) : ratapprox::approximate(e.v, r);
}

bool readnumber(std::string_view text, double *v)
{
    std::string plain = ungroup(text);  // a copy that ends in a NUL, as strtod needs
    char *end = nullptr;
    double d = std::strtod(plain.c_str(), &end);
    if (end == plain.c_str())
        return false;
    *v = d;
    return true;
}

bool reportable(double v)
{
    return std::fabs(v) < toolarge;
}

bool accuracyok(double pct)
{
    return pct >= 0.0 && pct <= maxaccuracy;  // NaN fails both and is refused
}

bool readpercent(std::string_view text, mpq_class &pct)
{
    std::size_t end = text.find_last_not_of(blanks);
    if (end != std::string_view::npos && text[end] == '%')
        text = text.substr(0, end);  // "0.5%", and "0.5 %" as the prompt shows its default
    mpq_class v;
    if (!readdecimal(text, v) || v < 0 || v > 100)
        return false;
    pct = v;
    return true;
}
