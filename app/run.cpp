// The dialogue from top to bottom: screen, title, number, accuracy, the approximation and
// its report, with and without --exact alike; they differ in how a prompt's answer is
// read, which app/read.h and the library decide.
#include "run.h"

#include "approx.h"
#include "decimal.h"
#include "device.h"
#include "output.h"
#include "rational.h"
#include "read.h"
#include "report.h"
#include "valio.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

// The dialogue's program-wide state (terms, num and den belong to approx): the prompts'
// variables, then the parts of the number and the divisor of the answer.
double number;          // the value to approximate; made non-negative before use
double accuracy;        // the accuracy in percent, from the prompt or the command line
double ipart;           // integer part of number, truncated toward zero
double fpart;           // fractional part, number - ipart
std::int32_t divisor;   // greatest common divisor of num and den

static const char title[] = "RATIONAL FRACTION APPROXIMATION\n\n";
constexpr double defnumber = 3.14159;
constexpr double defaccuracy = 0.01;  // in percent
// Under --exact the prompts keep their answers as text, and the string prompt shows its
// text as the default with no unit of its own: the unit stands in the default's text,
// where the dialogue's prompt shows it, "[0.01 %]".
static const char defnumbertext[] = "3.14159";
static const char defaccuracytext[] = "0.01 %";
constexpr std::int16_t alerthz = 440;
constexpr std::int32_t alertms = 100;

// As much of a line as vin keeps, and the NUL.
constexpr std::size_t textcap = linecap + 1;
static std::array<char, textcap> numbertext;
static std::array<char, textcap> accuracytext;

static entry asknumber(const settings &s, std::FILE *in, std::FILE *ask);
static ratapprox::real askaccuracy(const settings &s, std::FILE *in, std::FILE *ask);
static bool askexact(const char *label, std::array<char, textcap> &text, const char *def,
                     bool percent, mpq_class &v, std::FILE *in, std::FILE *ask);
static void keep(const ratapprox::approximation &a, const ratapprox::request &r);

int run(const settings &s, std::FILE *in, std::FILE *out, std::FILE *ask, std::FILE *err)
{
    number = accuracy = ipart = fpart = 0.0;
    divisor = 1;
    if (!ask)
        ask = out;

    // A bad argument is refused before the screen is touched, so that nothing but the
    // message is written.
    entry e;
    if (s.number) {
        e = readentry(s, s.number);
        if (!e.ok) {
            refuse(err, s, "argument", printable(s.number).c_str(), e);
            return exitusage;
        }
    }
    if (!s.json) {
        scrinit(out);
        std::fputs(title, out);
        std::fflush(out);  // out before a prompt waits, also when the prompts go elsewhere
    }
    if (!s.number)
        e = asknumber(s, in, ask);
    ratapprox::request r = s.req;
    if (asksaccuracy(s))
        r.accuracy = askaccuracy(s, in, ask);

    ratapprox::approximation a = answer(r, e);
    if (!s.exact)
        keep(a, r);
    if (!a.met)
        unmet(err, "", a, r.how);
    errno = 0;  // for flushed: a write that fails says why here
    show(out, a, s.json);
    return flushed(out, err, "cannot write the report") ? exitok : exitfail;
}

// A number that cannot be reported is refused like an accuracy out of range.
static entry asknumber(const settings &s, std::FILE *in, std::FILE *ask)
{
    entry e;
    e.ok = e.found = true;
    if (s.exact) {
        mpq_class v;
        while (!askexact("Number to approximate", numbertext, defnumbertext, false, v, in, ask))
            tone(alerthz, alertms);
        e.q = v;
        return e;
    }
    for (;;) {
        vin("Number to approximate", &number, sizeof number, "lf", defnumber, "", in, ask);
        if (reportable(number))
            break;
        tone(alerthz, alertms);
    }
    number = std::fabs(number);
    e.v = number;
    return e;
}

static ratapprox::real askaccuracy(const settings &s, std::FILE *in, std::FILE *ask)
{
    if (s.exact) {
        mpq_class pct;
        while (!askexact("Desired approximation accuracy", accuracytext, defaccuracytext, true,
                         pct, in, ask))
            tone(alerthz, alertms);
        return {nearest(pct), pct};
    }
    for (;;) {
        vin("Desired approximation accuracy", &accuracy, sizeof accuracy, "lf", defaccuracy,
            "%", in, ask);
        if (accuracyok(accuracy))
            break;
        tone(alerthz, alertms);
    }
    return {accuracy, {}};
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

// The dialogue's state after its answer, as its own steps leave it: the parts of the
// number, and the reduced fraction in approx's num and den (32-bit on this path).
static void keep(const ratapprox::approximation &a, const ratapprox::request &r)
{
    number = a.number.value;
    accuracy = r.accuracy.value;
    ipart = std::trunc(number);
    fpart = number - ipart;
    const std::string &p = a.frac.num, &q = a.frac.den;
    std::from_chars(p.data(), p.data() + p.size(), num);
    std::from_chars(q.data(), q.data() + q.size(), den);
    divisor = gcd(num, den);
}
