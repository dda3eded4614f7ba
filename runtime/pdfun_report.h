/* Shared by the handler sources only (not installed). */
#ifndef PDFUN_REPORT_H
#define PDFUN_REPORT_H

#include "pdfun_handlers.h"

/* Every handler reports its event, after handing out its values, when the
   support asks for reports. */
#define PDFUN_REPORT(id1, id2, code) \
    do { \
        if (PDFun_Mode == 2) \
            reportonce_accumulate((id1), (id2), (code)); \
    } while (0)

#endif /* PDFUN_REPORT_H */
