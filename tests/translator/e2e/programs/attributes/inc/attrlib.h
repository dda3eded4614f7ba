/* A library header as shipped: attributes for other compilers and targets
   in branches the preprocessor does not take, an export macro that the
   declarations use and a deprecation macro that nothing uses, #pragma once
   instead of a guard. */
#pragma once
#include <math.h>
#ifndef M_PI
#define M_PI 3.14159265358979323846
#endif

#if 0 && defined(_WIN32)
#define ATTR_EXPORT __declspec(dllexport)
#define ATTR_CALL __stdcall
#elif defined(ATTR_NEVER_DEFINED)
#define ATTR_EXPORT __attribute__((section(".never")))
#define ATTR_CALL __attribute__((regparm(3)))
#else
#define ATTR_EXPORT __attribute__((visibility("default")))
#define ATTR_CALL
#endif
#define ATTR_DEPRECATED(msg) __attribute__((deprecated(msg), section(".old")))

struct attr_pt {
    double x, y;
};

ATTR_EXPORT double ATTR_CALL attr_norm2(const struct attr_pt *p) __attribute__((nonnull, pure));
