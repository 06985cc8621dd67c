// ndigits: the fewest decimals that reproduce a floating value.
#include <array>
#include <cmath>

#include "code.h"
#include "format.h"
#include "realtext.h"
#include "valio.h"

static bool far(double v, int i, bool single);

// The bound is the double nearest 1e-9, compared in extended precision.
constexpr long double bound = static_cast<long double>(1e-9);
// 10^0 to 10^9, each exact in double precision.
constexpr std::array<double, 10> tens = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

int ndigits(const void *addr, const char *spec)
{
    std::array<char, rendcap> text;
    return fewest(cf(spec, nullptr), addr, convletter(spec), text).nd;
}

decimals fewest(std::int8_t code, const void *addr, char letter, std::span<char> text)
{
    bool single = code == vfloat;
    double v = single ? static_cast<double>(load<float>(addr)) : load<double>(addr);
    // An infinity or a NaN reads back as itself, and its difference from itself is NaN,
    // within no bound: only 10 is left.
    bool fixed = letter == 'f' || letter == 'F';
    for (int i = 0; i <= 9 && std::isfinite(v); ++i) {
        if (fixed && far(v, i, single))
            continue;
        std::size_t len = realtext(text, v, i, letter);
        double back = readback(text.data());
        // The difference is taken in extended precision, and for a float between floats:
        // 0.1f needs 1 decimal, though "0.1" read as a double is 1.5e-9 away from it.
        long double diff = single ? static_cast<long double>(static_cast<float>(v)) -
                                        static_cast<long double>(static_cast<float>(back))
                                  : static_cast<long double>(v) - static_cast<long double>(back);
        if (std::fabs(diff) < bound)
            return {i, len};
    }
    return {10, realtext(text, v, 10, letter)};
}

// True when v (finite) is certainly farther than the bound from its fixed text with i
// decimals (0 to 9) read back, so that the text need not be made: most counts below the
// answer are ruled out so, and a value that needs 9 decimals is rendered once or twice
// instead of ten times. In double precision, as extended precision takes three times as
// long here.
//
// The text is t = |v| 10^i rounded to an integer, over 10^i: it lies dist(t, Z) / 10^i
// from v. Reading it back moves it by at most half an ulp of the value's own type (for a
// float, of a double and then of a float), less than eps (|v| + 1) / 2; the difference
// taken in extended precision loses less than a part in 2^63. y = |v| 10^i rounded lies
// within 2^-53 y of t, and y - r, with r the integer nearest y, is exact (Sterbenz), so
// |y - r| - 2^-52 y is below dist(t, Z). When that still exceeds
// 10^i (bound (1 + 2^-20) + eps (|v| + 1)), with room for this sum's own rounding, the
// check of that text cannot pass.
static bool far(double v, int i, bool single)
{
    double p = tens[static_cast<std::size_t>(i)];
    double y = std::fabs(v) * p;
    if (!(y < 0x1p51))  // past 2^51 the rounding below does not work; y is whole there anyway
        return false;
    double r = (y + 0x1.8p52) - 0x1.8p52;  // the sum's ulp is 1: y rounded to an integer
    double eps = single ? 0x1p-23 : 0x1p-52;
    return std::fabs(y - r) > p * (1e-9 * (1 + 0x1p-20) + eps * (std::fabs(v) + 1)) + 0x1p-52 * y;
}
