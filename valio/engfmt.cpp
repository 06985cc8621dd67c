// engfmt: engineering notation, a mantissa from 1 to below 1000 and an exponent that is
// a multiple of 3.
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <type_traits>

#include "format.h"
#include "notation.h"
#include "valio.h"

template <class T>
static std::string engtext(long double v);

static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559,
              "the mantissa's rounding assumes IEEE single and double");

// The engineering form of v (finite, not 0) with the mantissa held as T: float for
// vfloat, double for vdouble, rounded to T after the scaling and after each step.
template <class T>
static std::string engtext(long double v)
{
    // Step 1: the exponent; -324 to 308, so it fits its 16 bits with room to spare
    long double a = std::fabs(v);
    std::int16_t e = static_cast<std::int16_t>(std::floor(std::log10(a)));

    // Step 2: the mantissa. The power is a double, but past 10^308 (values below 1e-308,
    // subnormals among them) that overflows, so there it is taken in long double.
    long double p = -e > 308 ? std::pow(10.0L, -e) : static_cast<long double>(std::pow(10.0, -e));
    T m = static_cast<T>(a * p);

    // Step 3: normalise. a is finite and positive and 10^-e finite and within a factor of
    // 10 of 1/a, so m starts in [0.1, 100); each pass multiplies it by 10, so it reaches 1
    // within a pass and |e| a multiple of 3 within two more, long before m could overflow.
    assert(m > 0 && std::isfinite(m));
    while (!(std::abs(e) % 3 == 0 && m >= 1)) {
        m = static_cast<T>(static_cast<long double>(m) * 10);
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

void engfmt(std::int8_t code, const void *addr, const char *rest, std::string &text)
{
    if (code != vfloat && code != vdouble)
        return;  // only floating values have an engineering form
    long double v = static_cast<long double>(loadreal(code, addr));  // exact, float or double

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
