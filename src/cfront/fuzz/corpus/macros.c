/*
 * Macros standing in for an operator, a loop head, braces, a type and its push function, used by
 * two functions that compile only once these are expanded.
 */
#include <stdio.h>
#define IS ==
#define EACH(i, n) for ((i) = 0; (i) < (n); (i)++)
#define TWICE(s) s; s
#define LOG(fmt, ...) printf(fmt "\n", ##__VA_ARGS__)
#define STR(x) #x
#define CAT(a, b) a##b
#define DEFINE_LIST(T) \
    typedef struct T##_list { int items[4]; int count; } T##_list; \
    void T##_push(T##_list *l, int v) { l->items[l->count++] = v; }
#define BEGIN {
#define END }
DEFINE_LIST(node)
void bump(int *x)
BEGIN
    int i;
    EACH(i, 3) { (*x)++; }
END
int main(void)
{
    int m = 1, x = 0;
    node_list l = {{0}, 0};
    /* Each bump adds 3, so x is 6 here. */
    if (m IS 1) { TWICE(bump(&x)); }
    node_push(&l, x);
    LOG("x=%d %s", x, STR(a + b));
    CAT(node_, push)(&l, 1);
    return 0;
}
