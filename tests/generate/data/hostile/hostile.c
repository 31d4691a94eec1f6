/* What real programs do that a partition must survive: open and variable-length array
   parameters, an old-style definition, a function that calls another placed outside, macros
   with the names the generated C might use, a macro parameter named like a function, a length
   that each branch of a conditional that asks for a header defines. */
#include <stdio.h>

#define value 3
#define size 4
#define word 5
#define APPLY(inc, x) inc(x)

#if __has_include("small_config.h")
#define LEN 4
#else
#define LEN 8
#endif

void total(int v[], int n, int *out)
{
    int i;
    *out = 0;
    for (i = 0; i < n; i++)
        *out += v[i];
}

void vla(int n, int v[n], int *out)
{
    *out = v[0] + v[n - 1];
}

void old(v, k)
    int *v;
    int k;
{
    v[1] = v[0] * k;
}

void inc(int *x)
{
    *x = *x + 1;
}

void twice(int *y)
{
    inc(y);
    inc(y);
}

void div(int *q, int d)
{
    *q = *q / d;
}

/* Refused: each row would travel as one word. */
void matrix(int m[2][4])
{
    m[1][3] = m[0][0];
}

void clear(short v[LEN])
{
    v[0] = 0;
}

int main(void)
{
    int a[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    int b[8] = {8, 7, 6, 5, 4, 3, 2, 1};
    short s[LEN] = {9, 9};
    int sum = 0, ends = 0, n = 40;
    total(a, 8, &sum);
    total(b, 8, &ends);
    printf("%d %d\n", sum, ends);
    vla(8, a, &ends);
    old(a, value);
    twice(&n);
    APPLY(inc, &n);
    div(&n, size);
    clear(s);
    printf("%d %d %d %d %d %d\n", ends, a[1], n, s[0], s[1], word);
    return 0;
}
