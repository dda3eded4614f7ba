/* nlsq: a small library for nonlinear equations and least squares, written
 * for the benchmark as a library of its kind is written: dense column-major
 * matrices (element (i, j) of an m-row matrix at a[i + j * m]), workspace
 * handed in by the caller, one routine or a few per unit. */
#ifndef NLSQ_H
#define NLSQ_H

#define NL_OK 0
#define NL_MAXIT 1
#define NL_SINGULAR 2
#define NL_BADARG 3

/* The problem, defined by the program that uses the library. */
void nl_resid(int m, int n, const double *x, double *f);

/* vectors */
double nl_enorm(int n, const double *x);
double nl_dot(int n, const double *x, const double *y);
void nl_axpy(int n, double a, const double *x, double *y);
void nl_scal(int n, double a, double *x);
void nl_copy(int n, const double *x, double *y);
double nl_maxabs(int n, const double *x);
double nl_wnorm(int n, const double *d, const double *x);

/* machine */
double nl_eps(void);
double nl_tiny(void);
double nl_huge(void);
double nl_sqrteps(void);

/* factorizations and solves */
int nl_qrfac(int m, int n, double *a, double *rdiag, double *acnorm, double *w);
void nl_qtb(int m, int n, const double *a, const double *rdiag, double *b);
int nl_rsolve(int n, const double *r, int ldr, const double *b, double *x);
int nl_lufac(int n, double *a, int *piv);
void nl_lusolve(int n, const double *a, const int *piv, double *b);
int nl_cholfac(int n, double *a);
void nl_cholsolve(int n, const double *a, double *b);
void nl_givens(double a, double b, double *c, double *s);
void nl_rot(int n, double *x, int incx, double *y, int incy, double c, double s);
void nl_r1upd(int n, double *r, int ldr, double *u, const double *v);
void nl_covar(int n, double *r, int ldr, double *w);

/* steps */
double nl_lmpar(int n, const double *r, int ldr, const double *diag, const double *qtb,
                double delta, double par, double *x, double *w);
void nl_dogleg(int n, const double *r, int ldr, const double *diag, const double *qtb,
               double delta, double *x, double *w1, double *w2);
double nl_lsearch(int m, int n, const double *x, const double *p, double f0, double slope,
                  double *xt, double *ft);
void nl_diagupd(int n, const double *acnorm, double *diag, int first);

/* derivatives by differences */
void nl_fdjac(int m, int n, const double *x, const double *f, double *fjac, double *w, double eps);
void nl_fdjacc(int m, int n, const double *x, double *fjac, double *w1, double *w2, double eps);
double nl_chkjac(int m, int n, const double *x, const double *fjac, double *w1, double *w2);

/* updates */
void nl_broyden(int m, int n, double *fjac, const double *dx, const double *df, double *w);

/* drivers */
int nl_lmder(int m, int n, double *x, double *f, double tol, int maxit, double *work, int lwork);
int nl_hybrd(int n, double *x, double *f, double tol, int maxit, double *work, int lwork);
int nl_newton(int n, double *x, double *f, double tol, int maxit, double *work, int lwork);
int nl_gaussnewton(int m, int n, double *x, double *f, double tol, int maxit, double *work, int lwork);

/* sums of squares and statistics */
double nl_ssq(int m, int n, const double *x, double *f);
double nl_rms(int m, const double *f);
double nl_predred(int m, int n, const double *fjac, const double *p, const double *f, double *w);

/* workspace, options and reports */
double *nl_alloc(int n);
void nl_free(double *p);
int nl_worksize(int m, int n);
int nl_option(const char *text, const char *name, double *value);
void nl_report(FILE *out, const char *what, int n, const double *x, double fnorm, int info);
const char *nl_message(int info);

#endif
