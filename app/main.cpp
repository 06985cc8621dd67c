// ratapprox: the nearest simple fraction to a number, within a stated accuracy.
#include "device.h"
#include "options.h"
#include "run.h"

#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    settings s;
    int status = options(argc, argv, s, stdout, stderr);
    if (status != goon)
        return status;

    std::FILE *out = scropen();
    if (s.batch)
        status = batch(s, STDIN_FILENO, out, stderr);
    else
        status = run(s, stdin, out, askopen(), stderr);
    scrdone(out);
    return status;
}
