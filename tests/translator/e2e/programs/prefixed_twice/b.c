/* Defines the extern ad_k of a.c, whose F overwrites 1.0 before reading. */
double ad_k = 1.0;
