// The intrinsic-derivative check program built the way a user builds
// generated code: from the tavo home alone (installed headers, the single
// objects of the run-time library and the support object), as strict C99
// with warnings treated as errors.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace {

std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

int run(const std::string& cmd) {
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

const char* const kRuntimeObjects[] = {
    "hesspack",   "derivpool",   "pdfun_acos",      "pdfun_acosh", "pdfun_asin",  "pdfun_asinh",
    "pdfun_atan", "pdfun_atan2", "pdfun_atanh",     "pdfun_cbrt",  "pdfun_ceil",  "pdfun_cos",
    "pdfun_cosh", "pdfun_erf",   "pdfun_erfc",      "pdfun_exp",   "pdfun_exp2",  "pdfun_expm1",
    "pdfun_fabs", "pdfun_floor", "pdfun_fmod",      "pdfun_frexp", "pdfun_hypot", "pdfun_ldexp",
    "pdfun_log",  "pdfun_log10", "pdfun_log1p",     "pdfun_log2",  "pdfun_logb",  "pdfun_max",
    "pdfun_min",  "pdfun_modf",  "pdfun_nearbyint", "pdfun_pow",   "pdfun_rint",  "pdfun_round",
    "pdfun_sin",  "pdfun_sinh",  "pdfun_sqrt",      "pdfun_tan",   "pdfun_tanh",  "pdfun_trunc",
};

TEST(PdfunlibHome, CheckProgramBuildsFromTheHomeAndPasses) {
    const std::string home = TAVO_HOME_DIR;
    const std::string exe = std::string(TAVO_BINARY_DIR) + "/pdfunlib_home_check";
    std::string objs;
    for (const char* o : kRuntimeObjects) {
        // Deliverables are the objects themselves, not just library members.
        std::string path = home + "/lib/" + o + ".o";
        ASSERT_EQ(run("test -f " + quote(path)), 0) << path;
        objs += " " + quote(path);
    }
    objs += " " + quote(home + "/lib/pdfunlib_support.o");

    // The handler code from each object file, only the lone objects linked.
    std::string cc = std::string(TAVO_C_COMPILER) + " -std=c99 -pedantic -Wall -Wextra -Werror -I" +
        quote(home + "/include") + " -o " + quote(exe) + " " + quote(PDFUNLIB_CHECK_SOURCE) + objs + " -lm";
    ASSERT_EQ(run(cc), 0) << cc;
    EXPECT_EQ(run(quote(exe) + " >/dev/null"), 0) << "run it for the failed checks: " << exe;

    // The same through the two static libraries.
    std::string cc2 = std::string(TAVO_C_COMPILER) + " -std=c99 -I" + quote(home + "/include") + " -o " +
        quote(exe + "_lib") + " " + quote(PDFUNLIB_CHECK_SOURCE) + " " +
        quote(home + "/lib/libtavo_runtime.a") + " " + quote(home + "/lib/libtavo_pdfun.a") + " -lm";
    ASSERT_EQ(run(cc2), 0) << cc2;
    EXPECT_EQ(run(quote(exe + "_lib") + " >/dev/null"), 0);
    std::remove(exe.c_str());
    std::remove((exe + "_lib").c_str());
}

} // namespace
