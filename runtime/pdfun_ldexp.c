/* Exceptional-point handler of ldexp: no partial is replaced; the event is
   only reported. */
#include "pdfun_report.h"

void pdfun_ldexp(int order, int id1, int id2, double* fx, double* fy, ...) {
    (void)order;
    (void)fx;
    (void)fy;
    PDFUN_REPORT(id1, id2, PDFUN_LDEXP);
}
