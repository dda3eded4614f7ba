// Scales by this unit's own k while q is null: fb(2) gives 8.
const double k = 4.0;
double *const q = nullptr;
double fb(double x) { return q == nullptr ? k * x : *q; }
