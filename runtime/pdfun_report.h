/* Shared by the handler sources only (not installed). */
#ifndef PDFUN_REPORT_H
#define PDFUN_REPORT_H

#include <stdarg.h>

#include "pdfun_handlers.h"

/* Every handler reports its event, after handing out its values, when the
   support asks for reports. */
#define PDFUN_REPORT(id1, id2, code)                                      \
    do {                                                                  \
        if (PDFun_Mode == 2) reportonce_accumulate((id1), (id2), (code)); \
    } while (0)

/* A handler of a function of one argument that replaces the first partial
   and, at order 2, the second partial. Only a second-order caller passes
   the second-order output, after fx. */
#define PDFUN_REPLACE_PARTIALS_1(order, fx, code)                 \
    do {                                                          \
        *(fx) = PDFun_Partials[code][0];                          \
        if ((order) == 2) {                                       \
            va_list pdfun_ap;                                     \
            va_start(pdfun_ap, fx);                               \
            *va_arg(pdfun_ap, double*) = PDFun_Partials[code][2]; \
            va_end(pdfun_ap);                                     \
        }                                                         \
    } while (0)

/* The same for two arguments: both first partials and, at order 2, the
   outputs fxx, fxy and fyy that follow fy. */
#define PDFUN_REPLACE_PARTIALS_2(order, fx, fy, code)             \
    do {                                                          \
        *(fx) = PDFun_Partials[code][0];                          \
        *(fy) = PDFun_Partials[code][1];                          \
        if ((order) == 2) {                                       \
            va_list pdfun_ap;                                     \
            va_start(pdfun_ap, fy);                               \
            *va_arg(pdfun_ap, double*) = PDFun_Partials[code][2]; \
            *va_arg(pdfun_ap, double*) = PDFun_Partials[code][3]; \
            *va_arg(pdfun_ap, double*) = PDFun_Partials[code][4]; \
            va_end(pdfun_ap);                                     \
        }                                                         \
    } while (0)

#endif /* PDFUN_REPORT_H */
