/*
 * Checks the operations that edit a statement tree: child lists built from blob cells, the thread
 * that runs through the statements, and the control_parent pointers. The tree tests start from a
 * fresh StmtTree, apply a few edits in sequence and compare lists and thread as strings of short
 * names, so a later expectation depends on the edits above it. The central rule is that
 * insertBfndListIn and extractBifSectionBetween keep lists, thread, parents and the file's first
 * and last statements in step, while the narrower calls change only part of that. The death tests
 * pin which bad arguments stop the process, and a last test covers splitting long fixed-form
 * source lines.
 */
#include <gtest/gtest.h>

#include "lib/tests/EndsRun.h"

#include <string>

#include "pdb/db/db.h"
#include "pdb/lowlevel/stmtlist.h"
#include "pdb/lowlevel/tests/stmt_tree_fixture.h"

namespace {

// The bound of 1000 ends the count if a bad edit has tied the thread into a loop, so the test
// fails instead of hanging.
int thread_length(bfnd* s) {
    int n = 0;
    for (; s != NULL && n < 1000; s = s->thread) n++;
    return n;
}

TEST(StmtList, BlobQueries) {
    StmtTree t;
    blob* top = t.global->child_list1;
    EXPECT_EQ(blobListLength(NULL), 0);
    EXPECT_EQ(blobListLength(top), 3);
    EXPECT_EQ(childfInBlobList(top, 0), t.loop);
    EXPECT_EQ(childfInBlobList(top, 2), t.endglobal);
    // Indexes start at 0, so the length itself is one past the end and gives null, as a negative
    // index does.
    EXPECT_EQ(childfInBlobList(top, blobListLength(top)), nullptr);
    EXPECT_EQ(childfInBlobList(top, -1), nullptr);
    EXPECT_EQ(lookForBifInBlobList(top, t.b)->stmt, t.b);
    // The search stays on the list's own level: a is in the loop's list, not in global's.
    EXPECT_EQ(lookForBifInBlobList(top, t.a), nullptr);
    // This count does descend: loop, a, endloop, b and endglobal make 5, while global, the owner
    // of the list, is left out.
    EXPECT_EQ(numberOfBifsInBlobList(top), 5);

    EXPECT_EQ(findBifInList1(t.loop, t.a), 1);
    EXPECT_EQ(findBifInList2(t.loop, t.a), 0);
    // The last argument picks the list. 0 finds a in the first list, 2 looks in the second, which
    // is empty here, and an unknown selector such as 7 finds nothing.
    EXPECT_EQ(findBif(t.loop, t.a, 0), 1);
    EXPECT_EQ(findBif(t.loop, t.a, 2), 0);
    EXPECT_EQ(findBif(t.loop, t.a, 7), 0);
    EXPECT_EQ(findBif(t.global, t.a, 0), 0); // not a direct child

    EXPECT_EQ(lastBifInBlobList1(t.loop), t.endloop);
    EXPECT_EQ(lastBifInBlobList2(t.loop), nullptr);
    EXPECT_EQ(lastBifInBlobList(t.loop), t.endloop);
    // list_choice redirects the calls without a list number: with 1 they read and append to
    // child_list2, which is still empty, so both lookups give null until x is appended.
    t.loop->list_choice = 1;
    EXPECT_EQ(lastBifInBlobList(t.loop), nullptr);
    EXPECT_EQ(lastBlobInBlobList(t.loop), nullptr);
    ASSERT_EQ(appendBfndToList(t.loop, t.loose(ASSIGN_STMT, "x")), 1);
    EXPECT_EQ(t.list(t.loop->child_list2), "x");
    t.loop->list_choice = 0;
    EXPECT_EQ(lastBlobInBlobList(t.loop)->stmt, t.endloop);

    blob* tail = pdb_test_owned(MakeBlob(t.b, NULL));
    // Appending to an empty list returns the tail itself, so callers must keep the returned head.
    EXPECT_EQ(appendBlob(NULL, tail), tail);
    blob* one = pdb_test_owned(MakeBlob(t.a, NULL));
    EXPECT_EQ(appendBlob(one, tail), one);
    EXPECT_EQ(one->next, tail);
}

TEST(StmtList, LinkingSingleStatements) {
    StmtTree t;
    bfnd *x = t.loose(ASSIGN_STMT, "x"), *y = t.loose(ASSIGN_STMT, "y");
    bfnd *z = t.loose(ASSIGN_STMT, "z"), *w = t.loose(ASSIGN_STMT, "w");
    bfnd* box = t.loose(BASIC_BLOCK_STMT, "box");

    // An empty list takes s whatever `after` names.
    EXPECT_EQ(insertBfndInList1(x, t.b, box), 1);
    EXPECT_EQ(x->control_parent, box);
    // The order grows as x, then x y, then z x y, then z x y w.
    EXPECT_EQ(insertBfndInList1(y, x, box), 1);
    EXPECT_EQ(firstBfndInList1(z, box), 1);
    EXPECT_EQ(appendBfndToList1(w, box), 1);
    EXPECT_EQ(t.list(box->child_list1), "z x y w");
    // A null statement or a null anchor on a filled list is answered with 0.
    EXPECT_EQ(insertBfndInList1(y, NULL, box), 0);
    EXPECT_EQ(appendBfndToList1(NULL, box), 0);

    // `after` missing from a non-empty list: a warning, no change.
    int warnings = DbState::ofRun().Warning_count;
    EXPECT_EQ(insertBfndInList1(t.b, t.a, box), 0);
    EXPECT_EQ(DbState::ofRun().Warning_count, warnings + 1);
    EXPECT_EQ(t.list(box->child_list1), "z x y w");

    // The second list is filled the same way and separately: b, then a behind it, then endfor at
    // the end.
    EXPECT_EQ(firstBfndInList2(t.b, box), 1);
    EXPECT_EQ(insertBfndInList2(t.a, t.b, box), 1);
    EXPECT_EQ(appendBfndToList2(t.endloop, box), 1);
    EXPECT_EQ(t.list(box->child_list2), "b a endfor");

    // Deleting hands back the unlinked cell, not the statement, and x still names box as its
    // parent. Code that reuses x must not take control_parent as proof that it is linked.
    blob* cell = pdb_test_owned(deleteBfndFrom(box, x));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->stmt, x);
    EXPECT_EQ(x->control_parent, box); // fields untouched
    EXPECT_EQ(t.name(pdb_test_owned(deleteBfndFrom(box, t.a))->stmt), "a"); // from list 2
    // A statement in neither list gives null and leaves both lists as they were.
    EXPECT_EQ(deleteBfndFrom(box, t.global), nullptr);
    EXPECT_EQ(t.list(box->child_list1), "z y w");
    EXPECT_EQ(t.list(box->child_list2), "b endfor");
}

TEST(StmtList, DeleteFromLabelReferences) {
    StmtTree t;
    Label* lab = MakeLabel(10);
    lab->ref_list = MakeBlob(t.a, MakeBlob(t.b, MakeBlob(t.endloop, NULL)));
    // The return value is the statement of the cell before the removed one. From a, b, endfor,
    // removing b gives a; removing a, now first, has no cell before it and gives a itself.
    EXPECT_EQ(deleteBfndFromBlobAndLabel(t.b, lab), t.a); // the cell before
    EXPECT_EQ(deleteBfndFromBlobAndLabel(t.a, lab), t.a); // the first cell
    EXPECT_EQ(t.list(lab->ref_list), "endfor");
    // The second removal of a finds nothing, and a null label is accepted too; both give null.
    EXPECT_EQ(deleteBfndFromBlobAndLabel(t.a, lab), nullptr);
    EXPECT_EQ(deleteBfndFromBlobAndLabel(t.a, NULL), nullptr);
}

TEST(StmtList, ThreadHelpers) {
    StmtTree t;
    EXPECT_EQ(t.thread(), "g for a endfor b endg");
    EXPECT_EQ(getNodeBefore(t.global), nullptr);
    // The statement before b in the thread is endloop, one level deeper, not its list neighbour
    // loop.
    EXPECT_EQ(getNodeBefore(t.b), t.endloop); // found from the grandparent walk too
    EXPECT_EQ(getNodeBefore(t.a), t.loop);
    EXPECT_EQ(getLastNodeList(t.loop), t.endglobal);
    EXPECT_EQ(isItInSection(t.loop, t.endloop, t.a), 1);
    EXPECT_EQ(isItInSection(t.loop, t.endloop, t.b), 0);
    // A null end leaves the section open to the end of the thread, so b counts as inside; a null
    // start matches nothing.
    EXPECT_EQ(isItInSection(t.loop, NULL, t.b), 1);
    EXPECT_EQ(isItInSection(NULL, t.endloop, t.a), 0);

    // The last node of a block is its closing statement, and a statement without children is its
    // own last node.
    EXPECT_EQ(getLastNodeOfStmt(t.loop), t.endloop);
    EXPECT_EQ(getLastNodeOfStmt(t.global), t.endglobal);
    EXPECT_EQ(getLastNodeOfStmt(t.a), t.a);
    EXPECT_EQ(getLastNodeOfStmtNoControlEnd(t.global), t.endglobal);
    EXPECT_EQ(getLastNodeOfStmtNoControlEnd(t.b), t.b);

    // The result is the parent that a statement inserted right after this one would get, which is
    // why an opener answers with itself and an end statement with the block around its own.
    EXPECT_EQ(computeControlParent(t.loop), t.loop); // block opener
    EXPECT_EQ(computeControlParent(t.a), t.loop);
    EXPECT_EQ(computeControlParent(t.endloop), t.global); // behind the block
    EXPECT_EQ(computeControlParent(t.endglobal), t.global); // nothing outside
    // Climbs from a to the ancestor that is a direct child of global, here the loop; b already is
    // one. Global does not lie below the loop, so the last case gives null.
    EXPECT_EQ(getWhereToInsertInBfnd(t.a, t.global), t.loop);
    EXPECT_EQ(getWhereToInsertInBfnd(t.b, t.global), t.b);
    EXPECT_EQ(getWhereToInsertInBfnd(t.global, t.loop), nullptr);
}

TEST(StmtList, LastNodeStopsAtTheEndStatementInFortran) {
    StmtTree t;
    // global's list ends with b and its end; give b a body ending in the loop.
    extractBifSectionBetween(t.loop, t.endloop);
    // The tree is now global, b, loop, endloop from the outside in, so the two languages give
    // different answers for b.
    appendBfndToList1(t.loop, t.b);
    EXPECT_EQ(getLastNodeOfStmt(t.b), t.endloop); // C: down to the deepest last

    t.f->language = 0;
    // The project's file list reuses blob cells, with the file record cast into the statement
    // field.
    blob cell = {(bfnd*)t.f, NULL};
    proj_obj proj = {};
    proj.file_list = &cell;
    DbState::ofRun().cur_proj = &proj;
    EXPECT_EQ(getLastNodeOfStmt(t.b), t.loop); // Fortran: the last child itself
    // proj and cell live on this stack frame, so the shared pointer must be cleared before the
    // test returns.
    DbState::ofRun().cur_proj = NULL;
}

TEST(StmtList, InsertAfterLoopAndAfterItsEnd) {
    StmtTree t;
    bfnd *x = t.loose(ASSIGN_STMT, "x"), *y = t.loose(ASSIGN_STMT, "y");
    // Inserting after an opener puts the new statements at the front of its body, in chain order,
    // ahead of a.
    ASSERT_EQ(insertBfndListIn(t.chain({x, y}), t.loop, NULL), 1);
    EXPECT_EQ(t.list(t.loop->child_list1), "x y a endfor");
    EXPECT_EQ(t.thread(), "g for x y a endfor b endg");
    EXPECT_EQ(y->control_parent, t.loop);

    bfnd* z = t.loose(ASSIGN_STMT, "z");
    // The end statement closes the loop, so z goes into global's list behind the loop, while in
    // the thread it follows endfor.
    ASSERT_EQ(insertBfndListIn(z, t.endloop, NULL), 1);
    EXPECT_EQ(t.list(t.global->child_list1), "for z b endg");
    EXPECT_EQ(t.thread(), "g for x y a endfor z b endg");
    EXPECT_EQ(z->control_parent, t.global);

    // Behind the file's last statement the file record's tail follows.
    bfnd* w = t.loose(ASSIGN_STMT, "w");
    ASSERT_EQ(insertBfndListIn(w, t.endglobal, NULL), 1);
    EXPECT_EQ(t.f->last_bfnd, w);
    EXPECT_EQ(t.list(t.global->child_list1), "for z b endg w");
}

TEST(StmtList, InsertAfterContinueThatClosesLoop) {
    StmtTree t;
    // The variant changes but the name table does not, so this statement still prints as endfor.
    // It has to close the loop just as a control end does, which sends x to global.
    t.endloop->variant = CONTINUE_STMT;
    bfnd* x = t.loose(ASSIGN_STMT, "x");
    ASSERT_EQ(insertBfndListIn(x, t.endloop, NULL), 1);
    EXPECT_EQ(x->control_parent, t.global);
    EXPECT_EQ(t.list(t.global->child_list1), "for x b endg");
    EXPECT_EQ(t.list(t.loop->child_list1), "a endfor");
}

TEST(StmtList, NestedStatementsKeepTheirParents) {
    StmtTree t;
    bfnd *x = t.loose(IF_STMT, "x"), *y = t.loose(ASSIGN_STMT, "y");
    bfnd* z = t.loose(ASSIGN_STMT, "z");
    appendBfndToList1(y, x);
    // The chain holds x, y and z in thread order, but y already has x as its parent. Only x and z
    // may be linked into global's list; linking y as well would place it in two lists.
    ASSERT_EQ(insertBfndListIn(t.chain({x, y, z}), t.b, NULL), 1);
    EXPECT_EQ(t.list(t.global->child_list1), "for b x z endg");
    EXPECT_EQ(t.list(x->child_list1), "y");
    EXPECT_EQ(y->control_parent, x);
    EXPECT_EQ(z->control_parent, t.global);
    EXPECT_EQ(t.thread(), "g for a endfor b x y z endg");
}

TEST(StmtList, EndOfThenPartOpensElsePart) {
    StmtTree t;
    bfnd *iff = t.loose(IF_STMT, "if"), *th = t.loose(ASSIGN_STMT, "then");
    bfnd *endthen = t.loose(CONTROL_END_STMT, "endthen"), *el = t.loose(ASSIGN_STMT, "else");
    appendBfndToList1(th, iff);
    appendBfndToList1(endthen, iff);
    appendBfndToList2(el, iff);
    // The chain must follow the thread order of the finished tree: the if, its first list, then
    // its second.
    ASSERT_EQ(insertBfndListIn(t.chain({iff, th, endthen, el}), t.b, NULL), 1);
    EXPECT_EQ(t.thread(), "g for a endfor b if then endthen else endg");

    bfnd* x = t.loose(ASSIGN_STMT, "x");
    // endthen ends the first list, but the if has a second one, so x becomes the first statement
    // there instead of leaving the if.
    ASSERT_EQ(insertBfndListIn(x, endthen, NULL), 1);
    EXPECT_EQ(t.list(iff->child_list2), "x else");
    EXPECT_EQ(x->control_parent, iff);
    EXPECT_EQ(t.thread(), "g for a endfor b if then endthen x else endg");
}

TEST(StmtList, ExtractThenInsertMovesStretch) {
    StmtTree t;
    int before = thread_length(t.f->first_bfnd);
    // The stretch runs through endloop so that the whole body moves along. Its first statement
    // loses its parent and the cut thread ends in null, while parents inside the stretch stay,
    // which makes it ready for insertBfndListIn.
    EXPECT_EQ(extractBifSectionBetween(t.loop, getLastNodeOfStmt(t.loop)), t.loop);
    EXPECT_EQ(t.thread(), "g b endg");
    EXPECT_EQ(t.thread(t.loop), "for a endfor");
    EXPECT_EQ(t.loop->control_parent, nullptr);
    EXPECT_EQ(t.a->control_parent, t.loop);
    EXPECT_EQ(t.list(t.global->child_list1), "b endg");

    ASSERT_EQ(insertBfndListIn(t.loop, t.b, NULL), 1);
    // Moving must neither lose nor duplicate a statement, so the thread is as long as it was
    // before the cut.
    EXPECT_EQ(thread_length(t.f->first_bfnd), before);
    EXPECT_EQ(t.thread(), "g b for a endfor endg");
    EXPECT_EQ(t.list(t.global->child_list1), "b for endg");
    EXPECT_EQ(t.loop->control_parent, t.global);

    // Extracting the tail of the file moves the file record's tail back.
    extractBifSectionBetween(t.endglobal, t.endglobal);
    // The loop now stands behind b, so with endglobal gone the last statement is endloop.
    EXPECT_EQ(t.f->last_bfnd, t.endloop);
    EXPECT_EQ(extractBifSectionBetween(t.a, NULL), t.a);

    // Cutting the file's first statements moves the file's head on.
    extractBifSectionBetween(t.global, t.b);
    EXPECT_EQ(t.f->first_bfnd, t.loop);
}

TEST(StmtList, DeleteOneStatement) {
    StmtTree t;
    // Only the one statement is taken out, unlike the extraction above. Global is returned, which
    // is here both the loop's parent and the statement before it in the thread.
    EXPECT_EQ(deleteBfnd(t.loop), t.global);
    EXPECT_EQ(t.thread(), "g a endfor b endg"); // the body stays in the thread
    EXPECT_EQ(t.a->control_parent, t.loop);
    EXPECT_EQ(t.list(t.global->child_list1), "b endg");
    EXPECT_EQ(deleteBfnd(NULL), nullptr);
}

TEST(StmtList, InsertBeforeAndListMoves) {
    StmtTree t;
    bfnd* x = t.loose(ASSIGN_STMT, "x");
    // The statement before b in the thread is endloop, inside or closing another block, yet x must
    // become b's sibling under global.
    ASSERT_EQ(insertBfndBeforeIn(x, t.b, NULL), 1);
    EXPECT_EQ(t.thread(), "g for a endfor x b endg");
    EXPECT_EQ(t.list(t.global->child_list1), "for x b endg");

    // The list moves leave the thread alone and link only top-level
    // statements.
    bfnd* box = t.loose(BASIC_BLOCK_STMT, "box");
    bfnd *p = t.loose(IF_STMT, "p"), *q = t.loose(ASSIGN_STMT, "q");
    bfnd *r = t.loose(ASSIGN_STMT, "r"), *s = t.loose(ASSIGN_STMT, "s");
    appendBfndToList1(q, p);
    appendBfndToList1(s, box);
    // The list goes in front of s, and q is skipped because it already belongs to p: the result is
    // p r s, not p q r s.
    ASSERT_EQ(insertBfndListInList1(t.chain({p, q, r}), box), 1);
    EXPECT_EQ(t.list(box->child_list1), "p r s");
    EXPECT_EQ(q->control_parent, p);
    EXPECT_EQ(r->control_parent, box);
    EXPECT_EQ(t.thread(p), "p q r");

    bfnd *u = t.loose(ASSIGN_STMT, "u"), *v = t.loose(ASSIGN_STMT, "v");
    ASSERT_EQ(appendBfndListToList1(t.chain({u, v}), box), 1);
    EXPECT_EQ(t.list(box->child_list1), "p r s u v");
    bfnd *e1 = t.loose(ASSIGN_STMT, "e1"), *e2 = t.loose(ASSIGN_STMT, "e2");
    ASSERT_EQ(appendBfndListToList2(e1, box), 1);
    ASSERT_EQ(firstInBfndList2(e2, box), 1);
    EXPECT_EQ(t.list(box->child_list2), "e2 e1");
    // An empty list is refused with 0, not treated as an error that ends the run.
    EXPECT_EQ(insertBfndListInList1(NULL, box), 0);
    EXPECT_EQ(insertBfndListIn(NULL, t.b, NULL), 0);
}

TEST(StmtListDeathTest, BadInsertionPointsEndTheRun) {
    // EXPECT_EXIT runs its statement in a child process, so this tree stays unchanged and can
    // serve every case below.
    StmtTree t;
    bfnd* x = t.loose(ASSIGN_STMT, "x");
    EXPECT_EXIT(endsRun([&] { computeControlParent(NULL); }), ::testing::ExitedWithCode(1),
                "where not defined in computeControlParent");
    EXPECT_EXIT(endsRun([&] { insertBfndListIn(x, NULL, NULL); }), ::testing::ExitedWithCode(1),
                "where not defined in insertBfndListIn");
    // x is loose and has no parent to climb to, unlike the null argument in the first case.
    EXPECT_EXIT(endsRun([&] { computeControlParent(x); }), ::testing::ExitedWithCode(1),
                "No Control Parent in computeControlParent");
    EXPECT_EXIT(endsRun([&] { insertBfndBeforeIn(x, t.global, NULL); }), ::testing::ExitedWithCode(1),
                "Cannot insert before global");
    EXPECT_EXIT(endsRun([&] { insertBfndBeforeIn(NULL, t.b, NULL); }), ::testing::ExitedWithCode(1),
                "NULL bif node in biftoinsert");
}

// Handles that would tear the tree: a statement under itself, a list after
// itself, another kind of record taken for a statement.
TEST(StmtListDeathTest, BadHandlesAreCaughtBeforeTheTreeChanges) {
    StmtTree t;
    bfnd* x = t.loose(ASSIGN_STMT, "x");
    // The casts go through void pointers to pass an expression and a symbol where a statement is
    // expected; the callee has to notice from the record itself.
    bfnd* expr = (bfnd*)(void*)make_llnd(t.f, ADD_OP, NULL, NULL, NULL);
    bfnd* symbol = (bfnd*)(void*)make_symb(t.f, VARIABLE_SYMB, "v");
    EXPECT_DEATH(appendBfndToList1(t.b, t.b), "linked under itself");
    EXPECT_DEATH(firstBfndInList2(t.loop, t.loop), "linked under itself");
    // The anchor a is valid, so it is the loop being both statement and parent that must be
    // caught.
    EXPECT_DEATH(insertBfndInList1(t.loop, t.a, t.loop), "linked under itself");
    EXPECT_DEATH(appendBfndListToList1(x, x), "linked under itself");
    EXPECT_DEATH(insertBfndListIn(x, x, t.global), "inserted after itself");
    EXPECT_DEATH(appendBfndToList1(expr, t.loop), "another record");
    EXPECT_DEATH(appendBfndToList2(x, symbol), "another record");
}

TEST(StmtList, FilterBreaksFixedFormLines) {
    std::string code = "      " + std::string(74, 'x'); // 80 characters
    std::string text = code + "\n";
    // The 80 characters are split at column 72. The other 8 go on a new line after five blanks and
    // a plus sign in column 6, the continuation mark of fixed form.
    char* out = filter(&text[0]);
    EXPECT_EQ(std::string(out), code.substr(0, 72) + "\n" + "     +" + code.substr(72) + "\n");
    // The output is compared before myfree() is called, and the next filter call comes after it.
    myfree();

    // A long comment line is copied unbroken, however long.
    std::string comment = "C" + std::string(3000, 'c') + "\n";
    out = filter(&comment[0]);
    EXPECT_EQ(std::string(out), comment);
    myfree();

    // A line is broken again every 66 characters; text after the last line
    // end is dropped.
    std::string longline = " " + std::string(150, 'y');
    std::string twolines = longline + "\n  tail";
    // The 151 characters split into 72, 66 and 13. Later pieces hold 66 because the six-character
    // continuation prefix fills the line up to 72 again.
    out = filter(&twolines[0]);
    EXPECT_EQ(std::string(out),
              longline.substr(0, 72) + "\n     +" + longline.substr(72, 66) + "\n     +" +
                  longline.substr(138) + "\n");
    myfree();

    char empty[] = "";
    // Empty and null input come back as the same pointer, with no new text made.
    EXPECT_EQ(filter(empty), empty);
    EXPECT_EQ(filter(NULL), nullptr);
}

} // namespace
