// rendersweep.h: valio's fast way to a floating value's text, compared with the printf
// way it stands in for. realtext (std::to_chars) against snprintf, readback
// (std::from_chars) against strtod, ndigits against its search by snprintf and strtod,
// and vpr's fixed-point path against vpr given the equivalent "%" format. One sweep is
// run by the unit test over thousands of values and by `make bench` over millions.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "extended.h"
#include "realtext.h"
#include "valio.h"

namespace sweep {

// The kinds of value drawn, each for a fault of its own.
enum kind : int {
    anybits,     // any bit pattern: every magnitude, infinities, NaNs of both signs
    logscale,    // 1e-12 to 1e17 evenly in the logarithm: where fixed texts are short
    decimal,     // 1 to 17 significant digits as a user types them, read by strtod
    subnormal,   // below the least normal: the fewest significant bits
    tie,         // m / 2^k: exactly halfway between two texts with k - 1 decimals
    neartie,     // one ulp either side of a tie: rounding must not come out the same
    ratio,       // p / q, as the report's fraction value is: all 17 digits busy
    kinds
};

struct result {
    std::uint64_t values = 0;       // values drawn, doubles and floats together
    std::uint64_t comparisons = 0;  // texts, readings, counts and prints compared
    std::uint64_t differences = 0;  // comparisons that found two texts or values
    std::vector<std::string> faults;  // the first 20 differences, described
};

inline void fault(result &r, const char *what, double v, const std::string &detail)
{
    ++r.differences;
    if (r.faults.size() < 20) {
        std::array<char, 64> hex;  // "%a" of a double: at most 24 characters
        if (std::snprintf(hex.data(), hex.size(), "%a", v) < 0)
            hex[0] = '\0';
        r.faults.push_back(std::string(what) + " of " + hex.data() + ": " + detail);
    }
}

// The text snprintf writes for "%.<nd><letter>" and v.
inline std::string printftext(double v, int nd, char letter)
{
    const char fmt[] = {'%', '.', '*', letter, '\0'};
    std::array<char, 400> text;  // more than rendcap, the widest a double's text can be
    int n = std::snprintf(text.data(), text.size(), fmt, nd, v);
    if (n < 0 || static_cast<std::size_t>(n) >= text.size())
        return "(cut)";  // never equal to a text of realtext's
    return std::string(text.data(), static_cast<std::size_t>(n));
}

// ndigits by snprintf and strtod, as valio made it before realtext: the first count of
// decimals whose text reads back within 1e-9, in the value's own type.
inline int printfdigits(double v, bool single, char letter)
{
    for (int i = 0; i <= 9; ++i) {
        double back = std::strtod(printftext(v, i, letter).c_str(), nullptr);
        extended diff = single ? ext(static_cast<double>(static_cast<float>(v))) -
                                     ext(static_cast<double>(static_cast<float>(back)))
                               : ext(v) - ext(back);
        if (diff < ext(1e-9) && -diff < ext(1e-9))
            return i;
    }
    return 10;
}

// A stream into a fixed buffer, rewound before each print: no file and no system call,
// so that millions of prints take seconds. Every print here is far shorter.
struct scratch {
    std::array<char, 1024> buf{};
    std::FILE *f = fmemopen(buf.data(), buf.size(), "w");
    scratch() = default;
    scratch(const scratch &) = delete;
    scratch &operator=(const scratch &) = delete;
    ~scratch()
    {
        if (f)
            std::fclose(f);
    }
};

// What vpr prints for the variable at addr of size bytes.
inline std::string printed(scratch &out, const void *addr, std::size_t size, const char *spec)
{
    std::rewind(out.f);
    vpr("x", addr, size, spec, out.f);
    std::fflush(out.f);
    return std::string(out.buf.data(), static_cast<std::size_t>(std::ftell(out.f)));
}

// Every text of v, precisions 0 to 10 and all six letters, made both ways and read back
// both ways.
inline void checktexts(result &r, double v)
{
    std::array<char, rendcap> fast;
    for (char letter : {'f', 'F', 'e', 'E', 'g', 'G'}) {
        for (int nd = 0; nd <= 10; ++nd) {
            std::string want = printftext(v, nd, letter);
            std::size_t n = realtext(fast, v, nd, letter);
            ++r.comparisons;
            if (std::string(fast.data(), n) != want) {
                fault(r, "realtext", v,
                      "%." + std::to_string(nd) + letter + " gave " + fast.data() + ", printf " + want);
                continue;
            }
            if (!std::isfinite(v))
                continue;  // readback is promised for finite values' texts only
            double a = readback(fast.data()), b = std::strtod(want.c_str(), nullptr);
            ++r.comparisons;
            if (std::memcmp(&a, &b, sizeof a) != 0)
                fault(r, "readback", v, want + " read as " + printftext(a, 17, 'g') +
                                            ", by strtod " + printftext(b, 17, 'g'));
        }
    }
}

// ndigits and vpr for the value at addr, a float (single) or a double holding v.
inline void checkprints(result &r, scratch &out, const void *addr, double v, bool single)
{
    std::size_t size = single ? sizeof(float) : sizeof(double);
    for (char lower : {'f', 'e', 'g'}) {
        // the capital letter changes the text, never the value it reads back as
        int want = printfdigits(v, single, lower);
        for (char letter : {lower, static_cast<char>(lower - 'a' + 'A')}) {
            // a float's spec is the letter alone ("hf" would be an integer code)
            std::string spec = single ? std::string(1, letter) : std::string("l") + letter;
            int got = ndigits(addr, spec.c_str());
            ++r.comparisons;
            if (got != want)
                fault(r, "ndigits", v, spec + " gave " + std::to_string(got) +
                                           ", printf and strtod " + std::to_string(want));
            if (lower != 'f')
                continue;  // only f and F take vpr's fixed-point path
            for (const char *rest : {"", "\n", " V\n"}) {
                std::string fast = spec + rest;
                std::string slow = "%." + std::to_string(want) + spec + rest;
                std::string a = printed(out, addr, size, fast.c_str());
                std::string b = printed(out, addr, size, slow.c_str());
                ++r.comparisons;
                if (a != b)
                    fault(r, "vpr", v, "\"" + fast + "\" printed \"" + a + "\", \"" + slow +
                                           "\" printed \"" + b + "\"");
            }
        }
    }
}

// A value of kind k, as the bits of a double or (single) of a float.
template <class T, class G>
T draw(G &g, int k)
{
    using bits = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;
    constexpr int mant = std::numeric_limits<T>::digits - 1;  // stored significand bits
    auto frombits = [](bits b) { T v; std::memcpy(&v, &b, sizeof v); return v; };
    std::uniform_real_distribution<double> unit(0, 1);
    T sign = g() & 1 ? -1 : 1;
    switch (k) {
    case anybits:
        return frombits(static_cast<bits>(g()));
    case logscale:
        return sign * static_cast<T>(std::pow(10.0, -12 + 29 * unit(g)));
    case decimal: {
        int digits = 1 + static_cast<int>(g() % 17);
        int exp = -12 + static_cast<int>(g() % 29);
        std::string text = std::to_string(1 + g() % 9) + ".";
        for (int i = 1; i < digits; ++i)
            text += static_cast<char>('0' + g() % 10);
        text += "e" + std::to_string(exp);
        return sign * (sizeof(T) == 8 ? static_cast<T>(std::strtod(text.c_str(), nullptr))
                                      : static_cast<T>(std::strtof(text.c_str(), nullptr)));
    }
    case subnormal:
        return frombits(static_cast<bits>(g() & ((bits{1} << mant) - 1)) |
                        static_cast<bits>(sign < 0 ? bits{1} << (sizeof(T) * 8 - 1) : 0));
    case tie:
    case neartie: {
        // m odd below 2^mant over 2^k has exactly k decimals, the last a 5
        int kk = 1 + static_cast<int>(g() % 11);
        auto m = static_cast<double>((g() % (std::uint64_t{1} << (mant - 2))) | 1);
        T t = sign * static_cast<T>(std::ldexp(m, -kk));
        if (k == tie)
            return t;
        return std::nextafter(t, g() & 1 ? std::numeric_limits<T>::infinity()
                                         : -std::numeric_limits<T>::infinity());
    }
    default: {
        auto p = static_cast<double>(g() % 100000000);
        auto q = static_cast<double>(1 + g() % 2147483647);
        return sign * static_cast<T>(p / q);
    }
    }
}

// Compare count doubles and count floats, drawn from seed over every kind in turn.
inline result run(std::uint64_t seed, std::uint64_t count)
{
    result r;
    std::mt19937_64 g(seed);
    scratch out;
    if (!out.f) {
        r.faults.push_back("no scratch stream for vpr's output");
        return r;
    }
    for (std::uint64_t i = 0; i < count; ++i) {
        int k = static_cast<int>(i % kinds);
        double d = draw<double>(g, k);
        float f = draw<float>(g, k);
        checktexts(r, d);
        checkprints(r, out, &d, d, false);
        checktexts(r, static_cast<double>(f));
        checkprints(r, out, &f, static_cast<double>(f), true);
        r.values += 2;
    }
    return r;
}

}  // namespace sweep
