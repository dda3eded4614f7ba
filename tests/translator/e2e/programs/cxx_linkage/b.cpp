// fb mixes its own k = 4 with the other unit's k = 3, read through pk.
extern const double e;
extern const double *pk;
const double k = 4.0, m = 1.5;
double fb(double x) { return k * x + m * *pk + e; }
