// ratapprox: the nearest simple fraction to a number, within a stated accuracy.
#include "device.h"
#include "options.h"
#include "run.h"

#include <ratapprox/ratapprox.h>

#include <cstdio>
#include <new>
#include <unistd.h>

int main(int argc, char **argv)
{
    ratapprox::gmpthrows();
    settings s;
    int status = options(argc, argv, s, stdout, stderr);
    if (status != goon)
        return status;

    std::FILE *out = scropen();
    // The batch ends a line that does not fit and goes on; anywhere else, memory that
    // runs out ends the run with what was written kept, and the screen given back.
    try {
        if (s.batch)
            status = batch(s, STDIN_FILENO, out, stderr);
        else if (prompts(s))
            status = run(s, stdin, out, askopen(), stderr);
        else
            status = answerall(s, out, stderr);
    } catch (const std::bad_alloc &) {
        std::fflush(out);
        std::fputs("ratapprox: out of memory\n", stderr);
        status = exitfail;
    }
    scrdone(out);
    return status;
}
