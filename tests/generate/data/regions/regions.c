/* Arrays through the shared memory: the region of a by-reference parameter holds the elements
   that its declaration, or every call, gives it. */
#include <stdio.h>

#define N 6

typedef short block[4];

void sum(const short x[N], int *total)
{
    int i;
    *total = 0;
    for (i = 0; i < N; i++)
        *total += x[i];
}

void scale(short *v, int k)
{
    int i;
    for (i = 0; i < N; i++)
        v[i] = (short) (v[i] * k);
}

void fill(block b, int v)
{
    int i;
    for (i = 0; i < 4; i++)
        b[i] = (short) (b[i] + v + i);
}

int main(void)
{
    short samples[N] = {3, -1, 4, -1, 5, -9};
    int total;
    int round;
    block b = {0, 0, 0, 0};
    for (round = 0; round < 3; round++) {
        scale(samples, round - 2);
        sum(samples, &total);
        fill(b, round);
        printf("%d %d %d %d\n", samples[0], samples[N - 1], total, b[3]);
    }
    return 0;
}
