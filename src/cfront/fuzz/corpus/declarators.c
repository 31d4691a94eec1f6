/* Declarators holding function pointers, as parameter and as return type. */
void apply(int (*op)(int, int), int a) { op(a, a); }
void (*getfn(int a))(int b) { return 0; }
main() {}
