/* Inactive type names (a typedef under INACTIVE_TYPES, and InactiveDouble)
   read through const: members of a struct behind a const pointer
   parameter, of a const local and of a const file-level struct stay plain
   values. A function whose
   prototype names a parameter with an inactive type and whose definition
   writes the floating type it names, in either order, takes a plain value
   in both. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.0 -0.5
// E2E-INIT: [INACTIVE_TYPES]
// E2E-INIT: weight_t
typedef double weight_t;
typedef double InactiveDouble;
typedef struct {
    double t;
    weight_t w[2];
    InactiveDouble y;
} obs_t;

static const obs_t first = {0.5, {2.0, 0.25}, 1.5};

double model(weight_t scale, const double *p);

static double resid(const obs_t *o, const double *p)
{
    return o->w[1] * (model(o->w[0], p) - o->y) + o->t * p[1];
}

double model(double scale, const double *p) { return scale * p[0] * p[0] + p[1]; }
double shifted(weight_t w, const double *p) { return w + p[0] * p[1]; }
double shifted(double w, const double *p);

double F(double *x)
{
    obs_t data[2] = {{0.5, {2.0, 0.25}, 1.5}, {1.5, {0.5, 4.0}, -0.5}};
    const obs_t last = {2.5, {1.0, 0.5}, 3.0};
    const InactiveDouble k = 0.75;
    double s = 0;
    for (int i = 0; i < 2; i++) {
        double r = resid(&data[i], x);
        s += r * r;
    }
    double r = resid(&last, x);
    s += r * r;
    r = resid(&first, x);
    s += r * r;
    return s + last.w[0] * last.y * x[0] + k * shifted(last.w[1], x);
}

#ifdef E2E_ANALYTIC
/* adds 2 r dr of one residual w1 (w0 p0^2 + p1 - y) + t p1 */
static void add_square(double t, double w0, double w1, double y, const double *p, double *g)
{
    double r = w1 * (w0 * p[0] * p[0] + p[1] - y) + t * p[1];
    g[0] += 2 * r * w1 * 2 * w0 * p[0];
    g[1] += 2 * r * (w1 + t);
}

void dF(double *x, double *g)
{
    g[0] = 1.0 * 3.0 + 0.75 * x[1];
    g[1] = 0.75 * x[0];
    add_square(0.5, 2.0, 0.25, 1.5, x, g);
    add_square(0.5, 2.0, 0.25, 1.5, x, g);
    add_square(1.5, 0.5, 4.0, -0.5, x, g);
    add_square(2.5, 1.0, 0.5, 3.0, x, g);
}
#endif
