/* Exceptional-point handler of modf: replaces both first partials and, at
   order 2, the three second partials. */
#include <stdarg.h>

#include "pdfun_report.h"

void pdfun_modf(int order, int id1, int id2, double *fx, double *fy, ...)
{
    double *fxx = 0, *fxy = 0, *fyy = 0;

    /* Only a second-order caller passes the second-order outputs. */
    if (order == 2) {
        va_list ap;
        va_start(ap, fy);
        fxx = va_arg(ap, double *);
        fxy = va_arg(ap, double *);
        fyy = va_arg(ap, double *);
        va_end(ap);
    }
    *fx = PDFun_Partials[PDFUN_MODF][0];
    *fy = PDFun_Partials[PDFUN_MODF][1];
    if (order == 2) {
        *fxx = PDFun_Partials[PDFUN_MODF][2];
        *fxy = PDFun_Partials[PDFUN_MODF][3];
        *fyy = PDFun_Partials[PDFUN_MODF][4];
    }
    PDFUN_REPORT(id1, id2, PDFUN_MODF);
}
