// vpr: print a typed value; and the format check it shares with vin.
#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <string_view>

#include "check.h"
#include "notation.h"
#include "valio.h"

static bool has(std::string_view text, std::string_view letters);
static bool isin(char c, std::string_view set);
static std::size_t field(std::string_view fmt, std::size_t &at);
static std::string_view lengthat(std::string_view fmt, std::size_t at);
static bool fits(std::int8_t code, std::string_view flags, bool prec, std::string_view len,
                 char letter);
static std::size_t cutconv(std::int8_t code, std::string_view fmt, std::size_t at,
                           fmtparts &parts);
static std::string renderint(const fmtparts &parts, long long v);
template <class T>
static T load(const void *addr);
static std::string rendervalue(std::int8_t code, const void *addr, std::size_t size,
                               const fmtparts &parts);
static void vprerror(std::FILE *out);

constexpr std::size_t npos = std::string_view::npos;
constexpr std::string_view flagset = "-+ #0";
// C promises at least 4095 characters from one conversion; a wider field is refused
// rather than rendered, so that no spec can ask for gigabytes.
constexpr std::size_t fieldmax = 4095;

// True when text holds any of letters.
static bool has(std::string_view text, std::string_view letters)
{
    return text.find_first_of(letters) != npos;
}

// True when c is one of set.
static bool isin(char c, std::string_view set)
{
    return set.find(c) != npos;
}

// The decimal number at fmt[at] (0 when there is none), moving at past its digits;
// fieldmax + 1 stands for anything larger.
static std::size_t field(std::string_view fmt, std::size_t &at)
{
    std::size_t n = 0;
    for (; at < fmt.size() && fmt[at] >= '0' && fmt[at] <= '9'; ++at)
        n = std::min(n * 10 + static_cast<std::size_t>(fmt[at] - '0'), fieldmax + 1);
    return n;
}

// The length modifier at fmt[at]: "hh", "h", "ll", "l", "L" or empty.
static std::string_view lengthat(std::string_view fmt, std::size_t at)
{
    std::string_view s = fmt.substr(at);
    for (std::string_view len : {"hh", "h", "ll", "l", "L"})  // the doubled ones first
        if (s.starts_with(len))
            return len;
    return {};
}

// Whether a conversion with these flags, precision, length and letter takes exactly the
// argument that code passes, without anything C leaves undefined.
static bool fits(std::int8_t code, std::string_view flags, bool prec, std::string_view len,
                 char letter)
{
    bool alt = has(flags, "#"), zero = has(flags, "0");
    switch (code) {
    case vstr:
        return letter == 's' && len.empty() && !alt && !zero;
    case vfloat:
    case vdouble:  // both pass a double: L would want a long double
        return isin(letter, "eEfFgGaA") && (len.empty() || len == "l");
    case vchar: case vbyte: case vubyte: case vint: case vuint: case vlong: case vulong:
        if (letter == 'c')  // "%lc" wants a wint_t; '#', '0' and precision are undefined
            return len.empty() && !alt && !zero && !prec;
        return isin(letter, "diouxX") && len != "L" && (!alt || isin(letter, "oxX"));
    default:
        return false;
    }
}

// Read the conversion whose '%' is fmt[at] into parts; the position after it, or npos
// when it is not a conversion that code can pass its argument to.
static std::size_t cutconv(std::int8_t code, std::string_view fmt, std::size_t at,
                           fmtparts &parts)
{
    std::size_t i = at + 1;
    // Read flags
    std::size_t nflags = std::min(fmt.find_first_not_of(flagset, i), fmt.size()) - i;
    std::string_view flags = fmt.substr(i, nflags);
    i += nflags;
    // Read field width and precision: digits only, as '*' would take an argument of its own
    if (field(fmt, i) > fieldmax)
        return npos;
    bool prec = i < fmt.size() && fmt[i] == '.';
    if (prec && field(fmt, ++i) > fieldmax)
        return npos;
    // Read length modifier and conversion letter
    std::string_view len = lengthat(fmt, i);
    i += len.size();
    if (i >= fmt.size() || !fits(code, flags, prec, len, fmt[i]))
        return npos;  // also a format that ends inside its conversion, as "%" or "%l"
    parts.longs = len == "ll" ? 2 : len == "l" ? 1 : 0;
    parts.letter = fmt[i];
    return i + 1;
}

bool cutformat(std::int8_t code, std::string_view fmt, fmtparts &parts)
{
    parts = fmtparts{};
    bool found = false;
    for (std::size_t i = 0; i < fmt.size();) {
        std::string &literal = found ? parts.after : parts.before;
        if (fmt[i] != '%') {
            literal += fmt[i++];
        } else if (i + 1 < fmt.size() && fmt[i + 1] == '%') {
            literal += '%';
            i += 2;
        } else {
            if (found)
                return false;  // a second conversion would take a second argument
            std::size_t end = cutconv(code, fmt, i, parts);
            if (end == npos)
                return false;
            parts.conv = fmt.substr(i, end - i);
            found = true;
            i = end;
        }
    }
    return found;
}

std::string vprformat(std::int8_t code, const char *spec, int nd)
{
    std::string_view s(spec);
    if (has(s, "%"))
        return std::string(s);
    std::size_t at = s.find_first_of("eEfFgG");
    // (cf gives vfloat and vdouble only to a spec that holds one of those letters)
    if ((code != vfloat && code != vdouble) || at == npos)
        return "%" + std::string(s);
    // "%.", two digits of decimals (nd is at most 10), "l", the letter and the NUL
    constexpr std::size_t convcap = 2 + 2 + 1 + 1 + 1;
    std::array<char, convcap> conv;
    [[maybe_unused]] int n = std::snprintf(conv.data(), conv.size(), "%%.%d%s%c", nd,
                                           code == vdouble ? "l" : "", s[at]);
    assert(n > 0 && static_cast<std::size_t>(n) < conv.size());
    return conv.data() + std::string(s.substr(at + 1));
}

// Render v with the integer conversion of parts, passed as the type its length modifier
// wants: int, long or long long, unsigned for o, u, x and X. long is 64 bits here, so a
// 32-bit value must never be passed to %ld as it is.
static std::string renderint(const fmtparts &parts, long long v)
{
    const char *conv = parts.conv.c_str();
    bool sign = isin(parts.letter, "dic");
    switch (parts.longs) {
    case 0:
        return sign ? render(conv, static_cast<int>(v)) : render(conv, static_cast<unsigned>(v));
    case 1:
        return sign ? render(conv, static_cast<long>(v))
                    : render(conv, static_cast<unsigned long>(v));
    default:
        return sign ? render(conv, v) : render(conv, static_cast<unsigned long long>(v));
    }
}

// The T at addr, read with memcpy: the caller's address need not be aligned for T.
template <class T>
static T load(const void *addr)
{
    T v;
    std::memcpy(&v, addr, sizeof v);
    return v;
}

// The value at addr, a variable of size bytes and type code, rendered by the conversion
// of parts alone.
static std::string rendervalue(std::int8_t code, const void *addr, std::size_t size,
                               const fmtparts &parts)
{
    const char *conv = parts.conv.c_str();
    switch (code) {
    case vchar:
    case vbyte:
        return renderint(parts, load<std::int8_t>(addr));
    case vubyte:
        return renderint(parts, load<std::uint8_t>(addr));
    case vint:
        return renderint(parts, load<std::int16_t>(addr));
    case vuint:
        return renderint(parts, load<std::uint16_t>(addr));
    case vlong:
        return renderint(parts, load<std::int32_t>(addr));
    case vulong:
        return renderint(parts, load<std::uint32_t>(addr));
    case vstr: {  // the text need not end within its capacity: read no further
        const char *text = static_cast<const char *>(addr);
        return render(conv, std::string(text, strnlen(text, size)).c_str());
    }
    case vfloat:
        return render(conv, static_cast<double>(load<float>(addr)));
    case vdouble:
        return render(conv, load<double>(addr));
    default:
        return {};
    }
}

static void vprerror(std::FILE *out)
{
    std::fputs("vpr ERROR\n", out);
}

void vpr(const char *label, const void *addr, std::size_t size, const char *spec,
         std::FILE *out)
{
    std::int8_t code = cf(spec, out);
    if (code < 0) {
        vprerror(out);
        return;
    }
    bool real = code == vfloat || code == vdouble;

    // Step 1: the format, checked. The size comes first, since ndigits reads the value.
    fmtparts parts;
    bool ok = size >= storage(code);
    if (ok) {
        int nd = real && !has(spec, "%") ? ndigits(addr, spec) : 0;
        ok = cutformat(code, vprformat(code, spec, nd), parts);
    }
    if (!ok) {
        cferror(out);
        vprerror(out);
        return;
    }

    // Step 2: the rendering, the number and the text after its conversion. Only these
    // two decide on the engineering form; text before the conversion has no say in it.
    std::string text = rendervalue(code, addr, size, parts) + parts.after;
    if (real && has(text, "eE"))
        engfmt(code, addr, parts.after.c_str(), text);
    if (code >= vint)
        group(text);

    // Step 3: print. fwrite, since "%c" of a NUL is a real byte.
    if (label && *label) {
        std::fputs(label, out);
        std::fputs(" = ", out);
    }
    std::fwrite(parts.before.data(), 1, parts.before.size(), out);
    std::fwrite(text.data(), 1, text.size(), out);
    if (has(spec, "\n") && !has(parts.before, "\n") && !has(text, "\n"))
        std::fputc('\n', out);
}
