/* A program left wholly on the main processor: its project places no function outside it, so
   the generated system is the bus and the project information register alone. */
#include <stdio.h>

void greet(const char *name)
{
    printf("hello, %s\n", name);
}

void count(int n)
{
    int i;
    for (i = 1; i <= n; i++)
        printf("%d\n", i);
}

int main(void)
{
    greet("board");
    count(3);
    return 0;
}
