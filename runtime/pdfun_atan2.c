/* Exceptional-point handler of atan2: no partial is replaced; the event is
   only reported. */
#include "pdfun_report.h"

void pdfun_atan2(int order, int id1, int id2, double* fx, double* fy, ...) {
    (void)order;
    (void)fx;
    (void)fy;
    PDFUN_REPORT(id1, id2, PDFUN_ATAN2);
}
