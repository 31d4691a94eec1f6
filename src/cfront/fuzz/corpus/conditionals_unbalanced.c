#endif
#else
void f(void) { }
#elif 0
#if 1
#if 0
void g(void) {
#else
void h(void) { }
