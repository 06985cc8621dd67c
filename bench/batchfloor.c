/* The batch floor: read numbers one a line, as the batch does, and print each back. */
#include <stdio.h>
#include <stdlib.h>

int main(void)
{
    char line[4096];
    while (fgets(line, sizeof line, stdin))
        printf("%.17g\n", strtod(line, NULL));
    return 0;
}
