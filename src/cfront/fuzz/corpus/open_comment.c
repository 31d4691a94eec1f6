#include <stdio.h>
/* unterminated