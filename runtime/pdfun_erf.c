/* Exceptional-point handler of erf: no partial is replaced; the event is
   only reported. */
#include "pdfun_report.h"

void pdfun_erf(int order, int id1, int id2, double* fx, ...) {
    (void)order;
    (void)fx;
    PDFUN_REPORT(id1, id2, PDFUN_ERF);
}
