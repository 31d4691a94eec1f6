/* A small signal chain: a filter in hardware, a controller on a slave processor running one
   step function, and the display on the main processor. */
#include <stdio.h>

#define TAPS 4

int history[TAPS];

void filter(int a, int *b)
{
    int i;
    for (i = TAPS - 1; i > 0; i--)
        history[i] = history[i - 1];
    history[0] = a;
    *b = (history[0] + history[1] + history[2] + history[3]) / TAPS;
}

void step(int x)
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
    int out = 0;
    int n;
    for (n = 0; n < 16; n++) {
        filter(n, &out);
        ctl();
        show();
    }
    return 0;
}
