/* Exceptional-point handler of max: replaces both first partials; the
   second partials are zero on both sides and are left alone. */
#include "pdfun_report.h"

void pdfun_max(int order, int id1, int id2, double* fx, double* fy, ...) {
    (void)order;
    *fx = PDFun_Partials[PDFUN_MAX][0];
    *fy = PDFun_Partials[PDFUN_MAX][1];
    PDFUN_REPORT(id1, id2, PDFUN_MAX);
}
