// Wrapper subclasses, casts and builders; a function built through the
// builders is written by the C template unparser, compiled and run.
#include <gtest/gtest.h>

#include "lib/tests/EndsRun.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "pdb/classes/dbclasses.h"
#include "pdb/classes/tests/wrapper_fixture.h"
#include "pdb/lowlevel/tests/compile_run.h"
#include "pdb/unparse/unparse.h"

namespace {

// Builds small trees of statements, symbols and expressions and checks the variant, operands and
// types that come out. SetUp makes a current file whose single statement is the global scope,
// under which the tests place their declarations. The helpers return new expressions by reference,
// so they can be combined directly with the overloaded operators. Whether operators take their C
// or Fortran form depends on the project in the run's state, which as_fortran changes for the
// length of one call. The last test runs the whole path: parameters, declarations, then statements
// in order, and only then the text.
class Builders : public WrapperTest {
protected:
    DbStatement* global = nullptr;

    void SetUp() override {
        make_current_file("b.c");
        global = new DbStatement(GLOBAL_SCOPE_STMT);
        // The top statement has the file as its parent. The field is typed for a statement, hence
        // the cast through void.
        global->record()->control_parent = (bfnd*)(void*)f;
        f->global_stmt = f->first_bfnd = global->record();
    }

    // Makes a new node at each call, typed like the symbol, so no two trees share a reference.
    DbExpression& ref(DbSymbol* s) { return *new DbExpression(VAR_REF, nullptr, nullptr, s, s->type()); }

    DbExpression& I(int v) { return *int_val(v); }

    // A one-element list holding e.
    DbExpression& list(DbExpression& e) { return *new DbExpression(EXPR_LIST, &e, nullptr, nullptr); }

    // Runs body with a project whose only file is a Fortran file.
    template <class F>
    void as_fortran(F body) {
        file_obj* ff = (file_obj*)calloc(1, sizeof(file_obj));
        blob* cell = (blob*)calloc(1, sizeof(blob));
        // The list cell has no field of its own for a file; the statement pointer carries it.
        cell->stmt = (bfnd*)(void*)ff;
        proj_obj* p = (proj_obj*)calloc(1, sizeof(proj_obj));
        p->file_list = cell;
        DbState::ofRun().cur_proj = p;
        body();
        // Cleared before the blocks are freed, so the state never points at released memory. An
        // ASSERT that fails in body returns from body only, so this still runs.
        DbState::ofRun().cur_proj = nullptr;
        free(p);
        free(cell);
        free(ff);
    }

    // Text longer than 255 characters would be cut.
    std::string text_of(DbExpression& e) {
        char buf[256];
        e.sunparse(buf, sizeof buf);
        return buf;
    }
};

TEST_F(Builders, CastsAcceptTheirVariantsOnly) {
    // The wrappers are all made as plain DbStatement, so the casts have to decide by the variant.
    // A union counts as a class but not as a declaration, while a struct counts as both.
    struct {
        int variant;
        bool fn, cls, decl, exec;
    } stmts[] = {
        {UNION_STMT, false, true, false, false},    {STRUCT_STMT, false, true, true, false},
        {VAR_DECL_STMT, false, false, true, false}, {FOR_STMT, false, false, false, true},
        {C_EXP_STMT, false, false, false, true},
    };
    for (auto& c : stmts) {
        DbStatement* s = new DbStatement(c.variant);
        EXPECT_EQ(isDbFuncHedrStmt(s) != nullptr, c.fn) << c.variant;
        EXPECT_EQ(isDbClassStmt(s) != nullptr, c.cls) << c.variant;
        EXPECT_EQ(isDbDeclarationStatement(s) != nullptr, c.decl) << c.variant;
        EXPECT_EQ(isDbExecutableStatement(s) != nullptr, c.exec) << c.variant;
    }
    DbStatement* u = new DbStatement(UNION_STMT);
    // A cast that succeeds answers the same object, not a new wrapper.
    EXPECT_EQ((DbStatement*)isDbClassStmt(u), u);
    EXPECT_EQ(isDbForStmt(nullptr), nullptr);

    DbSymbol proc(PROCESS_SYMB, "p");
    DbSymbol member(MEMBER_FUNC_SYMB, "m");
    DbSymbol field(FIELD_SYMB, "f");
    // A process symbol is not taken for a function, but a member function below passes both as a
    // function and as a member.
    EXPECT_EQ(isDbFunctionSymb(&proc), nullptr);
    EXPECT_NE(isDbFunctionSymb(&member), nullptr);
    EXPECT_NE(isDbMemberFuncSymb(&member), nullptr);
    EXPECT_NE(isDbFieldSymb(&field), nullptr);
    EXPECT_EQ(isDbVariableSymb(&field), nullptr);

    DbExpression b(BOOL_VAL), i(INT_VAL);
    // Boolean constants are left out of the value expressions, unlike integers.
    EXPECT_EQ(isDbValueExp(&b), nullptr);
    EXPECT_NE(isDbValueExp(&i), nullptr);
    EXPECT_NE(isDbPointerType(new DbPointerType(tint)), nullptr);
    EXPECT_EQ(isDbArrayType(tint), nullptr);

    CaptureStderr();
    EXPECT_EQ(isDbIOStmt(u), nullptr);
    EXPECT_NE(GetCapturedStderr().find("Sorry, not implemented yet"), std::string::npos);
}

TEST_F(Builders, OperatorsAndTheirOperands) {
    DbSymbol* x = new DbSymbol(VARIABLE_SYMB, "x", tdouble, global);
    DbExpression& rx = ref(x);
    DbUnaryExp& post = DbPostPlusPlusOp(rx);
    // Prefix and postfix share a variant; the operand's place tells them apart. Postfix keeps it
    // in the second slot, prefix in the first, and operand() finds it in the second slot too.
    EXPECT_EQ(post.variant(), PLUSPLUS_OP);
    EXPECT_EQ(post.record()->operand1, nullptr);
    EXPECT_EQ(post.record()->operand2, rx.record());
    EXPECT_EQ(&post.operand(), &rx);
    DbUnaryExp& pre = DbPreMinusMinusOp(rx);
    EXPECT_EQ(pre.record()->operand1, rx.record());
    EXPECT_EQ(pre.record()->operand2, nullptr);
    EXPECT_EQ(pre.type(), tdouble);

    // With no project set, the comparisons take their C variants; the same calls inside as_fortran
    // give the Fortran ones.
    EXPECT_EQ((rx <= I(1)).variant(), LE_OP);
    EXPECT_EQ(DbNeqOp(rx, I(1)).variant(), NE_OP);
    as_fortran([&] {
        EXPECT_EQ((rx <= I(1)).variant(), FORTRAN_LE_OP);
        EXPECT_EQ((rx >= I(1)).variant(), FORTRAN_GE_OP);
        EXPECT_EQ(DbNeqOp(rx, I(1)).variant(), FORTRAN_NE_OP);
    });

    DbExpression& sum = rx + I(2);
    EXPECT_EQ(sum.variant(), ADD_OP);
    EXPECT_EQ(sum.type(), tdouble); // the left operand's type
    EXPECT_EQ(sum.lhs(), &rx);
    // With no left operand the right one gives the type, and with neither the type is null.
    EXPECT_EQ(makeAnBinaryExpression(ADD_OP, nullptr, &I(3)).type(), tint);
    EXPECT_EQ(makeAnBinaryExpression(ADD_OP, (DbExpression*)nullptr, nullptr).type(), nullptr);

    // Every operator here is overloaded and builds a node. That holds for && and || too, so both
    // of their sides are evaluated and neither is skipped.
    struct {
        DbExpression& e;
        int variant;
    } ops[] = {
        {rx - I(1), SUBTRACT_OP},
        {rx * I(1), MULTIPLY_OP},
        {rx / I(1), DIVIDE_OP},
        {I(1) % I(1), MODULO_OP},
        {I(1) ^ I(1), XOR_OP},
        {I(1) << I(1), LSHIFT_OP},
        {I(1) >> I(1), RSHIFT_OP},
        {rx < I(1), LT_OP},
        {rx > I(1), GT_OP},
        {I(1) & I(1), BITAND_OP},
        {I(1) | I(1), BITOR_OP},
        {I(1) && I(1), AND_OP},
        {I(1) || I(1), OR_OP},
        {rx += I(1), ADD_ASSIGN_OP},
        {rx *= I(1), MULTIPLY_ASSIGN_OP},
        {I(1) &= I(1), BITAND_ASSIGN_OP},
        {I(1) <<= I(1), LSHIFT_ASSIGN_OP},
        {DbAssignOp(rx, I(1)), ASSIGN_OP},
        {DbEqOp(rx, I(1)), EQ_OP},
        {DbDDotOp(I(1), I(2)), SUBSCRIPT_EXP},
        {DbPointStOp(rx, rx), POINTST_OP},
    };
    for (auto& o : ops) EXPECT_EQ(o.e.variant(), o.variant);
}

TEST_F(Builders, DeclaratorsFollowTheTypeFromOutsideIn) {
    DbType* pint = new DbPointerType(tint);
    DbSymbol* p = new DbSymbol(VARIABLE_SYMB, "p", tint, global);
    DbExpression* d = DbMakeDeclExp(p, pint);
    ASSERT_NE(d, nullptr);
    // The symbol was made as int; building the declarator also gives it the type passed in.
    EXPECT_EQ(p->type(), pint);
    EXPECT_EQ(d->variant(), DEREF_OP);
    EXPECT_EQ(d->lhs()->variant(), VAR_REF);
    EXPECT_EQ(d->lhs()->symbol(), p);

    // An array of ten pointers to int. The array is the outer type but ends up innermost in the
    // declarator, as in *a[10].
    DbType* arr = new DbType(T_ARRAY, &list(I(10)), pint);
    DbSymbol* a = new DbSymbol(VARIABLE_SYMB, "a", arr, global);
    DbExpression* da = DbMakeDeclExp(a, arr);
    ASSERT_NE(da, nullptr);
    EXPECT_EQ(da->variant(), DEREF_OP);
    EXPECT_EQ(da->lhs()->variant(), ARRAY_REF);
    EXPECT_EQ(da->lhs()->symbol(), a);
    // From the array reference, the first lhs is the list of dimensions and the second its first
    // entry.
    EXPECT_EQ(da->lhs()->lhs()->lhs()->valueInteger(), 10);

    // A descriptor adds nothing to the declarator, so only the name is left.
    DbType* desc = new DbType(T_DESCRIPT, nullptr, tint);
    DbExpression* dd = DbMakeDeclExp(p, desc);
    EXPECT_EQ(dd->variant(), VAR_REF);
    EXPECT_EQ(dd->symbol(), p);

    CaptureStderr();
    EXPECT_EQ(DbMakeDeclExp(p, new DbType(T_FUNCTION, nullptr, tint)), nullptr);
    EXPECT_NE(GetCapturedStderr().find("Warning : error in AddArg\n"), std::string::npos);
    EXPECT_EQ(DbMakeDeclExp(p, nullptr), nullptr);

    // Text of the declarators.
    EXPECT_EQ(text_of(*d), "*p");
    EXPECT_EQ(text_of(*dd), "p");
    // The caller's buffer bounds the copy; the whole length is answered.
    char small[2] = {'x', 'x'};
    // The text *p has length 2, but a buffer of 2 has room for one character and the closing zero.
    // The x values would show up if that zero were not written.
    EXPECT_EQ(d->sunparse(small, 2), 2);
    EXPECT_STREQ(small, "*");
}

TEST_F(Builders, SubclassMembers) {
    // A range without step answers a new 1 each time.
    DbExpression& range = DbDDotOp(I(1), I(9));
    // The bounds can be compared by value only once the range is cast to its subclass.
    DbSubscriptExp* sub = isDbSubscriptExp(&range);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->lbound()->valueInteger(), 1);
    EXPECT_EQ(sub->ubound()->valueInteger(), 9);
    DbExpression* s1 = sub->step();
    EXPECT_EQ(s1->valueInteger(), 1);
    EXPECT_NE(sub->step(), s1);

    // Initializers: 2 by 3 nested, flat 4, empty.
    auto init = [&](DbExpression* l) { return new DbExpression(INIT_LIST, l, nullptr, nullptr); };
    // Links n cells holding 0 to n - 1 in order; for n = 0 the result is null.
    auto flat = [&](int n) {
        DbExpression* l = nullptr;
        for (int k = 0; k < n; k++) {
            DbExpression& cell = list(I(k));
            if (l == nullptr)
                l = &cell;
            else
                isDbExprListExp(l)->linkToEnd(cell);
        }
        return l;
    };
    // Two cells, each holding a nested initializer of 0, 1, 2.
    DbExpression* rows = &list(*init(flat(3)));
    isDbExprListExp(rows)->linkToEnd(list(*init(flat(3))));
    // Nested initializers are counted by their values, 2 * 3 = 6, not by the two rows.
    EXPECT_EQ(isDbInitListExp(init(rows))->numberOfArgs(), 6);
    EXPECT_EQ(isDbInitListExp(init(flat(4)))->numberOfArgs(), 4);
    EXPECT_EQ(isDbInitListExp(init(nullptr))->numberOfArgs(), 0);

    // Initial values of a declaration of two declarators.
    DbSymbol* u = new DbSymbol(VARIABLE_SYMB, "u", tint, global);
    DbSymbol* v = new DbSymbol(VARIABLE_SYMB, "v", tint, global);
    DbExpression* decls = &list(ref(u));
    isDbExprListExp(decls)->linkToEnd(list(ref(v)));
    DbStatement* ds = new DbStatement(VAR_DECL_STMT, nullptr, nullptr, decls, nullptr, nullptr);
    DbVarDeclStmt* vd = isDbVarDeclStmt(ds);
    // Positions start at 0, so 2 is past both declarators; the call must leave the others without
    // a value.
    vd->setInitialValue(2, I(5));
    EXPECT_EQ(vd->completeInitialValue(0), nullptr);
    vd->setInitialValue(1, I(5));
    ASSERT_NE(vd->completeInitialValue(1), nullptr);
    // The answer is the whole initialized declarator, with the value on its right side.
    EXPECT_EQ(vd->completeInitialValue(1)->rhs()->valueInteger(), 5);
    // A second value replaces the first; it is not wrapped around it, or the right side would not
    // read 6.
    vd->setInitialValue(1, I(6));
    EXPECT_EQ(vd->completeInitialValue(1)->rhs()->valueInteger(), 6);
    vd->clearInitialValue(1);
    EXPECT_EQ(vd->completeInitialValue(1), nullptr);

    // Conditional expressions.
    DbExpression* cond = new DbExpression(EXPR_IF, &I(1), nullptr, nullptr);
    DbExprIfExp* ce = isDbExprIfExp(cond);
    CaptureStderr();
    // The branch comes back as a reference, so a missing one shows as a null record and not as a
    // null pointer.
    EXPECT_EQ(ce->trueExp().record(), nullptr);
    EXPECT_NE(GetCapturedStderr().find("pb in DbExprIfExp"), std::string::npos);
    // The false branch is set while there is no true one, and each must still end up in its own
    // place.
    ce->setFalseExp(I(3));
    ce->setTrueExp(I(2));
    EXPECT_EQ(ce->trueExp().valueInteger(), 2);
    EXPECT_EQ(ce->falseExp().valueInteger(), 3);
    EXPECT_EQ(ce->conditional().valueInteger(), 1);

    // Base classes and their access.
    DbSymbol* base = new DbSymbol(CLASS_SYMB, "Base", tint, global);
    DbStatement* cls = new DbStatement(CLASS_STMT);
    DbClassStmt* cs = isDbClassStmt(cls);
    CaptureStderr();
    // Access 3 is refused with a message, but the base class is still entered. The descriptor
    // around its type then records 2, as checked below.
    cs->setSuperClass(0, *base, 3);
    EXPECT_NE(GetCapturedStderr().find("DbClassStmt::setSuperClass called with wrong access spec."),
              std::string::npos);
    EXPECT_EQ(cs->superClass(0), base);
    data_type* rt = cls->expr(1)->lhs()->type()->record();
    EXPECT_EQ(rt->variant, T_DESCRIPT);
    EXPECT_EQ(TYPE_ACCESS_BITS(rt), 2);

    // Values.
    DbValueExp* uv = new DbValueExp(7u);
    EXPECT_EQ(uv->variant(), UNSIGNED_VAL);
    EXPECT_EQ(isDbDescriptType(uv->type())->modifiers(), 0x40);
    DbValueExp* lv = new DbValueExp((long double)0.1L);
    // The long double is kept as text, which needs enough digits to read back as exactly the same
    // value.
    EXPECT_EQ(strtold(lv->record()->value.text, nullptr), 0.1L);
    pdb_test_owned(lv->record()->value.text); // an expression's text is its maker's
    // These constructors end the run on a wrong variant, so EXPECT_EXIT tries them in a child
    // process.
    EXPECT_EXIT(endsRun([&] { DbValueExp(INT_VAL, (char*)"1"); }), testing::ExitedWithCode(1),
                "wrong variant in DbValueExp::DbValueExp");
    EXPECT_EXIT(endsRun([&] { DbClassType(T_INT, *cls); }), testing::ExitedWithCode(1),
                "wrong variant specified in DbClassType constructor");

    // Function parameters.
    DbFunctionSymb* fs = new DbFunctionSymb(FUNCTION_SYMB, "fs", *tint, *global);
    EXPECT_EQ(fs->paramListLength(), 0);
    DbTemplateStmt* tmpl = new DbTemplateStmt(nullptr);
    // Set by hand because AddArg enters the new parameter on the statement's symbol, where
    // fs->param(0) finds it.
    tmpl->record()->symbol = fs->record();
    DbExpression* a0 = tmpl->AddArg(nullptr, *tint, I(4));
    ASSERT_NE(a0, nullptr);
    // A default value makes the argument an assignment, and a null name becomes an empty
    // identifier.
    EXPECT_EQ(a0->variant(), ASSIGN_OP);
    EXPECT_STREQ(fs->param(0)->identifier(), "");
    EXPECT_EQ(tmpl->numberOfArgs(), 1);
    EXPECT_EQ(tmpl->arg(0), a0);
}

// A struct member declared after a statement of the struct's body.
TEST_F(Builders, DeclaringInsideAStructMakesAMember) {
    DbSymbol* tag = new DbSymbol(STRUCT_SYMB, "S", tint, global);
    DbStatement* st = new DbStatement(STRUCT_STMT, nullptr, tag, nullptr, nullptr, nullptr);
    global->insertStmtAfter(*st, *global);
    DbSymbol* first = new DbSymbol(FIELD_SYMB, "first", tint, st);
    DbStatement* firstDecl =
        new DbStatement(VAR_DECL_STMT, nullptr, nullptr, &list(ref(first)), nullptr, nullptr);
    st->insertStmtAfter(*firstDecl, *st);
    // Made without a scope; declaring it below supplies one.
    DbSymbol* second = new DbSymbol(FIELD_SYMB, "second", tdouble, nullptr);
    second->declareTheSymbol(*firstDecl);
    // The scope is the statement passed in, not the struct around it.
    EXPECT_EQ(second->scope(), firstDecl);
    // The first member was only constructed and never declared through declareTheSymbol, so the
    // list of the tag starts with the second.
    EXPECT_EQ(SYMB_PARAM_LIST(tag->record()), second->record());
    DbStatement* next = firstDecl->nextInChildList();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->variant(), VAR_DECL_STMT);
    EXPECT_EQ(next->expr(0)->lhs()->symbol(), second);
}

// double g(double u, int n) { double *p; double a[10]; p = &u; a[0] = *p * u + n; n++;
// return a[0] + n; } built through the builders, written as C, compiled and run.
TEST_F(Builders, BuiltFunctionIsWrittenAsCThatCompilesAndRuns) {
    DbSymbol* g = new DbSymbol(FUNCTION_SYMB, "g", tdouble, global);
    DbExpression* fref = new DbExpression(FUNCTION_REF, nullptr, nullptr, g);
    DbStatement* h = new DbStatement(FUNC_HEDR_STMT, nullptr, g, &list(*fref), nullptr, nullptr);
    global->insertStmtAfter(*h, *global);
    // The parameters are added through this view of the same header statement, and show up on the
    // function symbol g.
    DbProcHedrStmt* hp = isDbProcHedrStmt(h);
    ASSERT_NE(hp, nullptr);
    ASSERT_NE(hp->AddArg("u", *tdouble), nullptr);
    ASSERT_NE(hp->AddArg("n", *tint), nullptr);
    DbFunctionSymb* gf = isDbFunctionSymb(g);
    ASSERT_EQ(gf->paramListLength(), 2);
    DbSymbol *u = gf->param(0), *n = gf->param(1);
    EXPECT_STREQ(n->identifier(), "n");
    EXPECT_EQ(u->scope(), h);

    // Declarations go in first place, each after the header: the array
    // ends up before the pointer.
    DbSymbol* p = new DbSymbol(VARIABLE_SYMB, "p", new DbPointerType(tdouble), nullptr);
    p->declareTheSymbol(*h);
    DbSymbol* a = new DbSymbol(VARIABLE_SYMB, "a", new DbType(T_ARRAY, &list(I(10)), tdouble), nullptr);
    a->declareTheSymbol(*h);
    // Two declarations and the closing control end.
    ASSERT_EQ(h->childList1Length(), 3);

    // Child 0 declares a, child 1 declares p and child 2 is the control end, so statements go
    // after child 1.
    DbStatement* last = h->childList1(1);
    auto add = [&](DbStatement* s) {
        // Moving last on keeps the statements in the order of the calls and in front of the
        // control end.
        last->insertStmtAfter(*s, *h);
        last = s;
    };
    auto exp_stmt = [&](DbExpression& e) {
        return new DbStatement(C_EXP_STMT, nullptr, nullptr, &e, nullptr, nullptr);
    };
    // This has to come before the next statement, which reads through p.
    add(exp_stmt(DbAssignOp(ref(p), DbAddrOp(ref(u)))));
    DbArrayRefExp* a0 = new DbArrayRefExp(*a, I(0));
    add(exp_stmt(DbAssignOp(*a0, DbDerefOp(ref(p)) * ref(u) + ref(n))));
    add(exp_stmt(DbPostPlusPlusOp(ref(n))));
    add(new DbReturnStmt(*new DbArrayRefExp(*a, I(0)) + ref(n)));
    // Three children before, plus four statements.
    ASSERT_EQ(h->childList1Length(), 7);
    EXPECT_EQ(h->childList1(6)->variant(), CONTROL_END_STMT);

    Init_Unparser();
    Reset_Unparser2(10000);
    std::string fn = Tool_Unparse_Bif(h->record());

    std::string result;
    // With -Wall -Werror a mere warning about the written text fails the test as well; the
    // function's text and the output are shown then.
    ASSERT_TRUE(cc_compile_and_run(
        "#include <stdio.h>\n" + fn + "\nint main(void) { printf(\"%g\\n\", g(2.0, 3)); return 0; }\n",
        "-std=c99 -Wall -Werror", "builders_test", &result))
        << fn << result;
    // a[0] = 2 * 2 + 3 = 7; n becomes 4; 7 + 4.
    EXPECT_EQ(result, "11\n") << fn;
}

} // namespace
