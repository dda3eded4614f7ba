/* Intrinsics at their exceptional points: the handlers give the partials
   that PDFun_Partials holds there and report each event. */
#include <math.h>
// E2E-N: 2
// E2E-POINTS: 0.0 4.0; 1.0 0.0
// E2E-NO-CD
// E2E-SETUP: PDFun_Mode = 2; PDFun_Partials[PDFUN_FABS][0] = 7.0; PDFun_Partials[PDFUN_SQRT][0] = 3.0;
// E2E-CHECK: if (PDFun_ReportCount(PDFUN_FABS) != 1 || PDFun_ReportCount(PDFUN_SQRT) != 1) return 3;

double F(double *x)
{
    double y;
    y = fabs(x[0]) + sqrt(x[1]) * x[0];
    return y;
}

#ifdef E2E_ANALYTIC
/* The handlers' values at x0 = 0 (fabs) and x1 = 0 (sqrt). */
void dF(double *x, double *g)
{
    double s = x[0] == 0.0 ? 7.0 : (x[0] > 0 ? 1.0 : -1.0);
    double r = x[1] == 0.0 ? 3.0 : 0.5 / sqrt(x[1]);
    g[0] = s + sqrt(x[1]);
    g[1] = r * x[0];
}
#endif
