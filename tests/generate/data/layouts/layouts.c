/* Layouts of ordinary programs that a slave processor's program must keep whole: a helper
   defined after the function that calls it, declarations between functions, and two definitions
   of one function under a conditional. */
#include <stdio.h>

#ifdef FAST_GAIN
static int gain(int x) { return x << 1; }
#else
static int gain(int x) { return x * 2; }
#endif

static int helper(int x);

static int unused_before(void) { return 1; }

static const int offset = 3;
#define SCALE 5
typedef int sample;

void work(int *o, int x)
{
    sample s = helper(x) * SCALE + offset;
    *o = gain(s);
}

static int helper(int x) { return x + 1; }

void twice(int *o, int x)
{
    *o = 2 * x + unused_before();
}

int main(void)
{
    int r = 0;
    work(&r, 4);
    printf("%d\n", r);
    twice(&r, 7);
    printf("%d\n", r);
    return 0;
}
