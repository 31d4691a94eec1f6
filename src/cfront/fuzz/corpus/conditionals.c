#define A 3
#define B (A * 2)
#define F(x) x
#define SELF SELF
#if defined(A) && B > 5 && !defined C && SELF == 0
void a(int *v) { *v = B; }
#elif F(1)
void b(void) { }
#else
#error never
#endif
#ifdef __cplusplus
extern "C" {
#endif
#if (1 ? 2 : 3) == 2 && 'a' == 97 && 0x10 >> 2 == 4 && -1 < 0u
#if 1 / 0
void d(void) { }
#elif __has_include("fuzz.h")
void e(void) { }
#endif
#endif
#ifndef A
#define G 1
#else
#undef A
#endif
#if A
void never(void) { }
#endif
#if
#elif 1 +
#elif (((((((((((1))))))))))) << 70
#endif
