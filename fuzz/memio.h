// memio.h: the streams a fuzz target hands the code under test, and the check that ends a
// run on a broken promise. Input is read from the fuzz data in place; output is collected
// in memory so that it can be looked at after the call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

// The working precision up to which a fuzzed expression is refined: the default's
// 100,000 bits take seconds (more under AddressSanitizer) for what is never decided, an
// irrational at accuracy 0, and libFuzzer ends a run of more than 5 s as a hang; 4096
// bits still decide every other answer of a few hundred digits.
constexpr long fuzzbits = 4096;

// The fuzz data as a stream, NUL bytes included. fmemopen of an empty buffer is not
// promised to work everywhere, so the empty input is /dev/null.
inline std::FILE *openin(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return std::fopen("/dev/null", "r");
    // read mode never writes into the buffer, so casting away const is safe
    return fmemopen(const_cast<std::uint8_t *>(data), size, "r");
}

// An output stream whose text closeout hands back.
struct memout {
    std::FILE *f = nullptr;
    char *buf = nullptr;
    std::size_t len = 0;
};

inline void openout(memout &m)
{
    m.f = open_memstream(&m.buf, &m.len);
    if (!m.f)
        std::abort();
}

// Everything written to m, and m closed.
inline std::string closeout(memout &m)
{
    std::fclose(m.f);
    std::string text(m.buf, m.len);
    std::free(m.buf);
    m = memout{};
    return text;
}

// A broken promise: say which, show the text that breaks it, and abort, which libFuzzer
// reports as a crash and saves the input for.
inline void require(bool ok, const char *what, std::string_view text = {})
{
    if (ok)
        return;
    std::fprintf(stderr, "broken: %s\n--- text (%zu bytes)\n%.*s\n---\n", what, text.size(),
                 static_cast<int>(text.size()), text.data());
    std::abort();
}

// The text up to the next NUL (or the end), which is consumed with it.
inline std::string field(const std::uint8_t *&data, std::size_t &size)
{
    std::size_t n = 0;
    while (n < size && data[n] != 0)
        ++n;
    std::string f(reinterpret_cast<const char *>(data), n);
    std::size_t used = n < size ? n + 1 : n;
    data += used;
    size -= used;
    return f;
}

// The next sizeof(T) bytes as a T, consumed; a zero T when fewer are left.
template <class T>
T take(const std::uint8_t *&data, std::size_t &size)
{
    T v{};
    if (size < sizeof v)
        return v;
    std::memcpy(&v, data, sizeof v);
    data += sizeof v;
    size -= sizeof v;
    return v;
}

// Whether text can go to a terminal as it is: no control byte but the newline (C0, DEL,
// the C1 controls as UTF-8), no bidirectional formatting character and no line or
// paragraph separator, which would make a message read otherwise than it is.
inline bool terminalsafe(std::string_view text)
{
    static const char *const marks[] = {
        "\xc2\x80", "\xc2\x85", "\xc2\x9b", "\xd8\x9c", "\xe2\x80\x8e", "\xe2\x80\x8f",
        "\xe2\x80\xa8", "\xe2\x80\xa9", "\xe2\x80\xaa", "\xe2\x80\xab", "\xe2\x80\xac",
        "\xe2\x80\xad", "\xe2\x80\xae", "\xe2\x81\xa6", "\xe2\x81\xa7", "\xe2\x81\xa8",
        "\xe2\x81\xa9",
    };
    for (char c : text)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7f)
            return false;
    for (std::size_t i = 0; i + 1 < text.size(); i++)
        if (static_cast<unsigned char>(text[i]) == 0xc2 &&
            static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[i + 1]) < 0xa0)
            return false;  // U+0080..U+009F
    for (const char *m : marks)
        if (text.find(m) != std::string_view::npos)
            return false;
    return true;
}
