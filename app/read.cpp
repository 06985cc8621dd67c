// A number's text read as the run reads it, as a double or exactly.
#include "read.h"

#include "approximate.h"
#include "decimal.h"
#include "notation.h"
#include "chars.h"
#include "output.h"
#include "rational.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <iterator>
#include <cstdlib>
#include <string>
#include <utility>

// The units of a length, each with its length in inches: 1 in is 25.4 mm exactly, so
// 1 mm is 5/127 in. The difference of a fraction is told in the unit of the length, and
// in inches for feet and inches together.
static const struct { const char *name; long num, den; const char *unit; } units[] = {
    {"mm", 5, 127, "mm"}, {"cm", 50, 127, "cm"}, {"m", 5000, 127, "m"},
    {"in", 1, 1, "in"}, {"\"", 1, 1, "in"}, {"ft", 12, 1, "ft"}, {"'", 12, 1, "ft"},
};

static entry readlength(const readmode &m, std::string_view text);
static entry readexact(const readmode &m, std::string_view text);
static entry readdouble(const readmode &m, std::string_view text);
static bool byexpression(const readmode &m, std::string_view text, std::size_t plainend,
                         entry &e);
static void wholeonly(std::string_view text, entry &e);
static bool readprefix(std::string_view text, double *v, std::size_t *end);
static bool plaindecimal(std::string_view text);
static std::size_t unitat(std::string_view text, std::size_t at);
static bool lengthexpression(const readmode &m, std::string_view text, form &f, entry &e);
static std::size_t blanksfrom(std::string_view text, std::size_t at);

readmode modeof(const settings &s, bool prefix)
{
    readmode m;
    m.exact = s.exact;
    m.inches = s.inches;
    // The dialogue under --exact takes a number whole or not at all, as it always has.
    m.prefix = prefix && !s.exact;
    m.asks = prefix;
    m.side = s.req.only != ratapprox::side::either;
    m.bits = s.precision;
    return m;
}

entry readentry(const readmode &m, std::string_view text)
{
    entry e = m.inches ? readlength(m, text) : m.exact ? readexact(m, text) : readdouble(m, text);
    if (!m.prefix)
        wholeonly(text, e);
    return e;
}

// A number read whole has nothing after it but white space: "25.4mm", "29,97" and "3.5x"
// are refused, naming what follows the number, rather than read as 25.4, 29 and 3.5.
static void wholeonly(std::string_view text, entry &e)
{
    if (!e.ok || e.end >= text.size())
        return;
    std::string_view rest = trimmed(text.substr(e.end));
    if (rest.empty())
        return;
    e.ok = false;
    e.after = rest;
}

// The whole text exactly: a number as readform reads it, or an expression that takes
// more of it.
static entry readexact(const readmode &m, std::string_view text)
{
    entry e;
    form f;
    e.found = readform(text, true, f);
    if (f.over != limit::none) {
        e.found = false;  // what a limit cut short is refused for the limit
        e.over = f.over;
        return e;
    }
    e.end = e.found ? f.end : 0;
    if (exprlike(text.substr(e.end)) && byexpression(m, text, e.end, e))
        return e;
    e.zeroden = e.found && f.zeroden;
    e.ok = e.found && !f.zeroden;
    if (e.ok)
        e.q = std::move(f.v);
    if (e.ok && f.fraction)
        e.written = trimmed(text.substr(0, e.end));
    return e;
}

// The number as the dialogue holds it, a double.
static entry readdouble(const readmode &m, std::string_view text)
{
    // Only a text with a slash can hold a fraction: the others, a batch's millions of
    // lines among them, go to strtod at once, and make no rational (GMP allocates as it
    // makes one).
    entry e;
    if (text.find('/') != std::string_view::npos) {
        form f;
        if (readform(text, false, f) && f.fraction) {
            e.end = f.end;
            if (exprlike(text.substr(f.end)) && byexpression(m, text, f.end, e))
                return e;
            e.found = true;
            e.zeroden = f.zeroden;
            if (!f.zeroden)
                e.v = nearest(f.v);
            e.ok = !f.zeroden && ratapprox::approximable(e.v);
            if (e.ok && m.side)
                e.aswritten = f.v;
            return e;
        }
    }
    e.found = readprefix(text, &e.v, &e.end);
    // strtod reads more than decimals: read whole, a hexadecimal number ("0x1p-2") is
    // the decimal 0 and a rest, as --exact reads it; "inf" and "nan" stay words for what
    // no report can show.
    form f;
    bool decimal = false;
    if (e.found && (m.side || !plaindecimal(text.substr(0, e.end)))) {
        decimal = readform(text, false, f);
        if (decimal && !m.prefix && f.end < e.end) {
            e.v = nearest(f.v);
            e.end = f.end;
        }
    }
    if (e.end < text.size() && exprlike(text.substr(e.end)) && byexpression(m, text, e.end, e))
        return e;
    e.ok = e.found && ratapprox::approximable(e.v);
    if (e.ok && m.side) {
        // The decimal as written where it is the number strtod read; a hex float and the
        // like are their doubles exactly.
        e.aswritten = decimal && nearest(f.v) == e.v ? f.v : exact(e.v);
    }
    return e;
}

// Whether text, a number strtod took, is written as a decimal: digits, a point, a sign,
// an exponent and the commas of grouped digits, and nothing else (no "0x", "inf", "nan").
static bool plaindecimal(std::string_view text)
{
    return text.find_first_not_of(" \t\n\v\f\r0123456789+-.eE,") == std::string_view::npos &&
           text.find_first_of("xX") == std::string_view::npos;
}

// text read as an expression into e, where it takes more of the text than the plain
// reader's plainend, or is no number for a reason it names (a domain, a division by 0,
// and read whole an unknown word); false, e untouched, where the plain reading stands.
static bool byexpression(const readmode &m, std::string_view text, std::size_t plainend,
                         entry &e)
{
    parsed p = parseexpr(text, m.exact);
    if (!p.ok && p.why.empty())
        return false;
    entry got;
    got.found = true;
    expressed &x = got.expr.emplace();
    x.bits = m.bits;
    x.exact = m.exact;
    if (!p.ok) {
        // The dialogue's scan takes what the front holds: "2 apples" holds 2, and
        // "apples" no number at all, though its message still names the word.
        if (m.prefix && p.unknown && plainend > 0)
            return false;
        got.found = !(m.prefix && p.unknown);
        x.why = p.why;
        e = got;
        return true;
    }
    if (p.end <= plainend)
        return false;
    got.end = p.end;
    const node &root = p.x.nodes[static_cast<std::size_t>(p.x.root)];
    if (root.q && m.exact) {
        got.q = *root.q;
        got.written = trimmed(text.substr(0, p.end));  // shown as written, as a fraction is
    } else if (root.q) {
        got.v = nearest(*root.q);
        if (m.side)
            got.aswritten = *root.q;
    } else if (m.exact) {
        // A value proven outside a domain at the first enclosure is no number, refused
        // here as any bad number is (a finer one may still find one, later).
        mpq_class lo, hi;
        if (enclose(p.x, minbits, lo, hi, x.why) != enclosure::outside)
            x.why.clear();
        if (!x.why.empty()) {
            e = got;
            return true;
        }
        x.x = std::move(p.x);
    } else {
        if (!nearestdouble(p.x, m.bits, got.v, x.why)) {
            e = got;
            return true;
        }
        if (m.side)
            x.x = std::move(p.x);
    }
    got.ok = m.exact || ratapprox::approximable(got.v);
    e = got;
    return true;
}

std::string reason(const readmode &m, const entry &e)
{
    if (e.expr && !e.expr->why.empty())
        return e.expr->why;
    if (e.zeroden)
        return "a denominator of 0 makes no number";
    if (!e.badunit.empty())
        return "unknown unit '" + shown(e.badunit) + "' (mm, cm, m, in or \", ft or ')";
    if (e.over != limit::none)
        return overwhat(e.over);
    if (!e.after.empty() && !(m.exact && m.asks)) {
        std::string why = "text after the number: '" + shown(e.after) + "'";
        if (!m.inches && unitat(e.after, 0) != std::size(units))
            why += "; --inches reads lengths";
        return why;
    }
    if (m.exact)
        return "not a decimal number as --exact reads one";
    if (!e.found)
        return "no number in it";
    const char *why = std::isnan(e.v) ? "not a number"
                                      : "too large: the whole part must be below 2^63";
    if (!std::isfinite(e.v))
        return why;
    // What was read, in full: 9223372036854775807 reads as 2^63, and only so is it too
    // large.
    std::array<char, 400> v;  // %.0f of any finite double: 309 digits, a sign, a NUL
    std::snprintf(v.data(), v.size(), "reads as %.0f, ", e.v);
    return v.data() + std::string(why);
}

void refuse(std::FILE *err, const readmode &m, const char *where, const char *text,
            const entry &e)
{
    std::fprintf(err, "ratapprox: %s '%s': %s\n", where, text, reason(m, e).c_str());
}

reply answer(const ratapprox::request &r, const entry &e)
{
    const expressed *x = e.expr && e.expr->x ? &*e.expr : nullptr;
    reply got{x             ? ratapprox::proven(*x->x, r, x->exact, e.v, x->bits)
               : e.q         ? ratapprox::approximate(*e.q, r)
               : e.aswritten ? ratapprox::asdouble(*e.aswritten, e.v, r)
                             : ratapprox::approximate(e.v, r),
               e.written, {}, {}};
    const ratapprox::approximation &a = got.a;
    if (!e.length || e.unit.empty())
        return got;
    // The fraction less the length, exactly, in the length's unit; where the dialogue's
    // way took the magnitude, the magnitude's.
    mpq_class fraction(a.frac.improper, a.frac.den);
    mpq_class inches = e.length->inches;
    if (a.number.value >= 0 && inches < 0)
        inches = -inches;
    mpq_class diff = (fraction - inches) / e.length->perunit;
    got.unit = e.unit;
    got.difference = {nearest(diff), {}};
    if (e.q)
        got.difference.exact = diff;
    return got;
}

reply answer(const ratapprox::request &r, const entry &e, std::string &why)
{
    if (!e.expr || !e.expr->x)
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

// A length: a number as readform reads it, exactly (a period only under --exact), then
// white space and a unit, or no unit for inches; feet may be followed by inches ("5' 7
// 3/8\"", the inches' unit optional). Anything else after the number is an unknown unit.
static entry readlength(const readmode &m, std::string_view text)
{
    entry e;
    form f;
    e.found = readform(text, m.exact, f);
    if (!lengthexpression(m, text, f, e))
        return e;
    if (!e.found || f.zeroden) {
        e.zeroden = e.found;
        return e;
    }
    std::size_t at = blanksfrom(text, f.end);
    std::size_t u = unitat(text, at);
    mpq_class inches = f.v;
    mpq_class perunit = 1;
    e.unit = "in";
    if (u != std::size(units)) {
        at += std::strlen(units[u].name);
        perunit = mpq_class(units[u].num, units[u].den);
        e.unit = units[u].unit;
        inches = f.v * perunit;
        std::size_t more = blanksfrom(text, at);
        form g;
        bool feetandinches = e.unit == "ft" && more < text.size() &&
                             readform(text.substr(more), m.exact, g);
        if (feetandinches && g.zeroden) {
            e.zeroden = true;  // "1 ft 1/0": the inches are no number
            return e;
        }
        if (feetandinches && sgn(g.v) >= 0) {
            // feet and inches: the sign before the feet is the whole length's, also
            // where there are no feet ("-0' 6\"" is -6 in)
            std::size_t first = blanksfrom(text, 0);
            bool negative = first < text.size() && text[first] == '-';
            inches += negative ? mpq_class(-g.v) : g.v;
            at = blanksfrom(text, more + g.end);
            std::size_t v = unitat(text, at);
            if (v != std::size(units) && std::string_view(units[v].unit) == "in")
                at += std::strlen(units[v].name);
            e.unit = "in";
            perunit = 1;
        }
    }
    at = blanksfrom(text, at);
    if (at != text.size()) {
        e.badunit = text.substr(at);
        return e;
    }
    e.end = text.size();  // a length is always read whole: what follows is its unit
    e.written = trimmed(text);
    e.length = entry::lengthof{inches, perunit};
    if (m.exact) {
        e.q = inches;
        e.ok = true;
    } else {
        e.v = nearest(inches);
        e.ok = ratapprox::approximable(e.v);
        e.aswritten = inches;  // a length is exact: its choice and error follow its value
    }
    return e;
}

// A length's number as an expression ("2*25.4mm", "pi*3 in"), where the text begins
// with one or goes on after the number with an operator or a parenthesis (a letter
// there is the unit): its value into f, as if read there, and e.found. An irrational
// value is taken as its nearest double, exactly, and refused under --exact, whose
// lengths are rationals; false, with e's reason, where the expression is no number.
static bool lengthexpression(const readmode &m, std::string_view text, form &f, entry &e)
{
    std::size_t next = e.found ? blanksfrom(text, f.end) : 0;
    bool more = e.found ? next < text.size() && std::string_view("+-*/^(").find(text[next]) !=
                                                    std::string_view::npos
                        : exprlike(text);
    if (!more || (e.found && f.zeroden))
        return true;
    parsed p = parseexpr(text, m.exact);
    expressed x;
    x.why = p.why;
    if (p.ok && (!e.found || p.end > f.end)) {
        const node &root = p.x.nodes[static_cast<std::size_t>(p.x.root)];
        double v = 0.0;
        if (root.q)
            f.v = *root.q;
        else if (m.exact)
            x.why = "an irrational length is taken only without --exact";
        else if (nearestdouble(p.x, m.bits, v, x.why) && !ratapprox::approximable(v))
            x.why = "too large: the whole part must be below 2^63";  // exp(1000) in
        else if (x.why.empty())
            f.v = ::exact(v);
        f.end = p.end;
        f.zeroden = false;
        e.found = true;
    }
    if (x.why.empty())
        return true;
    e.found = true;
    e.expr = x;
    return false;
}

// The index in units of the unit at text[at], a whole word of it; std::size(units) when
// there is none.
static std::size_t unitat(std::string_view text, std::size_t at)
{
    for (std::size_t k = 0; k < std::size(units); k++) {
        std::string_view name = units[k].name;
        std::size_t end = at + name.size();
        bool letter = end < text.size() && std::isalpha(static_cast<unsigned char>(text[end]));
        if (text.substr(at, name.size()) == name && !(std::isalpha(name[0]) && letter))
            return k;
    }
    return std::size(units);
}

static std::size_t blanksfrom(std::string_view text, std::size_t at)
{
    while (at < text.size() && isblank6(text[at]))
        ++at;
    return at;
}

// The number at the front of text as strtod reads it, after white space, with digits
// grouped by commas read as one number, into *v, and *end where it ends in text; false
// when there is none. ungroup
// drops only the commas of the number at the front, so the rest is as long in both.
static bool readprefix(std::string_view text, double *v, std::size_t *end)
{
    std::string plain = ungroup(text);  // a copy that ends in a NUL, as strtod needs
    char *stop = nullptr;
    double d = std::strtod(plain.c_str(), &stop);
    if (stop == plain.c_str())
        return false;
    *v = d;
    *end = text.size() - (plain.size() - static_cast<std::size_t>(stop - plain.c_str()));
    return true;
}


bool readamount(std::string_view text, bool inches, mpq_class &v)
{
    mpq_class a;
    if (inches) {
        readmode m;
        m.exact = m.inches = true;
        entry e = readlength(m, text);
        if (!e.ok)
            return false;
        a = *e.q;
    } else if (!readdecimal(text, a)) {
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
    if (!readdecimal(text, v) || !ratapprox::accuracyok(v))
        return false;
    pct = v;
    return true;
}
