/* A user header: a define, a type and a prototype. */
#define SCALE 3
typedef struct { int lo, hi; } range_t;
int span(range_t r);
