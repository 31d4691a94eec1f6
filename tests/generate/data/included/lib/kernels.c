/* Kernels kept in a source file of their own, which the main file includes. */
#include "kernels.h"

static int weight(int x)
{
    return x * 3 + 1;
}

void scale(int *v, int gain)
{
    *v = *v * gain;
}

void mix(int *acc, int x)
{
    *acc = *acc + weight(x);
}
