/* The intrinsic-derivative support data: the partials that the handlers hand
 * out at exceptional points, the reporting mode, and the report counter.
 *
 * The table starts with the one-sided choice 0 everywhere, except where a
 * single value is right from both sides or on average: max and min at a tie
 * split the derivative evenly (so max(x, x) still has derivative 1), and the
 * fractional part of modf has slope 1 on both sides of its jumps.  Programs
 * may overwrite any row before they run.
 */
#include <limits.h>

#include "pdfunlib.h"

double PDFun_Partials[PDFUN_NCODES][5] = {
    [PDFUN_MAX] = {0.5, 0.5, 0.0, 0.0, 0.0},
    [PDFUN_MIN] = {0.5, 0.5, 0.0, 0.0, 0.0},
    [PDFUN_MODF] = {1.0, 0.0, 0.0, 0.0, 0.0},
};

/* 2 reports every exceptional point met; other values report nothing. */
int PDFun_Mode = 0;

static int report_counts[PDFUN_NCODES];
static int report_total;

void reportonce_accumulate(int id1, int id2, int code) {
    (void)id1;
    (void)id2;
    /* Counts saturate instead of wrapping in very long runs. */
    if (report_total < INT_MAX) report_total++;
    if (code >= 0 && code < PDFUN_NCODES && report_counts[code] < INT_MAX) report_counts[code]++;
}

int PDFun_ReportCount(int code) {
    if (code == -1) return report_total;
    if (code >= 0 && code < PDFUN_NCODES) return report_counts[code];
    return 0;
}

void PDFun_ResetReports(void) {
    int i;

    for (i = 0; i < PDFUN_NCODES; i++) report_counts[i] = 0;
    report_total = 0;
}
