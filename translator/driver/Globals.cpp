// The program's run, built before main and destroyed at exit; everything a
// run holds is a member of it (Driver.h).

#include "translator/driver/Driver.h"

TAVO g_tavo;
