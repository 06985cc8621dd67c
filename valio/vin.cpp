// vin: prompt for a typed value with a default and read it from one line.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "format.h"
#include "valio.h"

static std::string readline(std::FILE *in, std::FILE *out);
static std::uint32_t lowbits(double def);
static void scanint(const std::string &line, std::uint32_t &bits);
static void scanreal(std::int8_t code, const std::string &line, double &d);
template <class T>
static void store(void *addr, T v);
static void put(std::int8_t code, void *addr, std::uint32_t bits, double d);
static void askstr(char *text, std::size_t size, std::FILE *in, std::FILE *out);
static void vinerror(std::FILE *out);

// One line from in, whatever its length, without its newline. The end of the input or
// an error before the first character gives the empty line; a last line without a
// newline is a line.
static std::string readline(std::FILE *in, std::FILE *out)
{
    std::string line;
    int c;
    while ((c = std::getc(in)) != EOF && c != '\n')
        line += static_cast<char>(c);
    // A terminal echoes the newline that ends an answer, but nothing for the end of
    // input (Ctrl-D): end the prompt's line here, or the next prompt would run on after
    // it. A pipe echoes nothing, so its transcript stays as it is.
    if (c == EOF && isatty(fileno(in)))
        std::fputc('\n', out);
    return line;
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
// for unsigned codes too), accumulated in 32 bits with wrap-around, into bits; bits is
// left alone when no digit follows.
static void scanint(const std::string &line, std::uint32_t &bits)
{
    std::size_t i = 0;
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
        ++i;
    bool neg = false;
    if (i < line.size() && (line[i] == '+' || line[i] == '-'))
        neg = line[i++] == '-';
    std::uint32_t v = 0;
    std::size_t start = i;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
        v = v * 10 + static_cast<std::uint32_t>(line[i] - '0');
    if (i > start)
        bits = neg ? 0 - v : v;
}

// The longest numeric prefix of line, after white space, as a float (vfloat) or a
// double, into d; d is left alone when there is none.
static void scanreal(std::int8_t code, const std::string &line, double &d)
{
    const char *s = line.c_str();
    char *end = nullptr;
    if (code == vfloat) {
        float f = std::strtof(s, &end);
        if (end != s)
            d = static_cast<double>(f);
    } else {
        double v = std::strtod(s, &end);
        if (end != s)
            d = v;
    }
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
    std::string line = readline(in, out);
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

void vin(const char *label, void *addr, std::size_t size, const char *spec, double def,
         const char *unit, std::FILE *in, std::FILE *out)
{
    // Steps 1 to 3: the label, the tail (the unit is the caller's, so of any length), the
    // code. A misuse is found after the label, so the message lands inside the brackets.
    std::fputs(label, out);
    std::fputs(" [", out);
    std::string tail = *unit ? " " + std::string(unit) + "] ? " : "] ? ";
    std::int8_t code = cf(spec, out);
    if (code < 0) {
        vinerror(out);
        return;
    }
    // The string prompt does not use the spec's format; every other code shows its
    // default with vpr, so the spec must pass vpr's check.
    fmtparts parts;
    if (size < storage(code) ||
        (code != vstr && !cutformat(code, vprformat(code, spec, 0), parts))) {
        cferror(out);
        vinerror(out);
        return;
    }

    // Step 4: the string
    if (code == vstr) {
        askstr(static_cast<char *>(addr), size, in, out);
        return;
    }

    // Step 5: the default in the code's own storage, shown in the spec's own form; a spec
    // with a newline ends the line before the tail
    std::array<unsigned char, sizeof(double)> copy{};
    std::uint32_t bits = lowbits(def);
    put(code, copy.data(), bits, def);
    vpr("", copy.data(), storage(code), spec, out);
    std::fputs(tail.c_str(), out);
    std::fflush(out);  // the whole prompt is on the console before the read waits

    // The answer replaces what it scans to; an answer that does not scan leaves the
    // default in bits and def, and so stores the default
    std::string line = readline(in, out);
    if (code == vchar) {
        if (!line.empty())
            bits = static_cast<unsigned char>(line[0]);
    } else if (code == vfloat || code == vdouble) {
        scanreal(code, line, def);
    } else {
        scanint(line, bits);
    }
    put(code, addr, bits, def);
}
