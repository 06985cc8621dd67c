// Streams for the tests: what a routine writes on a stream it is handed, captured in a
// temporary file, and input fed to it from one. GoogleTest's own CaptureStdout lives in
// its internal namespace, so the tests do not build on it.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// Everything written on f, from its start.
inline std::string slurp(std::FILE *f)
{
    std::fflush(f);
    std::rewind(f);
    std::string text;
    for (int c; (c = std::getc(f)) != EOF;)
        text += static_cast<char>(c);
    return text;
}

// What fn(out) writes on its output stream.
template <class F>
std::string captured(F fn)
{
    std::FILE *out = std::tmpfile();
    fn(out);
    std::string text = slurp(out);
    std::fclose(out);
    return text;
}

// What fn(in, out) writes when its input stream holds input (which may hold NUL bytes).
template <class F>
std::string dialogue(std::string_view input, F fn)
{
    std::FILE *in = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    std::rewind(in);
    std::string text = captured([&](std::FILE *out) { fn(in, out); });
    std::fclose(in);
    return text;
}
