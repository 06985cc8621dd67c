// ratapprox: the nearest simple fraction to a number, within a stated accuracy.
#include "run.h"

#include <cstdio>

int main(int argc, char **argv)
{
    return run(argc, argv, stdin, stdout, stderr);
}
