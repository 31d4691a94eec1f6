typedef struct { int a; } S;
S s;
struct S S;
int main(void)
{
  x = f(1), g("a\"b", 'c');
  return 0;
}
