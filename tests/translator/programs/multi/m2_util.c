/* The second source: a static table and a function calling the first
   source's function. */
double scaled(double x);

static double table[3];

void fill_table(void)
{
    int i;
    for (i = 0; i < 3; i++)
        table[i] = 1.0 + i * i;
}

double weighted(int i)
{
    return scaled(table[i % 3]);
}
