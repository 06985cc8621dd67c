// The page's way into the program: one command line run as the program runs it, its
// standard output, standard error and exit status kept for the page to read. The page's
// standard input is empty, so a prompt would take its default, as at the end of a pipe;
// it gives every number and bound on the command line, and nothing rings or waits (the device
// layer is the recording stand-in, emptied after each call). tests/e2e's transcripts
// and the checks in tests/ give their standard input (web/e2e.js, web/cli.js).
#include "fakedevice.h"
#include <ratapprox/ratapprox.h>
#include "options.h"
#include "run.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <fcntl.h>
#include <stdio.h>  // fopencookie, open_memstream
#include <unistd.h>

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

// The batch over the len bytes at input, written whole into a file of emscripten's
// in-memory file system first (its pipes never tell their end) and read from there.
int batched(const settings &s, const char *input, std::size_t len, std::FILE *o, std::FILE *e)
{
    const char *name = "/tmp/batch-input";
    std::FILE *f = std::fopen(name, "wb");
    bool whole = f && std::fwrite(input, 1, len, f) == len;
    if (f && std::fclose(f) != 0)
        whole = false;
    int fd = whole ? open(name, O_RDONLY) : -1;
    if (fd < 0) {
        std::fputs("ratapprox: the batch's input could not be kept\n", e);
        return exitfail;
    }
    int status = batch(s, fd, o, e);
    close(fd);
    std::remove(name);
    return status;
}

}  // namespace

extern "C" {

// Runs argv (argv[0] the program's name) with the len bytes at input as its standard
// input, and returns its exit status; ra_out and ra_err then give what it wrote, until
// the next call.
EMSCRIPTEN_KEEPALIVE int ra_call(int argc, char **argv, char *input, std::size_t len)
{
    if (!ready) {
        ratapprox::gmpthrows();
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
            // as main() runs it; the batch reads a descriptor: a file that holds the input
            if (status == goon && s.batch)
                status = batched(s, input, len, o, e);
            else if (status == goon)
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
