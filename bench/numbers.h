// numbers.h: the numbers the benchmarks feed the program, drawn as a user would type
// them: magnitudes from 1e-3 to 1e6, evenly in the logarithm, with 1 to maxdigits (12
// unless said) significant digits, written out without an exponent ("0.00123", "731.7",
// "120000").
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

inline std::string numbertext(std::mt19937_64 &g, int maxdigits = 12)
{
    std::uniform_real_distribution<double> exponent(-3, 6);
    double v = std::pow(10.0, exponent(g));
    int digits = 1 + static_cast<int>(g() % static_cast<unsigned>(maxdigits));
    // The significant digits first, then as many decimals as they reach below the point;
    // 64 characters hold both texts: at most 7 integer digits or 19 decimals.
    std::array<char, 64> text;
    int n = std::snprintf(text.data(), text.size(), "%.*e", digits - 1, v);
    if (n < 0 || static_cast<std::size_t>(n) >= text.size())
        std::abort();
    double rounded = std::strtod(text.data(), nullptr);
    int e10 = std::atoi(std::strchr(text.data(), 'e') + 1);
    n = std::snprintf(text.data(), text.size(), "%.*f", std::max(0, digits - 1 - e10), rounded);
    if (n < 0 || static_cast<std::size_t>(n) >= text.size())
        std::abort();
    return text.data();
}
