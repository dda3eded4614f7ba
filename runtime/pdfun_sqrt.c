/* Exceptional-point handler of sqrt: replaces the first partial and, at
   order 2, the second partial. */
#include "pdfun_report.h"

void pdfun_sqrt(int order, int id1, int id2, double* fx, ...) {
    PDFUN_REPLACE_PARTIALS_1(order, fx, PDFUN_SQRT);
    PDFUN_REPORT(id1, id2, PDFUN_SQRT);
}
