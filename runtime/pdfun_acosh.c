/* Exceptional-point handler of acosh: replaces the first partial and, at
   order 2, the second partial. */
#include "pdfun_report.h"

void pdfun_acosh(int order, int id1, int id2, double* fx, ...) {
    PDFUN_REPLACE_PARTIALS_1(order, fx, PDFUN_ACOSH);
    PDFUN_REPORT(id1, id2, PDFUN_ACOSH);
}
