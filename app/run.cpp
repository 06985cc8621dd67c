// The dialogue from top to bottom: screen, number, accuracy, expansion, reduction, report.
#include "run.h"

#include "approx.h"
#include "device.h"
#include "exact.h"
#include "notation.h"
#include "report.h"
#include "valio.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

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
static fraction reduced(std::int32_t p, std::int32_t q);
static void tabulate(int n, std::vector<row> &table);

int run(const settings &s, std::FILE *in, std::FILE *out, std::FILE *ask, std::FILE *err)
{
    if (s.exact)
        return exactrun(s, in, out, ask, err);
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
            refusal(err, "argument", printable(s.number).c_str(), v, found);
            return exitusage;
        }
        number = std::fabs(v);
    }
    if (!s.json) {
        scrinit(out);
        std::fputs(title, out);
        std::fflush(out);  // out before a prompt waits, also when the prompts go elsewhere
    }
    if (!s.number)
        asknumber(in, ask);
    accuracy = s.accuracy;
    if (asksaccuracy(s))
        askaccuracy(in, ask);

    approximation a = approximate(s, number, accuracy);
    if (!a.met)
        unmet(err, "", a.accuracy);
    errno = 0;  // for flushed: a write that fails says why here
    if (s.json)
        putjson(out, a);
    else
        report(out, a);
    return flushed(out, err, "cannot write the report") ? exitok : exitfail;
}

approximation approximate(const settings &s, double x, double pct)
{
    number = x;
    accuracy = pct;
    tolerance = static_cast<double>(ext(accuracy) * ext(pcttofrac));
    ipart = std::trunc(number);
    fpart = number - ipart;  // exact
    if (s.choose != bydialogue)
        return choose(s, number, tolerance);

    int n = contfrac(fpart, tolerance);
    approximation a;
    a.number = number;
    a.accuracy = accuracy;
    divisor = gcd(num, den);
    // convergents are in lowest terms: the division is kept as a safeguard
    a.frac = reduced(num / divisor, den / divisor);
    afrac = static_cast<double>(static_cast<long double>(a.frac.num) / a.frac.den);
    value = a.frac.value;
    a.tabled = s.convergents;
    if (s.convergents)
        tabulate(n, a.table);
    return a;
}

// The fraction p/q of the fractional part as the report shows it, worked out as the
// dialogue works out its answer.
static fraction reduced(std::int32_t p, std::int32_t q)
{
    fraction f;
    f.whole = static_cast<std::int64_t>(ipart);
    f.num = p;
    f.den = q;
    f.improper = static_cast<unsigned __int128>(f.whole) * static_cast<unsigned>(q) +
                 static_cast<unsigned>(p);
    double part = static_cast<double>(static_cast<long double>(p) / q);
    f.value = static_cast<double>(ext(ipart) + ext(part));
    // Relative to the fractional part alone; a whole number is exact.
    if (fpart != 0.0)
        f.error = static_cast<double>((ext(part) - ext(fpart)) * ext(fractopct) / ext(fpart));
    return f;
}

// The dialogue's own way to its answer, the convergents of its n terms, with the error
// figures of its report, so that the table shows why it stopped where it did. Where no
// convergent fits (a whole number, or a fraction below 2^-31), the answer 0/1 gets a
// row of its own, so that the chosen one is always there.
static void tabulate(int n, std::vector<row> &table)
{
    for (int k = 0; k < n; k++) {
        std::int32_t p = 0, q = 1;
        convergent(static_cast<std::int16_t>(k), &p, &q);  // fits: contfrac made it
        row r;
        r.index = k;
        r.term = static_cast<std::int64_t>(terms[k]);  // at most q, below 2^31
        r.frac = reduced(p, q);
        r.chosen = k == n - 1;
        table.push_back(r);
    }
    if (n == 0) {
        row r;
        r.side = "chosen";
        r.frac = reduced(0, 1);
        r.chosen = true;
        table.push_back(r);
    }
}

bool reportable(double v)
{
    return std::fabs(v) < toolarge;
}

bool usesaccuracy(const settings &s)
{
    return s.choose == bydialogue || s.choose == bysimplest;
}

bool asksaccuracy(const settings &s)
{
    return usesaccuracy(s) && !s.hasaccuracy && !s.json;
}

bool accuracyok(double pct)
{
    return pct >= 0.0 && pct <= maxaccuracy;  // NaN fails both and is refused
}

void unmet(std::FILE *err, const char *where, double pct)
{
    std::fprintf(err, "ratapprox: %s%sno fraction with a 32-bit denominator is within "
                      "%lg %%: the nearest is reported\n", where, *where ? " " : "", pct);
}

void refusal(std::FILE *err, const char *where, const char *text, double v, bool found)
{
    const char *why = !found ? "no number in it"
                      : std::isnan(v) ? "not a number"
                                      : "too large: the whole part must be below 2^63";
    // What was read, in full: 9223372036854775807 reads as 2^63, and only so is it too
    // large.
    if (found && std::isfinite(v))
        std::fprintf(err, "ratapprox: %s '%s': reads as %.0f, %s\n", where, text, v, why);
    else
        std::fprintf(err, "ratapprox: %s '%s': %s\n", where, text, why);
}

bool readnumber(const char *text, double *v)
{
    std::string plain = ungroup(text);
    char *end = nullptr;
    double d = std::strtod(plain.c_str(), &end);
    if (end == plain.c_str())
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

std::string printable(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f) {
            out += text[i++];
            continue;
        }
        // A UTF-8 character: its length from the lead byte, and its code point, which must
        // take all of that length (no overlong form), be no surrogate, end by U+10FFFF and
        // lie above the C1 controls.
        std::size_t len = c >= 0xf0 && c < 0xf5 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 ? 2 : 0;
        if (c >= 0xf5)
            len = 0;
        std::uint32_t cp = len == 4 ? c & 0x07u : len == 3 ? c & 0x0fu : c & 0x1fu;
        bool ok = len > 0 && i + len <= text.size();
        for (std::size_t k = 1; ok && k < len; k++) {
            auto t = static_cast<unsigned char>(text[i + k]);
            ok = (t & 0xc0) == 0x80;
            cp = cp << 6 | (t & 0x3fu);
        }
        static const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        ok = ok && cp >= least[len] && cp >= 0xa0 && cp <= 0x10ffff &&
             !(cp >= 0xd800 && cp <= 0xdfff);
        if (ok) {
            out.append(text.substr(i, len));
            i += len;
        } else {
            out += '?';
            i++;
        }
    }
    return out;
}
