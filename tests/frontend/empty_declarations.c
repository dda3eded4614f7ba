/* Empty declarations at file scope, as macros and habit leave them: the
   ";" after a function's body declares nothing. */
#include <stdio.h>

static int counter;;

static int next(void)
{
    return ++counter;
};

int main(void)
{
    next();
    ;
    printf("%d\n", next());
    return 0;
};
