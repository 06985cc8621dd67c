/* The start-up floor: a dynamically linked C program that only writes the bytes of one
   run of ratapprox, which wholerun puts in floortext.h before compiling this. */
#include <stdio.h>

#include "floortext.h"

int main(void)
{
    /* sizeof counts the NUL that ends the literal */
    return fwrite(text, 1, sizeof text - 1, stdout) == sizeof text - 1 ? 0 : 1;
}
