/* Arrays, structs with double members, pointers to structs and arrays,
   pointer arithmetic and functions that take and return them. */
#include <stdio.h>
#include <stdlib.h>

/* Three particles are each moved one time step, and their positions and kinetic energies are
   printed; a heap array built from their masses is then summed. */
struct particle {
    double pos[2];
    double mass;
    int id;
};

static double kinetic(const struct particle *p, const double *v)
{
    return 0.5 * p->mass * (v[0] * v[0] + v[1] * v[1]);
}

static void move(struct particle *p, const double v[2], double dt)
{
    int k;
    for (k = 0; k < 2; k++)
        p->pos[k] += v[k] * dt;
}

/* Only the local copy of xs advances, so the caller's pointer still suits free; n of 0 gives 0. */
static double total(double *xs, int n)
{
    double s = 0;
    double *end = xs + n;
    while (xs < end)
        s += *xs++;
    return s;
}

int main(void)
{
    struct particle ps[3];
    double v[2];
    double *heap;
    int i;

    v[0] = 1.5;
    v[1] = -0.5;
    for (i = 0; i < 3; i++) {
        ps[i].pos[0] = i;
        ps[i].pos[1] = 2.0 * i;
        ps[i].mass = 1.0 + i;
        ps[i].id = 10 + i;
        move(&ps[i], v, 0.25);
    }
    for (i = 0; i < 3; i++)
        printf("p%d %.3f %.3f %.3f\n", ps[i].id, ps[i].pos[0], ps[i].pos[1], kinetic(&ps[i], v));

    heap = malloc(4 * sizeof *heap);
    /* The index wraps, so heap[3] reuses ps[0]: 0.5 + 1.0 + 1.5 + 0.5 prints 3.500. */
    for (i = 0; i < 4; i++)
        heap[i] = ps[i % 3].mass * 0.5;
    printf("total %.3f\n", total(heap, 4));
    free(heap);
    return 0;
}
