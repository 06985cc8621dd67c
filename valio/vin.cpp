// vin: prompt for a typed value with a default and read it from one line.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <unistd.h>

#include "chars.h"
#include "format.h"
#include "notation.h"
#include "valio.h"

static std::int8_t checkspec(const char *spec, std::size_t size, std::FILE *out);
static void showdefault(std::int8_t code, const char *spec, double def, const char *unit,
                        std::FILE *out);
static std::string readline(std::FILE *in, std::FILE *out, std::size_t cap = linecap);
static void putanswer(std::int8_t code, const std::string &line, double def, void *addr);
static std::uint32_t lowbits(double def);
static std::optional<std::uint32_t> scanint(const std::string &line);
static std::optional<double> scanreal(std::int8_t code, const std::string &line);
template <class T>
static void store(void *addr, T v);
static void put(std::int8_t code, void *addr, std::uint32_t bits, double d);
static void askstr(char *text, std::size_t size, std::FILE *in, std::FILE *out);
static void vinerror(std::FILE *out);

void vin(const char *label, void *addr, std::size_t size, const char *spec, double def,
         const char *unit, std::FILE *in, std::FILE *out)
{
    // The label goes out before the spec is checked, so a misuse's message lands inside
    // the brackets.
    std::fputs(label, out);
    std::fputs(" [", out);
    std::int8_t code = checkspec(spec, size, out);
    if (code < 0)
        return;
    if (code == vstr) {
        askstr(static_cast<char *>(addr), size, in, out);
        return;
    }
    showdefault(code, spec, def, unit, out);
    std::string line = readline(in, out);
    putanswer(code, line, def, addr);
}

// The type code of spec for a variable of size bytes, or -1 after the misuse lines. The
// string prompt does not use the spec's format; every other code shows its default with
// vpr, so the spec must pass vpr's check.
static std::int8_t checkspec(const char *spec, std::size_t size, std::FILE *out)
{
    std::int8_t code = cf(spec, out);
    if (code < 0) {
        vinerror(out);
        return -1;
    }
    fmtparts parts;
    if (size < storage(code) ||
        (code != vstr && !cutformat(code, vprformat(code, spec, 0), parts))) {
        cferror(out);
        vinerror(out);
        return -1;
    }
    return code;
}

// The rest of the prompt after "label [": the default in the storage of code, shown in
// the spec's own form (a spec with a newline ends the line there), then the unit, when
// there is one, and "] ? ". Flushed: the whole prompt is on the console before the read
// waits.
static void showdefault(std::int8_t code, const char *spec, double def, const char *unit,
                        std::FILE *out)
{
    std::array<unsigned char, sizeof(double)> copy{};
    put(code, copy.data(), lowbits(def), def);
    vpr("", copy.data(), storage(code), spec, out);
    if (*unit) {
        std::fputc(' ', out);
        std::fputs(unit, out);  // the caller's, of any length
    }
    std::fputs("] ? ", out);
    std::fflush(out);
}

// One line from in, without its newline, cut to its first cap bytes; the rest of a
// longer line is read to the newline and dropped. The end of the input or an error
// before the first character gives the empty line; a last line without a newline is a
// line.
static std::string readline(std::FILE *in, std::FILE *out, std::size_t cap)
{
    std::string line;
    int c;
    while ((c = std::getc(in)) != EOF && c != '\n')
        if (line.size() < cap)
            line += static_cast<char>(c);
    // A terminal echoes the newline that ends an answer, but nothing for the end of
    // input (Ctrl-D): end the prompt's line here, or the next prompt would run on after
    // it. A pipe echoes nothing, so its transcript stays as it is.
    if (c == EOF && isatty(fileno(in)))
        std::fputc('\n', out);
    return line;
}

// Store at addr, in the storage of code, what line answers: its first character for
// vchar, the number it begins with for the other codes, its integer digits grouped by
// commas or not, as vpr shows them ("1,234.5"); def, as the prompt showed it, when the
// line holds no such answer.
static void putanswer(std::int8_t code, const std::string &line, double def, void *addr)
{
    if (code == vchar) {
        put(code, addr, line.empty() ? lowbits(def) : static_cast<unsigned char>(line[0]), def);
        return;
    }
    std::string plain = ungroup(line);
    if (code == vfloat || code == vdouble)
        put(code, addr, 0, scanreal(code, plain).value_or(def));
    else
        put(code, addr, scanint(plain).value_or(lowbits(def)), def);
}

// def truncated toward zero, its low 32 bits. Defined for every double: the remainder
// by 2^32 is exact and lies within (-2^32, 2^32), so 1e300 or -1e20 converts without
// leaving the range; an infinity or NaN gives 0.
static std::uint32_t lowbits(double def)
{
    if (!std::isfinite(def))
        return 0;
    double r = std::fmod(std::trunc(def), 4294967296.0);
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(r));
}

// A decimal integer at the front of line, after white space and an optional sign (taken
// for unsigned codes too), accumulated in 32 bits with wrap-around; none when no digit
// follows.
static std::optional<std::uint32_t> scanint(const std::string &line)
{
    std::size_t i = 0;
    while (i < line.size() && isblank6(line[i]))
        ++i;
    bool neg = false;
    if (i < line.size() && (line[i] == '+' || line[i] == '-'))
        neg = line[i++] == '-';
    std::uint32_t v = 0;
    std::size_t start = i;
    for (; i < line.size() && isdigit09(line[i]); ++i)
        v = v * 10 + static_cast<std::uint32_t>(line[i] - '0');
    if (i == start)
        return std::nullopt;
    return neg ? 0 - v : v;
}

// The longest numeric prefix of line, after white space, as a float (vfloat) or a
// double; none when there is none.
static std::optional<double> scanreal(std::int8_t code, const std::string &line)
{
    const char *s = line.c_str();
    char *end = nullptr;
    double v = code == vfloat ? static_cast<double>(std::strtof(s, &end)) : std::strtod(s, &end);
    if (end == s)
        return std::nullopt;
    return v;
}

// memcpy, so that neither the caller's variable nor vin's byte copy need be aligned
template <class T>
static void store(void *addr, T v)
{
    std::memcpy(addr, &v, sizeof v);
}

// Store at addr, in the storage of code: the low bits of bits for the character and
// integer codes, d rounded to single for vfloat (beyond its range, an infinity), d
// itself for vdouble.
static void put(std::int8_t code, void *addr, std::uint32_t bits, double d)
{
    switch (code) {
    case vchar:
    case vbyte:
        store(addr, static_cast<std::int8_t>(bits));
        break;
    case vubyte:
        store(addr, static_cast<std::uint8_t>(bits));
        break;
    case vint:
        store(addr, static_cast<std::int16_t>(bits));
        break;
    case vuint:
        store(addr, static_cast<std::uint16_t>(bits));
        break;
    case vlong:
        store(addr, static_cast<std::int32_t>(bits));
        break;
    case vulong:
        store(addr, bits);
        break;
    case vfloat:
        store(addr, static_cast<float>(d));
        break;
    case vdouble:
        store(addr, d);
        break;
    default:
        break;
    }
}

// The string prompt: the current text (at most size bytes of it) is the default, and a
// non-empty answer replaces it, cut to size - 1 bytes and a NUL.
static void askstr(char *text, std::size_t size, std::FILE *in, std::FILE *out)
{
    std::fwrite(text, 1, strnlen(text, size), out);
    std::fputs("] ? ", out);
    std::fflush(out);
    std::string line = readline(in, out, std::max(linecap, size - 1));
    if (line.empty())
        return;
    std::size_t n = std::min(line.size(), size - 1);
    std::memcpy(text, line.data(), n);
    text[n] = '\0';
}

static void vinerror(std::FILE *out)
{
    std::fputs("VIN ERROR\n", out);
}
