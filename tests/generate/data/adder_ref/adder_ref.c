/* Test fixture: a hardware block that adds to a value passed by reference in the shared memory. */
void addto(int *total, int x)
{
    *total = *total + x;
}

int main(void)
{
    int t = 40;
    addto(&t, 2);
    return t == 42 ? 0 : 1;
}
