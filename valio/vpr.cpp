// vpr: print a typed value.
#include <array>
#include <string_view>

#include "chars.h"
#include "format.h"
#include "notation.h"
#include "realtext.h"
#include "valio.h"

static bool fastfixed(const char *label, std::int8_t code, const void *addr,
                      std::string_view spec, std::FILE *out);
static void putlabel(const char *label, std::FILE *out);
static std::string renderint(const fmtparts &parts, long long v);
static std::string rendervalue(std::int8_t code, const void *addr, std::size_t size,
                               const fmtparts &parts);
static void vprerror(std::FILE *out);

// A text realtext writes, grouped: a comma for every three of its characters at most.
constexpr std::size_t groupcap = rendcap + rendcap / 3;
static_assert(lfcap >= groupcap);

std::size_t lftext(double v, std::span<char> out)
{
    std::array<char, rendcap> text;
    decimals found = fewest(vdouble, &v, 'f', text);
    return group(std::string_view(text.data(), found.len), out);
}

void vpr(const char *label, const void *addr, std::size_t size, const char *spec,
         std::FILE *out)
{
    std::string_view s(spec);
    std::int8_t code = speccode(s);
    if (code < 0) {
        cferror(out);
        vprerror(out);
        return;
    }
    bool ok = size >= storage(code);
    bool real = code == vfloat || code == vdouble;
    bool plain = real && !has(s, "%");  // printed with the fewest decimals
    if (ok && plain && fastfixed(label, code, addr, s, out))
        return;

    // Step 1: the format, checked. The size comes first, since ndigits reads the value.
    fmtparts parts;
    if (ok) {
        int nd = plain ? ndigits(addr, spec) : 0;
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
    putlabel(label, out);
    std::fwrite(parts.before.data(), 1, parts.before.size(), out);
    std::fwrite(text.data(), 1, text.size(), out);
    if (has(s, "\n") && !has(parts.before, "\n") && !has(text, "\n"))
        std::fputc('\n', out);
}

// The fast path of fixed notation, for a floating value whose spec (without '%', as
// vprformat would build its format) has the letter f or F: the steps above come to the
// fewest decimals' text by realtext, grouped, then the spec's text after the letter, and
// here they are taken without building and cutting a format or a second rendering. The
// report prints every number so. False, with nothing printed, for the specs that need
// more of those steps: another letter, an e or E after the letter (which selects the
// engineering form), or a digit right after it (which group could count with the
// number's digits).
static bool fastfixed(const char *label, std::int8_t code, const void *addr,
                      std::string_view s, std::FILE *out)
{
    std::size_t at = letterat(s);  // cf gives a floating code only to a spec with a letter
    std::string_view rest = s.substr(at + 1);
    if ((s[at] != 'f' && s[at] != 'F') || has(rest, "eE") ||
        (!rest.empty() && isdigit09(rest[0])))
        return false;

    std::array<char, rendcap> text;
    decimals found = fewest(code, addr, s[at], text);
    std::array<char, groupcap> grouped;
    std::size_t n = group(std::string_view(text.data(), found.len), grouped);

    // The rendering holds no newline, so only the rest can end the line.
    putlabel(label, out);
    std::fwrite(grouped.data(), 1, n, out);
    std::fwrite(rest.data(), 1, rest.size(), out);
    if (has(s, "\n") && !has(rest, "\n"))
        std::fputc('\n', out);
    return true;
}

// The label and " = ", when there is a label.
static void putlabel(const char *label, std::FILE *out)
{
    if (label && *label) {
        std::fputs(label, out);
        std::fputs(" = ", out);
    }
}

// Render v with the integer conversion of parts, passed as the type its length modifier
// wants: int, long or long long, unsigned for o, u, x and X. long is 64 bits here, so a
// 32-bit value must never be passed to %ld as it is.
static std::string renderint(const fmtparts &parts, long long v)
{
    const char *conv = parts.conv.c_str();
    bool sign = parts.letter == 'd' || parts.letter == 'i' || parts.letter == 'c';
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
