/* Exceptional-point handler of fmod: only the partial with respect to the
   second argument jumps; the first-argument partial stays the caller's. */
#include "pdfun_report.h"

void pdfun_fmod(int order, int id1, int id2, double* fx, double* fy, ...) {
    (void)order;
    (void)fx;
    *fy = PDFun_Partials[PDFUN_FMOD][1];
    PDFUN_REPORT(id1, id2, PDFUN_FMOD);
}
