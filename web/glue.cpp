// The page's way into the program: one command line run as the program runs it, its
// standard output, standard error and exit status kept for the page to read. The page's
// standard input is empty, so a prompt would take its default, as at the end of a pipe;
// it gives every number and bound on the command line, and nothing rings or waits (the device
// layer is the recording stand-in, emptied after each call). tests/e2e's transcripts
// give their standard input (web/e2e.js).
#include "fakedevice.h"
#include "memory.h"
#include "options.h"
#include "run.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <stdio.h>  // fopencookie, open_memstream

#include <emscripten.h>

namespace {

// What one call printed: a buffer of open_memstream's, freed by the next call.
struct stream {
    char *text = nullptr;
    std::size_t size = 0;
};

stream out, err;
bool ready = false;

ssize_t nothing(void *, char *, std::size_t) { return 0; }

}  // namespace

extern "C" {

// Runs argv (argv[0] the program's name) with the len bytes at input as its standard
// input, and returns its exit status; ra_out and ra_err then give what it wrote, until
// the next call.
EMSCRIPTEN_KEEPALIVE int ra_call(int argc, char **argv, char *input, std::size_t len)
{
    if (!ready) {
        gmpthrows();
        ready = true;
    }
    std::free(out.text);
    std::free(err.text);
    out = stream{};
    err = stream{};
    std::FILE *o = open_memstream(&out.text, &out.size);
    std::FILE *e = open_memstream(&err.text, &err.size);
    // fmemopen refuses an empty buffer: no input at all is a stream that ends at once
    std::FILE *in = len > 0 ? fmemopen(input, len, "r")
                            : fopencookie(nullptr, "r", cookie_io_functions_t{nothing, nullptr, nullptr, nullptr});
    int status = exitfail;
    if (o && e && in) {
        try {
            settings s;
            status = options(argc, argv, s, o, e);
            // as main() runs it: the page asks for no batch, which reads a descriptor
            if (status == goon)
                status = prompts(s) ? run(s, in, o, nullptr, e) : answerall(s, o, e);
        } catch (const std::bad_alloc &) {
            std::fflush(o);
            std::fputs("ratapprox: out of memory\n", e);
            status = exitfail;
        }
    }
    for (std::FILE *f : {o, e, in})
        if (f)
            std::fclose(f);
    inits.clear();
    tones.clear();
    return status;
}

EMSCRIPTEN_KEEPALIVE const char *ra_out() { return out.text; }
EMSCRIPTEN_KEEPALIVE std::size_t ra_outlen() { return out.size; }
EMSCRIPTEN_KEEPALIVE const char *ra_err() { return err.text; }
EMSCRIPTEN_KEEPALIVE std::size_t ra_errlen() { return err.size; }

}
