#define A B
#define B A
#define self self + 1
#define f(x) x f
#define g(x, y) x ## y
#define h(...) __VA_ARGS__ ## __VA_ARGS__
#define s(x) # x #
#define open (
#define close )
#define d0 x
#define d1 d0 d0
#define d2 d1 d1
#define d3 d2 d2
#define bad(x
#define bad2(x,) x
#define bad3(..., x) x
void k(int *v) { A; B; self; f(1)(2); g(+, -); g(, ); h(); h(1, 2); s(a "b" 'c'); v[0] = open 1 close; d3; }
int main(void) { g(k, )(0); f(f(f(1))); bad(1); two(; f(
