/* A declaration of a system header that the database cannot hold is left
   out after it was begun; the declarations after it, in the same list,
   must still be there. The line markers make the middle lines a system
   header's, as the preprocessor writes them. */
#include <stdio.h>
# 1 "/usr/include/tavo-test-left-out.h" 1 3 4
int first_one(int);
__int128 wide_var;
int after_one(int);
# 11 "system_left_out.c" 2
int first_one(int a) { return a + 1; }
int after_one(int a) { return first_one(a) * 2; }
int main(void)
{
    printf("%d\n", after_one(20));
    return 0;
}
