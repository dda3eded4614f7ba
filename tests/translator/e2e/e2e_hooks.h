/* The -p hooks of the end-to-end programs: every translated unit reads
   them first (-include); e2e_hooks.c defines them. */
#include <stddef.h>
#ifdef __cplusplus
extern "C" {
#endif
void e2e_var_init(void *p, size_t size, const char *what, const char *file, int line);
void e2e_var_init_fresh(void *p, size_t size, const char *what, const char *file, int line);
void e2e_var_final(void *p, size_t size, const char *what, const char *file, int line);
void e2e_param_init(void *p, size_t size, const char *what, const char *file, int line);
#ifdef __cplusplus
}
#endif
/* With E2E_HOOKS_FRESH a new object's value and derivatives are NaN, as
   those of storage allocated without clearing: what the translation writes before
   the init call, or reads before writing after it, shows in the results. */
#ifdef E2E_HOOKS_FRESH
#define AD_VAR_INIT(x) e2e_var_init_fresh((void *)&(x), sizeof(x), #x, __FILE__, __LINE__)
#define AD_ARRAY_INIT(a) e2e_var_init_fresh((void *)&(a), sizeof(a), #a, __FILE__, __LINE__)
#else
#define AD_VAR_INIT(x) e2e_var_init((void *)&(x), sizeof(x), #x, __FILE__, __LINE__)
#define AD_ARRAY_INIT(a) e2e_var_init((void *)&(a), sizeof(a), #a, __FILE__, __LINE__)
#endif
#define AD_VAR_FINAL(x) e2e_var_final((void *)&(x), sizeof(x), #x, __FILE__, __LINE__)
#define AD_ARRAY_FINAL(a) e2e_var_final((void *)&(a), sizeof(a), #a, __FILE__, __LINE__)
#define AD_PARAM_INIT(p) e2e_param_init((void *)&(p), sizeof(p), #p, __FILE__, __LINE__)
