// The run under --exact: the number taken exactly as written, a rational of any length,
// and everything after that exact too: the whole part, the expansion, each convergent,
// the error and the bounds, in GMP's integers with no 32- or 64-bit limit. The errors are
// printed as the dialogue prints them, from their nearest double.
#include "exact.h"

#include "choose.h"
#include "decimal.h"
#include "device.h"
#include "rational.h"
#include "report.h"
#include "valio.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A fraction as the exact report shows it.
struct bigfraction {
    mpz_class whole, num, den = 1, improper;
    mpq_class value;    // whole + num/den
    double error = 0;   // percent, the exact error rounded once
};

struct bigrow {
    int index = 0;
    const char *side = nullptr;  // as in row
    mpz_class term;
    bigfraction frac;
    bool chosen = false;
};

struct bigapprox {
    mpq_class number;           // not negative
    bigfraction frac;
    bool hasaccuracy = true;    // false where an option chooses without one
    mpq_class accuracy;         // percent
    bool tabled = false;        // as in approximation
    std::vector<bigrow> table;
};

}  // namespace

// The prompts keep their answers as text: as much of a line as vin keeps, and the NUL.
constexpr std::size_t textcap = linecap + 1;
static std::array<char, textcap> numbertext;
static std::array<char, textcap> accuracytext;

static const char title[] = "RATIONAL FRACTION APPROXIMATION\n\n";
static const char defnumber[] = "3.14159";
// The string prompt shows its text as the default and has no unit of its own, so the
// unit stands in the default's text, where the dialogue's prompt shows it: "[0.01 %]".
static const char defaccuracy[] = "0.01 %";
constexpr std::int16_t alerthz = 440;
constexpr std::int32_t alertms = 100;

static bool askexact(const char *label, std::array<char, textcap> &text, const char *def,
                     bool percent, mpq_class &v, std::FILE *in, std::FILE *ask);
static mpq_class accuracyof(const settings &s);
static bigapprox approximate(const settings &s, const mpq_class &v, const mpq_class &pct);
static void show(const settings &s, const bigapprox &a, std::FILE *out);
static bigfraction shown(const mpz_class &whole, const mpq_class &part, const mpq_class &r,
                         bool carry);
static void mark(bigapprox &a, const mpz_class &whole, const mpq_class &part,
                 const mpq_class &r, bool carry);
static void addrow(bigapprox &a, const mpz_class &whole, const mpq_class &part,
                   const mpq_class &r, int index, const char *side, const mpz_class &term,
                   bool carry);
static void bigreport(std::FILE *out, const bigapprox &a);
static void bigjson(std::FILE *out, const bigapprox &a);
static void putfraction(std::FILE *out, const bigfraction &f);
static std::string shownvalue(const mpq_class &v);

bool readpercent(std::string_view text, mpq_class &pct)
{
    std::size_t end = text.find_last_not_of(" \t\r\n\f\v");
    if (end != std::string_view::npos && text[end] == '%')
        text = text.substr(0, end);  // "0.5%", and "0.5 %" as the prompt shows its default
    mpq_class v;
    if (!readdecimal(text, v) || v < 0 || v > 100)
        return false;
    pct = v;
    return true;
}

void exactrefusal(std::FILE *err, const char *where, const char *text)
{
    std::fprintf(err, "ratapprox: %s '%s': not a decimal number as --exact reads one\n", where,
                 text);
}

int exactrun(const settings &s, std::FILE *in, std::FILE *out, std::FILE *ask, std::FILE *err)
{
    if (!ask)
        ask = out;
    mpq_class v, pct = accuracyof(s);
    if (s.number && !readdecimal(s.number, v)) {
        exactrefusal(err, "argument", printable(s.number).c_str());
        return exitusage;
    }
    if (!s.json) {
        scrinit(out);
        std::fputs(title, out);
        std::fflush(out);  // out before a prompt waits, also when the prompts go elsewhere
    }
    if (!s.number)
        while (!askexact("Number to approximate", numbertext, defnumber, false, v, in, ask))
            tone(alerthz, alertms);
    if (asksaccuracy(s))
        while (!askexact("Desired approximation accuracy", accuracytext, defaccuracy, true, pct,
                         in, ask))
            tone(alerthz, alertms);

    bigapprox a = approximate(s, v, pct);
    errno = 0;  // for flushed: a write that fails says why here
    show(s, a, out);
    return flushed(out, err, "cannot write the report") ? exitok : exitfail;
}

bool exactline(const settings &s, std::string_view text, std::FILE *out)
{
    mpq_class v;
    if (!readdecimal(text, v))
        return false;
    show(s, approximate(s, v, accuracyof(s)), out);
    return true;
}

// The accuracy of the command line, as exact as its text, or the default 0.01 %.
static mpq_class accuracyof(const settings &s)
{
    mpq_class pct(1, 100);
    if (s.accuracytext)
        readpercent(s.accuracytext, pct);  // checked with the options
    return pct;
}

// a as s asks: the JSON line, or the report.
static void show(const settings &s, const bigapprox &a, std::FILE *out)
{
    if (s.json)
        bigjson(out, a);
    else
        bigreport(out, a);
}

// One prompt whose answer is kept as text: the default shown as the dialogue shows it,
// and an empty answer taking it. False when the answer is no decimal, or (percent) no
// accuracy from 0 to 100; the caller sounds the tone and asks again.
static bool askexact(const char *label, std::array<char, textcap> &text, const char *def,
                     bool percent, mpq_class &v, std::FILE *in, std::FILE *ask)
{
    std::snprintf(text.data(), text.size(), "%s", def);  // a refused answer is no default
    vin(label, text.data(), text.size(), "s", 0.0, "", in, ask);
    // A text that fills what vin keeps of a line may have been cut, and a decimal of the
    // longest kind comes to less than a quarter of that: no whole decimal is so long.
    if (std::strlen(text.data()) >= linecap)
        return false;
    return percent ? readpercent(text.data(), v) : readdecimal(text.data(), v);
}

// v approximated as s asks, within pct percent where it takes one.
static bigapprox approximate(const settings &s, const mpq_class &x, const mpq_class &pct)
{
    bigapprox a;
    a.number = abs(x);
    a.accuracy = pct;
    a.hasaccuracy = usesaccuracy(s);
    mpz_class whole = a.number.get_num() / a.number.get_den();  // not negative: the floor
    mpq_class part = a.number - whole;
    mpq_class tol = pct / 100;
    mpz_class bound;
    if (s.boundtext)
        readcount(s.boundtext, bound);  // checked with the options

    mpq_class r;  // the fraction of part chosen
    bounded b;
    std::vector<step> steps;
    switch (s.choose) {
    case bydialogue:
        // The first convergent within the accuracy; the expansion of a rational ends, on
        // the fraction itself, so there is always one (0/1 for a whole number).
        steps = firstwithin(part, tol);
        if (!steps.empty())
            r = mpq_class(steps.back().p, steps.back().q);
        break;
    case bymaxden:
        b = limitden(part, bound);
        r = b.best;
        break;
    case bysimplest:
        simplest(part, tol, 0, r);  // part itself lies within, so there is one
        break;
    default:
        r = nearestmultiple(part, bound);
        break;
    }
    r.canonicalize();
    // As in the dialogue, its own expansion shows a convergent of 1/1 as it is; the
    // options carry a whole into the whole part.
    bool carry = s.choose != bydialogue;
    a.frac = shown(whole, part, r, carry);
    a.tabled = s.convergents;
    if (!s.convergents)
        return a;

    if (s.choose != bydialogue)
        steps = expansion(part, s.choose == bymaxden ? bound : mpz_class(r.get_den()));
    for (std::size_t k = 0; k < steps.size(); k++)
        addrow(a, whole, part, mpq_class(steps[k].p, steps[k].q), static_cast<int>(k), nullptr,
               steps[k].term, carry);
    if (s.choose == bymaxden && b.below != b.above) {
        addrow(a, whole, part, b.below, 0, "below", 0, carry);
        addrow(a, whole, part, b.above, 0, "above", 0, carry);
    }
    mark(a, whole, part, r, carry);
    return a;
}

// Mark the row of the answer: the last that holds it, so that for a bounded search it
// is the candidate that won; where none does, the answer gets a row of its own.
static void mark(bigapprox &a, const mpz_class &whole, const mpq_class &part,
                 const mpq_class &r, bool carry)
{
    for (auto i = a.table.size(); i-- > 0;) {
        const bigfraction &f = a.table[i].frac;
        if (f.num == a.frac.num && f.den == a.frac.den && f.whole == a.frac.whole) {
            a.table[i].chosen = true;
            return;
        }
    }
    addrow(a, whole, part, r, 0, "chosen", 0, carry);
    a.table.back().chosen = true;
}

static void addrow(bigapprox &a, const mpz_class &whole, const mpq_class &part,
                   const mpq_class &r, int index, const char *side, const mpz_class &term,
                   bool carry)
{
    bigrow w;
    w.index = index;
    w.side = side;
    w.term = term;
    w.frac = shown(whole, part, r, carry);
    a.table.push_back(w);
}

// r, a fraction of part, as the report shows it; with carry a fraction of 1 becomes the
// next whole.
static bigfraction shown(const mpz_class &whole, const mpq_class &part, const mpq_class &r,
                         bool carry)
{
    bigfraction f;
    bool up = carry && r >= 1;
    f.whole = up ? mpz_class(whole + 1) : whole;
    mpq_class proper = up ? mpq_class(r - 1) : r;
    f.num = proper.get_num();
    f.den = proper.get_den();
    f.improper = f.whole * f.den + f.num;
    f.value = whole + r;
    if (part != 0)
        f.error = nearest(mpq_class((r - part) / part * 100));
    return f;
}

static void bigreport(std::FILE *out, const bigapprox &a)
{
    const bigfraction &f = a.frac;
    std::fputs("\nNumber = ", out);
    std::fputs(shownvalue(a.number).c_str(), out);
    std::fputs("\n", out);
    std::fprintf(out, "%s & %s/%s = %s/%s = %s\n", f.whole.get_str().c_str(),
                 f.num.get_str().c_str(), f.den.get_str().c_str(), f.improper.get_str().c_str(),
                 f.den.get_str().c_str(), shownvalue(f.value).c_str());
    std::fprintf(out, "Approximation Error = %lg %%\n", f.error);
    if (!a.tabled)
        return;
    std::vector<cells> lines;
    for (const bigrow &r : a.table) {
        std::array<char, 32> error;  // "%lg": at most 13 characters
        std::snprintf(error.data(), error.size(), "%lg", r.frac.error);
        const bigfraction &g = r.frac;
        lines.push_back({r.chosen ? "*" : "", r.side ? r.side : std::to_string(r.index),
                         r.side ? "" : r.term.get_str(),
                         g.whole.get_str() + " & " + g.num.get_str() + "/" + g.den.get_str(),
                         g.improper.get_str() + "/" + g.den.get_str(), shownvalue(g.value),
                         error.data()});
    }
    puttable(out, lines);
}

static void bigjson(std::FILE *out, const bigapprox &a)
{
    std::fprintf(out, "{\"number\":%s,", jsonnumber(a.number).c_str());
    putfraction(out, a.frac);
    std::fprintf(out, ",\"accuracy_percent\":%s",
                 a.hasaccuracy ? jsonnumber(a.accuracy).c_str() : "null");
    if (a.tabled) {
        std::fputs(",\"convergents\":[", out);
        for (std::size_t i = 0; i < a.table.size(); i++) {
            const bigrow &r = a.table[i];
            putrowhead(out, i == 0, r.side, r.index, r.term.get_str());
            putfraction(out, r.frac);
            putrowtail(out, r.chosen);
        }
        std::fputs("]", out);
    }
    std::fputs("}\n", out);
}

// The fields of a fraction inside a JSON object, without braces: integers with all
// their digits.
static void putfraction(std::FILE *out, const bigfraction &f)
{
    std::fprintf(out, "\"integer\":%s,\"numerator\":%s,\"denominator\":%s"
                      ",\"improper_numerator\":%s,\"value\":%s,\"error_percent\":",
                 f.whole.get_str().c_str(), f.num.get_str().c_str(), f.den.get_str().c_str(),
                 f.improper.get_str().c_str(), jsonnumber(f.value).c_str());
    putreal(out, f.error);
}

// v with the decimals the dialogue would choose, computed from the exact value.
static std::string shownvalue(const mpq_class &v)
{
    return decimaltext(v, fewestdecimals(v));
}
