const double k = 4.0;
double fb(double x) { return k * x; }
