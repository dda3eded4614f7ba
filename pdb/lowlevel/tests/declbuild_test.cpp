/*
 * Checks the building of declarators and declaration statements, the closing of blocks with end
 * statements, and the queries and rewrites on loops. Each test builds a small tree in a TreeFile,
 * calls the functions under test and compares the nodes they return or leave behind. A statement
 * is reachable in two ways, through its parent's child lists and through the thread that runs over
 * the file in textual order, so a change to the tree has to keep both in step. Statements are
 * therefore added first and linked with thread() before such a call. The language queries take no
 * argument and answer from run-wide state.
 */
#include <gtest/gtest.h>

#include <string>

#include "pdb/db/db.h"
#include "pdb/lowlevel/declbuild.h"
#include "pdb/lowlevel/stmtlist.h"
#include "pdb/lowlevel/tests/tree_builder.h"

namespace {

// The outermost layer of the type ends up next to the symbol's reference, and the layer nearest
// the base type becomes the root of the expression. This turns the type inside out, as C
// declarator syntax needs.
TEST(DeclBuild, DeclaratorsFollowTheType) {
    TreeFile file("decl.c");
    data_type* i = tb_type(T_INT);

    llnd* e = makeDeclExp(newSymbol(VARIABLE_SYMB, "x", i));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->variant, VAR_REF);
    EXPECT_EQ(e->type, i);

    // int a[10][20]
    data_type* arr = tb_type(T_ARRAY, i);
    TYPE_RANGES(arr) = tb_list({makeInt(10), makeInt(20)});
    symb* a = newSymbol(VARIABLE_SYMB, "a", arr);
    e = makeDeclExp(a);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->variant, ARRAY_REF);
    EXPECT_EQ(e->value.symbol, a);
    EXPECT_EQ(e->type, arr);
    // The dimension list is shared with the type by pointer, so a change to the expression's
    // subscripts would also change the type.
    EXPECT_EQ(e->operand1, TYPE_RANGES(arr));
    int dims = 0;
    for (llnd* c = e->operand1; c != NULL; c = c->operand2) dims++;
    EXPECT_EQ(dims, 2);

    // int **p: the outer pointer layer lies innermost.
    data_type* inner = tb_type(T_POINTER, i);
    // outer points to inner, and inner points to int. The root DEREF_OP is typed inner, its
    // operand is typed outer, and the reference to p at the bottom carries the bare int.
    data_type* outer = tb_type(T_POINTER, inner);
    symb* p = newSymbol(VARIABLE_SYMB, "p", outer);
    e = makeDeclExp(p);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->variant, DEREF_OP);
    EXPECT_EQ(e->type, inner);
    ASSERT_NE(e->operand1, nullptr);
    EXPECT_EQ(e->operand1->variant, DEREF_OP);
    EXPECT_EQ(e->operand1->type, outer);
    llnd* ref = e->operand1->operand1;
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->variant, VAR_REF);
    EXPECT_EQ(ref->type, i);
    EXPECT_EQ(ref->value.symbol, p);

    // int *&r: a reference to a pointer.
    data_type* rt = tb_type(T_REFERENCE, tb_type(T_POINTER, i));
    e = makeDeclExp(newSymbol(VARIABLE_SYMB, "r", rt));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->variant, DEREF_OP);
    EXPECT_EQ(e->operand1->variant, ADDR_OP);

    // double *v[3]: an array of pointers.
    data_type* pa = tb_type(T_ARRAY, tb_type(T_POINTER, tb_type(T_DOUBLE)));
    TYPE_RANGES(pa) = tb_list({makeInt(3)});
    e = makeDeclExp(newSymbol(VARIABLE_SYMB, "v", pa));
    ASSERT_NE(e, nullptr);
    // The array is the outer layer here, hence ARRAY_REF binds to v first and DEREF_OP applies to
    // the element. With the two swapped the expression would declare a pointer to an array.
    EXPECT_EQ(e->variant, DEREF_OP);
    EXPECT_EQ(e->operand1->variant, ARRAY_REF);

    // A pointer to a structure cannot be wrapped yet.
    testing::internal::CaptureStderr();
    // All three calls run under one capture, so the two messages looked for below are not tied to
    // a single call. The pointer still yields an expression, while the symbol without a type and
    // the bare structure yield NULL.
    e = makeDeclExp(newSymbol(VARIABLE_SYMB, "s", tb_type(T_POINTER, tb_type(T_STRUCT))));
    EXPECT_EQ(makeDeclExp(newSymbol(VARIABLE_SYMB, "u", NULL)), nullptr);
    EXPECT_EQ(makeDeclExp(newSymbol(VARIABLE_SYMB, "st", tb_type(T_STRUCT))), nullptr);
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->variant, VAR_REF);
    EXPECT_NE(err.find("Sorry declareAVar not completed yet"), std::string::npos);
    EXPECT_NE(err.find("Sorry, makeDeclExp not completed yet"), std::string::npos);
}

// The parameter list lands in a different operand for the two shapes: operand1 of FUNCTION_REF for
// a function, operand2 of FUNC_PNTR for a pointer to one, whose operand1 holds the dereferenced
// name.
TEST(DeclBuild, DeclaratorsWithParameters) {
    TreeFile file("declpar.c");
    data_type* ft = tb_type(T_FUNCTION, tb_type(T_INT));
    symb* f = newSymbol(FUNCTION_SYMB, "f", ft);
    llnd* params = tb_list({makeInt(0)});
    llnd* e = makeDeclExpWPar(f, params);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->variant, FUNCTION_REF);
    EXPECT_EQ(e->value.symbol, f);
    EXPECT_EQ(e->operand1, params);

    data_type* fp = tb_type(T_POINTER, ft);
    symb* g = newSymbol(VARIABLE_SYMB, "g", fp);
    e = makeDeclExpWPar(g, params);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->variant, FUNC_PNTR);
    EXPECT_EQ(e->type, fp);
    EXPECT_EQ(e->operand1->variant, DEREF_OP);
    EXPECT_EQ(e->operand2, params);

    EXPECT_EQ(makeDeclExpWPar(f, NULL), nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(makeDeclExpWPar(newSymbol(VARIABLE_SYMB, "x", tb_type(T_INT)), params), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Sorry makeDeclExpWPar not completed yet"),
              std::string::npos);

    bfnd* d = pdb_test_owned(makeDeclStmtWPar(f, params));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->expr[0]->operand1->variant, FUNCTION_REF);
    // The list cell carries the whole function type here, not the int it returns, whereas the
    // array declaration in the next test has the element type on its cell.
    EXPECT_EQ(d->expr[0]->type, ft);
}

TEST(DeclBuild, DeclareAVarPutsTheDeclarationFirstInTheScope) {
    TreeFile file("declare.c");
    bfnd* fn = file.add(file.global, FUNC_HEDR_STMT);
    bfnd* body = file.add(fn, C_EXP_STMT);
    bfnd* after = file.add(file.global, C_EXP_STMT);
    file.thread();
    data_type* i = tb_type(T_INT);
    data_type* arr = tb_type(T_ARRAY, i);
    TYPE_RANGES(arr) = tb_list({makeInt(4)});
    symb* a = newSymbol(VARIABLE_SYMB, "a", arr);

    EXPECT_EQ(declareAVar(a, fn), 1);
    EXPECT_EQ(a->scope, fn);
    std::vector<bfnd*> kids = tb_children(fn->child_list1);
    ASSERT_EQ(kids.size(), 2u);
    bfnd* decl = kids[0];
    EXPECT_EQ(decl->variant, VAR_DECL_STMT);
    EXPECT_EQ(decl->control_parent, fn);
    EXPECT_EQ(kids[1], body);
    // The new statement has to be linked into the thread between fn and body as well as into the
    // child list, or a walk along the thread would skip it.
    EXPECT_EQ(tb_thread(file.global), (std::vector<bfnd*>{file.global, fn, decl, body, after}));
    // A C declaration keeps the element type on the list's first cell.
    ASSERT_EQ(decl->expr[0]->variant, EXPR_LIST);
    EXPECT_EQ(decl->expr[0]->type, i);
    EXPECT_EQ(decl->expr[0]->operand1->variant, ARRAY_REF);
    EXPECT_EQ(decl->expr[1], nullptr);

    EXPECT_EQ(makeDeclStmt(NULL), nullptr);
    EXPECT_EQ(declareAVar(a, NULL), 0);
    EXPECT_EQ(LibClanguage(), 1);
    EXPECT_EQ(LibFortranlanguage(), 0);
}

// For Fortran the type moves off the list and into a TYPE_EXP in the second expression, which
// stays NULL for C, so a reader of declarations must look in a different place for each language.
TEST(DeclBuild, FortranDeclarationCarriesATypeExpression) {
    TreeFile file("decl.f", 0, true);
    tb_project({file.f});
    data_type* r = tb_type(T_FLOAT);
    bfnd* d = pdb_test_owned(makeDeclStmt(newSymbol(VARIABLE_SYMB, "x", r)));
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->expr[1], nullptr);
    EXPECT_EQ(d->expr[1]->variant, TYPE_EXP);
    EXPECT_EQ(d->expr[1]->type, r);
    EXPECT_EQ(d->expr[0]->type, nullptr);
    EXPECT_EQ(LibFortranlanguage(), 1);
    EXPECT_EQ(LibClanguage(), 0);
    // cur_proj belongs to the run and not to the local file object, so it is cleared here to keep
    // later tests from reaching this project.
    DbState::ofRun().cur_proj = NULL;
}

TEST(BlockEnds, ControlEndsKeepTheThreadWhole) {
    TreeFile file("ends.c");
    bfnd* fn = file.add(file.global, FUNC_HEDR_STMT);
    bfnd* ifs = file.add(fn, IF_STMT);
    bfnd* then_s = file.add(ifs, C_EXP_STMT, 1);
    bfnd* else_s = file.add(ifs, C_EXP_STMT, 2);
    bfnd* after = file.add(file.global, C_EXP_STMT);
    bfnd* loop = file.add(file.global, FOR_STMT);
    bfnd* body = file.add(loop, C_EXP_STMT);
    bfnd* last = file.add(file.global, C_RETURN_STMT);
    file.thread();

    addControlEndToStmt(loop);
    ASSERT_EQ(tb_children(loop->child_list1).size(), 2u);
    bfnd* end = tb_children(loop->child_list1)[1];
    EXPECT_EQ(end->variant, CONTROL_END_STMT);
    EXPECT_EQ(end->control_parent, loop);
    EXPECT_EQ(body->thread, end);
    EXPECT_EQ(end->thread, last);

    // Both lists of an IF get an end; the thread below the function is
    // rebuilt and still reaches the statements after the function.
    addControlEndToStmt(ifs);
    std::vector<bfnd*> l1 = tb_children(ifs->child_list1);
    std::vector<bfnd*> l2 = tb_children(ifs->child_list2);
    ASSERT_EQ(l1.size(), 2u);
    ASSERT_EQ(l2.size(), 2u);
    EXPECT_EQ(tb_thread(file.global),
              (std::vector<bfnd*>{file.global, fn, ifs, then_s, l1[1], else_s, l2[1], after, loop, body, end,
                                  last}));

    bfnd* ifs2 = file.add(file.global, IF_STMT);
    file.add(ifs2, C_EXP_STMT, 1);
    file.add(ifs2, C_EXP_STMT, 2);
    file.thread();
    addControlEndToList2(ifs2);
    EXPECT_EQ(tb_children(ifs2->child_list2).size(), 2u);
    EXPECT_EQ(tb_thread(file.global).back(), tb_children(ifs2->child_list2)[1]);
    // The 12 entries checked above, the new IF with its two children and one end give 12 + 3 + 1 =
    // 16. An end on the first list too would make 17.
    EXPECT_EQ(tb_thread(file.global).size(), 16u);
}

TEST(BlockEnds, LogicalIfAndBodyExtraction) {
    TreeFile file("logif.f");
    bfnd* lif = file.add(file.global, LOG_IF_STMT);
    bfnd* stmt = file.add(lif, ASSIGN_STMT);
    bfnd* other = file.add(file.global, C_EXP_STMT);
    file.thread();

    LibconvertLogicIf(other);
    EXPECT_EQ(other->variant, C_EXP_STMT);
    EXPECT_EQ(other->child_list1, nullptr);

    // The node is converted in place, so pointers to it stay good. The block form needs an
    // explicit end, which is added after stmt and threaded ahead of other.
    LibconvertLogicIf(lif);
    EXPECT_EQ(lif->variant, IF_STMT);
    std::vector<bfnd*> kids = tb_children(lif->child_list1);
    ASSERT_EQ(kids.size(), 2u);
    EXPECT_EQ(kids[1]->variant, CONTROL_END_STMT);
    EXPECT_EQ(stmt->thread, kids[1]);
    EXPECT_EQ(kids[1]->thread, other);

    // The body leaves; the final end stays.
    EXPECT_EQ(LibextractStmtBody(lif), stmt);
    EXPECT_EQ(tb_children(lif->child_list1), (std::vector<bfnd*>{kids[1]}));
    // The thread must close over the gap, from the IF straight to its end, while the removed
    // statement comes back with neither parent nor successor.
    EXPECT_EQ(lif->thread, kids[1]);
    EXPECT_EQ(stmt->control_parent, nullptr);
    EXPECT_EQ(stmt->thread, nullptr);
    EXPECT_EQ(LibextractStmtBody(lif), nullptr);
    EXPECT_EQ(LibextractStmtBody(other), nullptr);
}

// Three perfectly nested END-DO loops, and a fourth loop whose body holds
// a statement beside its inner loop.
struct NestFile : TreeFile {
    bfnd *fn, *l1, *l2, *l3, *inner_body, *m1, *m2;

    NestFile() : TreeFile("nest.f") {
        fn = add(global, FUNC_HEDR_STMT);
        l1 = add(fn, FOR_STMT);
        l2 = add(l1, FOR_STMT);
        l3 = add(l2, FOR_STMT);
        inner_body = add(l3, ASSIGN_STMT);
        add(l3, CONTROL_END_STMT);
        add(l2, CONTROL_END_STMT);
        add(l1, CONTROL_END_STMT);
        m1 = add(fn, FOR_STMT);
        m2 = add(m1, FOR_STMT);
        add(m2, CONTROL_END_STMT);
        add(m1, ASSIGN_STMT);
        add(m1, CONTROL_END_STMT);
        thread();
    }
};

TEST(Loops, NestsOfEndDoLoops) {
    NestFile file;
    EXPECT_TRUE(LibisEnddoLoop(file.l1));
    EXPECT_FALSE(LibisEnddoLoop(file.fn));
    // The count includes the starting loop, and end statements do not spoil it: l1, l2 and l3 give
    // 3, starting at l2 gives 2. For m1 it stops at 1, since an assignment stands beside m2.
    EXPECT_EQ(LibperfectlyNested(file.l1), 3);
    EXPECT_EQ(LibperfectlyNested(file.l2), 2);
    EXPECT_EQ(LibperfectlyNested(file.m1), 1);
    EXPECT_EQ(LibperfectlyNested(NULL), 0);
    EXPECT_EQ(LibgetNextNestedLoop(file.l1), file.l2);
    EXPECT_EQ(LibgetNextNestedLoop(file.l3), nullptr);
    EXPECT_EQ(LibgetInnermostLoop(file.l1), file.l3);
    // m1 is its own innermost loop although it contains m2, because that nest is not perfect.
    EXPECT_EQ(LibgetInnermostLoop(file.m1), file.m1);
    EXPECT_EQ(LibgetInnermostLoop(file.l3), file.l3);
    // The search goes up through the control parents: a plain statement gives the loop around it,
    // a loop gives the next one out, and l1 gives NULL because its parent is the function.
    EXPECT_EQ(LibgetPreviousNestedLoop(file.inner_body), file.l3);
    EXPECT_EQ(LibgetPreviousNestedLoop(file.l3), file.l2);
    EXPECT_EQ(LibgetPreviousNestedLoop(file.l1), nullptr);
    EXPECT_EQ(LibGetScopeForDeclare(file.inner_body), file.fn);
    EXPECT_EQ(LibGetScopeForDeclare(file.global), file.global);
    EXPECT_EQ(getScopeForLabel(file.l2), file.fn);
}

// do 10 ... 10 continue, with optional users of label 10.
struct LabelLoop : TreeFile {
    bfnd *fn, *loop, *stmt, *cont, *tail;
    Label* l10;

    // The kind of the statement that carries label 10 can be chosen, because a CONTINUE does no
    // work and can be dropped, while another statement has to survive the conversion.
    explicit LabelLoop(int terminal = CONTINUE_STMT) : TreeFile("label.f") {
        fn = add(global, FUNC_HEDR_STMT);
        loop = add(fn, FOR_STMT);
        stmt = add(loop, ASSIGN_STMT);
        cont = add(loop, terminal);
        tail = add(fn, C_EXP_STMT);
        l10 = label(cont, 10);
        loop->label_use = l10;
        cmnt* c = (cmnt*)newNode(COMMENT_NODE_KIND);
        cont->comment = c;
        thread();
    }
};

TEST(Loops, LabelledLoopBecomesAnEndDoLoop) {
    LabelLoop file;
    blob* users = pdb_test_owned(getLabelUDChain(file.l10, file.stmt));
    ASSERT_NE(users, nullptr);
    EXPECT_EQ(users->stmt, file.loop);
    EXPECT_EQ(users->next, nullptr);
    EXPECT_EQ(getLabelUDChain(NULL, file.stmt), nullptr);

    // Taken before the conversion, because cont leaves the loop and its comment has to turn up on
    // the end that replaces it.
    cmnt* c = file.cont->comment;
    EXPECT_EQ(convertToEnddoLoop(file.loop), 1);
    EXPECT_EQ(file.loop->label_use, nullptr);
    std::vector<bfnd*> kids = tb_children(file.loop->child_list1);
    ASSERT_EQ(kids.size(), 2u);
    EXPECT_EQ(kids[0], file.stmt);
    EXPECT_EQ(kids[1]->variant, CONTROL_END_STMT);
    EXPECT_EQ(kids[1]->comment, c);
    EXPECT_EQ(file.stmt->thread, kids[1]);
    EXPECT_EQ(kids[1]->thread, file.tail);
    EXPECT_TRUE(LibisEnddoLoop(file.loop));
    EXPECT_EQ(convertToEnddoLoop(file.loop), 1);
}

TEST(Loops, LabelledStatementOtherThanContinueKeepsItsPlace) {
    LabelLoop file(ASSIGN_STMT);
    EXPECT_EQ(convertToEnddoLoop(file.loop), 1);
    // The assignment stays for its work, but its label goes, as the loop was its one user.
    EXPECT_EQ(file.cont->label, nullptr);
    EXPECT_EQ(file.loop->label_use, nullptr);
    std::vector<bfnd*> kids = tb_children(file.loop->child_list1);
    ASSERT_EQ(kids.size(), 3u);
    EXPECT_EQ(kids[1], file.cont);
    EXPECT_EQ(kids[2]->variant, CONTROL_END_STMT);
    EXPECT_EQ(file.cont->thread, kids[2]);
    EXPECT_EQ(kids[2]->thread, file.tail);
}

TEST(Loops, RefusalsLeaveTheLoopAsItWas) {
    {
        // The terminal label is also the target of a jump.
        LabelLoop file;
        // stmt becomes a jump, so label 10 now has two users. Dropping the CONTINUE would leave
        // the jump without a target.
        file.stmt->variant = GOTO_STMT;
        file.stmt->label_use = file.l10;
        std::vector<bfnd*> before = tb_thread(file.global);
        EXPECT_EQ(convertToEnddoLoop(file.loop), 0);
        EXPECT_EQ(tb_thread(file.global), before);
        EXPECT_EQ(file.loop->label_use, file.l10);
        EXPECT_EQ(file.cont->label, file.l10);
    }
    {
        // An unlabelled CONTINUE, and a loop naming another label.
        LabelLoop file;
        // The loop asks for 20 while its last child carries 10. Afterwards the loop's label is put
        // back and the child's is taken away, so each half of the match fails once.
        Label* other = (Label*)newNode(LABEL_NODE_KIND);
        other->number = 20;
        file.loop->label_use = other;
        EXPECT_EQ(convertToEnddoLoop(file.loop), 0);
        file.loop->label_use = file.l10;
        file.cont->label = NULL;
        EXPECT_EQ(convertToEnddoLoop(file.loop), 0);
    }
    {
        // A loop without a body, and loops nested down to a childless one.
        TreeFile file("empty.f");
        bfnd* outer = file.add(file.global, FOR_STMT);
        bfnd* inner = file.add(outer, FOR_STMT);
        bfnd* lone = file.add(file.global, FOR_STMT);
        file.thread();
        EXPECT_EQ(convertToEnddoLoop(lone), 0);
        // outer does have a child, but that child is a loop without a body. The failure inside is
        // passed up as 0, and inner gets no end statement.
        EXPECT_EQ(convertToEnddoLoop(outer), 0);
        EXPECT_EQ(inner->child_list1, nullptr);
        EXPECT_EQ(convertToEnddoLoop(file.global), 0);
        EXPECT_EQ(convertToEnddoLoop(NULL), 0);
    }
}

TEST(Loops, LoopsSharingOneContinueGetEndsInnermostFirst) {
    TreeFile file("shared.f");
    bfnd* fn = file.add(file.global, FUNC_HEDR_STMT);
    bfnd* outer = file.add(fn, FOR_STMT);
    bfnd* inner = file.add(outer, FOR_STMT);
    bfnd* stmt = file.add(inner, ASSIGN_STMT);
    bfnd* cont = file.add(inner, CONTINUE_STMT);
    bfnd* tail = file.add(fn, C_EXP_STMT);
    Label* l = file.label(cont, 10);
    outer->label_use = l;
    inner->label_use = l;
    file.thread();

    EXPECT_EQ(convertToEnddoLoop(outer), 1);
    EXPECT_EQ(outer->label_use, nullptr);
    EXPECT_EQ(inner->label_use, nullptr);
    std::vector<bfnd*> th = tb_thread(file.global);
    // Seven statements were threaded before; one shared CONTINUE goes and two ends come, hence 8.
    // The inner loop's end must stand at index 5, ahead of the outer one at index 6, or the loops
    // would close in the wrong order.
    ASSERT_EQ(th.size(), 8u);
    EXPECT_EQ(th[4], stmt);
    EXPECT_EQ(th[5]->variant, CONTROL_END_STMT);
    EXPECT_EQ(th[5]->control_parent, inner);
    EXPECT_EQ(th[6]->variant, CONTROL_END_STMT);
    EXPECT_EQ(th[6]->control_parent, outer);
    EXPECT_EQ(th[7], tail);
    EXPECT_EQ(tb_children(outer->child_list1), (std::vector<bfnd*>{inner, th[6]}));
    EXPECT_EQ(tb_children(inner->child_list1), (std::vector<bfnd*>{stmt, th[5]}));
    EXPECT_TRUE(LibisEnddoLoop(outer));
    EXPECT_TRUE(LibisEnddoLoop(inner));
}

} // namespace
