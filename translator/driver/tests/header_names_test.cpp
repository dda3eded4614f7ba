// The names a preprocessed header declares at file level and the macros of
// a preprocessor's -dM output, which a program's names must not meet.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <unordered_set>

#include "translator/driver/HeaderNames.h"

namespace {

// Feeds literal preprocessor output to the two scanners and compares everything they report, so a
// name too many fails as surely as a missing one. The declaration scanner reports through a
// callback, gathered here into a map from name to file; a name reported twice would keep its last
// file. The macro scanner fills a set that the caller passes in.
std::map<std::string, std::string> declared(const std::string& text) {
    std::map<std::string, std::string> names;
    HeaderNames::scanDeclarations(text, [&](const std::string& n, const std::string& f) { names[n] = f; });
    return names;
}

TEST(HeaderNames, DeclarationsOfEveryFormWithTheirFiles) {
    // A line marker sets the file for all that follows: the first eleven names belong to math.h,
    // the last four to the ad_deriv part. The path quoted in the #define must not switch it, which
    // signgam on the next line shows.
    const char* text =
        "# 1 \"/usr/include/math.h\" 1 3 4\n"
        "extern double sin (double __x) __attribute__ ((__nothrow__ , __leaf__));\n"
        "#define SOME_TEXT \"/elsewhere.h\"\n"
        "extern int signgam;\n"
        "typedef float float_t;\n"
        "enum { FP_NAN = (0), FP_INFINITE = 1 };\n"
        "typedef struct { int quot; int rem; } div_t;\n"
        "struct timespec { long tv_sec; };\n"
        "extern void (*signal (int __sig, void (*__handler) (int))) (int);\n"
        "extern double y1 (double) __asm__ (\"\" \"__y1\");\n"
        "int a, b[2] = {1, 2}, c;\n"
        "# 1 \"./ad_deriv.h.tavo-part\" 1\n"
        "typedef struct { double value; double grad[2]; } DERIV_TYPE;\n"
        "static inline void ad_grad_zero(double* g) { int i; for (i = 0; i < 2; i++) g[i] = 0.0; }\n"
        "static inline void ad_grad_copy(double* g, const double* g1) { { double t = g1[0]; g[0] = t; } }\n"
        "extern \"C\" { double pdfun_sin(double x); }\n";
    // The harder cases are signal, whose name sits inside parentheses before its own parameters;
    // c, which follows an initializer in braces; and pdfun_sin, since an extern "C" block still
    // counts as file level while a function body does not.
    std::map<std::string, std::string> want = {{"sin", "/usr/include/math.h"},
                                               {"signgam", "/usr/include/math.h"},
                                               {"float_t", "/usr/include/math.h"},
                                               {"FP_NAN", "/usr/include/math.h"},
                                               {"FP_INFINITE", "/usr/include/math.h"},
                                               {"div_t", "/usr/include/math.h"},
                                               {"signal", "/usr/include/math.h"},
                                               {"y1", "/usr/include/math.h"},
                                               {"a", "/usr/include/math.h"},
                                               {"b", "/usr/include/math.h"},
                                               {"c", "/usr/include/math.h"},
                                               {"DERIV_TYPE", "./ad_deriv.h.tavo-part"},
                                               {"ad_grad_zero", "./ad_deriv.h.tavo-part"},
                                               {"ad_grad_copy", "./ad_deriv.h.tavo-part"},
                                               {"pdfun_sin", "./ad_deriv.h.tavo-part"}};
    // Not parameters, members, tags, locals or attribute words.
    EXPECT_EQ(declared(text), want);
}

TEST(HeaderNames, MacrosOfDefineLines) {
    std::unordered_set<std::string> m;
    // A macro's name ends at its parameter list, so DERIV_val(a) gives DERIV_val. The replacement
    // text and the line without #define add nothing.
    HeaderNames::scanMacros("#define M_E 2.718\n#define DERIV_val(a) ((a).value)\n#define linux 1\nint x;\n",
                            m);
    // Copied into an ordered set, so that a failure prints the names in a fixed order.
    EXPECT_EQ(std::set<std::string>(m.begin(), m.end()),
              (std::set<std::string>{"M_E", "DERIV_val", "linux"}));
}

} // namespace
