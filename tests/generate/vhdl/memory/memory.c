/* Test fixture: two hardware blocks that use the shared memory at once. Each reads a word
   by reference and writes its result to a word it only writes (an out parameter by
   reference), so the block must learn that word's address too. */
void lift(const int *from, int *to, int k)
{
    *to = *from + k;
}

void drop(const int *from, int *to, int k)
{
    *to = *from - k;
}

int main(void)
{
    int a = 40;
    int up = 0;
    int down = 0;
    lift(&a, &up, 2);
    drop(&a, &down, 2);
    return up == 42 && down == 38 ? 0 : 1;
}
