// A number's text read once, as a double or exactly, in every form people write it:
// the readers are tried in one order in one place (read), each on the text whole.
#include "read.h"

#include "approximate.h"
#include "decimal.h"
#include "rational.h"
#include "../valio/chars.h"
#include "../valio/quote.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>

namespace ratapprox {

namespace {

// What a text gave while it is read: the reading's fields and the reason's parts,
// worded once at the end (why).
struct entry {
    bool ok = false;
    bool found = false;           // a number was found at the front of the text
    bool zeroden = false;         // a fraction over 0, which is no number
    limit over = limit::none;     // read exactly, a limit of the text that was passed
    std::size_t end = 0;          // where the number found ends in the text
    std::string after;            // read whole: the text after the number
    double v = 0.0;
    std::optional<mpq_class> q;          // read exactly, the text's exact value
    std::optional<mpq_class> aswritten;  // for a side, a double's value as written
    std::string written;
    std::optional<reading::lengthof> length;  // a length, exactly, and its unit
    std::string badunit;          // a length's text after its number, no unit
    std::string exprwhy;          // why an expression is no number
    std::shared_ptr<tree> x;      // an irrational expression kept for its proof
};

}  // namespace

// The units of a length, each with its length in inches: 1 in is 25.4 mm exactly, so
// 1 mm is 5/127 in. The difference of a fraction is told in the unit of the length, and
// in inches for feet and inches together.
static const struct { const char *name; long num, den; const char *unit; } units[] = {
    {"mm", 5, 127, "mm"}, {"cm", 50, 127, "cm"}, {"m", 5000, 127, "m"},
    {"in", 1, 1, "in"}, {"\"", 1, 1, "in"}, {"ft", 12, 1, "ft"}, {"'", 12, 1, "ft"},
};

static entry readentry(const readmode &m, std::string_view text);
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
static std::string why(const readmode &m, const entry &e);
static std::string overwhat(limit over);

reading read(std::string_view text, const readmode &m)
{
    entry e = readentry(m, text);
    reading r;
    r.ok = e.ok;
    r.found = e.found;
    if (!e.ok)
        r.why = why(m, e);
    r.after = std::move(e.after);
    r.end = e.end;
    r.value = e.v;
    r.exact = std::move(e.q);
    r.aswritten = std::move(e.aswritten);
    r.irrational = std::move(e.x);
    r.written = std::move(e.written);
    r.length = std::move(e.length);
    return r;
}

approximation approximate(const reading &x, const request &r)
{
    if (!x.ok)
        throw std::invalid_argument("ratapprox: " + (x.why.empty() ? "no number" : x.why));
    if (x.irrational)
        return proven(x.irrational->x, r, x.irrational->exact, x.value, x.irrational->bits);
    if (x.exact)
        return approximate(*x.exact, r);
    if (x.aswritten)
        return asdouble(*x.aswritten, x.value, r);
    return approximate(x.value, r);
}

mpz_class count(std::string_view text)
{
    mpz_class n;
    if (!readcount(text, n))
        throw std::invalid_argument("ratapprox: not a count of 1 or more");
    return n;
}

static entry readentry(const readmode &m, std::string_view text)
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
            e.ok = !f.zeroden && approximable(e.v);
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
    e.ok = e.found && approximable(e.v);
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
    if (!p.ok) {
        // The dialogue's scan takes what the front holds: "2 apples" holds 2, and
        // "apples" no number at all, though its message still names the word.
        if (m.prefix && p.unknown && plainend > 0)
            return false;
        got.found = !(m.prefix && p.unknown);
        got.exprwhy = p.why;
        e = std::move(got);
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
        if (enclose(p.x, minbits, lo, hi, got.exprwhy) != enclosure::outside)
            got.exprwhy.clear();
        if (!got.exprwhy.empty()) {
            e = std::move(got);
            return true;
        }
        got.x = std::make_shared<tree>(tree{std::move(p.x), true, m.bits});
    } else {
        if (!nearestdouble(p.x, m.bits, got.v, got.exprwhy)) {
            e = std::move(got);
            return true;
        }
        if (m.side)
            got.x = std::make_shared<tree>(tree{std::move(p.x), false, m.bits});
    }
    got.ok = m.exact || approximable(got.v);
    e = std::move(got);
    return true;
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
    std::string unit = "in";
    if (u != std::size(units)) {
        at += std::strlen(units[u].name);
        perunit = mpq_class(units[u].num, units[u].den);
        unit = units[u].unit;
        inches = f.v * perunit;
        std::size_t more = blanksfrom(text, at);
        form g;
        bool feetandinches = unit == "ft" && more < text.size() &&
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
            unit = "in";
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
    e.length = reading::lengthof{inches, perunit, unit};
    if (m.exact) {
        e.q = inches;
        e.ok = true;
    } else {
        e.v = nearest(inches);
        e.ok = approximable(e.v);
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
    std::string why = p.why;
    if (p.ok && (!e.found || p.end > f.end)) {
        const node &root = p.x.nodes[static_cast<std::size_t>(p.x.root)];
        double v = 0.0;
        if (root.q)
            f.v = *root.q;
        else if (m.exact)
            why = "an irrational length is taken only without --exact";
        else if (nearestdouble(p.x, m.bits, v, why) && !approximable(v))
            why = "too large: the whole part must be below 2^63";  // exp(1000) in
        else if (why.empty())
            f.v = ::exact(v);
        f.end = p.end;
        f.zeroden = false;
        e.found = true;
    }
    if (why.empty())
        return true;
    e.found = true;
    e.exprwhy = why;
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
// when there is none. ungroup drops only the commas of the number at the front, so the
// rest is as long in both.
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


// Why e is no number, in the one wording of its message and of its record. The user's
// text in it is quoted as a message quotes it.
static std::string why(const readmode &m, const entry &e)
{
    if (!e.exprwhy.empty())
        return e.exprwhy;
    if (e.zeroden)
        return "a denominator of 0 makes no number";
    if (!e.badunit.empty())
        return "unknown unit '" + shown(e.badunit) + "' (mm, cm, m, in or \", ft or ')";
    if (e.over != limit::none)
        return overwhat(e.over);
    if (!e.after.empty()) {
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

// What a limit passed says: "more than 1,000,000 digits, past what --exact reads".
static std::string overwhat(limit over)
{
    static_assert(maxdigits == 1000000 && maxexponent == 1000000 && maxperiod == 100000,
                  "the words name the limits");
    const char *why = over == limit::digits     ? "more than 1,000,000 digits"
                      : over == limit::exponent ? "an exponent beyond 1,000,000 in magnitude"
                                                : "a period of more than 100,000 digits";
    return std::string(why) + ", past what --exact reads";
}

}  // namespace ratapprox
