/* A unit that does not include math.h names its own constants as math.h
   does (the generated header's include of math.h must not make them
   redefinitions), and undefines its helper macros after a branch of
   configure template lines that the preprocessor skips, at file level and
   in functions that define the same name each with its own value. */
#define M_PI 3.14159
#ifndef M_E
#define M_E 2.5
#endif
#define HUGE_VAL 1e300
#define FP_ZERO 0
#define SCALE 2.0

double circle(double r)
{
    return M_PI * r * r + (r < HUGE_VAL ? FP_ZERO * M_E : 1.0);
}

#if 0
@PACKAGE_EXTRA_DECLS@
#endif
#undef SCALE

static double first(double a)
{
#define SCALE 2.0
    double r = SCALE * a;
#ifdef HAVE_LEGACY_SCALE
    r = @LEGACY_SCALE@
#endif
#undef SCALE
    return r;
}

static double second(double b)
{
#define SCALE 3.0
    double r = SCALE * b;
#ifdef HAVE_LEGACY_SCALE
    r = @LEGACY_SCALE@
#endif
#undef SCALE
    return r;
}

double pair(double a, double b)
{
    return first(a) + second(b);
}
