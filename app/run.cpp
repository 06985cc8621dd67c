// The dialogue from top to bottom: screen, number, accuracy, expansion, reduction, report.
#include "run.h"

#include "approx.h"
#include "device.h"
#include "report.h"
#include "valio.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

// The approximation state of the run (terms, num and den belong to approx).
double number;          // the value to approximate; made non-negative before use
double accuracy;        // the accuracy in percent, from the prompt or the command line
double tolerance;       // accuracy * 0.01, the bound contfrac stops within
double ipart;           // integer part of number, truncated toward zero
double fpart;           // fractional part, number - ipart
std::int32_t divisor;   // greatest common divisor of num and den
double afrac;           // the reduced fraction's value
double value;           // ipart + afrac

static const char title[] = "RATIONAL FRACTION APPROXIMATION\n\n";
constexpr double defnumber = 3.14159;
constexpr double defaccuracy = 0.01;  // in percent
constexpr double maxaccuracy = 100.0;
constexpr double pcttofrac = 0.01;
constexpr double fractopct = 100.0;
constexpr std::int16_t alerthz = 440;
constexpr std::int32_t alertms = 100;
// 2^63: the integer part of a larger number cannot be held in a 64-bit integer, so no
// mixed number can be printed for it.
constexpr double toolarge = 9223372036854775808.0;

static void asknumber(std::FILE *in, std::FILE *ask);
static void askaccuracy(std::FILE *in, std::FILE *ask);

int run(const settings &s, std::FILE *in, std::FILE *out, std::FILE *ask, std::FILE *err)
{
    number = accuracy = tolerance = ipart = fpart = afrac = value = 0.0;
    divisor = 1;
    if (!ask)
        ask = out;

    // A bad argument is refused before the screen is touched, so that nothing but the
    // message is written.
    if (s.number) {
        double v = 0.0;
        bool found = readnumber(s.number, &v);
        if (!found || !reportable(v)) {
            refusal(err, "argument", s.number, v, found);
            return exitusage;
        }
        number = std::fabs(v);
    }
    if (!s.json) {
        scrinit(out);
        std::fputs(title, out);
    }
    if (!s.number)
        asknumber(in, ask);
    accuracy = s.accuracy;
    if (!s.hasaccuracy && !s.json)  // JSON is for programs: it never asks
        askaccuracy(in, ask);

    approximation a = approximate(number, accuracy);
    if (s.json)
        putjson(out, a);
    else
        report(out, a);
    return flushed(out, err, "cannot write the report") ? exitok : exitfail;
}

approximation approximate(double x, double pct)
{
    number = x;
    accuracy = pct;
    tolerance = static_cast<double>(ext(accuracy) * ext(pcttofrac));
    ipart = std::trunc(number);
    fpart = number - ipart;  // exact
    contfrac(fpart, tolerance);

    approximation a;
    a.number = number;
    a.accuracy = accuracy;
    divisor = gcd(num, den);
    a.num = num / divisor;  // convergents are in lowest terms; kept as a safeguard
    a.den = den / divisor;
    afrac = static_cast<double>(static_cast<long double>(a.num) / a.den);
    value = static_cast<double>(ext(ipart) + ext(afrac));
    a.value = value;
    // The whole part and the improper numerator are wide enough for every reportable
    // number: the whole part is below 2^63 and the denominator below 2^31, so the
    // numerator stays below 2^94.
    a.whole = static_cast<std::int64_t>(ipart);
    a.improper = static_cast<unsigned __int128>(a.whole) * static_cast<unsigned>(a.den) +
                 static_cast<unsigned>(a.num);
    // Relative to the fractional part alone; a whole number is exact.
    if (fpart != 0.0)
        a.error = static_cast<double>((ext(afrac) - ext(fpart)) * ext(fractopct) / ext(fpart));
    return a;
}

bool reportable(double v)
{
    return std::fabs(v) < toolarge;
}

bool accuracyok(double pct)
{
    return pct >= 0.0 && pct <= maxaccuracy;  // NaN fails both and is refused
}

void refusal(std::FILE *err, const char *where, const char *text, double v, bool found)
{
    const char *why = !found ? "no number in it"
                      : std::isnan(v) ? "not a number"
                                      : "too large: the whole part must be below 2^63";
    std::fprintf(err, "ratapprox: %s '%s': %s\n", where, text, why);
}

bool readnumber(const char *text, double *v)
{
    char *end = nullptr;
    double d = std::strtod(text, &end);
    if (end == text)
        return false;
    *v = d;
    return true;
}

// A number that cannot be reported is refused like an accuracy out of range.
static void asknumber(std::FILE *in, std::FILE *ask)
{
    for (;;) {
        vin("Number to approximate", &number, sizeof number, "lf", defnumber, "", in, ask);
        if (reportable(number))
            break;
        tone(alerthz, alertms);
    }
    number = std::fabs(number);
}

static void askaccuracy(std::FILE *in, std::FILE *ask)
{
    for (;;) {
        vin("Desired approximation accuracy", &accuracy, sizeof accuracy, "lf", defaccuracy,
            "%", in, ask);
        if (accuracyok(accuracy))
            break;
        tone(alerthz, alertms);
    }
}
