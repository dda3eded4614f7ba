/* Right-hand side of a damped, driven pendulum as a first-order system
       u0' = u1
       u1' = -k0 u1 - k1 sin(u0) + k2 cos(k3 t)
   Seeding the state u gives the Jacobian df/du that an implicit (stiff)
   integrator needs at every step. */
#include <math.h>

void pendulum(double t, double *u, double *dudt, double *k)
{
    dudt[0] = u[1];
    dudt[1] = -k[0] * u[1] - k[1] * sin(u[0]) + k[2] * cos(k[3] * t);
}
