/* The physics library's space stepping a pendulum on a spring: a body
   hangs from the static body by a damped spring, a second one from the
   first by a pin joint, under gravity, 120 steps. Inputs: the first
   body's initial velocity and the spring's stiffness; outputs: both
   bodies' final positions. No shapes, no collisions and no clamped
   forces, so the motion is smooth in the inputs, and the oracle is a
   fourth-order central difference (step 1e-3 of the input, relative
   error about 1e-12, within deriv_main's 1e-9). */
#include <chipmunk/chipmunk.h>

static void simulate(const double* x, double* out) {
    cpSpace* space = cpSpaceNew();
    cpBody *a, *b;
    cpConstraint *spring, *pin;
    int i;
    cpSpaceSetGravity(space, cpv(0.0, -9.81));
    cpSpaceSetIterations(space, 20);
    a = cpSpaceAddBody(space, cpBodyNew(1.5, cpMomentForCircle(1.5, 0.0, 0.2, cpvzero)));
    b = cpSpaceAddBody(space, cpBodyNew(0.8, cpMomentForCircle(0.8, 0.0, 0.1, cpvzero)));
    cpBodySetPosition(a, cpv(0.3, -1.0));
    cpBodySetPosition(b, cpv(0.9, -1.6));
    cpBodySetVelocity(a, cpv(x[0], x[1]));
    spring = cpSpaceAddConstraint(
        space, cpDampedSpringNew(cpSpaceGetStaticBody(space), a, cpvzero, cpvzero, 0.8, x[2], 0.3));
    pin = cpSpaceAddConstraint(space, cpPinJointNew(a, b, cpvzero, cpvzero));
    for (i = 0; i < 120; i++) cpSpaceStep(space, 1.0 / 120.0);
    out[0] = cpBodyGetPosition(a).x;
    out[1] = cpBodyGetPosition(a).y;
    out[2] = cpBodyGetPosition(b).x;
    out[3] = cpBodyGetPosition(b).y;
    cpSpaceRemoveConstraint(space, pin);
    cpSpaceRemoveConstraint(space, spring);
    cpConstraintFree(pin);
    cpConstraintFree(spring);
    cpSpaceRemoveBody(space, b);
    cpSpaceRemoveBody(space, a);
    cpBodyFree(b);
    cpBodyFree(a);
    cpSpaceFree(space);
}

int glue_count(void) { return 1; }
const char* glue_name(int k) { return k ? "" : "chipmunk/spring-pendulum"; }
void glue_dims(int k, int* n, int* m) {
    (void)k;
    *n = 3;
    *m = 4;
}
void glue_x0(int k, double* x) {
    (void)k;
    x[0] = 0.4;
    x[1] = -0.2;
    x[2] = 30.0;
}
void glue_eval(int k, const double* x, double* f, double* jac, double* jac2) {
    static const double w[4] = {-1.0, 8.0, -8.0, 1.0}, s[4] = {2.0, 1.0, -1.0, -2.0};
    double xs[3], o[4];
    int i, j, q;
    (void)k;
    simulate(x, f);
    for (j = 0; j < 3; j++) {
        double h = 1e-3 * (x[j] > 1.0 || x[j] < -1.0 ? (x[j] > 0 ? x[j] : -x[j]) : 1.0);
        for (i = 0; i < 4; i++) jac[i * 3 + j] = 0.0;
        for (q = 0; q < 4; q++) {
            for (i = 0; i < 3; i++) xs[i] = x[i];
            xs[j] = x[j] + s[q] * h;
            simulate(xs, o);
            for (i = 0; i < 4; i++) jac[i * 3 + j] += w[q] * o[i] / (12.0 * h);
        }
        for (i = 0; i < 4; i++) jac2[i * 3 + j] = jac[i * 3 + j];
    }
}
