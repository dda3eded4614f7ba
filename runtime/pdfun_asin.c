/* Exceptional-point handler of asin: replaces the first partial and, at
   order 2, the second partial. */
#include <stdarg.h>

#include "pdfun_report.h"

void pdfun_asin(int order, int id1, int id2, double *fx, ...)
{
    double *fxx = 0;

    /* Only a second-order caller passes the second-order output. */
    if (order == 2) {
        va_list ap;
        va_start(ap, fx);
        fxx = va_arg(ap, double *);
        va_end(ap);
    }
    *fx = PDFun_Partials[PDFUN_ASIN][0];
    if (order == 2)
        *fxx = PDFun_Partials[PDFUN_ASIN][2];
    PDFUN_REPORT(id1, id2, PDFUN_ASIN);
}
