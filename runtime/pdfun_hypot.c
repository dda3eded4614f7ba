/* Exceptional-point handler of hypot: replaces both first partials and, at
   order 2, the three second partials. */
#include "pdfun_report.h"

void pdfun_hypot(int order, int id1, int id2, double* fx, double* fy, ...) {
    PDFUN_REPLACE_PARTIALS_2(order, fx, fy, PDFUN_HYPOT);
    PDFUN_REPORT(id1, id2, PDFUN_HYPOT);
}
