// fuzz_run: the whole dialogue in-process, its argument and its answers taken from the
// fuzz data.
//
// Data: one flags byte, then, when its bit 0 is set, the number's text up to the next
// newline or NUL, then the answers (any bytes, NUL included). So "03.14159\n\n" answers
// both prompts and "1-2.75\n\n" passes -2.75 as the number. Bit 1 is left over from
// when a second argument could be passed; it changes nothing, so the corpus keeps its
// meaning. Bit 7, which no text seed has, takes two more bytes before the number: a mode
// byte (bit 0 --exact, bits 1 and 2 the choosing option: none, --max-denominator,
// --simplest, --denominator; bit 3 --convergents; bit 4 the accuracy 0.5 given) and the
// bound's byte b, for a bound of 1 + b * b * b.
#include "device.h"
#include "fakedevice.h"
#include "memio.h"
#include "output.h"
#include "run.h"

#include <gmpxx.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

static const char title[] = "RATIONAL FRACTION APPROXIMATION\n\n";

static void checkusage(const std::string &arg, const std::string &out, const std::string &err);
static void checkreport(const settings &s, const std::string &out, const std::string &err);
static void checkmixed(const std::string &line);
static mpz_class integer(const std::string &line, std::size_t &at, const char *after);
static void checkerror(const std::string &line);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    auto flags = take<std::uint8_t>(data, size);
    settings s;
    if (flags & 0x80) {
        auto mode = take<std::uint8_t>(data, size);
        auto b = take<std::uint8_t>(data, size);
        s.exact = mode & 1;
        s.req.how = static_cast<ratapprox::way>(mode >> 1 & 3);
        s.req.table = mode & 8;
        if (mode & 16) {
            s.hasaccuracy = true;
            s.req.accuracy = mpq_class(1, 2);
        }
        if (!usesaccuracy(s))  // only the bounded ways take a bound
            s.req.bound = 1 + b * b * b;
    }
    s.precision = fuzzbits;

    std::string number;
    bool hasnumber = flags & 1;
    if (hasnumber) {
        std::size_t n = 0;
        while (n < size && data[n] != '\n' && data[n] != 0)
            ++n;
        number.assign(reinterpret_cast<const char *>(data), n);
        std::size_t used = n < size ? n + 1 : n;
        data += used;
        size -= used;
    }
    s.operand = hasnumber ? number.c_str() : nullptr;

    std::FILE *in = openin(data, size);
    require(in != nullptr, "the input stream opens");
    memout out, err;
    openout(out);
    openout(err);
    inits.clear();
    tones.clear();
    int status = run(s, in, out.f, nullptr, err.f);
    std::fclose(in);
    std::string o = closeout(out);
    std::string e = closeout(err);

    // Output to memory cannot fail, so exitwrite is a fault here too; an expression whose
    // answer its working precision cannot decide ends the run with one line and 1.
    bool undecided = e.find("could not be decided") != std::string::npos &&
                     e.find('\n') == e.size() - 1;
    require(status == exitok || (status == exitusage && hasnumber) ||
                (status == exitfail && undecided),
            "status 0, or 2 for an argument, or 1 for an undecided expression", e);
    // Every tone the run asks for is the alert: 440 Hz, count 2711, 100 ms.
    for (const tonecall &c : tones)
        require(c.hz == 440 && c.count == tonecount(440) && c.ms == 100,
                "every tone is the alert", e);
    if (status == exitusage)
        checkusage(number, o, e);
    else if (status == exitok)
        checkreport(s, o, e);
    return 0;
}

// A refused argument: nothing on the output, one line on the error stream naming it.
static void checkusage(const std::string &arg, const std::string &out, const std::string &err)
{
    require(out.empty(), "a refused argument writes no output", out);
    require(!err.empty() && err.find('\n') == err.size() - 1, "one line of error", err);
    // as a message quotes it: cut, its control characters and stray bytes made '?'
    require(err.find(shown(arg)) != std::string::npos, "the error names the argument", err);
}

// A report: the title first, the prompts (the number's only without an argument), then
// the four lines, the error ending in " %".
static void checkreport(const settings &s, const std::string &out, const std::string &err)
{
    // only the ways within an accuracy can miss it, and only within 32 bits: the
    // dialogue's expansion when it leaves them, --simplest when nothing there is within
    const std::size_t none = std::string::npos;
    bool unmet = err.find("the expansion leaves 32 bits before it is within") != none ||
                 err.find("with a 32-bit denominator is within") != none;
    require(err.empty() || (usesaccuracy(s) && !s.exact && unmet &&
                            err.find('\n') == err.size() - 1),
            "a report writes nothing on the error stream", err);
    require(out.rfind(title, 0) == 0, "the title comes first", out);
    require(out.find("ERROR") == std::string::npos, "the run's own specs are valid", out);
    require((s.operand != nullptr) == (out.find("Number to approximate") == std::string::npos),
            "the number prompt shows exactly when there is no argument", out);

    std::size_t at = out.find("\nNumber = ");
    require(at != std::string::npos, "the report has its number line", out);
    std::size_t mixed = out.find('\n', at + 1);
    require(mixed != std::string::npos, "the number line ends", out);
    std::size_t error = out.find('\n', mixed + 1);
    require(error != std::string::npos, "the mixed-number line ends", out);
    checkmixed(out.substr(mixed + 1, error - mixed - 1));
    std::size_t end = out.find('\n', error + 1);
    require(end != std::string::npos, "the error line ends", out);
    checkerror(out.substr(error + 1, end - error));
    require(s.req.table == (end + 1 < out.size()), "a table follows only when asked for",
            out);
}

// "W & p/q = N/q = ...": p/q in lowest terms with 0 <= p <= q, and N = W q + p exactly,
// in integers of any size (--exact has no limit).
static void checkmixed(const std::string &line)
{
    // The ways that choose the fraction and --exact keep the sign: "-2 & 3/4 = -11/4"
    // (also "-0 & 3/4 = -3/4"), on the whole part and on the improper numerator alike.
    bool negative = line.rfind('-', 0) == 0;
    std::size_t at = negative;
    mpz_class whole = integer(line, at, " & ");
    mpz_class p = integer(line, at, "/");
    mpz_class q = integer(line, at, " = ");
    require((line.compare(at, 1, "-") == 0) == negative, "one sign for both forms", line);
    at += negative;
    mpz_class n = integer(line, at, "/");
    mpz_class q2 = integer(line, at, " = ");
    require(whole >= 0 && q >= 1 && p >= 0 && p <= q && q2 == q, "0 <= p <= q, q >= 1", line);
    require(gcd(p, q) == 1, "the fraction is in lowest terms", line);
    require(n == whole * q + p, "the improper numerator is W q + p", line);
}

// The decimal digits of line at at (at least one) and then the text after, moving at
// past both.
static mpz_class integer(const std::string &line, std::size_t &at, const char *after)
{
    std::size_t end = line.find_first_not_of("0123456789", at);
    if (end == std::string::npos)
        end = line.size();
    require(end > at, "an integer", line);
    mpz_class v(line.substr(at, end - at), 10);
    std::size_t n = std::strlen(after);
    require(line.compare(end, n, after) == 0, after, line);
    at = end + n;
    return v;
}

// "Approximation Error = v %": a convergent is never further off than 100 %.
static void checkerror(const std::string &line)
{
    static const char head[] = "Approximation Error = ";
    require(line.rfind(head, 0) == 0, "the line after the fraction is the error", line);
    require(line.size() >= 3 && line.compare(line.size() - 3, 3, " %\n") == 0 &&
                line.find('\n') == line.size() - 1,
            "the report ends with \" %\" and a newline", line);
    double v = std::strtod(line.c_str() + sizeof head - 1, nullptr);
    require(std::fabs(v) <= 100.0, "the error lies within 100 %", line);  // false for NaN
}
