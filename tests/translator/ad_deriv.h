/* The derivative header as tavo writes it for the coupled model with one
   gradient entry: what translated programs include when no header unit was
   generated (run level 1). */
#if !defined(AD_DERIV_H)
#define AD_DERIV_H
typedef double InactiveDouble;
typedef float InactiveFloat;
#define AD_INIT_MAP()
#define AD_CLEANUP_MAP()
#define AD_GET_DERIV_OBJ(x) ((void*)(&(x).value+1))
#define AD_FREE_DERIV_OBJ(x)
typedef struct {
	double value;
	double  grad[1];
} DERIV_TYPE;
#define DERIV_val(a) ((a).value)
#define DERIV_grad(a) ((a).grad)
#define _FLOAT_INITIALIZER_(x) { x, { 0 } }
#endif
