// The text report and the JSON line, both printed from one approximation.
#include "report.h"

#include "valio.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstring>

static void putwide(std::FILE *out, unsigned __int128 v);
static void putreal(std::FILE *out, double v);

void report(std::FILE *out, const approximation &a)
{
    std::fputs("\n", out);
    vpr("Number", &a.number, sizeof a.number, "lf\n", out);
    std::fprintf(out, "%" PRId64 " & %ld/%ld = ", a.whole, static_cast<long>(a.num),
                 static_cast<long>(a.den));
    putwide(out, a.improper);
    std::fprintf(out, "/%ld = ", static_cast<long>(a.den));
    vpr("", &a.value, sizeof a.value, "lf\n", out);
    std::fprintf(out, "Approximation Error = %lg %%\n", a.error);
}

void putjson(std::FILE *out, const approximation &a)
{
    std::fputs("{\"number\":", out);
    putreal(out, a.number);
    std::fprintf(out, ",\"integer\":%" PRId64 ",\"numerator\":%ld,\"denominator\":%ld"
                      ",\"improper_numerator\":",
                 a.whole, static_cast<long>(a.num), static_cast<long>(a.den));
    putwide(out, a.improper);
    std::fputs(",\"value\":", out);
    putreal(out, a.value);
    std::fputs(",\"error_percent\":", out);
    putreal(out, a.error);
    std::fputs(",\"accuracy_percent\":", out);
    if (std::isnan(a.accuracy))
        std::fputs("null", out);
    else
        putreal(out, a.accuracy);
    std::fputs("}\n", out);
}

bool flushed(std::FILE *out, std::FILE *err, const char *what)
{
    errno = 0;
    if (std::fflush(out) == 0 && !std::ferror(out))
        return true;
    std::fprintf(err, "ratapprox: %s: %s\n", what,
                 errno ? std::strerror(errno) : "write error");
    return false;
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

// v, finite, in the shortest form that reads back as v: at most 17 significant digits,
// a sign, a point and "e-324", well within 32 characters. JSON has no NaN or infinity,
// and the run never makes one (the number is reportable, the error within 100 %).
static void putreal(std::FILE *out, double v)
{
    std::array<char, 32> text;
    auto [end, ec] = std::to_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || !std::isfinite(v)) {
        std::fputs("null", out);
        return;
    }
    std::fwrite(text.data(), 1, static_cast<std::size_t>(end - text.data()), out);
}
