/* Exceptional-point handler of asin: replaces the first partial and, at
   order 2, the second partial. */
#include "pdfun_report.h"

void pdfun_asin(int order, int id1, int id2, double* fx, ...) {
    PDFUN_REPLACE_PARTIALS_1(order, fx, PDFUN_ASIN);
    PDFUN_REPORT(id1, id2, PDFUN_ASIN);
}
