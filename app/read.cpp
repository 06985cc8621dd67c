// A number's text read as the run reads it, as a double or exactly.
#include "read.h"

#include "decimal.h"
#include "notation.h"
#include "chars.h"
#include "output.h"
#include "rational.h"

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
    form f;
    if (s.exact) {
        e.found = readform(text, true, f) && trimmed(text.substr(f.end)).empty();
        e.zeroden = e.found && f.zeroden;
        e.ok = e.found && !f.zeroden;
        if (e.ok)
            e.q = f.v;
        if (e.ok && f.fraction)
            e.written = trimmed(text);
        return e;
    }
    // Only a text with a slash can hold a fraction: the others, a batch's millions of
    // lines among them, go to strtod at once.
    if (text.find('/') != std::string_view::npos && readform(text, false, f) && f.fraction) {
        e.found = true;
        e.zeroden = f.zeroden;
        if (!f.zeroden)
            e.v = nearest(f.v);
        e.ok = !f.zeroden && reportable(e.v);
        return e;
    }
    e.found = readnumber(text, &e.v);
    e.ok = e.found && reportable(e.v);
    return e;
}

void refuse(std::FILE *err, const settings &s, const char *where, const char *text,
            const entry &e)
{
    if (e.zeroden)
        zerodenominator(err, where, text);
    else if (s.exact)
        exactrefusal(err, where, text);
    else
        refusal(err, where, text, e.v, e.found);
}

ratapprox::approximation answer(const ratapprox::request &r, const entry &e)
{
    ratapprox::approximation a =
        e.q ? ratapprox::approximate(*e.q, r) : ratapprox::approximate(e.v, r);
    a.written = e.written;
    return a;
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
