/* Calls of functions placed outside the processor wherever C lets a call stand: in another call's
   arguments, in a for increment, as the first operand of a comma, with a compound literal among
   the arguments, and through a macro. */
#include <stdio.h>

#define SHOW(v) show(v)

void show(int v)
{
    printf("%d\n", v);
}

void put(int v, int *r)
{
    *r = 10 * v;
}

static int twice(int v)
{
    return 2 * v;
}

int main(void)
{
    int i;
    int r = 0;
    show(twice(1));
    for (i = 0; i < 2; show(i++)) {
    }
    show(-1), show(18);
    put((int[]){1, 2}[1], &r);
    show(r);
    SHOW(7);
    return 0;
}
