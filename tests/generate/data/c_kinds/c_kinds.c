/* Every kind of parameter the stubs pass, and a slave processor that runs further functions,
   one of them on a slave processor of its own. */
#include <stdio.h>

typedef struct {
    short re;
    short im;
} pair;

typedef int *cursor;

static int trace = 0;

void none(void)
{
    trace++;
}

void kinds(int a, int *in_out, int *out, const int *by_ref, short ignored, int both, cursor at)
{
    (void) ignored; /* out, and no pointer: nothing reaches the function through it */
    *in_out += a + both;
    *out = a * 2 + *by_ref;
    *at = *out;
}

/* What no stub carries: a structure passed whole, a floating-point value. */
void mag(pair p, float gain, int *out)
{
    *out = (int) (p.re * gain) + p.im;
}

void leaf(int *v)
{
    *v = -*v;
}

void block(long total, int *ref)
{
    *ref += (int) total;
}

void inner(int *acc)
{
    int r = 1;
    leaf(acc);
    block(10L, &r);
    *acc += r;
}

int main(void)
{
    int x = 0, b = 5, c = 0, d = 0, m = 0;
    int data = 3;
    pair p = {2, 1};
    none();
    x = 1, kinds(x, &b, &c, &data, 7, 2, &d);
    if (x)
        none();
    else
        kinds(0, &b, &c, &data, 0, 0, &d);
    mag(p, 1.5f, &m);
    inner(&b);
    printf("%d %d %d %d %d %d\n", trace, b, c, d, x, m);
    return 0;
}
