/* A body whose if and else branches make different calls. */
void f(int a, char *b) { g(a); if (a) h(); else k(b); }
