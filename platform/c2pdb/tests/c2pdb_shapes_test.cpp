// The records c2pdb writes, read back with the database's reader: the
// shapes that the translator's converters and include handler rely on.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "pdb/db/db.h"
#include "pdb/db/depfile.h"

namespace {

const char* kProgram = R"(#include <math.h>
# 1 "/usr/include/tavo-fake.h" 1 3 4
typedef __int128 wide_t;
typedef wide_t wider_t;
struct holder { wide_t w; int keep; };
extern long long ll_func(long long);
typedef _Complex double cplx_t;
extern int kept_after(int);
# 3 "prog.c" 2
char *g_ad_USER_INCLUDE_BEGIN12 = "inc.h";
typedef double real;
struct pt { real x; int tag : 4; };
typedef struct { int a; } anon_t;
enum mode { OFF, ON = 4 };
int report(const char *fmt, ...);
unsigned long big = 40000ul;
static int zeros[2] = {};
static double g(double a, int b, struct pt *p)
{
    double r = (a + b) * 2.0;
    int i = 0;
    i++;
    --i;
    r += ~b;
    for (int k = 0; k < 3; k++)
        r -= k;
    if (r > 0) goto out;
    r = sin(r) + p->x;
out:
    return r;
}
long uses(void) { return kept_after(1) + ll_func(2); }
)";

struct Db {
    file_obj file{};
    std::string dir;

    // Writes the program, runs c2pdb on it (cxx2pdb on a .cpp file) with
    // the options and reads the database.
    void make(const char* program = kProgram, const std::string& name = "prog.c",
              const std::string& options = "") {
        char tmpl[] = "/tmp/c2pdb_test.XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        std::ofstream(dir + "/" + name) << program;
        bool cxx = name.size() > 4 && name.compare(name.size() - 4, 4, ".cpp") == 0;
        std::string cmd = "cd '" + dir + "' && " + (cxx ? "c++" : "cc") + " -E " + name + " > " + name +
            "_2.c && '" + std::string(TAVO_HOME_DIR) + "/bin/" TAVO_TEST_ARCH "/" +
            (cxx ? "cxx2pdb" : "c2pdb") + "' " + options + " " + name + "_2.c";
        ASSERT_EQ(system(cmd.c_str()), 0);
        FILE* f = fopen((dir + "/" + name + "_2.dep").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        file.fid = f;
        ASSERT_EQ(read_nodes(&file), 0);
        fclose(f);
    }
    ~Db() {
        free_read_nodes(&file);
        if (!dir.empty()) (void)system(("rm -rf '" + dir + "'").c_str());
    }

    symb* symbol(const char* name, int variant) {
        for (symb* s = file.first_symb; s != nullptr; s = s->thread)
            if (s->variant == variant && s->name != nullptr && strcmp(s->name, name) == 0) return s;
        return nullptr;
    }
    bfnd* find(std::function<bool(bfnd*)> pred) {
        for (bfnd* s = file.first_bfnd; s != nullptr; s = s->thread)
            if (pred(s)) return s;
        return nullptr;
    }
};

// The first element of a declaration's declarator list, through any
// initializer, down to the named reference.
llnd* named_ref(llnd* e) {
    while (e != nullptr && e->variant != VAR_REF && e->variant != ARRAY_REF && e->variant != FUNCTION_REF)
        e = e->operand1;
    return e;
}

bfnd* declaring(Db& db, const char* name) {
    return db.find([name](bfnd* s) {
        if (s->variant != VAR_DECL_STMT || s->expr[0] == nullptr) return false;
        llnd* r = named_ref(s->expr[0]->operand1);
        return r != nullptr && r->value.symbol != nullptr && strcmp(r->value.symbol->name, name) == 0;
    });
}

// The database is made by the first test of the process and shared by the
// rest; a failure to make it fails each test (a failure in the suite's set-up
// would only skip them).
class C2pdbShapes : public ::testing::Test {
protected:
    static Db* db;
    void SetUp() override {
        if (db == nullptr) {
            db = new Db;
            // The unused declarations of the system headers are left out
            // anyway: the names keep those that the database cannot hold,
            // as the init file's names would.
            db->make(kProgram, "prog.c", "-k holder,wider_t,cplx_t");
        }
        ASSERT_NE(db->file.first_bfnd, nullptr) << "c2pdb made no database";
    }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }
};
Db* C2pdbShapes::db = nullptr;

TEST_F(C2pdbShapes, FileLayout) {
    ASSERT_FALSE(HasFailure());
    file_obj& f = db->file;
    EXPECT_EQ(f.language, 1);
    ASSERT_NE(f.first_bfnd, nullptr);
    EXPECT_EQ(f.first_bfnd, f.global_stmt);
    EXPECT_EQ(f.global_stmt->variant, GLOBAL_SCOPE_STMT);
    EXPECT_STREQ(f.first_filename->name, "prog.c_2.c");
    // The atomic types come first, so that each is the first of its variant.
    int first[] = {T_INT, T_FLOAT, T_DOUBLE, T_CHAR};
    data_type* t = f.first_type;
    for (int v : first) {
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->variant, v);
        t = t->thread;
    }
    bool has_void = false;
    for (data_type* x = f.first_type; x != nullptr; x = x->thread)
        has_void = has_void || x->variant == T_VOID;
    EXPECT_TRUE(has_void);
    // Every statement but the global one sits in its parent's child list.
    for (bfnd* s = f.first_bfnd->thread; s != nullptr; s = s->thread) {
        bfnd* p = s->control_parent;
        ASSERT_NE(p, nullptr);
        bool found = false;
        for (blob* b = p->child_list1; b != nullptr; b = b->next) found = found || b->stmt == s;
        for (blob* b = p->child_list2; b != nullptr; b = b->next) found = found || b->stmt == s;
        EXPECT_TRUE(found) << "statement " << s->id;
    }
}

TEST_F(C2pdbShapes, SystemDeclarationsTheDatabaseCannotHoldAreLeftOut) {
    // Left out with everything that depends on them ...
    EXPECT_EQ(db->symbol("wide_t", TYPENAME_SYMB), nullptr);
    EXPECT_EQ(db->symbol("wider_t", TYPENAME_SYMB), nullptr);
    EXPECT_EQ(db->symbol("holder", STRUCT_SYMB), nullptr);
    EXPECT_EQ(db->symbol("keep", FIELD_SYMB), nullptr);
    EXPECT_EQ(db->symbol("cplx_t", TYPENAME_SYMB), nullptr);
    // ... or given the nearest type, and the declarations after them kept.
    symb* ll = db->symbol("ll_func", FUNCTION_SYMB);
    ASSERT_NE(ll, nullptr);
    ASSERT_EQ(ll->type->variant, T_DESCRIPT);
    EXPECT_EQ(TYPE_DECL_BITS(ll->type), 0x200);
    EXPECT_NE(db->symbol("kept_after", FUNCTION_SYMB), nullptr);
    // No record made for what was left out remains.
    EXPECT_EQ(db->symbol("w", FIELD_SYMB), nullptr);
    for (data_type* t = db->file.first_type; t != nullptr; t = t->thread)
        if (t->variant == T_STRUCT) {
            ASSERT_NE(t->name, nullptr);
            EXPECT_STRNE(t->name->name, "holder");
        }
}

TEST_F(C2pdbShapes, IncludeMarkerHasTheShapeTheHandlerRecognises) {
    bfnd* s = declaring(*db, "g_ad_USER_INCLUDE_BEGIN12");
    ASSERT_NE(s, nullptr);
    llnd* l = s->expr[0];
    ASSERT_EQ(l->variant, EXPR_LIST);
    ASSERT_NE(l->type, nullptr);
    EXPECT_EQ(l->type->variant, T_CHAR);
    llnd* a = l->operand1;
    ASSERT_EQ(a->variant, ASSIGN_OP);
    ASSERT_EQ(a->operand1->variant, DEREF_OP);
    EXPECT_EQ(a->operand1->operand1->variant, VAR_REF);
    ASSERT_EQ(a->operand2->variant, STRING_VAL);
    EXPECT_STREQ(a->operand2->value.text, "inc.h");
}

TEST_F(C2pdbShapes, FunctionsAndParameters) {
    symb* report = db->symbol("report", FUNCTION_SYMB);
    ASSERT_NE(report, nullptr);
    ASSERT_NE(report->type, nullptr);
    EXPECT_EQ(report->type->variant, T_INT); // the result type
    symb* p = SYMB_PARAM_LIST(report);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->name, "fmt");
    ASSERT_NE(SYMB_NEXT_PARAM(p), nullptr);
    EXPECT_STREQ(SYMB_NEXT_PARAM(p)->name, "...");

    symb* g = db->symbol("g", FUNCTION_SYMB);
    ASSERT_NE(g, nullptr);
    bfnd* h = SYMB_HEADER_STMT(g);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->variant, FUNC_HEDR_STMT);
    EXPECT_EQ(h->symbol, g);
    EXPECT_TRUE(h->decl_specs & 0x8000);
    EXPECT_EQ(h->expr[0]->operand1->variant, FUNCTION_REF);
    EXPECT_EQ(h->expr[0]->type->variant, T_DOUBLE);
    std::vector<std::string> names;
    for (symb* q = SYMB_PARAM_LIST(g); q != nullptr; q = SYMB_NEXT_PARAM(q)) {
        names.push_back(q->name);
        EXPECT_EQ(q->scope, h);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "p"}));
    // The body is the header's list 1, closed by a control end.
    blob* b = h->child_list1;
    ASSERT_NE(b, nullptr);
    while (b->next != nullptr) b = b->next;
    EXPECT_EQ(b->stmt->variant, CONTROL_END_STMT);
    // A function declared in a system header is there too.
    EXPECT_NE(db->symbol("sin", FUNCTION_SYMB), nullptr);
}

TEST_F(C2pdbShapes, TypesOfDeclarations) {
    symb* real = db->symbol("real", TYPENAME_SYMB);
    ASSERT_NE(real, nullptr);
    ASSERT_EQ(real->type->variant, T_DESCRIPT);
    EXPECT_EQ(TYPE_DECL_BITS(real->type), 0x1000);
    EXPECT_EQ(TYPE_BASE_TYPE(real->type)->variant, T_DOUBLE);

    symb* tag = db->symbol("pt", STRUCT_SYMB);
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->type, nullptr); // typeless: the templates write "struct"
    EXPECT_EQ(tag->scope, db->file.global_stmt);
    symb* x = db->symbol("x", FIELD_SYMB);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(SYMB_OWNER(x), tag);
    ASSERT_EQ(x->type->variant, T_DERIVED_TYPE);
    EXPECT_EQ(TYPE_TYPE_SYMBOL(x->type), real);
    data_type* st = nullptr;
    for (data_type* t = db->file.first_type; t != nullptr; t = t->thread)
        if (t->variant == T_STRUCT && t->name == tag) st = t;
    ASSERT_NE(st, nullptr);
    EXPECT_EQ(TYPE_FIRST_FIELD(st), x);
    ASSERT_NE(TYPE_DECLARATION(st), nullptr);
    EXPECT_EQ(TYPE_DECLARATION(st)->variant, STRUCT_STMT);

    // The anonymous struct of a typedef is one statement with the name.
    symb* anon = db->symbol("anon_t", TYPENAME_SYMB);
    ASSERT_NE(anon, nullptr);
    bfnd* s = db->find([anon](bfnd* b) {
        return b->variant == STRUCT_STMT && b->expr[0] != nullptr &&
            named_ref(b->expr[0]->operand1) != nullptr &&
            named_ref(b->expr[0]->operand1)->value.symbol == anon;
    });
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(TYPE_DECL_BITS(s->expr[0]->type) & 0x1000);

    // Enumerators are fields of the enum tag, in one declaration.
    symb* on = db->symbol("ON", FIELD_SYMB);
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(SYMB_OWNER(on)->variant, ENUM_SYMB);

    symb* big = db->symbol("big", VARIABLE_SYMB);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->scope, db->file.global_stmt);
    ASSERT_EQ(big->type->variant, T_DESCRIPT);
    EXPECT_EQ(TYPE_DECL_BITS(big->type), 0x240);
    bfnd* d = declaring(*db, "big");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->expr[0]->operand1->operand2->variant, UNSIGNED_LONG_VAL);
    EXPECT_EQ(d->expr[0]->operand1->operand2->value.ival, 40000);
}

TEST_F(C2pdbShapes, StatementAndExpressionShapes) {
    symb* g = db->symbol("g", FUNCTION_SYMB);
    ASSERT_NE(g, nullptr);
    bfnd* h = SYMB_HEADER_STMT(g);
    std::vector<bfnd*> body;
    for (blob* b = h->child_list1; b != nullptr; b = b->next) body.push_back(b->stmt);
    std::vector<int> variants;
    for (bfnd* s : body) variants.push_back(s->variant);
    // r, i, i++, --i, r += ~b, { int k; for }, if, r = ..., out:, return, end
    EXPECT_EQ(
        variants,
        (std::vector<int>{VAR_DECL_STMT, VAR_DECL_STMT, C_EXP_STMT, C_EXP_STMT, C_EXP_STMT, BASIC_BLOCK_STMT,
                          IF_STMT, C_EXP_STMT, LABEL_STMT, C_RETURN_STMT, CONTROL_END_STMT}));
    if (HasFailure()) return;
    // (a + b) * 2.0: the parentheses are a one-element list.
    llnd* init = body[0]->expr[0]->operand1->operand2;
    ASSERT_EQ(init->variant, MULTIPLY_OP);
    ASSERT_EQ(init->operand1->variant, EXPR_LIST);
    EXPECT_EQ(init->operand1->operand1->variant, ADD_OP);
    EXPECT_EQ(init->operand1->operand2, nullptr);
    EXPECT_EQ(init->operand2->variant, DOUBLE_VAL);
    EXPECT_STREQ(init->operand2->value.text, "2.0");
    // Postfix in operand 2, prefix in operand 1.
    EXPECT_EQ(body[2]->expr[0]->variant, PLUSPLUS_OP);
    EXPECT_EQ(body[2]->expr[0]->operand1, nullptr);
    EXPECT_NE(body[2]->expr[0]->operand2, nullptr);
    EXPECT_EQ(body[3]->expr[0]->variant, MINUSMINUS_OP);
    EXPECT_NE(body[3]->expr[0]->operand1, nullptr);
    // ~b, which the translator does not take, is b ^ -1.
    llnd* tilde = body[4]->expr[0]->operand2;
    ASSERT_EQ(tilde->variant, XOR_OP);
    EXPECT_EQ(tilde->operand2->variant, INT_VAL);
    EXPECT_EQ(tilde->operand2->value.ival, -1);
    // A declaration in a for header: the loop is in a block with it.
    bfnd* blk = body[5];
    ASSERT_NE(blk->child_list1, nullptr);
    EXPECT_EQ(blk->child_list1->stmt->variant, VAR_DECL_STMT);
    ASSERT_NE(blk->child_list1->next, nullptr);
    bfnd* loop = blk->child_list1->next->stmt;
    EXPECT_EQ(loop->variant, FOR_STMT);
    EXPECT_EQ(loop->expr[0], nullptr);
    EXPECT_NE(loop->expr[1], nullptr);
    EXPECT_NE(loop->expr[2], nullptr);
    // goto and label share the label, named by its symbol.
    bfnd* go = body[6]->child_list1->stmt;
    ASSERT_EQ(go->variant, GOTO_STMT);
    ASSERT_NE(go->label_use, nullptr);
    EXPECT_EQ(go->label_use, body[8]->label_use);
    EXPECT_STREQ(go->label_use->symbol->name, "out");
    // p->x and the call of a function.
    llnd* rhs = body[7]->expr[0]->operand2;
    ASSERT_EQ(rhs->variant, ADD_OP);
    EXPECT_EQ(rhs->operand1->variant, FUNCTION_CALL);
    EXPECT_STREQ(rhs->operand1->value.symbol->name, "sin");
    EXPECT_EQ(rhs->operand2->variant, POINTST_OP);
    EXPECT_EQ(rhs->operand2->operand2->value.symbol->variant, FIELD_SYMB);
    // The return value is a one-element list.
    ASSERT_NE(body[9]->expr[0], nullptr);
    EXPECT_EQ(body[9]->expr[0]->variant, EXPR_LIST);
    EXPECT_EQ(body[9]->expr[0]->operand1->variant, VAR_REF);
}

TEST_F(C2pdbShapes, EmptyInitializerListHoldsAListWithoutElements) {
    // The converter reads the elements of an initializer list as a list
    // without looking whether there is one.
    bfnd* d = declaring(*db, "zeros");
    ASSERT_NE(d, nullptr);
    llnd* init = d->expr[0]->operand1->operand2;
    ASSERT_NE(init, nullptr);
    ASSERT_EQ(init->variant, INIT_LIST);
    ASSERT_NE(init->operand1, nullptr);
    EXPECT_EQ(init->operand1->variant, EXPR_LIST);
    EXPECT_EQ(init->operand1->operand1, nullptr);
    EXPECT_EQ(init->operand1->operand2, nullptr);
}

// A unit that uses a few declarations of a system header.
const char* kUseProgram = R"(# 1 "/usr/include/tavo-use.h" 1 3 4
typedef unsigned long base_t;
typedef base_t count_t;
struct inner { count_t n; };
struct outer { struct inner in; double w; };
enum level { LOW, HIGH };
extern double used_fn(count_t k, struct outer *o);
extern double by_pointer(double);
typedef struct { int q; } sized_t;
extern int shared_var;
extern double unused_fn(double);
struct unused_s { int u; };
enum unused_e { UNUSED_C };
extern double memo(double);
extern double g_value(double);
extern double ad_lookalike(double);
extern double smoth(double);
# 3 "use.c" 2
extern int shared_var;
extern int
# 4 "use.c" 3 4
   from_macro
# 4 "use.c"
   ;
static double g(double x)
{
    static double memo = 0;
    struct outer o;
    double (*f)(double) = by_pointer;
    memo += x;
    return used_fn(HIGH, &o) + f(x) + (double)sizeof(sized_t) + memo + shared_var + from_macro;
}
)";

TEST(C2pdbSystemUse, OnlyWhatTheUnitUsesAndWhatThatNeeds) {
    Db db;
    db.make(kUseProgram, "use.c", "-k smooth -p ad_");
    ASSERT_NE(db.file.first_bfnd, nullptr);
    struct Row {
        const char* name;
        int variant;
        bool kept;
    } rows[] = {
        // Used, and what the used ones name in turn.
        {"used_fn", FUNCTION_SYMB, true},
        {"count_t", TYPENAME_SYMB, true},
        {"base_t", TYPENAME_SYMB, true},
        {"outer", STRUCT_SYMB, true},
        {"inner", STRUCT_SYMB, true},
        {"n", FIELD_SYMB, true},
        {"HIGH", FIELD_SYMB, true},
        {"by_pointer", FUNCTION_SYMB, true},
        {"sized_t", TYPENAME_SYMB, true},
        // Kept for their names: one the unit declares, a function's name
        // and '_', one under a prefix, one close to a listed name.
        {"memo", FUNCTION_SYMB, true},
        {"g_value", FUNCTION_SYMB, true},
        {"ad_lookalike", FUNCTION_SYMB, true},
        {"smoth", FUNCTION_SYMB, true},
        // The user's text around a system header's macro.
        {"from_macro", VARIABLE_SYMB, true},
        // Unused.
        {"unused_fn", FUNCTION_SYMB, false},
        {"unused_s", STRUCT_SYMB, false},
        {"u", FIELD_SYMB, false},
        {"UNUSED_C", FIELD_SYMB, false},
    };
    for (const Row& r : rows) EXPECT_EQ(db.symbol(r.name, r.variant) != nullptr, r.kept) << r.name;
    // The system header's declaration of what the unit declares again stays
    // with it, before it.
    int shared = 0;
    for (bfnd* s = db.file.first_bfnd; s != nullptr; s = s->thread) {
        if (s->variant != VAR_DECL_STMT || s->expr[0] == nullptr) continue;
        llnd* r = named_ref(s->expr[0]->operand1);
        shared +=
            r != nullptr && r->value.symbol != nullptr && strcmp(r->value.symbol->name, "shared_var") == 0;
    }
    EXPECT_EQ(shared, 2);
}

} // namespace

// The records cxx2pdb writes for the C++ subset.
const char* kCxxProgram = R"(extern "C" int twice(int n);
class Acc {
public:
    Acc(double s) : total(s) {}
    double add(double &x, const double &k);
    double get() const { return total; }
    ~Acc() {}
private:
    double total;
protected:
    int n;
};
double Acc::add(double &x, const double &k) { this->total = total + x * k; return total; }
bool positive(double v) { return v > 0.0; }
double use(Acc *p)
{
    Acc a(2.0);
    bool b = true;
    return a.get() + p->get() + Acc(1.0).get() + static_cast<double>(b);
}
)";

// The database is made by the first test of the process and shared by the
// rest; a failure to make it fails each test (a failure in the suite's set-up
// would only skip them).
class CxxShapes : public ::testing::Test {
protected:
    static Db* db;
    void SetUp() override {
        if (db == nullptr) {
            db = new Db;
            db->make(kCxxProgram, "prog.cpp");
        }
        ASSERT_NE(db->file.first_bfnd, nullptr) << "c2pdb made no database";
    }
    static void TearDownTestSuite() {
        delete db;
        db = nullptr;
    }
};
Db* CxxShapes::db = nullptr;

TEST_F(CxxShapes, ClassesMembersAndAccess) {
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(db->file.language, LANGUAGE_C);
    symb* cls = db->symbol("Acc", CLASS_SYMB);
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->type, nullptr);
    EXPECT_EQ(cls->scope, db->file.global_stmt);
    bfnd* cs = db->find([cls](bfnd* s) { return s->variant == CLASS_STMT && s->symbol == cls; });
    ASSERT_NE(cs, nullptr);
    // Members in order, each with its access bit, then the control end.
    struct Row {
        int variant;
        int access;
    } rows[] = {{FUNC_HEDR_STMT, DECL_SPEC_PUBLIC},
                {VAR_DECL_STMT, DECL_SPEC_PUBLIC},
                {FUNC_HEDR_STMT, DECL_SPEC_PUBLIC},
                {FUNC_HEDR_STMT, DECL_SPEC_PUBLIC},
                {VAR_DECL_STMT, DECL_SPEC_PRIVATE},
                {VAR_DECL_STMT, DECL_SPEC_PROTECTED},
                {CONTROL_END_STMT, 0}};
    blob* b = cs->child_list1;
    for (const Row& r : rows) {
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->stmt->variant, r.variant);
        EXPECT_EQ(b->stmt->decl_specs & (DECL_SPEC_PUBLIC | DECL_SPEC_PRIVATE | DECL_SPEC_PROTECTED),
                  r.access);
        b = b->next;
    }
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(cs->decl_specs, 0);
    // Member functions: result type (T_DEFAULT for constructors and
    // destructors), parameters, header, next member, class, const bit.
    symb *ctor = db->symbol("Acc", MEMBER_FUNC_SYMB), *add = db->symbol("add", MEMBER_FUNC_SYMB),
         *get = db->symbol("get", MEMBER_FUNC_SYMB), *dtor = db->symbol("~Acc", MEMBER_FUNC_SYMB);
    ASSERT_TRUE(ctor && add && get && dtor);
    EXPECT_EQ(ctor->type->variant, T_DEFAULT);
    EXPECT_EQ(dtor->type->variant, T_DEFAULT);
    EXPECT_EQ(SYMB_NEXT_MEMBER(ctor), add);
    EXPECT_EQ(SYMB_NEXT_MEMBER(add), get);
    EXPECT_EQ(SYMB_NEXT_MEMBER(get), dtor);
    for (symb* m : {ctor, add, get, dtor}) {
        EXPECT_EQ(SYMB_MEMBER_CLASS(m), cls);
        EXPECT_EQ(m->attr, 0x40);
    }
    EXPECT_EQ(SYMB_FUNC_BITS(get) & 0x40, 0x40);
    EXPECT_EQ(SYMB_FUNC_BITS(add) & 0x40, 0);
    ASSERT_NE(SYMB_PARAM_LIST(add), nullptr);
    EXPECT_STREQ(SYMB_PARAM_LIST(add)->name, "x");
    // The out-of-class definition: global, sharing the member's symbol.
    bfnd* def = SYMB_HEADER_STMT(add);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->variant, FUNC_HEDR_STMT);
    EXPECT_EQ(def->symbol, add);
    EXPECT_EQ(def->control_parent, db->file.global_stmt);
    // Fields carry their access for the templates in the attribute word.
    symb *total = db->symbol("total", FIELD_SYMB), *n = db->symbol("n", FIELD_SYMB);
    ASSERT_TRUE(total && n);
    EXPECT_EQ(total->attr, 0x10);
    EXPECT_EQ(n->attr, 0x20);
    // The mem-initializer heads the constructor's body as an assignment.
    bfnd* ch = SYMB_HEADER_STMT(ctor);
    ASSERT_TRUE(ch && ch->child_list1);
    bfnd* first = ch->child_list1->stmt;
    EXPECT_EQ(first->variant, C_EXP_STMT);
    ASSERT_TRUE(first->expr[0] && first->expr[0]->variant == ASSIGN_OP);
    EXPECT_EQ(first->expr[0]->operand1->value.symbol, total);
}

TEST_F(CxxShapes, ReferencesLinkageConstructionsAndBool) {
    ASSERT_FALSE(HasFailure());
    // T&: ADDR_OP over the reference, typed T_REFERENCE over the base, and
    // const as a descriptor below it.
    symb* add = db->symbol("add", MEMBER_FUNC_SYMB);
    ASSERT_NE(add, nullptr);
    symb *x = SYMB_PARAM_LIST(add), *k = x ? SYMB_NEXT_PARAM(x) : nullptr;
    ASSERT_TRUE(x && k);
    ASSERT_EQ(x->type->variant, T_REFERENCE);
    EXPECT_EQ(TYPE_BASE_TYPE(x->type)->variant, T_DOUBLE);
    ASSERT_EQ(k->type->variant, T_REFERENCE);
    ASSERT_EQ(TYPE_BASE_TYPE(k->type)->variant, T_DESCRIPT);
    EXPECT_EQ(TYPE_DECL_BITS(TYPE_BASE_TYPE(k->type)) & DECL_SPEC_CONST, DECL_SPEC_CONST);
    llnd* params = SYMB_HEADER_STMT(add)->expr[0]->operand1->operand1;
    ASSERT_NE(params, nullptr);
    EXPECT_EQ(params->operand1->variant, ADDR_OP);
    EXPECT_EQ(params->operand1->operand1->variant, VAR_REF);
    // extern "C" in the user's code.
    bfnd* ext = db->find([](bfnd* s) { return s->variant == EXTERN_C_STMT; });
    ASSERT_NE(ext, nullptr);
    ASSERT_NE(ext->child_list1, nullptr);
    EXPECT_EQ(ext->child_list1->stmt->variant, VAR_DECL_STMT);
    // Acc a(2.0): ASSIGN_OP(a, CONSTRUCT_EXP(constructor, arguments)).
    bfnd* decl = declaring(*db, "a");
    ASSERT_NE(decl, nullptr);
    llnd* init = decl->expr[0]->operand1;
    ASSERT_EQ(init->variant, ASSIGN_OP);
    ASSERT_EQ(init->operand2->variant, CONSTRUCT_EXP);
    EXPECT_EQ(init->operand2->operand1->value.symbol, db->symbol("Acc", MEMBER_FUNC_SYMB));
    ASSERT_NE(init->operand2->operand2, nullptr);
    // bool: a derived type over a typeless global type name; true a keyword.
    bfnd* bdecl = declaring(*db, "b");
    ASSERT_NE(bdecl, nullptr);
    data_type* bt = bdecl->expr[0]->type;
    while (bt != nullptr && bt->variant == T_DESCRIPT) bt = TYPE_BASE_TYPE(bt);
    ASSERT_TRUE(bt && bt->variant == T_DERIVED_TYPE);
    symb* bs = TYPE_TYPE_SYMBOL(bt);
    EXPECT_EQ(bs->variant, TYPENAME_SYMB);
    EXPECT_STREQ(bs->name, "bool");
    EXPECT_EQ(bs->type, nullptr);
    llnd* t = bdecl->expr[0]->operand1->operand2;
    ASSERT_EQ(t->variant, KEYWORD_VAL);
    EXPECT_STREQ(t->value.text, "true");
}
