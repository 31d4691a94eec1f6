/* A small control loop: a smoothing filter in a hardware block, a controller on a slave processor
   that runs its step function in a hardware block of its own, and the display on the main
   processor. Every value shown comes back from a function placed outside the main processor,
   and those functions see nothing but their parameters: no variable of this file reaches them
   there. */
#include <stdio.h>

#define TARGET 40

/* Moves *level a quarter of the way towards sample. */
void filter(int sample, int *level)
{
    *level = *level + (sample - *level) / 4;
}

/* The correction for an error: half of it. */
void step(int error, int *correction)
{
    *correction = error / 2;
}

void ctl(int level, int *command)
{
    int correction;
    step(TARGET - level, &correction);
    *command = level + correction;
}

void show(int n, int level, int command)
{
    printf("%2d: level %d, command %d\n", n, level, command);
}

int main(void)
{
    int level = 0;
    int command = 0;
    int n;
    for (n = 0; n < 16; n++) {
        filter(command + n % 3, &level);
        ctl(level, &command);
        show(n, level, command);
    }
    return 0;
}
