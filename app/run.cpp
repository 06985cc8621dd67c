// The dialogue from top to bottom: screen, title, number, accuracy, the approximation and
// its report, with and without --exact alike; they differ in how a prompt's answer is
// read, which app/read.h and the library decide.
#include "run.h"

#include "device.h"
#include "output.h"
#include "read.h"
#include "report.h"
#include "valio.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

static const char title[] = "RATIONAL FRACTION APPROXIMATION\n\n";
constexpr double defaccuracy = 0.01;  // in percent
// The prompts that keep their answers as text show the default's text; the string
// prompt has no unit of its own, so the unit stands in the default's text, where the
// dialogue's prompt shows it, "[0.01 %]".
static const char defnumbertext[] = "3.14159";
static const char defaccuracytext[] = "0.01 %";
constexpr std::int16_t alerthz = 440;
constexpr std::int32_t alertms = 100;

// As much of a line as vin keeps, and the NUL.
constexpr std::size_t textcap = linecap + 1;
static std::array<char, textcap> numbertext;
static std::array<char, textcap> accuracytext;

static entry asknumber(const settings &s, const ratapprox::readmode &m, std::FILE *in, std::FILE *ask,
                       std::string &answer);
static mpq_class askaccuracy(const settings &s, std::FILE *in, std::FILE *ask);
static bool askpercent(mpq_class &pct, std::FILE *in, std::FILE *ask);
static bool decided(std::FILE *err, const ratapprox::request &r, const entry &e,
                    const char *where, const char *text, reply &x);

int run(const settings &s, std::FILE *in, std::FILE *out, std::FILE *ask, std::FILE *err)
{
    if (!ask)
        ask = out;

    // A bad argument is refused before the screen is touched, so that nothing but the
    // message is written.
    ratapprox::readmode m = modeof(s, true);
    entry e;
    if (s.operand) {
        e = ratapprox::read(s.operand, m);
        if (!e.ok) {
            refuse(err, m, true, "argument", shown(s.operand).c_str(), e);
            return exitusage;
        }
    }
    scrinit(out);
    std::fputs(title, out);
    std::fflush(out);  // out before a prompt waits, also when the prompts go elsewhere
    std::string answertext;  // the prompt's answer, for a message about it
    if (!s.operand)
        e = asknumber(s, m, in, ask, answertext);
    ratapprox::request r = s.req;
    if (asksaccuracy(s))
        r.accuracy = askaccuracy(s, in, ask);
    // The dialogue's own way reports the number's magnitude, as it always has; the ways
    // that choose otherwise keep the sign.
    bool own = r.how == ratapprox::way::firstwithin && !r.within &&
               r.only == ratapprox::side::either;
    if (own && !s.exact)
        e.value = std::fabs(e.value);
    if (own && !s.exact && e.aswritten)  // a length's exact value, which it is chosen on
        *e.aswritten = abs(*e.aswritten);

    reply x;
    if (!decided(err, r, e, s.operand ? "argument" : "number",
                 s.operand ? s.operand : answertext.c_str(), x))
        return exitfail;
    if (!x.a.met)
        unmet(err, "", x.a, r.how);
    if (x.a.far)
        far(err, "", x.a);
    errno = 0;  // for flushed: a write that fails says why here
    report(out, x);
    return flushed(out, err, "cannot write the report") ? exitok : exitfail;
}

// e approximated as r asks, into x; false, after its message on err naming text, where
// the expression's approximation could not be decided or its value is outside a domain.
static bool decided(std::FILE *err, const ratapprox::request &r, const entry &e,
                    const char *where, const char *text, reply &x)
{
    std::string why;
    x = answer(r, e, why);
    if (why.empty())
        return true;
    noexpression(err, where, shown(text).c_str(), why.c_str());
    return false;
}

// The number prompt keeps its answer as text, so that a fraction or a mixed number can
// be read from it as from the argument. An answer that holds no number takes the default,
// as any prompt of the dialogue does; one that does, but cannot be reported (too large,
// or over a denominator of 0), is refused like an accuracy out of range, and under
// --exact so is anything but a number. The answer taken goes into answer.
static entry asknumber(const settings &s, const ratapprox::readmode &m, std::FILE *in, std::FILE *ask,
                       std::string &answer)
{
    // Under --exact the answer may be as long as the longest number's text, and is kept
    // whole up to that, in a text made for the run's one prompt.
    std::vector<char> exacttext;
    std::span<char> buf = numbertext;
    if (s.exact) {
        exacttext.resize(ratapprox::maxtext + 1);
        buf = exacttext;
    }
    for (;;) {
        std::snprintf(buf.data(), buf.size(), "%s", defnumbertext);
        vin("Number to approximate", buf.data(), buf.size(), "s", 0.0, "", in, ask);
        std::string_view text = buf.data();
        // A text that fills what vin keeps of a line may have been cut, and a number of
        // the longest kind comes to less than that: no whole number under --exact is so
        // long. The dialogue reads the front of the line, as it reads any answer.
        entry e;
        if (!s.exact || text.size() < buf.size() - 1)
            e = ratapprox::read(text, m);
        if (!s.exact && !e.found)
            e = ratapprox::read(defnumbertext, m);
        if (e.ok) {
            answer = text;
            return e;
        }
        tone(alerthz, alertms);
    }
}

static mpq_class askaccuracy(const settings &s, std::FILE *in, std::FILE *ask)
{
    if (s.exact) {
        mpq_class pct;
        while (!askpercent(pct, in, ask))
            tone(alerthz, alertms);
        return pct;
    }
    double accuracy = 0.0;  // the accuracy in percent, as the prompt reads it
    for (;;) {
        vin("Desired approximation accuracy", &accuracy, sizeof accuracy, "lf", defaccuracy,
            "%", in, ask);
        if (std::isfinite(accuracy) && ratapprox::accuracyok(mpq_class(accuracy)))
            break;
        tone(alerthz, alertms);
    }
    return mpq_class(accuracy);  // the double the dialogue works in, exactly
}

// The accuracy prompt under --exact, its answer kept as text: the default shown as the
// dialogue shows it, and an empty answer taking it. False when the answer is no accuracy
// from 0 to 100, or was cut (see asknumber); the caller sounds the tone and asks again.
static bool askpercent(mpq_class &pct, std::FILE *in, std::FILE *ask)
{
    std::snprintf(accuracytext.data(), accuracytext.size(), "%s", defaccuracytext);
    vin("Desired approximation accuracy", accuracytext.data(), accuracytext.size(), "s", 0.0,
        "", in, ask);
    return std::strlen(accuracytext.data()) < linecap && readpercent(accuracytext.data(), pct);
}
