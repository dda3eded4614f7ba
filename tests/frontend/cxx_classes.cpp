/*
 * Account objects are changed by deposit and read by total, directly, by reference and by pointer,
 * while a plain struct is copied by assignment beside them. deposit updates both fields that total
 * multiplies, so a total depends on the deposits made before it.
 */
#include <cstdio>

class Account {
public:
    Account(double start, int n) : count(n), balance(start) {}
    double deposit(double amount);
    double total() const { return balance * count; }
    ~Account() {}
protected:
    int count;
private:
    double balance;
};

double Account::deposit(double amount)
{
    // For acc this gives 12.5 with count 3, so total returns 37.5, while deposit itself returns
    // only the balance.
    balance = balance + amount;
    this->count = count + 1;
    return balance;
}

struct Point {
    double x, y;
    int tags[2];
    double norm2() const { return x * x + y * y; }
};

double sum_both(Account &a, const Account &b, Account *p)
{
    return a.total() + b.total() + p->deposit(1.5);
}

int main()
{
    Account acc(10.0, 2);
    Account other{3.0, 1};
    acc.deposit(2.5);
    Point pt;
    pt.x = 3.0;
    pt.y = 4.0;
    pt.tags[1] = 7;
    Point copy;
    copy = pt;
    printf("%.17g %d\n", acc.total(), copy.tags[1]);
    printf("%.17g\n", sum_both(acc, other, &other));
    printf("%.17g\n", copy.norm2() + Account(1.0, 3).total());
    return 0;
}
