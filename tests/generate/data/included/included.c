/* A benchmark whose kernels come from an included source file: one kernel in hardware, one on a
   slave processor of its own, and a function of the main file on another. */
#include <stdio.h>

void reset(int *acc)
{
    *acc = 0;
}

#include "lib/kernels.c"

int main(void)
{
    int acc;
    int i;
    reset(&acc);
    for (i = 0; i < 4; i++) {
        int v = i + 1;
        scale(&v, GAIN);
        mix(&acc, v);
    }
    printf("acc %d\n", acc);
    return 0;
}
