// ndigits: the fewest decimals that reproduce a floating value.
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "code.h"
#include "extended.h"
#include "format.h"
#include "realtext.h"
#include "valio.h"

enum verdict { fails, passes, unsure };

static verdict judge(double v, int i, bool single, double &whole);
static std::size_t fixedtext(std::span<char> out, double v, int i, double whole);

// The bound is the double nearest 1e-9, compared in extended precision.
const extended bound = ext(1e-9);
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
    double v = loadreal(code, addr);
    // An infinity or a NaN reads back as itself, and its difference from itself is NaN,
    // within no bound: only 10 is left.
    bool fixed = letter == 'f' || letter == 'F';
    for (int i = 0; i <= 9 && std::isfinite(v); ++i) {
        double whole = -1;
        verdict sure = fixed ? judge(v, i, single, whole) : unsure;
        if (sure == fails)
            continue;
        if (sure == passes && whole >= 0)
            return {i, fixedtext(text, v, i, whole)};
        std::size_t len = realtext(text, v, i, letter);
        if (sure == passes)
            return {i, len};
        double back = readback(text.data());
        // The difference is taken in extended precision, and for a float between floats:
        // 0.1f needs 1 decimal, though "0.1" read as a double is 1.5e-9 away from it.
        extended diff = single ? ext(static_cast<double>(static_cast<float>(v))) -
                                     ext(static_cast<double>(static_cast<float>(back)))
                               : ext(v) - ext(back);
        if (diff < bound && -diff < bound)
            return {i, len};
    }
    return {10, realtext(text, v, 10, letter)};
}

// What the check of the fixed text of v (finite) with i decimals (0 to 9) will find,
// where it is certain without making the text: that it lies farther than the bound from
// v (fails) or within it (passes) once read back. Most counts below the answer fail so
// and the answer mostly passes, so that a value is rendered about once and seldom read
// back, where the search used to render and read back up to ten times. In double
// precision, as extended precision takes three times as long here.
//
// The text is t = |v| 10^i rounded to an integer, over 10^i: it lies dist(t, Z) / 10^i
// from v. Reading it back moves it by at most half an ulp of the value's own type (for a
// float, of a double and then of a float), less than eps (|v| + 1) / 2; the difference
// taken in extended precision is off by less than a part in 2^63. y = |v| 10^i rounded
// lies within 2^-53 y of t, and y - r, with r the integer nearest y, is exact (Sterbenz),
// so dist(t, Z) lies within 2^-52 y of |y - r|. Hence the check fails for certain when
// |y - r| - 2^-52 y exceeds 10^i (bound + eps (|v| + 1)), and passes for certain when
// |y - r| + 2^-52 y is below 10^i (bound - eps (|v| + 1)); the factors 1 + 2^-20 and
// 1 - 2^-20 on the bound leave room for the roundings of these sums.
//
// Where |y - r| + 2^-52 y is also below 1/2, |v| 10^i itself lies within 1/2 of r, and
// r is what the text rounds it to: whole is then r, else -1.
static verdict judge(double v, int i, bool single, double &whole)
{
    double p = tens[static_cast<std::size_t>(i)];
    double y = std::fabs(v) * p;
    if (!(y < 0x1p51))  // past 2^51 the rounding below does not work; y is whole there anyway
        return unsure;
    double r = (y + 0x1.8p52) - 0x1.8p52;  // the sum's ulp is 1: y rounded to an integer
    double off = std::fabs(y - r), slack = 0x1p-52 * y;
    double moved = p * (single ? 0x1p-23 : 0x1p-52) * (std::fabs(v) + 1);
    double within = p * todouble(bound);  // bound is a double widened
    if (off - slack > within * (1 + 0x1p-20) + moved)
        return fails;
    if (off + slack < within * (1 - 0x1p-20) - moved) {
        whole = off + slack < 0.5 * (1 - 0x1p-20) ? r : -1;
        return passes;
    }
    return unsure;
}

// What realtext writes for "%.<i>f" and v, where |v| 10^i rounds to the integer whole
// (below 2^51): its digits with a point before the last i of them, a 0 before the point
// at least, and the sign of v, also of a -0. Made from the integer, as the fixed
// conversion of a double is most of the time of a batch's report.
static std::size_t fixedtext(std::span<char> out, double v, int i, double whole)
{
    std::array<char, 20> digits;  // below 2^51: 16 digits
    auto end = std::to_chars(digits.data(), digits.data() + digits.size(),
                             static_cast<std::uint64_t>(whole)).ptr;
    std::size_t n = static_cast<std::size_t>(end - digits.data());
    std::size_t ni = static_cast<std::size_t>(i);
    std::size_t lead = n > ni ? 0 : ni + 1 - n;  // zeros before the digits
    std::size_t len = (std::signbit(v) ? 1 : 0) + lead + n + (ni > 0 ? 1 : 0);
    if (out.size() <= len)
        return realtext(out, v, i, 'f');
    char *at = out.data();
    if (std::signbit(v))
        *at++ = '-';
    for (std::size_t k = 0; k < lead + n; ++k) {
        if (ni > 0 && k == lead + n - ni)
            *at++ = '.';
        *at++ = k < lead ? '0' : digits[k - lead];
    }
    *at = '\0';
    return len;
}
