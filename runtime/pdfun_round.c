/* Exceptional-point handler of round: replaces the first partial; the
   second partial is zero on both sides of the point and is left alone. */
#include "pdfun_report.h"

void pdfun_round(int order, int id1, int id2, double* fx, ...) {
    (void)order;
    *fx = PDFun_Partials[PDFUN_ROUND][0];
    PDFUN_REPORT(id1, id2, PDFUN_ROUND);
}
