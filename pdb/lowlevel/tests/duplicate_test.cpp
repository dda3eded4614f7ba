/*
 * Checks the copying of types, symbols and statements, within one file and from one file to
 * another, and the replacement of symbols in expressions. The main question is which nodes are
 * copied and which stay shared, so many checks compare pointers and not contents. Small fixtures
 * build a loop with labels and a function with a parameter and a local; a copy of either must
 * refer to its own labels and symbols while the original keeps its links. Copying across files
 * leaves marks in dovar that last until resetDoVarForSymb, and it needs the destination to be the
 * current file.
 */
#include <gtest/gtest.h>

#include "lib/tests/EndsRun.h"

#include <string>

#include "pdb/db/db.h"
#include "pdb/lowlevel/duplicate.h"
#include "pdb/lowlevel/query.h"
#include "pdb/lowlevel/stmtlist.h"
#include "pdb/lowlevel/tests/tree_builder.h"
#include "pdb/lowlevel/types.h"

namespace {

TEST(DuplicateType, CopiesTheBaseChainAndSharesTheRest) {
    TreeFile file("dtype.c");
    symb* field = newSymbol(FIELD_SYMB, "x", NULL);
    data_type* st = tb_type(T_STRUCT);
    TYPE_FIRST_FIELD(st) = field;
    bfnd* decl = file.add(file.global, STRUCT_STMT);
    TYPE_DECLARATION(st) = decl;
    data_type* p = tb_type(T_POINTER, st);
    TYPE_QUALIFIER_BITS(p) = 0x800;

    data_type* c = duplicateType(p);
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, p);
    EXPECT_EQ(c->variant, T_POINTER);
    EXPECT_EQ(TYPE_QUALIFIER_BITS(c), 0x800);
    data_type* cs = TYPE_BASE_TYPE(c);
    ASSERT_NE(cs, nullptr);
    EXPECT_NE(cs, st);
    EXPECT_EQ(cs->variant, T_STRUCT);
    EXPECT_EQ(TYPE_FIRST_FIELD(cs), field);
    EXPECT_EQ(TYPE_DECLARATION(cs), decl);
    EXPECT_EQ(TYPE_BASE_TYPE(p), st); // the original chain is unchanged
    EXPECT_EQ(file.f->last_type, cs);

    // Array dimensions and atomic lengths are copied, not shared.
    data_type* arr = tb_type(T_ARRAY, tb_type(T_INT));
    TYPE_RANGES(arr) = tb_list({makeInt(3)});
    data_type* ac = duplicateType(arr);
    ASSERT_NE(TYPE_RANGES(ac), nullptr);
    EXPECT_NE(TYPE_RANGES(ac), TYPE_RANGES(arr));
    EXPECT_EQ(TYPE_RANGES(ac)->operand1->value.ival, 3);

    EXPECT_EQ(duplicateType(NULL), nullptr);
    testing::internal::CaptureStderr();
    // A symbol is passed as a type on purpose: the node's kind is checked first, so a pointer to
    // the wrong sort of node gives a message and NULL.
    EXPECT_EQ(duplicateType((data_type*)field), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("duplicateType; Not a type node"),
              std::string::npos);
}

TEST(DuplicateSymbol, CopiesNameConstantsAndParameters) {
    TreeFile file("dsymb.c");
    symb* c = newSymbol(CONSTANT_SYMB, "N", tb_type(T_INT));
    SYMB_CONST_VALUE(c) = makeInt(7);
    c->attr = 0x4000;
    symb* cc = duplicateSymbol(c);
    ASSERT_NE(cc, nullptr);
    // The name is a string of its own with the same text, so renaming the copy leaves the
    // original's name alone. The type is shared, while the constant's expression is copied.
    EXPECT_NE(cc->name, c->name);
    EXPECT_STREQ(cc->name, "N");
    EXPECT_EQ(cc->type, c->type);
    EXPECT_EQ(cc->attr, 0x4000);
    ASSERT_NE(SYMB_CONST_VALUE(cc), SYMB_CONST_VALUE(c));
    EXPECT_EQ(SYMB_CONST_VALUE(cc)->value.ival, 7);

    symb* f = newSymbol(FUNCTION_SYMB, "f", NULL);
    symb* a = newSymbol(VARIABLE_SYMB, "a", NULL);
    symb* b = newSymbol(VARIABLE_SYMB, "b", NULL);
    SYMB_PARAM_LIST(f) = a;
    // Parameters form a chain that starts in the function symbol and goes on from symbol to
    // symbol. The level 1 copy rebuilds it whole, a then b then NULL, so the copy's links do not
    // lead back into the original's chain.
    SYMB_NEXT_PARAM(a) = b;
    symb* f1 = duplicateSymbolLevel1(f);
    symb* q = SYMB_PARAM_LIST(f1);
    ASSERT_NE(q, nullptr);
    EXPECT_NE(q, a);
    EXPECT_STREQ(q->name, "a");
    ASSERT_NE(SYMB_NEXT_PARAM(q), nullptr);
    EXPECT_STREQ(SYMB_NEXT_PARAM(q)->name, "b");
    EXPECT_EQ(SYMB_NEXT_PARAM(SYMB_NEXT_PARAM(q)), nullptr);
    // A plain copy shares the parameters.
    EXPECT_EQ(SYMB_PARAM_LIST(duplicateSymbol(f)), a);
    EXPECT_EQ(duplicateParamList(newSymbol(FUNCTION_SYMB, "g", NULL)), nullptr);
    // A field's owner sits in the word where functions keep parameters.
    symb* field = newSymbol(FIELD_SYMB, "x", NULL);
    // The kind of the symbol has to decide before the list is read; otherwise the owner f would be
    // taken for a first parameter and copied.
    SYMB_OWNER(field) = f;
    EXPECT_EQ(duplicateParamList(field), nullptr);
    EXPECT_EQ(duplicateParamList(NULL), nullptr);

    testing::internal::CaptureStderr();
    EXPECT_EQ(duplicateSymbol((symb*)c->type), nullptr);
    EXPECT_EQ(duplicateSymbolLevel1((symb*)c->type), nullptr);
    EXPECT_EQ(getBodyOfSymb((symb*)c->type), nullptr);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("duplicateSymbol; Not a symbol node"), std::string::npos);
    EXPECT_NE(err.find("duplicateSymbolLevel1; Not a symbol node"), std::string::npos);
    EXPECT_NE(err.find("getbodyofsymb; not a symbol node"), std::string::npos);
}

// do 10 i:   goto 10; goto 99; continue(10)   -- labels 10 and 99 exist.
struct LoopFile : TreeFile {
    bfnd *loop, *jump_in, *jump_out, *cont, *after;
    Label *l10, *l99;

    // Label 10 lies inside the loop and label 99 on the statement behind it, so a copy of the loop
    // meets one target that is copied with it and one that stays outside.
    LoopFile() : TreeFile("loop.f") {
        bfnd* fn = add(global, FUNC_HEDR_STMT);
        loop = add(fn, FOR_STMT);
        jump_in = add(loop, GOTO_STMT);
        jump_out = add(loop, GOTO_STMT);
        cont = add(loop, CONTINUE_STMT);
        after = add(fn, C_EXP_STMT);
        l10 = label(cont, 10);
        l99 = label(after, 99);
        l10->flags = 0x80 | 0x18 | 0x20;
        loop->label_use = l10;
        jump_in->label_use = l10;
        jump_out->label_use = l99;
        loop->expr[0] = makeInt(1);
        thread();
    }
};

TEST(DuplicateStmts, LoopCopyGetsItsOwnLabelsAndTree) {
    LoopFile file;
    bfnd* c = pdb_test_stmt(duplicateStmtsNoExtract(file.loop));
    ASSERT_NE(c, nullptr);
    std::vector<bfnd*> copies = tb_thread(c);
    ASSERT_EQ(copies.size(), 4u);
    EXPECT_EQ(c->variant, FOR_STMT);
    EXPECT_EQ(c->control_parent, nullptr);
    EXPECT_EQ(tb_children(c->child_list1), (std::vector<bfnd*>{copies[1], copies[2], copies[3]}));
    for (int i = 1; i < 4; i++) EXPECT_EQ(copies[i]->control_parent, c);
    ASSERT_NE(c->expr[0], nullptr);
    EXPECT_NE(c->expr[0], file.loop->expr[0]);

    // The terminal label is new, numbered after the file's highest label.
    Label* nl = copies[3]->label;
    ASSERT_NE(nl, nullptr);
    EXPECT_NE(nl, file.l10);
    // The highest number in the file is 99, so the new label is 100. It then counts as the highest
    // itself, which gives the second copy 101.
    EXPECT_EQ(nl->number, 100);
    EXPECT_EQ(nl->statement, copies[3]);
    EXPECT_EQ(nl->flags, 0x80 | 0x20); // flag bits only, not the kind
    // The loop's own use and the jump to its end are both redirected; if they kept label 10, the
    // copy would lead into the original loop.
    EXPECT_EQ(c->label_use, nl);
    EXPECT_EQ(copies[1]->label_use, nl);
    EXPECT_EQ(copies[2]->label_use, file.l99); // outside the stretch: shared
    // The original stays in place.
    EXPECT_EQ(file.loop->thread, file.jump_in);
    EXPECT_EQ(file.cont->thread, file.after);

    // A second copy numbers on.
    bfnd* c2 = pdb_test_stmt(duplicateStmtsNoExtract(file.loop));
    EXPECT_EQ(tb_thread(c2)[3]->label->number, 101);
}

TEST(DuplicateStmts, ComputedGotoAndLabelRefTargetsAreRedirected) {
    TreeFile file("cgoto.f");
    bfnd* blk = file.add(file.global, BASIC_BLOCK_STMT);
    bfnd* cg = file.add(blk, COMPUTED_GOTO_STMT);
    bfnd* jr = file.add(blk, GOTO_STMT);
    bfnd* t1 = file.add(blk, CONTINUE_STMT);
    Label* l5 = file.label(t1, 5);
    // No statement in the block carries label 7, so it is not copied and the reference to it must
    // stay as it is.
    Label* l7 = (Label*)newNode(LABEL_NODE_KIND);
    l7->number = 7;
    cg->expr[0] = tb_list({Makellnd_label(LABEL_REF, l5), Makellnd_label(LABEL_REF, l7)});
    // Jumps keep their targets in different places: the computed GOTO has a list of label
    // references in its first expression, this one a single reference in its third. Both have to
    // be searched.
    jr->expr[2] = Makellnd_label(LABEL_REF, l5);
    file.thread();

    bfnd* c = pdb_test_stmt(duplicateStmtsNoExtract(blk));
    std::vector<bfnd*> copies = tb_thread(c);
    ASSERT_EQ(copies.size(), 4u);
    Label* nl = copies[3]->label;
    ASSERT_NE(nl, nullptr);
    EXPECT_EQ(copies[1]->expr[0]->operand1->value.label, nl);
    EXPECT_EQ(copies[1]->expr[0]->operand2->operand1->value.label, l7);
    EXPECT_EQ(copies[2]->expr[2]->value.label, nl);
    EXPECT_EQ(cg->expr[0]->operand1->value.label, l5);
}

TEST(DuplicateStmts, OneStatementBlockAndList) {
    LoopFile file;
    bfnd* one = pdb_test_stmt(duplicateOneStmt(file.loop));
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->variant, FOR_STMT);
    EXPECT_EQ(one->child_list1, nullptr);
    EXPECT_EQ(one->thread, nullptr);
    EXPECT_EQ(one->control_parent, nullptr);
    EXPECT_EQ(duplicateOneStmt(NULL), nullptr);

    // The block from jump_out on: jump_out and cont, as two top-level copies.
    bfnd* blk = pdb_test_stmt(duplicateStmtsBlock(file.jump_out));
    std::vector<bfnd*> v = tb_thread(blk);
    // The block runs from the given statement to the end of its sibling list: jump_in lies before
    // it, and after belongs to the function, not to the loop.
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0]->variant, GOTO_STMT);
    EXPECT_EQ(v[1]->variant, CONTINUE_STMT);
    EXPECT_EQ(v[0]->control_parent, nullptr);
    EXPECT_EQ(v[1]->control_parent, nullptr);

    // A detached list is copied to its end.
    bfnd* fn = file.loop->control_parent;
    bfnd* cut = extractBifSectionBetween(file.loop, file.cont);
    // The section cut out above ends with the CONTINUE, so the copy has four statements: the loop,
    // its two jumps and the CONTINUE. The statement after the loop stays behind in the function.
    EXPECT_EQ(tb_thread(pdb_test_stmt(duplicateStmts(cut))).size(), 4u);
    EXPECT_EQ(tb_children(fn->child_list1), (std::vector<bfnd*>{file.after}));
}

TEST(DuplicateStmtsDeathTest, BlockThatCannotBePlacedEndsTheRunWithFailure) {
    LoopFile file;
    // The global statement has no parent whose child list could be searched. EXPECT_EXIT runs the
    // call in a child process, so the test itself goes on afterwards.
    EXPECT_EXIT(endsRun([&] { duplicateStmtsBlock(file.global); }), testing::ExitedWithCode(1),
                "Error in duplicateStmtsBlock, can't find control parent");
    bfnd* stray = pdb_test_stmt((bfnd*)newNode(C_EXP_STMT));
    // stray names the loop as its parent but was not put into the loop's child list, so the parent
    // is found and the search for its blob fails.
    stray->control_parent = file.loop;
    EXPECT_EXIT(endsRun([&] { duplicateStmtsBlock(stray); }), testing::ExitedWithCode(1),
                "Error in duplicateStmtsBlock, can't find the blob");
}

TEST(ReplaceSymb, ExpressionsAndStatements) {
    TreeFile file("rsymb.c");
    symb* x = newSymbol(VARIABLE_SYMB, "x", NULL);
    symb* x2 = newSymbol(VARIABLE_SYMB, "x", NULL);
    symb* y = newSymbol(VARIABLE_SYMB, "y", NULL);
    // odd holds a plain integer where other expressions keep the pointer to their first operand.
    // The replacement must not follow it, and 99 must still be there afterwards.
    llnd* odd = newExpr(EXPR_326, NULL, (llnd*)NULL, (llnd*)NULL);
    LLND_SET_OPERAND1_INT(odd, 99);
    llnd* e = newExpr(ADD_OP, NULL, tb_ref(x), newExpr(MULTIPLY_OP, NULL, tb_ref(x2), odd));
    bfnd* s1 = file.add(file.global, C_EXP_STMT);
    bfnd* s2 = file.add(file.global, C_EXP_STMT);
    bfnd* s3 = file.add(file.global, C_EXP_STMT);
    s1->expr[0] = e;
    s2->symbol = x;
    s2->expr[1] = tb_list({tb_ref(x)});
    s3->expr[0] = tb_ref(x);
    file.thread();

    // The range includes both ends, and its last statement is returned. Matching is by pointer, so
    // x2 stays although it has the same name, and s3 lies past the range.
    EXPECT_EQ(replaceSymbInStmts(s1, s2, x, y), s2);
    EXPECT_EQ(e->operand1->value.symbol, y);
    EXPECT_EQ(e->operand2->operand1->value.symbol, x2); // same name, other symbol
    EXPECT_EQ(LLND_OPERAND1_INT(odd), 99);
    EXPECT_EQ(s2->symbol, y);
    EXPECT_EQ(s2->expr[1]->operand1->value.symbol, y);
    EXPECT_EQ(s3->expr[0]->value.symbol, x); // past last

    // NULL as the last statement means up to the end of the thread, and matching is now by name,
    // so x2 in s1 and the x in s3 both become y.
    replaceSymbInStmtsSameName(s1, NULL, x, y);
    EXPECT_EQ(e->operand2->operand1->value.symbol, y);
    EXPECT_EQ(s3->expr[0]->value.symbol, y);

    testing::internal::CaptureStderr();
    replaceSymbInExpression(e, (symb*)s1, y);
    replaceSymbInExpressionSameName(e, x, (symb*)s1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(" not a symbol node in replaceSymbInExpression"), std::string::npos);
    EXPECT_NE(err.find(" not a symbol node in replaceSymbInExpressionSameName"), std::string::npos);
}

// int f(int a) { int t; t = a; }
struct FuncFile : TreeFile {
    symb *fn, *a, *t;
    bfnd *fh, *decl, *assign, *next;

    explicit FuncFile(const char* name, bool in_project = false) : TreeFile(name, 1, in_project) {
        data_type* i = tb_type(T_INT);
        fn = newSymbol(FUNCTION_SYMB, "f", tb_type(T_FUNCTION, i));
        a = newSymbol(VARIABLE_SYMB, "a", i);
        t = newSymbol(VARIABLE_SYMB, "t", i);
        SYMB_PARAM_LIST(fn) = a;
        fh = add(global, FUNC_HEDR_STMT);
        fh->symbol = fn;
        // Symbol and header point at each other, and the parameter and the local have the header
        // as their scope. A copy has to rebuild these links, or it would lead back to the original
        // function.
        SYMB_HEADER_STMT(fn) = fh;
        a->scope = fh;
        t->scope = fh;
        decl = add(fh, VAR_DECL_STMT);
        decl->expr[0] = tb_list({tb_ref(t)});
        assign = add(fh, C_EXP_STMT);
        assign->expr[0] = newExpr(ASSIGN_OP, i, tb_ref(t), tb_ref(a));
        next = add(global, C_EXP_STMT);
        thread();
    }
};

TEST(DuplicateSymbol, Level2CopiesAFunctionWithItsBodyBeforeTheOriginal) {
    FuncFile file("level2.c");
    symb* d = duplicateSymbolLevel2(file.fn);
    ASSERT_NE(d, nullptr);
    bfnd* copy = SYMB_HEADER_STMT(d);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->symbol, d);
    EXPECT_EQ(copy->control_parent, file.global);
    EXPECT_EQ(tb_children(file.global->child_list1), (std::vector<bfnd*>{copy, file.fh, file.next}));
    // Thread: global, copy and its body, the original and its body, next.
    std::vector<bfnd*> th = tb_thread(file.global);
    // One entry for the global statement, three for the copy, three for the original and one for
    // next. The copy's header is thus at index 1 and the original's at index 4.
    ASSERT_EQ(th.size(), 8u);
    EXPECT_EQ(th[1], copy);
    EXPECT_EQ(th[4], file.fh);
    EXPECT_EQ(th[7], file.next);
    // The copy's body uses the copy's parameter; the original keeps its own.
    bfnd* cassign = th[3];
    EXPECT_EQ(cassign->expr[0]->operand2->value.symbol, SYMB_PARAM_LIST(d));
    EXPECT_NE(SYMB_PARAM_LIST(d), file.a);
    EXPECT_EQ(file.assign->expr[0]->operand2->value.symbol, file.a);
    EXPECT_EQ(SYMB_HEADER_STMT(file.fn), file.fh);
}

TEST(DuplicateSymbol, AcrossFilesCopiesOnceUntilTheMarksAreReset) {
    FuncFile src("src.c", true);
    TreeFile dst("dst.c", 1, true);
    tb_project({src.f, dst.f});
    // The order counts: the file made current last is the destination, and the copies are to be
    // created there.
    src.current();
    dst.current();
    ASSERT_EQ(DbState::ofRun().pointer_on_file_proj, dst.f);

    symb* d = duplicateSymbolAcrossFiles(src.fn, dst.global);
    ASSERT_NE(d, nullptr);
    EXPECT_NE(d, src.fn);
    EXPECT_EQ(d->dovar, 1);
    EXPECT_EQ(src.fn->dovar, 1);
    EXPECT_EQ(d->scope, dst.global);
    bfnd* copy = SYMB_HEADER_STMT(d);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(tb_children(dst.global->child_list1), (std::vector<bfnd*>{copy}));
    EXPECT_EQ(dst.global->thread, copy);
    // The body's parameter and local are the destination file's own.
    std::vector<bfnd*> body = tb_thread(copy);
    ASSERT_EQ(body.size(), 3u);
    symb* pa = SYMB_PARAM_LIST(d);
    EXPECT_EQ(pa->scope, copy);
    EXPECT_EQ(body[2]->expr[0]->operand2->value.symbol, pa);
    symb* nt = body[1]->expr[0]->operand1->value.symbol;
    EXPECT_NE(nt, src.t);
    EXPECT_STREQ(nt->name, "t");
    EXPECT_EQ(nt->scope, copy);
    EXPECT_EQ(body[2]->expr[0]->operand1->value.symbol, nt);
    // The source file is untouched.
    EXPECT_EQ(src.t->scope, src.fh);
    EXPECT_EQ(src.assign->expr[0]->operand2->value.symbol, src.a);

    // src.fn is still marked from the first copy, and a marked symbol is handed back as it is.
    // Whoever wants a second copy has to reset the marks first, as the next steps do.
    EXPECT_EQ(duplicateSymbolAcrossFiles(src.fn, dst.global), src.fn);
    resetDoVarForSymb();
    EXPECT_EQ(DbState::ofRun().pointer_on_file_proj, dst.f);
    EXPECT_EQ(src.fn->dovar, 0);
    EXPECT_EQ(d->dovar, 0);
    symb* again = duplicateSymbolAcrossFiles(src.fn, dst.global);
    EXPECT_NE(again, src.fn);
    EXPECT_NE(again, d);

    // A type across files takes its naming symbol along; an atomic length
    // stays shared, array dimensions do not.
    src.current();
    symb* real = newSymbol(TYPENAME_SYMB, "real", tb_type(T_DOUBLE));
    data_type* chain = tb_type(T_POINTER, tb_named(T_DERIVED_TYPE, real));
    data_type* ch = tb_type(T_CHAR);
    TYPE_RANGES(ch) = makeInt(8);
    data_type* arr = tb_type(T_ARRAY, ch);
    TYPE_RANGES(arr) = tb_list({makeInt(2)});
    dst.current();
    data_type* tc = duplicateTypeAcrossFiles(chain);
    ASSERT_NE(tc, nullptr);
    data_type* named = TYPE_BASE_TYPE(tc);
    ASSERT_NE(named, TYPE_BASE_TYPE(chain));
    symb* real_copy = TYPE_TYPE_SYMBOL(named);
    ASSERT_NE(real_copy, nullptr);
    EXPECT_NE(real_copy, real);
    EXPECT_STREQ(real_copy->name, "real");
    EXPECT_EQ(real_copy->dovar, 1);
    // real was marked by the copy just made, so a second type that names it gets the source symbol
    // itself and not another copy.
    EXPECT_EQ(duplicateTypeAcrossFiles(tb_named(T_DERIVED_TYPE, real))->payload[0].symbol, real);
    data_type* ac = duplicateTypeAcrossFiles(arr);
    EXPECT_NE(TYPE_RANGES(ac), TYPE_RANGES(arr));
    EXPECT_EQ(TYPE_RANGES(TYPE_BASE_TYPE(ac)), TYPE_RANGES(ch));
    DbState::ofRun().cur_proj = NULL;
}

// class A { A(); ~A(); int v; };  localised for a copy named B, with a
// long old class name.
TEST(DuplicateSymbol, ClassBodyLocalisationRenamesConstructorsOfAnyLength) {
    TreeFile file("cls.c");
    std::string old_name(600, 'A');
    std::string dtor = "~" + old_name;
    symb* owner = newSymbol(CLASS_SYMB, "B", tb_type(T_CLASS));
    symb* ctor = newSymbol(MEMBER_FUNC_SYMB, old_name.c_str(), NULL);
    symb* dt = newSymbol(MEMBER_FUNC_SYMB, dtor.c_str(), NULL);
    symb* v = newSymbol(FIELD_SYMB, "v", tb_type(T_INT));
    bfnd* body = file.add(file.global, CLASS_STMT);
    body->symbol = owner;
    bfnd* d1 = file.add(body, VAR_DECL_STMT);
    d1->expr[0] = tb_list({tb_ref(ctor), tb_ref(dt)});
    bfnd* d2 = file.add(body, VAR_DECL_STMT);
    d2->expr[0] = tb_list({tb_ref(v)});
    bfnd* use = file.add(body, C_EXP_STMT);
    use->expr[0] = tb_ref(v);
    file.thread();

    // The declarations in the class body are changed in place to name new symbols. A member called
    // like the old class takes the owner's name B, and the one with a tilde in front becomes ~B.
    duplicateAllSymbolDeclaredInStmt(owner, body, old_name.c_str());
    symb* nc = d1->expr[0]->operand1->value.symbol;
    symb* nd = d1->expr[0]->operand2->operand1->value.symbol;
    symb* nv = d2->expr[0]->operand1->value.symbol;
    EXPECT_NE(nc, ctor);
    EXPECT_STREQ(nc->name, "B");
    EXPECT_STREQ(nd->name, "~B");
    // Member functions and fields record their class in different places, SYMB_MEMBER_CLASS and
    // SYMB_OWNER, and both must name the new owner.
    EXPECT_EQ(SYMB_MEMBER_CLASS(nc), owner);
    EXPECT_EQ(nc->scope, body);
    EXPECT_NE(nv, v);
    EXPECT_EQ(SYMB_OWNER(nv), owner);
    // Uses elsewhere in the body have to follow the new symbol; left on the old v, they would
    // refer to a field that this body no longer declares.
    EXPECT_EQ(use->expr[0]->value.symbol, nv);
    EXPECT_STREQ(ctor->name, old_name.c_str());
}

} // namespace
