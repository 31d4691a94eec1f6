/* Test fixture: slave processors nested in subsystems, a block without parameters, and C
   names that are reserved words in hardware description. */
void add(int a, int b, int *sum) { *sum = a + b; }
void report(int in, int *out) { *out = *out + in; }
void deep(void) { }
void process(int *out, int begin) { *out = begin; }
void idle(void) { }
void inner(void) { int o; deep(); process(&o, 1); idle(); }
void entity(int *buffer) { *buffer = *buffer + 1; }
void outer(int *signal) { inner(); entity(signal); }
void main_side(void) { }

int main(void)
{
    int s, o = 1, g = 0;
    add(1, 2, &s);
    report(3, &o);
    outer(&g);
    main_side();
    return 0;
}
