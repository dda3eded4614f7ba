/* Hooks of the differential tester for the calls that -p writes, read by
   the translated unit before anything else (-include). They do what a
   run-time that keeps derivatives in objects of their own must be able to
   rely on: each variable or array is created (its derivatives NaN, as
   storage allocated without clearing) once before it is used and
   released (its derivatives made NaN, so that a later read shows in the
   results) once after its last use; a creation of
   something alive, a release of something not alive, and what is still
   alive at the end are errors, which dt_hooks_check reports. */
#ifndef DIFFTEST_HOOKS_H
#define DIFFTEST_HOOKS_H
#include <stddef.h>
void dt_hook_init(void *p, size_t n, const char *what, int array);
void dt_hook_final(void *p, size_t n, const char *what, int array);
void dt_hook_param(void *p, size_t n, const char *what);
int dt_hooks_check(void);
#define AD_VAR_INIT(x) dt_hook_init(&(x), sizeof(x), #x, 0)
#define AD_ARRAY_INIT(x) dt_hook_init(&(x), sizeof(x), #x, 1)
#define AD_VAR_FINAL(x) dt_hook_final(&(x), sizeof(x), #x, 0)
#define AD_ARRAY_FINAL(x) dt_hook_final(&(x), sizeof(x), #x, 1)
#define AD_PARAM_INIT(x) dt_hook_param(&(x), sizeof(x), #x)
#endif
