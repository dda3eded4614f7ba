/* Exceptional-point handler of min: replaces both first partials; the
   second partials are zero on both sides and are left alone. */
#include "pdfun_report.h"

void pdfun_min(int order, int id1, int id2, double* fx, double* fy, ...) {
    (void)order;
    *fx = PDFun_Partials[PDFUN_MIN][0];
    *fy = PDFun_Partials[PDFUN_MIN][1];
    PDFUN_REPORT(id1, id2, PDFUN_MIN);
}
