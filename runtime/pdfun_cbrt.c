/* Exceptional-point handler of cbrt: replaces the first partial and, at
   order 2, the second partial. */
#include "pdfun_report.h"

void pdfun_cbrt(int order, int id1, int id2, double* fx, ...) {
    PDFUN_REPLACE_PARTIALS_1(order, fx, PDFUN_CBRT);
    PDFUN_REPORT(id1, id2, PDFUN_CBRT);
}
