/* Shares the tables' types and extents between units; positional initializers rely on the member
   order. */
struct coef {
    int n;
    double scale;
    double shift;
};
extern double rows[2][3];
extern struct coef coefs[2];
double hidden_sum(void);
