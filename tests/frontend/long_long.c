/* long long and unsigned long long in the program's own code: values
   beyond 32 bits, unsigned wrap-around, constants with LL suffixes, casts,
   sizeof and printf's ll conversions. */
#include <limits.h>
#include <stdio.h>
typedef long long big_t;
typedef unsigned long long ubig_t;
static big_t cube(big_t x) { return x * x * x; }
int main(void)
{
    big_t a = 1LL << 40, b = -3000000000LL;
    ubig_t u = 0;
    unsigned long long mask = ~0ULL >> 4;
    long long int sum = 0;
    u--;
    for (int i = 0; i < 5; i++)
        sum += (long long)i * 1000000007;
    printf("%lld %lld %lld %lld\n", a, b, cube(100000), sum);
    printf("%llu %llu %llu\n", u, mask, u + 2);
    printf("%d %d %d\n", (int)sizeof(long long), (int)sizeof(ubig_t), LLONG_MAX > 4000000000LL);
    printf("%lld %g\n", (long long)2.75e12, (double)a / 3);
    return 0;
}
