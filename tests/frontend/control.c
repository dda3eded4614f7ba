/* Statements: if, loops, switch, goto, blocks and returns. */
#include <stdio.h>

/* Helpers that leave through different returns, labels and breaks are called from main, which then
   runs each kind of loop and prints its final counters. The stretches of main are linked: n left
   by the do loop is where the endless loop starts, and sum goes on from the odd sum into the
   switch loop. Moving or dropping one stretch therefore changes later output. */
static int classify(int n)
{
    if (n < 0)
        return -1;
    else if (n == 0)
        return 0;
    else if (n < 10) {
        return 1;
    } else
        return 2;
}

static const char *day(int d)
{
    switch (d) {
    case 0:
        return "sun";
    case 1:
    case 2:
        return "early";
    case 3: {
        const char *mid = "mid";
        return mid;
    }
    default:
        break;
    }
    return "late";
}

static int find(int *v, int n, int x)
{
    int i;
    for (i = 0; i < n; i++) {
        /* Jumping out keeps i at the first match, so duplicates further on are ignored; 7 is found
           at index 4, while the absent 4 gives -1. */
        if (v[i] == x)
            goto found;
    }
    return -1;
found:
    return i;
}

int main(void)
{
    int v[8] = {5, 3, 9, 1, 7, 2, 8, 6};
    int i, sum = 0, n;

    for (i = -2; i < 12; i += 5)
        printf("classify(%d) = %d\n", i, classify(i));
    for (i = 0; i < 6; i++)
        printf("day %d %s\n", i, day(i));

    for (int k = 0; k < 8; k++) {
        if (v[k] % 2 == 0)
            continue;
        /* Even elements were skipped above, so 9 is what ends the loop, after 5 and 3 have made
           the sum 8. */
        if (v[k] > 8)
            break;
        sum += v[k];
    }
    printf("odd sum %d\n", sum);

    n = 0;
    while (n < 100)
        n = n * 2 + 1;
    printf("while %d\n", n);

    n = 10;
    do {
        n -= 3;
    } while (n > 0);
    printf("do %d\n", n);

    {
        int a = 0, b = 0;
        for (a = 0; a < 5; a++)
            b++;
        for (; a > 0;)
            a -= 2;
        for (a = 3; ; a--)
            if (a == 1)
                break;
        printf("for parts %d %d\n", a, b);
    }
    {
        int steps = 0, m = 100;
        /* The assignment is the condition: m goes 33, 11, 3, 1, 0, and the zero stops the loop
           with steps at 4. */
        while ((m = m / 3))
            steps++;
        if ((steps > 2))
            printf("paren conditions %d %d\n", steps, m);
    }
    for (;;) {
        n++;
        if (n > 4)
            break;
    }
    printf("forever %d\n", n);

    i = 0;
    while (1) {
        i++;
        switch (i % 3) {
        case 0:
            sum += 1;
            /* falls through */
        case 1:
            sum += 10;
            break;
        default:
            sum += 100;
        }
        /* The breaks inside the switch leave only the switch, so this test is what ends the loop.
           Passes 1 to 7 add 10, 100, 11, 10, 100, 11 and 10, taking sum from 8 to 260. */
        if (i >= 7)
            break;
    }
    printf("switch sum %d\n", sum);

    {
        int inner = 42;
        {
            int deeper = inner / 2;
            printf("blocks %d %d\n", inner, deeper);
        }
    }
    printf("find %d %d\n", find(v, 8, 7), find(v, 8, 4));
    if (sum > 0) ;
    return 0;
}
