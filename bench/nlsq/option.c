#include <math.h>
#include <stdlib.h>
#include <stdio.h>
#include <string.h>
#include <float.h>
#include "nlsq.h"

/* Options as "name=value" texts: value gets the number when the text names
   the option; answers 1 then, 0 otherwise. */
int nl_option(const char *text, const char *name, double *value)
{
    size_t len = strlen(name);
    char *end;
    double v;

    if (strncmp(text, name, len) != 0 || text[len] != '=')
        return 0;
    v = strtod(text + len + 1, &end);
    if (end == text + len + 1 || *end != '\0')
        return 0;
    *value = v;
    return 1;
}
