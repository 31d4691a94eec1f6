/* The signal chain of the demo with its types in headers of a folder of its own: every generated
   program needs them beside it. */
#include <stdio.h>

#include "include/chain.h"

sample_t history[TAPS];

void filter(sample_t a, sample_t *b)
{
    int i;
    for (i = TAPS - 1; i > 0; i--)
        history[i] = history[i - 1];
    history[0] = a;
    *b = (history[0] + history[1] + history[2] + history[3]) / TAPS;
}

void step(sample_t x)
{
    history[0] = x;
}

void ctl(void)
{
    step(history[TAPS - 1]);
}

void show(void)
{
    printf("%d %d %d %d\n", history[0], history[1], history[2], history[3]);
}

int main(void)
{
    sample_t out = 0;
    int n;
    for (n = 0; n < 16; n++) {
        filter(n, &out);
        ctl();
        show();
    }
    return 0;
}
