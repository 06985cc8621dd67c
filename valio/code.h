// code.h: what cf.cpp gives the rest of valio besides cf itself: cf without its message,
// the storage behind each type code and the load of a value from it, and cf's message;
// and the letter test that valio looks through specs with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "valio.h"

// True when text holds any of letters. Not find_first_of, which calls memchr over the
// letters once for each character of the text: vpr asks this a dozen times a value.
inline bool has(std::string_view text, std::string_view letters)
{
    for (char c : text)
        for (char l : letters)
            if (c == l)
                return true;
    return false;
}

// cf(spec) without the message: the code of a spec as a view, whose length the caller
// has already found.
std::int8_t speccode(std::string_view spec);

// The bytes behind a variable of type code code (for vstr the least capacity, one NUL);
// 0 for a negative code.
std::size_t storage(std::int8_t code);

// The T at addr, read with memcpy: a caller's variable need not be aligned for T.
template <class T>
T load(const void *addr)
{
    T v;
    std::memcpy(&v, addr, sizeof v);
    return v;
}

// The floating value at addr: the float there, widened to double (exactly), when code is
// vfloat, and the double there for any other code. ndigits and engfmt load their value
// so; the one switch of vpr renders every code straight from its own type.
inline double loadreal(std::int8_t code, const void *addr)
{
    return code == vfloat ? static_cast<double>(load<float>(addr)) : load<double>(addr);
}

// Write "cf ERROR" and a newline on out. Every misuse report starts with this line, so
// the message lives here alone.
void cferror(std::FILE *out);
