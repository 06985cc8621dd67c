// A number's text read as the run reads it: the library reads, the program words.
#include "read.h"

#include "chars.h"
#include "output.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

static bool decimalof(std::string_view text, mpq_class &v);
static long needbits(const ratapprox::request &r, long bits);

ratapprox::readmode modeof(const settings &s, bool prompting)
{
    ratapprox::readmode m;
    m.exact = s.exact;
    m.inches = s.inches;
    // The dialogue under --exact takes a number whole or not at all, as it always has.
    m.prefix = prompting && !s.exact;
    m.side = s.req.only != ratapprox::side::either;
    m.bits = s.hasprecision ? s.precision : needbits(s.req, s.precision);
    return m;
}

// The working precision that r's tolerance asks of an expression, where --precision did
// not set it: the bits of the reciprocal of its accuracy (a relative 1e-100000 % is about
// 2^-332,200) or of its absolute tolerance, or twice those of its largest bound, with 64
// more; at least bits, which it only raises, and at most maxbits. So a request that asks
// no more than the default gives up an expression it cannot decide at the default limit,
// within seconds, and one that asks more at the limit of what it asks.
static long needbits(const ratapprox::request &r, long bits)
{
    auto size = [](const mpz_class &v) {
        return sgn(v) == 0 ? 0L : static_cast<long>(mpz_sizeinbase(v.get_mpz_t(), 2));
    };
    long need = 0;
    if (r.within && sgn(*r.within) > 0)
        need = size(r.within->get_den()) - size(r.within->get_num());
    else if (ratapprox::usesaccuracy(r.how) && sgn(r.accuracy) > 0)
        need = size(r.accuracy.get_den()) + 7 - size(r.accuracy.get_num());  // 7: of 100 %
    need = std::max({need, 2 * size(r.bound), 2 * size(r.maxnumerator)});
    for (const mpz_class &d : r.denominators)
        need = std::max(need, 2 * size(d));
    return std::clamp(need + 64, bits, std::max(bits, ratapprox::maxbits));
}

std::string reason(const ratapprox::readmode &m, bool prompting, const entry &e)
{
    if (prompting && m.exact && !m.inches && !e.after.empty())
        return "not a decimal number as --exact reads one";
    return e.why;
}

void refuse(std::FILE *err, const ratapprox::readmode &m, bool prompting, const char *where,
            const char *text, const entry &e)
{
    std::fprintf(err, "ratapprox: %s '%s': %s\n", where, text, reason(m, prompting, e).c_str());
}

reply answer(const ratapprox::request &r, const entry &e)
{
    reply got{ratapprox::approximate(e, r), e.written, {}, {}};
    const ratapprox::approximation &a = got.a;
    if (!e.length)
        return got;
    // The fraction less the length, exactly, in the length's unit; where the dialogue's
    // way took the magnitude, the magnitude's.
    mpq_class fraction(a.frac.improper, a.frac.den);
    mpq_class inches = e.length->inches;
    if (a.number.value >= 0 && inches < 0)
        inches = -inches;
    mpq_class diff = (fraction - inches) / e.length->perunit;
    got.unit = e.length->unit;
    got.difference = {ratapprox::nearest(diff), {}};
    if (e.exact)
        got.difference.exact = diff;
    return got;
}

reply answer(const ratapprox::request &r, const entry &e, std::string &why)
{
    if (!e.irrational)
        return answer(r, e);  // only an expression's approximation can fail
    try {
        return answer(r, e);
    } catch (const std::range_error &x) {
        why = std::string(unprefixed(x.what())) + "; --precision raises the limit";
    } catch (const std::exception &x) {
        why = unprefixed(x.what());
    }
    return {};
}

bool readamount(std::string_view text, bool inches, mpq_class &v)
{
    mpq_class a;
    if (inches) {
        ratapprox::readmode m;
        m.exact = m.inches = true;
        entry e = ratapprox::read(text, m);
        if (!e.ok)
            return false;
        a = *e.exact;
    } else if (!decimalof(text, a)) {
        return false;
    }
    if (a < 0)
        return false;
    v = a;
    return true;
}

bool readpercent(std::string_view text, mpq_class &pct)
{
    std::size_t end = text.find_last_not_of(blanks);
    if (end != std::string_view::npos && text[end] == '%')
        text = text.substr(0, end);  // "0.5%", and "0.5 %" as the prompt shows its default
    mpq_class v;
    if (!decimalof(text, v) || !ratapprox::accuracyok(v))
        return false;
    pct = v;
    return true;
}

// text as a decimal read exactly into v (the library's decimal); false, v left alone,
// where it is none.
static bool decimalof(std::string_view text, mpq_class &v)
{
    try {
        v = ratapprox::decimal(text);
    } catch (const std::invalid_argument &) {
        return false;
    }
    return true;
}
