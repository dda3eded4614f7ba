/*
 * Runs each handler listed in kHandlers against a support defined here and checks which outputs it
 * writes and what it reports. The fixture fills PDFun_Partials with distinct values and empties
 * g_reports before each test. The main test then calls every handler at orders 1 and 2 and modes 1
 * and 2, and compares the outputs with the column masks of its table row. The other tests check
 * the numbering of the codes and the treatment of other orders.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/pdfun_handlers.h"

// The outside support, as the handlers see it: a table whose cell (code, col)
// holds code*10 + col + 1, the mode, and a recorder of reports.
extern "C" {
// Sized by PDFUN_NCODES, so a code added to the enum gets its row here without a change.
double PDFun_Partials[PDFUN_NCODES][5];
int PDFun_Mode;
struct Report {
    int id1, id2, code;
};
// Collects reports across calls until it is cleared, so a test that expects exactly one report has
// to clear it before the call.
static std::vector<Report> g_reports;
void reportonce_accumulate(int id1, int id2, int code) { g_reports.push_back({id1, id2, code}); }
}

namespace {

// The types stay variadic like the handlers themselves: calling a variadic function through a
// non-variadic pointer type is undefined.
typedef void (*Unary)(int, int, int, double*, ...);
typedef void (*Binary)(int, int, int, double*, double*, ...);

// Columns a handler writes: bit c for column c (0 fx, 1 fy, 2 fxx, 3 fxy, 4 fyy).
struct Handler {
    const char* name;
    int code;
    // Exactly one of unary and binary is set in a row; the test loop chooses the form of the call
    // by checking unary for null.
    Unary unary;
    Binary binary;
    unsigned first; // written at every order
    unsigned second; // written in addition at order 2
};

// Each mask is 1 shifted by its column number, so X | Y is 3 and XX | XY | YY is 28.
const unsigned X = 1, Y = 2, XX = 4, XY = 8, YY = 16;

// The codes are written as plain numbers rather than enum names, so that an enum entry inserted in
// the middle makes the tests fail. Rows stand in code order, because the numbering test compares
// each code with its row index.
const Handler kHandlers[] = {
    {"acos", 0, pdfun_acos, nullptr, X, XX},
    {"acosh", 1, pdfun_acosh, nullptr, X, XX},
    {"asin", 2, pdfun_asin, nullptr, X, XX},
    {"asinh", 3, pdfun_asinh, nullptr, 0, 0},
    {"atan", 4, pdfun_atan, nullptr, 0, 0},
    {"atan2", 5, nullptr, pdfun_atan2, 0, 0},
    {"atanh", 6, pdfun_atanh, nullptr, 0, 0},
    {"ceil", 7, pdfun_ceil, nullptr, X, 0},
    {"cos", 8, pdfun_cos, nullptr, 0, 0},
    {"cosh", 9, pdfun_cosh, nullptr, 0, 0},
    {"exp", 10, pdfun_exp, nullptr, 0, 0},
    {"fabs", 11, pdfun_fabs, nullptr, X, 0},
    {"floor", 12, pdfun_floor, nullptr, X, 0},
    {"fmod", 13, nullptr, pdfun_fmod, Y, 0},
    {"frexp", 14, nullptr, pdfun_frexp, 0, 0},
    {"ldexp", 15, nullptr, pdfun_ldexp, 0, 0},
    {"log", 16, pdfun_log, nullptr, 0, 0},
    {"log10", 17, pdfun_log10, nullptr, 0, 0},
    {"max", 18, nullptr, pdfun_max, X | Y, 0},
    {"min", 19, nullptr, pdfun_min, X | Y, 0},
    {"modf", 20, nullptr, pdfun_modf, X | Y, XX | XY | YY},
    {"pow", 21, nullptr, pdfun_pow, X | Y, XX | XY | YY},
    {"sin", 22, pdfun_sin, nullptr, 0, 0},
    {"sinh", 23, pdfun_sinh, nullptr, 0, 0},
    {"sqrt", 24, pdfun_sqrt, nullptr, X, XX},
    {"tan", 25, pdfun_tan, nullptr, 0, 0},
    {"tanh", 26, pdfun_tanh, nullptr, 0, 0},
    // Added after the others: their codes stay.
    {"cbrt", 27, pdfun_cbrt, nullptr, X, XX},
    // Added after cbrt, in alphabetical order.
    {"erf", 28, pdfun_erf, nullptr, 0, 0},
    {"erfc", 29, pdfun_erfc, nullptr, 0, 0},
    {"exp2", 30, pdfun_exp2, nullptr, 0, 0},
    {"expm1", 31, pdfun_expm1, nullptr, 0, 0},
    {"hypot", 32, nullptr, pdfun_hypot, X | Y, XX | XY | YY},
    {"log1p", 33, pdfun_log1p, nullptr, 0, 0},
    {"log2", 34, pdfun_log2, nullptr, 0, 0},
    {"logb", 35, pdfun_logb, nullptr, X, 0},
    {"nearbyint", 36, pdfun_nearbyint, nullptr, X, 0},
    {"rint", 37, pdfun_rint, nullptr, X, 0},
    {"round", 38, pdfun_round, nullptr, X, 0},
    {"trunc", 39, pdfun_trunc, nullptr, X, 0},
};

// The table cells run from 1 to 395 (code 39, column 4), so this value cannot be mistaken for a
// partial.
const double kSentinel = -999.0;

struct Handlers : ::testing::Test {
    // PDFun_Mode is not reset here; a test that calls handlers sets it first.
    void SetUp() override {
        for (int code = 0; code < PDFUN_NCODES; code++)
            for (int col = 0; col < 5; col++) PDFun_Partials[code][col] = code * 10 + col + 1;
        g_reports.clear();
    }
};

TEST_F(Handlers, TableCoversEveryCodeInAlphabeticalOrderThenCbrtThenTheLaterOnes) {
    // Has to stop the test on failure, since the loop below indexes kHandlers up to PDFUN_NCODES.
    ASSERT_EQ(sizeof(kHandlers) / sizeof(kHandlers[0]), (size_t)PDFUN_NCODES);
    for (int k = 0; k < PDFUN_NCODES; k++) {
        EXPECT_EQ(kHandlers[k].code, k);
        // Codes 27 and 28 each begin a new alphabetical run, so they are not compared with the
        // name before them; cbrt after tanh would fail.
        if (k > 0 && k != PDFUN_CBRT && k != PDFUN_CBRT + 1) {
            EXPECT_LT(std::string(kHandlers[k - 1].name), std::string(kHandlers[k].name));
        }
    }
}

TEST_F(Handlers, WriteTheirColumnsAndReportOnlyInMode2) {
    for (const Handler& h : kHandlers) {
        for (int order : {1, 2}) {
            for (int mode : {1, 2}) {
                SCOPED_TRACE(std::string(h.name) + " order " + std::to_string(order) + " mode " +
                             std::to_string(mode));
                PDFun_Mode = mode;
                g_reports.clear();
                // out[c] receives column c; one-argument handlers have no fy,
                // fxy or fyy, and those cells must stay as they were.
                double out[5] = {kSentinel, kSentinel, kSentinel, kSentinel, kSentinel};
                if (h.unary) {
                    // The pointers passed must match the order, because a handler fetches the
                    // second-order outputs only at order 2. A one-argument handler takes fxx,
                    // column 2, as its first variable argument.
                    if (order == 2)
                        h.unary(order, 41, 42, &out[0], &out[2]);
                    else
                        h.unary(order, 41, 42, &out[0]); // no variable argument at all
                } else {
                    if (order == 2)
                        h.binary(order, 41, 42, &out[0], &out[1], &out[2], &out[3], &out[4]);
                    else
                        h.binary(order, 41, 42, &out[0], &out[1]);
                }
                // For sqrt at order 2 this is 1 | 4 = 5, so columns 0 and 2 must hold 241 and 243
                // and the others the sentinel. For fmod it is 2 at either order, and only column 1
                // changes, to 132.
                unsigned written = h.first | (order == 2 ? h.second : 0);
                for (int col = 0; col < 5; col++) {
                    double want = (written & (1u << col)) ? h.code * 10 + col + 1 : kSentinel;
                    EXPECT_EQ(out[col], want) << "column " << col;
                }
                if (mode == 2) {
                    // Stops here when the count is wrong, before g_reports[0] is read.
                    ASSERT_EQ(g_reports.size(), 1u);
                    EXPECT_EQ(g_reports[0].id1, 41);
                    EXPECT_EQ(g_reports[0].id2, 42);
                    EXPECT_EQ(g_reports[0].code, h.code);
                } else {
                    EXPECT_TRUE(g_reports.empty());
                }
            }
        }
    }
}

TEST_F(Handlers, OnlyOrderTwoIsDistinguished) {
    // Orders 0 and 3 are treated like order 1: no second-order output is read.
    PDFun_Mode = 0;
    for (int order : {0, 3}) {
        double fx = kSentinel, fy = kSentinel;
        pdfun_pow(order, 0, 0, &fx, &fy);
        // pow has code 21, so its columns 0 and 1 hold 211 and 212.
        EXPECT_EQ(fx, 211);
        EXPECT_EQ(fy, 212);
        double sx = kSentinel;
        pdfun_sqrt(order, 0, 0, &sx);
        EXPECT_EQ(sx, 241);
    }
    EXPECT_TRUE(g_reports.empty());
}

} // namespace
