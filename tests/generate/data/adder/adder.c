/* Test fixture: one hardware block with inputs by value and an output through a pointer. */
void add(int a, int b, int *sum)
{
    *sum = a + b;
}

int main(void)
{
    int s;
    add(2, 3, &s);
    return s == 5 ? 0 : 1;
}
