// engfmt: engineering notation, a mantissa from 1 to below 1000 and an exponent that is
// a multiple of 3.
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <type_traits>

#include "extended.h"
#include "format.h"
#include "notation.h"
#include "valio.h"

template <class T>
static std::string engtext(double v);
template <class T>
static T narrowed(extended v);

static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559,
              "the mantissa's rounding assumes IEEE single and double");

// The engineering form of v (finite, not 0) with the mantissa held as T: float for
// vfloat, double for vdouble, rounded to T after the scaling and after each step.
template <class T>
static std::string engtext(double v)
{
    // Step 1: the exponent; -324 to 308, so it fits its 16 bits with room to spare. For
    // the doubles nearest each power of ten, log10 in double comes out one too large for
    // some, which step 3 mends, and never one too small; log10 in x87's extended precision
    // came out one too small for 1e-255 and three more, which showed as 1,000 E-258.
    double a = std::fabs(v);
    std::int16_t e = static_cast<std::int16_t>(std::floor(std::log10(a)));

    // Step 2: the mantissa, the product in extended precision rounded once to T. The power
    // is a double, but past 10^308 (values below 1e-308, subnormals among them) that
    // overflows, so there it is taken in extended precision.
    extended p = -e > 308 ? tenpower(-e) : ext(std::pow(10.0, -e));
    T m = narrowed<T>(ext(a) * p);

    // Step 3: normalise. a is finite and positive and 10^-e finite and within a factor of
    // 10 of 1/a, so m starts in [0.1, 100); each pass multiplies it by 10, so it reaches 1
    // within a pass and |e| a multiple of 3 within two more, long before m could overflow.
    assert(m > 0 && std::isfinite(m));
    while (!(std::abs(e) % 3 == 0 && m >= 1)) {
        m = static_cast<T>(static_cast<double>(m) * 10);  // exact in double, then rounded to T
        --e;
    }

    // Step 4: the sign
    if (v < 0)
        m = -m;

    // Steps 5 and 6: the format, with the fewest decimals of the mantissa in its own type
    std::int8_t code = std::is_same_v<T, float> ? vfloat : vdouble;
    int nd = ndigits(&m, code == vfloat ? "f" : "lf");
    std::string fmt = std::string(precconv(code, nd, 'f').data()) + " E%-d";
    return render(fmt.c_str(), static_cast<double>(m), static_cast<int>(e));
}

template <class T>
static T narrowed(extended v)
{
    if constexpr (std::is_same_v<T, float>)
        return tofloat(v);
    else
        return todouble(v);
}

void engfmt(std::int8_t code, const void *addr, const char *rest, std::string &text)
{
    if (code != vfloat && code != vdouble)
        return;  // only floating values have an engineering form
    double v = loadreal(code, addr);  // exact, float or double

    // No exponent can be found for 0 (log10 has no value there, and a zero mantissa
    // never reaches 1); infinities and NaN have no digits to rewrite.
    if (!std::isfinite(v))
        return;
    if (v == 0)
        text = "0 E0";
    else
        text = code == vfloat ? engtext<float>(v) : engtext<double>(v);
    text += rest;
}
