/* The main source (the last one): calls into both others. */
#include <stdio.h>

extern double scale;
void set_scale(double s);
void fill_table(void);
double weighted(int i);

int main(void)
{
    int i;
    double s = 0;
    set_scale(2.5);
    fill_table();
    for (i = 0; i < 4; i++)
        s += weighted(i);
    scale = 1.0;
    printf("multi %.3f %.3f\n", s, weighted(2));
    return 0;
}
