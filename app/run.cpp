// The run from top to bottom: screen, number, accuracy, expansion, reduction, report.
#include "run.h"

#include "approx.h"
#include "device.h"
#include "notation.h"
#include "valio.h"

#include <array>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

// The approximation state of the run (terms, num and den belong to approx).
double number;          // the value to approximate; made non-negative before use
double accuracy;        // the accuracy in percent as entered, then the tolerance
double ipart;           // integer part of number, truncated toward zero
double fpart;           // fractional part, number - ipart
std::int32_t divisor;   // greatest common divisor of num and den
double afrac;           // num / den after reduction
double approx;          // ipart + afrac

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

static bool reportable(double v);
static int argnumber(const char *arg, std::FILE *err);
static void asknumber(std::FILE *in, std::FILE *out);
static void askaccuracy(std::FILE *in, std::FILE *out);
static void approximate();
static void report(std::FILE *out);
static void putwide(std::FILE *out, unsigned __int128 v);

int run(int argc, char **argv, std::FILE *in, std::FILE *out, std::FILE *err, std::FILE *ask)
{
    std::FILE *prompts = ask ? ask : out;
    number = accuracy = ipart = fpart = afrac = approx = 0.0;
    divisor = 1;

    // A bad argument is refused before the screen is touched, so that nothing but the
    // message is written.
    if (argc > 1) {
        int status = argnumber(argv[1], err);
        if (status != exitok)
            return status;
    }
    scrinit(out);
    std::fputs(title, out);
    std::fflush(out);  // out before a prompt waits, also when the prompts go elsewhere
    if (argc <= 1)
        asknumber(in, prompts);
    askaccuracy(in, prompts);
    approximate();
    report(out);

    errno = 0;
    if (std::fflush(out) != 0 || std::ferror(out)) {
        // A lost report must not look like a finished one.
        std::fprintf(err, "ratapprox: cannot write the report: %s\n",
                     errno ? std::strerror(errno) : "write error");
        return exitwrite;
    }
    return exitok;
}

// Whether v has an integer part that a 64-bit integer holds; false for NaN and infinity.
static bool reportable(double v)
{
    return std::fabs(v) < toolarge;
}

// The number from the first argument: its longest numeric prefix, as strtod reads it,
// its integer digits grouped by commas or not.
static int argnumber(const char *arg, std::FILE *err)
{
    char *end = nullptr;
    std::string plain = ungroup(arg);
    double v = std::strtod(plain.c_str(), &end);
    if (end == plain.c_str()) {
        std::fprintf(err, "ratapprox: argument '%s': no number in it\n", arg);
        return exitusage;
    }
    if (!reportable(v)) {
        const char *why = std::isnan(v) ? "not a number"
                                        : "too large: the whole part must be below 2^63";
        // What was read, in full: 9223372036854775807 reads as 2^63, and only so is it
        // too large.
        if (std::isfinite(v))
            std::fprintf(err, "ratapprox: argument '%s': reads as %.0f, %s\n", arg, v, why);
        else
            std::fprintf(err, "ratapprox: argument '%s': %s\n", arg, why);
        return exitusage;
    }
    number = std::fabs(v);
    return exitok;
}

// A number that cannot be reported is refused like an accuracy out of range.
static void asknumber(std::FILE *in, std::FILE *out)
{
    for (;;) {
        vin("Number to approximate", &number, sizeof number, "lf", defnumber, "", in, out);
        if (reportable(number))
            break;
        tone(alerthz, alertms);
    }
    number = std::fabs(number);
}

static void askaccuracy(std::FILE *in, std::FILE *out)
{
    for (;;) {
        vin("Desired approximation accuracy", &accuracy, sizeof accuracy, "lf", defaccuracy,
            "%", in, out);
        if (accuracy >= 0.0 && accuracy <= maxaccuracy)  // NaN fails both and is refused
            break;
        tone(alerthz, alertms);
    }
    accuracy = static_cast<double>(ext(accuracy) * ext(pcttofrac));
}

static void approximate()
{
    ipart = std::trunc(number);
    fpart = number - ipart;  // exact
    contfrac(fpart, accuracy);
    divisor = gcd(num, den);
    num = num / divisor;  // convergents are in lowest terms; kept as a safeguard
    den = den / divisor;
    afrac = static_cast<double>(static_cast<long double>(num) / den);
    approx = static_cast<double>(ext(ipart) + ext(afrac));
}

static void report(std::FILE *out)
{
    std::fputs("\n", out);
    vpr("Number", &number, sizeof number, "lf\n", out);

    // The whole part and the improper numerator are wide enough for every reportable
    // number: the whole part is below 2^63 and the denominator below 2^31, so the
    // numerator stays below 2^94.
    auto whole = static_cast<std::int64_t>(ipart);
    std::fprintf(out, "%" PRId64 " & %ld/%ld = ", whole, static_cast<long>(num),
                 static_cast<long>(den));
    putwide(out, static_cast<unsigned __int128>(whole) * static_cast<unsigned>(den) +
                     static_cast<unsigned>(num));
    std::fprintf(out, "/%ld = ", static_cast<long>(den));
    vpr("", &approx, sizeof approx, "lf\n", out);

    // Relative to the fractional part alone; a whole number is exact.
    double error = 0.0;
    if (fpart != 0.0)
        error = static_cast<double>((ext(afrac) - ext(fpart)) * ext(fractopct) / ext(fpart));
    std::fprintf(out, "Approximation Error = %lg %%\n", error);
}

// v in decimal: 39 digits and a NUL hold any 128-bit value.
static void putwide(std::FILE *out, unsigned __int128 v)
{
    std::array<char, 40> text;
    std::size_t i = text.size();
    text[--i] = '\0';
    do {
        text[--i] = static_cast<char>('0' + static_cast<int>(v % 10));
        v /= 10;
    } while (v != 0);
    std::fputs(&text[i], out);
}
