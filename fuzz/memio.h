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
