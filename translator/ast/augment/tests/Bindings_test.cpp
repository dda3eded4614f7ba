// The first half of the result conversion: returned bindings to type
// descriptions and the texts of the header, the main unit and the init
// and final functions.
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "translator/ast/augment/Bindings.h"
#include "translator/driver/tests/DriverTestSupport.h"

using drivertest::expectFatal;

namespace {

// Ends each text with a bar, so a comparison also checks where one piece stops and the next
// begins. An empty vector gives an empty string.
std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& t : v) s += t + "|";
    return s;
}

// Input and output of one conversion: the bindings a module returned, the type descriptions made
// from them and the pieces of text. The pieces are only added up for one build, so each case uses
// an object of its own.
struct Returned {
    OXRList returned{LIST_OWNS_ELEMENTS};
    OXRDList types{LIST_OWNS_ELEMENTS};
    HeaderPieces out;
    void add(const char* n, const char* v) { returned.add(new StringPair(n, v)); }
    void build(const HeaderOptions& o = HeaderOptions()) { Bindings::build(returned, types, o, out); }
};

// The dimensions come out in reverse: array,10,3 becomes the suffix [3][10]. The C type ends in a
// blank because the pointer mark and a name are put directly behind it.
TEST(TypeSpec, ShapesAndTypes) {
    struct Case {
        const char* spec;
        const char* cType;
        const char* mark;
        const char* suffix;
        int dims;
    } cases[] = {
        {"scope=global type=active shape=scalar", "DERIV_TYPE ", "", "", 0},
        {"scope=global type=active shape=pointer", "DERIV_TYPE ", "*", "", 0},
        {"scope=local type=float shape=array,10,3", "double ", "", "[3][10]", 2},
        // Values as a module writes them: runs of blanks between the words.
        {"scope=global  type=integer \t shape=scalar ", "int ", "", "", 0},
        {"scope=nonlocal type=void shape=scalar", "void ", "", "", 0},
        {"scope=function type=float shape=array,ad_GRAD_MAX", "double ", "", "[ad_GRAD_MAX]", 1},
    };
    for (const Case& c : cases) {
        TypeSpec t("T1", c.spec);
        // The description itself converts to its name, the part by which declarations look it up.
        EXPECT_STREQ(t, "T1");
        EXPECT_STREQ(t.cType, c.cType) << c.spec;
        EXPECT_STREQ(t.pointerMark, c.mark) << c.spec;
        EXPECT_STREQ(t.arraySuffix, c.suffix) << c.spec;
        EXPECT_EQ(t.dimensions, c.dims) << c.spec;
    }
}

// A dimension must be a plain size: an empty one is refused, and so is text that would close the
// bracket and begin another declaration. A missing scope is reported like an unknown one, with an
// empty value, whereas a word without a key or with an unknown key is an error of the format.
TEST(TypeSpec, BadSpecificationsAreModuleErrors) {
    struct Case {
        const char* spec;
        const char* message;
    } cases[] = {
        {"scope=global type=integral shape=scalar",
         "Module error: unknown AD_TYPE_T binding type value: integral"},
        {"scope=global type=float shape=cube", "Module error: unknown AD_TYPE_T binding shape value: cube"},
        {"scope=global type=float shape=array,,3", "binding shape value: array,,3"},
        {"scope=global type=float shape=array,3];int_x[2", "binding shape value"},
        {"scope=world type=float shape=scalar", "Module error: unknown AD_TYPE_T binding scope value: world"},
        {"type=float shape=scalar", "AD_TYPE_T binding scope value: "},
        {"scope=global float shape=scalar", "Module error!  incorrect type format: scope=global float"},
        {"scope=global kind=float shape=scalar", "Module error!  incorrect type format"},
    };
    for (const Case& c : cases) expectFatal([&] { TypeSpec t("T", c.spec); }, c.message);
}

TEST(DeclSpec, KindsTypesAndErrors) {
    OXRDList types(LIST_OWNS_ELEMENTS);
    // A declaration finds its type by name in this list, so the type has to be there before the
    // declaration is made. An unknown name ends the run.
    types.add(new TypeSpec("gvec", "scope=global type=float shape=array,4"));
    OXR_DeclSpec d("grad", "decltype=deriv typename=gvec", types);
    EXPECT_EQ(d.kind, DECL_KIND_DERIV);
    EXPECT_STREQ(d.typeSpec->arraySuffix, "[4]");
    // Two blanks separate the last words here, and the default still comes out as the bare text 3.
    OXR_DeclSpec v("n", "decltype=var typename=gvec  default=3", types);
    EXPECT_EQ(v.kind, DECL_KIND_VAR);
    EXPECT_STREQ(v.defaultValue, "3");
    // The module's own decltype replaces the translator's.
    OXR_DeclSpec c("k", "decltype=var typename=gvec decltype=const", types);
    EXPECT_EQ(c.kind, DECL_KIND_CONST);
    expectFatal([&] { OXR_DeclSpec x("x", "decltype=deriv typename=nosuch", types); },
                "Module error: typename \"nosuch\" undeclared");
    expectFatal([&] { OXR_DeclSpec x("x", "decltype=other typename=gvec", types); },
                "Module error: unknown declaration type: other");
}

// What the fwdgrad module returns, in its order.
void fwdgradBindings(Returned& r) {
    r.add("AD_OXR_VERSION", "");
    r.add("AD_DERIV_ORDER", "1");
    r.add("AD_PREFIX", "");
    r.add("AD_POINTER_DERIV", "0");
    r.add("AD_GENERATE_MPI", "0");
    r.add("grad_max", "2");
    r.add("AD_TYPE_int", "scope=global  type=integer  shape=scalar");
    r.add("AD_TYPE_gvec", "scope=global  type=float  shape=array,ad_GRAD_MAX");
    // What follows the prefix AD_CONST_ is the macro's name and the default its value, here 2. The
    // type gvec uses the same macro as its dimension, so in the header the #define has to stand
    // before the structure.
    r.add("AD_CONST_ad_GRAD_MAX", "typename=int default=2");
    r.add("AD_DERIV_grad", "typename=gvec");
    r.add("AD_HEADER", "ad_fwdgrad");
    r.add("AD_INIT_FUNC", "ad_fwdgrad_init");
    r.add("AD_FINAL_FUNC", "ad_fwdgrad_final");
}

// Without the assoc option the value and its derivatives share one structure, so the map macros
// are empty and DERIV_grad reads a field. The initializer then needs inner braces for the
// gradient.
TEST(Bindings, CoupledModelHeaderOfTheGradientModule) {
    Returned r;
    fwdgradBindings(r);
    HeaderOptions o;
    o.intrinsics = true;
    r.build(o);
    // One description for each of the two AD_TYPE_ bindings; the other bindings add none.
    EXPECT_EQ(r.types.getCount(), 2);
    EXPECT_EQ(joined(r.out.header),
              "#if !defined(AD_DERIV_H)\n#define AD_DERIV_H\n|"
              "typedef double InactiveDouble;\ntypedef float InactiveFloat;\n|"
              "#if !defined(ad_GRAD_MAX) \n#define ad_GRAD_MAX 2\n#endif\n|"
              "#define AD_INIT_MAP()\n#define AD_CLEANUP_MAP()\n"
              "#define AD_GET_DERIV_OBJ(x) ((void*)(&(x).value+1))\n#define AD_FREE_DERIV_OBJ(x)\n"
              "#define AD_FREE_DERIV_OBJS(p,n)\n"
              "typedef struct {\n\tdouble value;\n\tdouble  grad[ad_GRAD_MAX];\n} DERIV_TYPE;\n|"
              "#define DERIV_val(a) ((a).value)\n|"
              "#define DERIV_grad(a) ((a).grad)\n|"
              "#define _FLOAT_INITIALIZER_(x) { x, { 0 } }\n|"
              "#if defined(__cplusplus)\n#define AD_ONE_DEFINITION inline\n#elif defined(__GNUC__)\n"
              "#define AD_ONE_DEFINITION __attribute__((weak))\n#else\n#define AD_ONE_DEFINITION\n#endif\n"
              "#if defined(__GNUC__)\n#define AD_WEAK_DEFINITION __attribute__((weak))\n#else\n"
              "#define AD_WEAK_DEFINITION\n#endif\n|"
              "void AD_Init();|void AD_Final();|"
              "#include \"ad_fwdgrad.h\"\n|#include \"pdfunlib.h\"\n|"
              "#define nullFunc(x) 0\n|#endif\n|");
    EXPECT_EQ(joined(r.out.initStmts), "ad_fwdgrad_init();\n|");
    EXPECT_EQ(joined(r.out.finalStmts), "ad_fwdgrad_final();\n|");
    // No argument list and no global variable were returned, so both stay empty.
    EXPECT_TRUE(r.out.initParams.empty());
    EXPECT_TRUE(r.out.mainDecls.empty());
}

TEST(Bindings, NoBindingsStillGiveTheWholeBlock) {
    Returned r;
    r.build();
    // The fixed pieces are the guard, the inactive types, the map macros with DERIV_TYPE,
    // DERIV_val, the initializer, the definition macros, the two function declarations, nullFunc
    // and the closing #endif. The gradient header has fourteen: the constant, the derivative
    // field, the module's header and the intrinsics header come on top.
    EXPECT_EQ(r.out.header.size(), 10u);
    EXPECT_EQ(r.out.header.front(), "#if !defined(AD_DERIV_H)\n#define AD_DERIV_H\n");
    EXPECT_EQ(r.out.header.back(), "#endif\n");
    EXPECT_TRUE(r.out.initStmts.empty());
}

// With the assoc option DERIV_TYPE is a plain double and the derivatives lie in a separate object
// found by the variable's address. That is why the accessors go through AD_GET_DERIV_OBJ.
TEST(Bindings, AssocModelMpiGlobalsConstantsAndInitArguments) {
    Returned r;
    r.add("AD_TYPE_dbl", "scope=global type=float shape=scalar");
    r.add("AD_TYPE_mat", "scope=global type=float shape=array,3,2");
    r.add("AD_TYPE_ip", "scope=global type=integer shape=pointer");
    r.add("AD_DERIV_d1", "typename=dbl");
    r.add("AD_DERIV_h", "typename=mat");
    // A variable with a default gets an extern line, a definition and an assignment in the init
    // function; scale below has no default and so no assignment. A constant without a default,
    // such as NDIR, becomes an #error that asks the user to define it.
    r.add("AD_VAR_count", "typename=ip default=0");
    r.add("AD_VAR_scale", "typename=dbl");
    r.add("AD_CONST_NDIR", "typename=dbl");
    r.add("AD_INIT_FUNC", "mod_init");
    r.add("AD_INIT_FUNC_ARGS", "dbl,ip");
    r.add("AD_FINAL_FUNC", "mod_final");
    r.add("AD_POINTER_DERIV", "1"); // sent back, ignored
    r.add("unknown_binding", "x"); // matches no prefix: ignored
    HeaderOptions o;
    // Each option leaves its own trace in the text: assoc the map macros, mpi the two leading
    // parameters of the init function, garbageCollection the GC_calloc macro, and the prefix the
    // names of the init and final functions.
    o.assoc = true;
    o.mpi = true;
    o.garbageCollection = true;
    o.prefix = "ad_";
    r.build(o);
    EXPECT_EQ(joined(r.out.header),
              "#if !defined(AD_DERIV_H)\n#define AD_DERIV_H\n|"
              "typedef double InactiveDouble;\ntypedef float InactiveFloat;\n|"
              "#if !defined(NDIR) \n#error Please define the following name: NDIR\n#endif|"
              "#define AD_INIT_MAP() ad_map_init(sizeof(DERIV_OBJ_TYPE),0,0,0)\n"
              "#define AD_CLEANUP_MAP() ad_map_cleanup()\n"
              "#define AD_GET_DERIV_OBJ(x) ((DERIV_OBJ_TYPE*)ad_map_get_at((uintptr_t)&(x)))\n"
              "#define AD_FREE_DERIV_OBJ(x) ad_map_free_at((uintptr_t)(x))\n"
              "#define AD_FREE_DERIV_OBJS(p,n) ad_map_free_range_at((uintptr_t)(p),n)\n"
              "#define AD_MAP_CALLOC(n,size) ad_map_calloc(n,size)\n#include \"run-map.h\"\n"
              "typedef double DERIV_TYPE;\ntypedef struct {\n\tdouble  d1;\n\tdouble  h[2][3];\n"
              "} DERIV_OBJ_TYPE;\n|"
              "#define DERIV_val(a) (a)\n|"
              "#define DERIV_d1(a) (AD_GET_DERIV_OBJ(a)->d1)\n|"
              "#define DERIV_h(a) ((void*)AD_GET_DERIV_OBJ(a)->h)\n|"
              "#define _FLOAT_INITIALIZER_(x) (x)\n|"
              "#if defined(__cplusplus)\n#define AD_ONE_DEFINITION inline\n#elif defined(__GNUC__)\n"
              "#define AD_ONE_DEFINITION __attribute__((weak))\n#else\n#define AD_ONE_DEFINITION\n#endif\n"
              "#if defined(__GNUC__)\n#define AD_WEAK_DEFINITION __attribute__((weak))\n#else\n"
              "#define AD_WEAK_DEFINITION\n#endif\n|"
              // The declaration matches the definition: MPI parameters, then
              // the module's.
              "void ad_AD_Init(int*,char***,double  arg0,int  *arg1);|void ad_AD_Final();|"
              "extern int  *count;\n|extern double  scale;\n|"
              "#define nullFunc(x) 0\n|#define GC_calloc(m,n) GC_malloc((m)*(n))\n|#endif\n|");
    // The order matters: the map is set up before the module's own init function runs, and the
    // defaults of the variables are assigned last.
    EXPECT_EQ(joined(r.out.initStmts), "AD_INIT_MAP();|mod_init(pargc,pargv);\n|count = 0;\n|");
    // The parameters form a single piece, joined by a comma and numbered from 0 in the order of
    // the binding.
    EXPECT_EQ(joined(r.out.initParams), "double  arg0,int  *arg1|");
    EXPECT_EQ(joined(r.out.finalStmts), "AD_CLEANUP_MAP();|mod_final();\n|");
    EXPECT_EQ(joined(r.out.mainDecls), "int  *count;\n|double  scale;\n|");
}

TEST(Bindings, InitArgumentsWithoutMpiAndWithoutSpecialFunctions) {
    Returned r;
    r.add("AD_TYPE_dbl", "scope=global type=float shape=scalar");
    r.add("AD_INIT_FUNC", "mod_init");
    r.add("AD_INIT_FUNC_ARGS", "dbl,dbl");
    r.build();
    // The init declaration is the seventh piece here because no constant and no derivative field
    // comes before it. The same type named twice gives two parameters, told apart by their
    // numbers.
    EXPECT_EQ(r.out.header[6], "void AD_Init(double  arg0,double  arg1);");
    EXPECT_EQ(joined(r.out.initStmts), "mod_init(arg0,arg1);\n|");
    // Under -t the init function gets no parameter: the declaration has none.
    Returned t;
    t.add("AD_TYPE_dbl", "scope=global type=float shape=scalar");
    t.add("AD_INIT_FUNC", "mod_init");
    t.add("AD_INIT_FUNC_ARGS", "dbl");
    HeaderOptions o;
    // The arguments are still returned by the module; only this option makes the declaration drop
    // them.
    o.specialFuncs = false;
    t.build(o);
    EXPECT_EQ(t.out.header[6], "void AD_Init();");
}

TEST(Bindings, NamesThatWouldBreakTheGeneratedCodeAreModuleErrors) {
    struct Case {
        const char* name;
        const char* value;
        const char* message;
    } cases[] = {
        {"AD_DERIV_1x", "typename=t", "Module error: the derivative field \"1x\" is not a C identifier"},
        {"AD_VAR_a-b", "typename=t", "Module error: the global variable \"a-b\" is not a C identifier"},
        {"AD_CONST_", "typename=t", "the constant \"\" is not a C identifier"},
        {"AD_INIT_FUNC", "init(); system(\"x\")", "the init function .* is not a C identifier"},
        {"AD_FINAL_FUNC", "a b", "the final function \"a b\" is not a C identifier"},
        {"AD_HEADER", "x\"\n#include \"y", "the header name .* cannot be included"},
        {"AD_VAR_v", "typename=t default=1\n#define_x", "the default of v, .* is not a C constant"},
        {"AD_CONST_c", "typename=t default=1/*", "the default of c, \"1/\\*\", is not a C constant"},
        {"AD_INIT_FUNC_ARGS", "t,nosuch", "Module error! type name not defined: nosuch"},
    };
    for (const Case& c : cases) {
        Returned r;
        // A valid type t comes first, so that each row fails for its own reason and not for a
        // missing type. The message is matched as a pattern, which is why some rows contain .* and
        // an escaped star.
        r.add("AD_TYPE_t", "scope=global type=float shape=scalar");
        r.add(c.name, c.value);
        expectFatal([&] { r.build(); }, c.message);
    }
}

TEST(IsCConstant, Table) {
    // Accepted are numbers with an optional single minus, character constants, and strings,
    // including several in a row as C joins them.
    for (const char* yes : {"1", "0x1fUL", "017", "1.5", "-1.0", ".5e-3", "2.f", "0x1.8p3L", "1e10", "'a'",
                            "'\\n'", "L'x'", "'\\''", "\"a\"", "\"a\\\"b\" u8\"c\"", "10llu"})
        EXPECT_TRUE(isCConstant(yes)) << yes;
    // The whole text must be one constant, so a trailing semicolon, comment start or newline is
    // refused. A hexadecimal fraction needs its exponent, which makes 0x1.8 fail where 0x1.8p3L
    // passes, and a suffix may not repeat its u.
    for (const char* no : {"", "1 /*", "1/*", "-", "x", "1e", "0x", "0x1.8", "'a", "''", "\"a", "\"a\" b",
                           "1;", "--1", "-'a'", "(1)", "1\n", "1uu", "\"a\nb\""})
        EXPECT_FALSE(isCConstant(no)) << no;
}

TEST(IsCIdentifier, Table) {
    EXPECT_TRUE(isCIdentifier("a"));
    EXPECT_TRUE(isCIdentifier("_gvec_tmp1"));
    EXPECT_FALSE(isCIdentifier(""));
    // Digits may follow but not lead, so 0type_3 fails where _gvec_tmp1 passes. A null pointer is
    // answered with false, like the empty string.
    EXPECT_FALSE(isCIdentifier("0type_3"));
    EXPECT_FALSE(isCIdentifier("a.b"));
    EXPECT_FALSE(isCIdentifier(nullptr));
}

} // namespace
