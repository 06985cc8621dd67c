// The fields of --format and the forms of a fraction that people write: a mixed number,
// a tape measure's, a document's Unicode and LaTeX.
#include "template.h"

#include "report.h"
#include "realtext.h"
#include "valio.h"

#include <array>
#include <gmpxx.h>

using ratapprox::approximation;
using ratapprox::fraction;

static const struct { const char *name; tfield is; } names[] = {
    {"number", tfield::number},     {"whole", tfield::whole},     {"numerator", tfield::numerator},
    {"denominator", tfield::denominator}, {"improper", tfield::improper},
    {"value", tfield::value},       {"error", tfield::error},     {"mixed", tfield::mixed},
    {"tape", tfield::tape},         {"fraction", tfield::fraction}, {"unicode", tfield::unicode},
    {"latex", tfield::latex},       {"relerror", tfield::relerror}, {"abserror", tfield::abserror},
    {"difference", tfield::difference}, {"unit", tfield::unit},
    {"train", tfield::train},       {"teeth", tfield::teeth},     {"numerators", tfield::numerators},
    {"denominators", tfield::denominators}, {"trainerror", tfield::trainerror},
};

// A fraction's parts as its forms write them: the sign, the whole part and the proper
// fraction, num 0 where there is none.
struct parts {
    const char *sign;
    std::string whole, num, den;
};

static void fill(const layout &l, const reply &x, std::string &line, std::FILE *spill);
static parts partsof(const fraction &f);
static std::string written(const parts &p, const char *between, bool frac);
static std::string unicodeform(const parts &p);
static std::string latexform(const parts &p);
static std::string valuetext(const ratapprox::real &v);
static std::string wholeerrortext(const approximation &a, bool relative);
static std::string digitsin(const std::string &text, const char (&set)[10][4]);
static std::string trainfield(tfield is, const approximation &a);

bool readlayout(std::string_view text, layout &l, std::string &why)
{
    l.clear();
    std::string lit;
    for (std::size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
            lit += c;
            i++;
            continue;
        }
        if (c == '}') {
            why = "a '}' that closes no field (\"}}\" writes one)";
            return false;
        }
        if (c != '{') {
            lit += c;
            continue;
        }
        std::size_t close = text.find('}', i + 1);
        if (close == std::string_view::npos) {
            why = "a '{' that opens no field (\"{{\" writes one)";
            return false;
        }
        std::string_view name = text.substr(i + 1, close - i - 1);
        const tfield *is = nullptr;
        for (const auto &n : names)
            if (name == n.name)
                is = &n.is;
        if (!is) {
            why = "an unknown field '{" + std::string(name) + "}'";
            return false;
        }
        if (!lit.empty())
            l.push_back({tfield::text, lit});
        lit.clear();
        l.push_back({*is, {}});
        i = close;
    }
    if (!lit.empty())
        l.push_back({tfield::text, lit});
    return true;
}

std::string filled(const layout &l, const reply &x)
{
    std::string line;
    fill(l, x, line, nullptr);
    return line;
}

void putfilled(std::FILE *out, const layout &l, const reply &x)
{
    std::string line;
    fill(l, x, line, out);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), out);
}

// l filled from x into line; with spill, what line holds is written there and dropped
// whenever it passes spillcap.
static void fill(const layout &l, const reply &x, std::string &line, std::FILE *spill)
{
    const approximation &a = x.a;
    // The top trains: a line each, best first.
    if (a.trains.size() > 1) {
        for (std::size_t k = 0; k < a.trains.size(); k++) {
            reply one = x;
            one.a.frac = a.trains[k].frac;
            one.a.trains = {a.trains[k]};
            if (k)
                line += '\n';
            fill(l, one, line, spill);
        }
        return;
    }
    const fraction &f = a.frac;
    for (const piece &p : l) {
        if (spill && line.size() > spillcap) {
            std::fwrite(line.data(), 1, line.size(), spill);
            line.clear();
        }
        switch (p.is) {
        case tfield::text:
            line += p.text;
            break;
        case tfield::number:
            line += valuetext(a.number);
            break;
        case tfield::whole:
            line += f.sign < 0 ? "-" : "";
            putdigits(line, f.whole);
            break;
        case tfield::numerator:
            putdigits(line, f.num);
            break;
        case tfield::denominator:
            putdigits(line, f.den);
            break;
        case tfield::improper:
            putdigits(line, f.improper);
            break;
        case tfield::value:
            line += valuetext(f.value);
            break;
        case tfield::error: {
            std::array<char, rendcap> text;
            line.append(text.data(), realtext(text, f.error, 6, 'g'));  // the report's %lg
            break;
        }
        case tfield::mixed:
            line += written(partsof(f), " ", true);
            break;
        case tfield::tape:
            line += written(partsof(f), "-", true);
            break;
        case tfield::fraction:
            putdigits(line, f.improper);
            line += "/";
            putdigits(line, f.den);
            break;
        case tfield::unicode:
            line += unicodeform(partsof(f));
            break;
        case tfield::latex:
            line += latexform(partsof(f));
            break;
        case tfield::relerror:
        case tfield::abserror:
            line += wholeerrortext(a, p.is == tfield::relerror);
            break;
        case tfield::difference:
            if (!x.unit.empty())
                line += valuetext(x.difference);
            break;
        case tfield::unit:
            line += x.unit;
            break;
        case tfield::train:
        case tfield::teeth:
        case tfield::numerators:
        case tfield::denominators:
        case tfield::trainerror:
            line += trainfield(p.is, a);
            break;
        }
    }
}

// The dialogue's own expansion may end on 1/1 beside the whole part ("0 & 1/1"): the
// forms write that as the next whole number, as a person would.
static parts partsof(const fraction &f)
{
    const char *sign = f.sign < 0 ? "-" : "";
    if (f.num == 0 || f.num != f.den)
        return {sign, digits(f.whole), digits(f.num), digits(f.den)};
    return {sign, digits(f.whole + 1), std::string(1, '0'), digits(f.den)};
}

// The sign, the whole part where it is not 0 (or where nothing else is), between, and
// the proper fraction where there is one: "7 15/16", "-5/8", "3".
static std::string written(const parts &p, const char *between, bool frac)
{
    std::string s = p.sign;
    bool whole = p.whole != "0" || p.num == "0";
    if (whole)
        s += p.whole;
    if (frac && p.num != "0")
        s += (whole ? between : "") + p.num + "/" + p.den;
    return s;
}

// The fractions that Unicode has a character of their own for, in UTF-8.
static const struct { const char *frac, *glyph; } vulgar[] = {
    {"1/2", "\u00bd"}, {"1/3", "\u2153"}, {"2/3", "\u2154"}, {"1/4", "\u00bc"},
    {"3/4", "\u00be"}, {"1/5", "\u2155"}, {"2/5", "\u2156"}, {"3/5", "\u2157"},
    {"4/5", "\u2158"}, {"1/6", "\u2159"}, {"5/6", "\u215a"}, {"1/7", "\u2150"},
    {"1/8", "\u215b"}, {"3/8", "\u215c"}, {"5/8", "\u215d"}, {"7/8", "\u215e"},
    {"1/9", "\u2151"}, {"1/10", "\u2152"},
};

// The digits as superscripts and subscripts, in UTF-8 (at most 3 bytes and the NUL).
static const char sup[10][4] = {"\u2070", "\u00b9", "\u00b2", "\u00b3", "\u2074",
                                "\u2075", "\u2076", "\u2077", "\u2078", "\u2079"};
static const char sub[10][4] = {"\u2080", "\u2081", "\u2082", "\u2083", "\u2084",
                                "\u2085", "\u2086", "\u2087", "\u2088", "\u2089"};

// "7¹⁵⁄₁₆": the numerator in superscript, U+2044 FRACTION SLASH, the denominator in
// subscript; or the fraction's own character: "7½", "⅝".
static std::string unicodeform(const parts &p)
{
    std::string s = written(p, "", false);
    if (p.num == "0")
        return s;
    std::string frac = p.num + "/" + p.den;
    for (const auto &v : vulgar)
        if (frac == v.frac)
            return s + v.glyph;
    return s + digitsin(p.num, sup) + "\u2044" + digitsin(p.den, sub);
}

// "7\frac{15}{16}", "-\frac{5}{8}", "3".
static std::string latexform(const parts &p)
{
    std::string s = written(p, "", false);
    if (p.num != "0")
        s += "\\frac{" + p.num + "}{" + p.den + "}";
    return s;
}

// The digits of text, each as its character in set.
static std::string digitsin(const std::string &text, const char (&set)[10][4])
{
    std::string s;
    for (char c : text)
        s += set[c - '0'];
    return s;
}

// v as the report writes a value, with the fewest decimals that reproduce it, without
// the commas between its groups of digits.
static std::string valuetext(const ratapprox::real &v)
{
    if (v.exact) {
        std::string s = ratapprox::reportdecimal(*v.exact);
        std::erase(s, ',');
        return s;
    }
    std::array<char, rendcap> text;
    decimals found = fewest(vdouble, &v.value, 'f', text);
    return std::string(text.data(), found.len);
}

// The error of the whole number (report.h's wholeerror) as the error is written, "%lg",
// the relative one as a fraction, not a percentage; "null" where there is none, as JSON
// has it, for a number of 0.
static std::string wholeerrortext(const approximation &a, bool relative)
{
    mpq_class abs, rel;
    bool has = wholeerror(a, abs, rel);
    if (relative && !has)
        return "null";
    std::array<char, rendcap> text;
    return std::string(text.data(), realtext(text, ratapprox::nearest(relative ? rel : abs), 6, 'g'));
}

// A train's field: its pairs ("30/20 x 40/127"), its teeth, its numerators or its
// denominators in the order of the pairs, parted by commas ("30,40"), or its error
// relative to the whole number in percent, as the report writes an error; empty where a
// has no train.
static std::string trainfield(tfield is, const approximation &a)
{
    if (a.trains.empty())
        return {};
    const ratapprox::train &t = a.trains.front();
    std::string s;
    switch (is) {
    case tfield::teeth:
        return digits(t.teeth);
    case tfield::trainerror: {
        std::array<char, rendcap> text;
        return std::string(text.data(), realtext(text, t.numbererror, 6, 'g'));
    }
    case tfield::numerators:
    case tfield::denominators:
        for (std::size_t k = 0; k < t.numerators.size(); k++) {
            s += k ? "," : "";
            putdigits(s, is == tfield::numerators ? t.numerators[k] : t.denominators[k]);
        }
        return s;
    default:
        return trainline(t);
    }
}
