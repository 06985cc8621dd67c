// realtext: a floating value's text by std::to_chars, and read back by std::from_chars.
#include <cassert>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "realtext.h"

std::size_t realtext(std::span<char> out, double v, int nd, char letter)
{
    assert(nd >= 0 && nd <= 10 && out.size() >= rendcap);
    assert(std::string_view("eEfFgG").find(letter) != std::string_view::npos);
    bool upper = letter >= 'A' && letter <= 'Z';
    char lower = upper ? static_cast<char>(letter - 'A' + 'a') : letter;
    // to_chars with a precision is specified as printf's %.<nd>f, %.<nd>e and %.<nd>g
    std::chars_format form = lower == 'e'   ? std::chars_format::scientific
                             : lower == 'g' ? std::chars_format::general
                                            : std::chars_format::fixed;
    // one place is kept for the NUL
    auto [end, ec] = std::to_chars(out.data(), out.data() + out.size() - 1, v, form, nd);
    assert(ec == std::errc{});
    // printf's E, F and G conversions are e, f and g in capitals: "1.5E+00", "INF", "NAN"
    if (upper)
        for (char *c = out.data(); c != end; ++c)
            if (*c >= 'a' && *c <= 'z')
                *c = static_cast<char>(*c - 'a' + 'A');
    *end = '\0';
    return static_cast<std::size_t>(end - out.data());
}

double readback(const char *text)
{
    double v = 0;
    auto [end, ec] = std::from_chars(text, text + std::strlen(text), v);
    // Out of range from_chars leaves v alone where strtod gives an infinity or a zero:
    // the rare text that is leaves to strtod itself ("%.0e" of DBL_MAX is "2e+308").
    if (ec != std::errc{})
        return std::strtod(text, nullptr);
    return v;
}
