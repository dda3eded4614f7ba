/* C99's compound literals in active code: a literal that initializes an
   object of its own type stands for its list (at file level too, and in
   parentheses); any
   other becomes a temporary declared before its statement, made afresh in
   every iteration of a loop, after a case label, inside a literal, and at
   file level a static object whose address and array a pointer keeps. */
// E2E-N: 2
// E2E-POINTS: 0.3 1.7; -1.1 0.4; 2.5 -0.75
struct vec3 {
    double x, y, z;
};
struct seg {
    struct vec3 from, to;
    int tag;
};

static const struct vec3 origin = (struct vec3){0, 0, 0};
static const struct vec3 zero = ((struct vec3){0, 0, 0});
static const struct seg unit_x = {(struct vec3){0, 0, 0}, (struct vec3){1, 0, 0}, 1};
static double *table = (double[]){1.5, 2.5, 3.5};
static struct vec3 *corner = &(struct vec3){0.5, 0.25, 2};

static double dot(const struct vec3 *u, const struct vec3 *v)
{
    return u->x * v->x + u->y * v->y + u->z * v->z;
}

static double length2(const struct seg *s)
{
    double dx = s->to.x - s->from.x, dy = s->to.y - s->from.y, dz = s->to.z - s->from.z;
    return dx * dx + dy * dy + dz * dz;
}

double F(double *x)
{
    struct vec3 v = (struct vec3){x[0], x[1], 0};
    struct vec3 w = ((struct vec3){x[1], x[0], 0});
    struct seg span = {((struct vec3){x[0], 0, 0}), (struct vec3){0, x[1], 0}, 2};
    struct vec3 *p;
    double s = dot(&v, &(struct vec3){1, 2, 3}), t = 0;
    int i;
    for (i = 0; i < 3; i++) {
        /* Each iteration has its own object, made anew. */
        p = &(struct vec3){x[0] * i, x[1], 1};
        p->z += x[0];
        s += dot(p, &v);
        t = p->z - 1;
    }
    s = s + dot(&v, &origin) + table[1] * x[0] + corner->x * x[1] + length2(&unit_x) * t;
    s = s + ((struct vec3){x[1], x[0], s}).y;
    switch (i) {
    case 3:
        s = s + length2(&(struct seg){{x[0], x[1], 0}, (struct vec3){x[1], 0, 0}, 0});
        break;
    default:
        s = 0;
    }
    double *arr = (double[3]){x[0], x[1], s};
    if (dot(&(struct vec3){arr[0], 0, 0}, &v) > 0)
        s = s + arr[0] * arr[2];
    /* Zero, with zero derivatives: each object holds what its literal gave. */
    return s + (w.x - x[1]) + (w.y - x[0]) + (span.from.x - x[0]) + (span.to.y - x[1]) + dot(&zero, &w);
}

#ifdef E2E_ANALYTIC
void dF(double *x, double *g)
{
    /* s before the switch: a; after it b = a + (x1 - x0)^2 + x1^2; at the
       end b (1 + x0), x0 being nonzero at every point. */
    double a0 = 5.5 + 6 * x[0], a1 = 2.5 + 6 * x[1];
    double b = 5.5 * x[0] + 2.5 * x[1] + 3 * x[0] * x[0] + 3 * x[1] * x[1] + (x[1] - x[0]) * (x[1] - x[0]) +
        x[1] * x[1];
    double b0 = a0 - 2 * (x[1] - x[0]), b1 = a1 + 2 * (x[1] - x[0]) + 2 * x[1];
    g[0] = b0 * (1 + x[0]) + b;
    g[1] = b1 * (1 + x[0]);
}
#endif
