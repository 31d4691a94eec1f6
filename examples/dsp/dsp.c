/* A small fixed-point audio path. The partition in dsp.kpr puts scale, mix and accumulate in
   hardware blocks (scale takes its sample by reference through the shared memory), checksum on
   a slave processor of its own, and leaves report on the main processor. */
#include <stdio.h>

#define LENGTH 8

const int samples[LENGTH] = {3, -1, 4, -1, 5, -9, 2, 6};

void scale(int *value, int gain)
{
    *value = *value * gain / 4;
}

void mix(int a, int b, int *sum)
{
    *sum = a + b;
}

void accumulate(int *total, int x)
{
    *total = *total + x;
}

void checksum(int *sum, int word)
{
    *sum = (*sum * 31 + word + 1000) % 9973;
}

void report(int total, int sum)
{
    printf("total %d, checksum %d\n", total, sum);
}

int main(void)
{
    int total = 0;
    int sum = 0;
    int i;
    for (i = 0; i < LENGTH; i++) {
        int value = samples[i];
        int mixed;
        scale(&value, 6);
        mix(value, samples[(i + 1) % LENGTH], &mixed);
        accumulate(&total, mixed);
        checksum(&sum, mixed);
        printf("%d: %d %d\n", i, value, mixed);
    }
    report(total, sum);
    return 0;
}
