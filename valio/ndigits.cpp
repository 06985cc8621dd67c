// ndigits: the fewest decimals that reproduce a floating value.
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "valio.h"

static char convletter(const char *spec);

// The widest text any "%.9lf", "%.9le" or "%.9lg" of a double can take is "%.9lf" of
// -DBL_MAX: a sign, 309 integer digits, a point, 9 decimals and the NUL.
constexpr std::size_t rendcap = 1 + 309 + 1 + 9 + 1;
// "%.", one digit of decimals, "l", the letter and the NUL.
constexpr std::size_t fmtcap = 2 + 1 + 1 + 1 + 1;
// The bound is the double nearest 1e-9, compared in extended precision.
constexpr long double bound = static_cast<long double>(1e-9);

// The spec's conversion letter, its first of "eEfFgG"; 'f' when it has none.
static char convletter(const char *spec)
{
    std::string_view s(spec);
    std::size_t at = s.find_first_of("eEfFgG");
    return at == std::string_view::npos ? 'f' : s[at];
}

int ndigits(const void *addr, const char *spec)
{
    std::int8_t code = cf(spec, nullptr);
    char letter = convletter(spec);
    // memcpy, not a typed pointer: the caller's variable need not be aligned
    float f = 0;
    double d = 0;
    if (code == vfloat)
        std::memcpy(&f, addr, sizeof f);
    else
        std::memcpy(&d, addr, sizeof d);

    for (int i = 0; i <= 9; ++i) {
        std::array<char, fmtcap> fmt;
        std::snprintf(fmt.data(), fmt.size(), "%%.%d%s%c", i, code == vdouble ? "l" : "",
                      letter);
        std::array<char, rendcap> text;
        int n = code == vfloat
                    ? std::snprintf(text.data(), text.size(), fmt.data(), static_cast<double>(f))
                    : std::snprintf(text.data(), text.size(), fmt.data(), d);
        if (n < 0 || static_cast<std::size_t>(n) >= text.size())
            return 10;  // cannot happen (rendcap holds the widest); a cut text reads back wrong
        double back = std::strtod(text.data(), nullptr);
        // The difference is taken in extended precision, and for a float between floats:
        // 0.1f needs 1 decimal, though "0.1" read as a double is 1.5e-9 away from it.
        long double diff = code == vfloat
                               ? static_cast<long double>(f) -
                                     static_cast<long double>(static_cast<float>(back))
                               : static_cast<long double>(d) - static_cast<long double>(back);
        if (std::fabs(diff) < bound)
            return i;
    }
    return 10;
}
