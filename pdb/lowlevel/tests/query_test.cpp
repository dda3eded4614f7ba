/*
 * Checks the lookups and edits that work on a program tree: headers and scopes, symbols by name,
 * declarations, expression lists, calls, parameter lists, statement surgery and searches across
 * the files of a project. Each test builds its own small program, whose statements, symbols and
 * reference nodes are kept as named pointers, so that results are compared by identity and not by
 * content. Queries depend on three things set up together: the child lists, the statement chain
 * derived from them, and the scope stored in each symbol. Tests that edit the tree or rename a
 * symbol change only their own program.
 */
#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "pdb/db/db.h"
#include "pdb/lowlevel/query.h"
#include "pdb/lowlevel/stmtlist.h"
#include "pdb/lowlevel/tests/pdb_test_builders.h"

namespace {

// global -> {x(global), f -> {decl i, block -> {decl k, assign}, endf}, endg}
//   decl:   VAR_DECL_STMT, expr0 = (i)
//   decl2:  VAR_DECL_STMT, expr0 = (k)
//   assign: a[i] = k
struct Program {
    // Two symbols are named x, xg at global level and xb in the block, so that name lookup has to
    // choose. The reference nodes are kept apart because a query may return one particular
    // occurrence of i or k.
    file_obj* f;
    bfnd *global, *func, *decl, *block, *decl2, *assign, *endf, *endg;
    symb *fsym, *xg, *xb, *i, *k, *a;
    llnd *ref_i_decl, *ref_k_decl, *ref_i_sub, *ref_k_rhs, *aref;

    explicit Program(const char* name = "prog.c") {
        f = pdb_test_new_tree_file(name);
        global = f->global_stmt;
        // The shared builders allocate on the file in this slot, so it has to be set before the
        // first sym, ref or list call below.
        pdbt::file_slot() = f;

        // Made without a scope, unlike the other symbols; several tests use it as the case of a
        // symbol that has no scope statement.
        fsym = make_symb(f, FUNCTION_SYMB, "f");
        xg = sym(VARIABLE_SYMB, "x", global);
        // The scopes of i and k are statements that do not exist yet, so they start as NULL and
        // are filled in further down.
        i = sym(VARIABLE_SYMB, "i", NULL);
        k = sym(VARIABLE_SYMB, "k", NULL);
        a = sym(VARIABLE_SYMB, "a", global);

        func = make_bfnd(f, FUNC_HEDR_STMT, fsym, NULL, NULL, NULL);
        ref_i_decl = ref(i);
        decl = make_bfnd(f, VAR_DECL_STMT, NULL, list({ref_i_decl}), NULL, NULL);
        block = make_bfnd(f, BASIC_BLOCK_STMT, NULL, NULL, NULL, NULL);
        ref_k_decl = ref(k);
        decl2 = make_bfnd(f, VAR_DECL_STMT, NULL, list({ref_k_decl}), NULL, NULL);
        ref_i_sub = ref(i);
        aref = make_llnd(f, ARRAY_REF, list({ref_i_sub}), NULL, a);
        ref_k_rhs = ref(k);
        assign = make_bfnd(f, ASSIGN_STMT, NULL, aref, ref_k_rhs, NULL);
        endf = make_bfnd(f, CONTROL_END_STMT, NULL, NULL, NULL, NULL);
        endg = make_bfnd(f, CONTROL_END_STMT, NULL, NULL, NULL, NULL);
        // Needs block as its scope, so it can only be made here. That also puts it after xg in the
        // file's symbol order, which the lookup by name relies on.
        xb = sym(VARIABLE_SYMB, "x", block);
        i->scope = func;
        k->scope = block;

        pdb_test_add_children(f, global, {func, endg});
        pdb_test_add_children(f, func, {decl, block, endf});
        pdb_test_add_children(f, block, {decl2, assign});
        // The chain is derived from the tree, so this comes after the last child list is filled.
        // The order is then global, f, decl, block, decl2, assign, endf, endg.
        Redo_Bif_Next_Chain(global);
    }

    symb* sym(int variant, const char* name, bfnd* scope) {
        symb* s = pdbt::sym(variant, name);
        s->scope = scope;
        return s;
    }

    static llnd* ref(symb* s) { return pdbt::ref(s); }

    static llnd* list(std::initializer_list<llnd*> elems) { return pdbt::list(elems); }
};

// Flattens an expression list, taking the element from operand1 and the next cell from operand2,
// so a test can compare contents and order at once.
std::vector<llnd*> elements(llnd* l) {
    std::vector<llnd*> v;
    for (; l != NULL; l = l->operand2) v.push_back(l->operand1);
    return v;
}

TEST(Query, HeadersAndScopes) {
    Program p;
    EXPECT_EQ(getFunctionHeader(p.fsym), p.func);
    EXPECT_EQ(getFunctionHeader(p.i), nullptr);
    EXPECT_EQ(getMainProgram(), nullptr);
    // The record owns its name as heap memory, so the old string is freed and the new one
    // duplicated. The rename alone turns f into the main program.
    free(p.fsym->name);
    p.fsym->name = strdup("main");
    EXPECT_EQ(getMainProgram(), p.func);

    EXPECT_EQ(getFuncScope(p.assign), p.func);
    // endg lies outside f, so the climb ends at the global statement rather than at NULL.
    EXPECT_EQ(getFuncScope(p.endg), p.global);
    EXPECT_EQ(getFuncScope(NULL), nullptr);

    // The question is whether the symbol's scope is this statement's scope or lies within it,
    // which is not the same as visibility: i can be used inside the block, yet the answer for
    // block and i is 0.
    EXPECT_EQ(inScope(p.block, p.k), 1);
    EXPECT_EQ(inScope(p.func, p.k), 1); // k is declared within f
    EXPECT_EQ(inScope(p.assign, p.k), 0); // not a scope around k's block
    EXPECT_EQ(inScope(p.block, p.i), 0);
    EXPECT_EQ(inScope(p.endg, p.a), 1); // global
    EXPECT_EQ(inScope(p.assign, p.fsym), 0); // no scope statement

    EXPECT_EQ(localToFunction(p.func, p.i), 0); // declared by f itself
    EXPECT_EQ(localToFunction(p.func, p.k), 1); // in a block nested in f
    EXPECT_EQ(localToFunction(p.func, p.a), 0);
    EXPECT_EQ(localToFunction(p.block, p.i), 0);

    // Containment is strict and covers any depth: f contains the assignment two levels down but
    // not itself.
    EXPECT_EQ(isInStmt(p.func, p.assign), 1);
    EXPECT_EQ(isInStmt(p.func, p.func), 0);
    EXPECT_EQ(isInStmt(p.global, p.func), 1);
    EXPECT_EQ(isInStmt(p.block, p.decl), 0);
    EXPECT_EQ(isInStmt(p.block, p.endg), 0);

    EXPECT_EQ(LiblastDeclaration(p.decl), p.decl);
    EXPECT_EQ(LiblastDeclaration(NULL), LiblastDeclaration(p.global)); // from the first statement
    // A search that finds no declaration also raises the warning count, so the count is read just
    // before the call.
    int warnings = DbState::ofRun().Warning_count;
    EXPECT_EQ(LiblastDeclaration(p.endg), nullptr);
    EXPECT_EQ(DbState::ofRun().Warning_count, warnings + 1);
    EXPECT_EQ(Get_Last_Node_Of_Project(), p.endg);
}

TEST(Query, NodesByIdAndLabels) {
    Program p;
    EXPECT_EQ(Get_bif_with_id(p.assign->id), p.assign);
    EXPECT_EQ(Get_ll_with_id(p.aref->id), p.aref);
    EXPECT_EQ(Get_Symb_with_id(p.k->id), p.k);
    EXPECT_EQ(Get_bif_with_id(999), nullptr);
    EXPECT_EQ(getLastLabelId(), 0);
    EXPECT_EQ(getLastLabel(), nullptr);
    Label* l10 = make_label(p.f, 10);
    Label* l7 = make_label(p.f, 7);
    // The two answers differ: the first is the label number 10, the second the record made last,
    // which carries number 7.
    EXPECT_EQ(getLastLabelId(), 10);
    EXPECT_EQ(getLastLabel(), l7);
    EXPECT_EQ(Get_label_with_id(l10->id), l10);
    cmnt* c = make_comment(p.f, "/* c */", 0);
    EXPECT_EQ(Get_cmnt_with_id(c->id), c);
    data_type* t = make_type(p.f, T_INT);
    EXPECT_EQ(Get_type_with_id(t->id), t);
}

TEST(Query, SymbolsByName) {
    Program p;
    // File order decides among visible candidates: the global x comes first.
    EXPECT_EQ(getSymbolWithName("x", p.assign), p.xg);
    EXPECT_EQ(getSymbolWithName("x", NULL), p.xg);
    // Not visible from decl: the first pass fails, the second finds it.
    EXPECT_EQ(getSymbolWithName("k", p.decl), p.k);
    EXPECT_EQ(getSymbolWithName("nothing", p.assign), nullptr);

    // This variant has no second pass over invisible symbols, so k is not found from decl, and
    // without a starting statement nothing is found.
    EXPECT_EQ(getSymbolWithNameInScope("k", p.assign), p.k);
    EXPECT_EQ(getSymbolWithNameInScope("k", p.decl), nullptr);
    EXPECT_EQ(getSymbolWithNameInScope("k", NULL), nullptr);
}

TEST(Query, SymbolReferences) {
    Program p;
    EXPECT_EQ(IsRefToSymb(p.ref_k_rhs, p.k), 1);
    EXPECT_EQ(IsRefToSymb(p.ref_k_rhs, p.i), 0);
    // The result is the matching node itself. For i that is the reference inside the subscript;
    // for a it is the whole array reference, since that node carries the symbol.
    EXPECT_EQ(LibIsSymbolInExpression(p.aref, p.i), p.ref_i_sub);
    EXPECT_EQ(LibIsSymbolInExpression(p.aref, p.a), p.aref);
    EXPECT_EQ(LibIsSymbolInExpression(p.aref, p.k), nullptr);

    // Statements nested in the block count too: i occurs only in the subscript of the assignment.
    EXPECT_EQ(LibIsSymbolReferenced(p.block, p.i), 1);
    EXPECT_EQ(LibIsSymbolReferenced(p.decl, p.k), 0);
    EXPECT_EQ(LibWhereIsSymbDeclare(p.k), p.decl2);
    EXPECT_EQ(LibWhereIsSymbDeclare(p.i), p.decl);
    EXPECT_EQ(LibWhereIsSymbDeclare(p.fsym), nullptr);

    EXPECT_EQ(LibIsSymbolInScope(p.assign, p.k), 1); // within f, k's block's parent
    EXPECT_EQ(LibIsSymbolInScope(p.endg, p.k), 0);
    EXPECT_EQ(LibIsSymbolInScope(p.endg, p.a), 1); // global
    EXPECT_EQ(LibIsSymbolInScope(p.endg, p.fsym), 0);
}

// One walk gives, for every symbol of a scope, the statement that
// LibWhereIsSymbDeclare finds: the first naming it in expression 0 or 1.
TEST(Query, FirstDeclaringStmtsAgreeWithWhereIsSymbDeclare) {
    Program p;
    // Named again after its declaration, and in expression 2 before it.
    symb* m = p.sym(VARIABLE_SYMB, "m", p.global);
    // late names m in expression 1 and stands before again, so it is the expected answer. decl
    // comes earlier in the chain but names m only in expression 2, which does not count.
    bfnd* late = make_bfnd(p.f, VAR_DECL_STMT, NULL, NULL, Program::list({Program::ref(m)}), NULL);
    bfnd* again = make_bfnd(p.f, ASSIGN_STMT, NULL, Program::ref(m), Program::ref(p.k), NULL);
    p.decl->expr[2] = Program::ref(m);
    pdb_test_add_children(p.f, p.block, {late, again});
    // late and again were made after endg, so the chain has to be rebuilt to place them inside the
    // block.
    Redo_Bif_Next_Chain(p.global);

    std::unordered_map<bfnd*, std::unordered_map<symb*, bfnd*>> byScope;
    for (bfnd* scope : {p.global, p.func, p.block}) LibFirstDeclaringStmts(scope, byScope[scope]);
    EXPECT_EQ(byScope[p.global][m], late);
    EXPECT_EQ(byScope[p.block][p.k], p.decl2);
    for (symb* v : {p.fsym, p.xg, p.xb, p.i, p.k, p.a, m}) {
        SCOPED_TRACE(v->name);
        // f has no scope, so this looks up the NULL key and creates an empty map. The count test
        // below then turns a missing symbol into NULL, the answer LibWhereIsSymbDeclare gives for
        // it.
        auto& first = byScope[v->scope];
        bfnd* found = first.count(v) != 0 ? first[v] : NULL;
        EXPECT_EQ(found, LibWhereIsSymbDeclare(v));
    }
    std::unordered_map<symb*, bfnd*> none;
    LibFirstDeclaringStmts(NULL, none);
    EXPECT_TRUE(none.empty());
}

TEST(Query, DeclaratorsAndReplacement) {
    Program p;
    // *m, C::n: the named object sits under operand1, or operand2 of a
    // scope operator; in a list the first element that names one wins.
    symb *m = p.sym(VARIABLE_SYMB, "m", p.global), *n = p.sym(VARIABLE_SYMB, "n", p.global);
    llnd *rm = p.ref(m), *rn = p.ref(n);
    llnd* deref = make_llnd(p.f, DEREF_OP, rm, NULL, NULL);
    llnd* scope = make_llnd(p.f, SCOPE_OP, NULL, rn, NULL);
    EXPECT_EQ(giveLlSymbInDeclList(deref), rm);
    EXPECT_EQ(giveLlSymbInDeclList(scope), rn);
    // The first element is a dereference without an operand and names nothing, so the search moves
    // on to the second.
    EXPECT_EQ(giveLlSymbInDeclList(p.list({make_llnd(p.f, DEREF_OP, NULL, NULL, NULL), scope})), rn);
    EXPECT_EQ(giveLlSymbInDeclList(make_llnd(p.f, DEREF_OP, NULL, NULL, NULL)), nullptr);

    // i + (i * k): every reference below the root is replaced; the root is not.
    llnd* mul = make_llnd(p.f, MULTIPLY_OP, p.ref(p.i), p.ref(p.k), NULL);
    llnd* sum = make_llnd(p.f, ADD_OP, p.ref(p.i), mul, NULL);
    llnd* three = makeInt(3);
    LibreplaceSymbByExp(sum, p.i, three);
    // The node three itself is linked in at both places, not a copy, so the tree now shares it.
    EXPECT_EQ(sum->operand1, three);
    EXPECT_EQ(mul->operand1, three);
    EXPECT_EQ(mul->operand2->value.symbol, p.k);

    llnd* four = makeInt(4);
    // Both ends of the range are included, and the result is the last statement handled. With NULL
    // as the end, as in the last check, the walk runs to the end of the chain.
    EXPECT_EQ(LibreplaceSymbByExpInStmts(p.decl2, p.assign, p.k, four), p.assign);
    EXPECT_EQ(p.assign->expr[1], four); // the whole expression
    EXPECT_EQ(p.decl2->expr[0]->operand1, four); // inside a list
    EXPECT_EQ(p.aref->operand1->operand1, p.ref_i_sub); // untouched
    EXPECT_EQ(LibreplaceSymbByExpInStmts(p.endf, NULL, p.k, four), p.endg);
}

TEST(Query, ArrayAndSymbolRefsCollect) {
    Program p;
    symb* b = p.sym(VARIABLE_SYMB, "b", p.global);
    // a[b[i]] + k
    llnd* inner = make_llnd(p.f, ARRAY_REF, p.list({p.ref(p.i)}), NULL, b);
    llnd* outer = make_llnd(p.f, ARRAY_REF, p.list({inner}), NULL, p.a);
    llnd* k = p.ref(p.k);
    llnd* sum = make_llnd(p.f, ADD_OP, outer, k, NULL);

    // Array references are collected from the outside in and subscripts are searched, so b[i]
    // follows a[b[i]].
    std::vector<llnd*> arrays = elements(LibarrayRefs(sum, NULL));
    EXPECT_EQ(arrays, (std::vector<llnd*>{outer, inner}));
    std::vector<llnd*> syms = elements(LibsymbRefs(sum, NULL));
    EXPECT_EQ(syms, (std::vector<llnd*>{outer, k})); // the subscripts are not searched
    // The second argument is a list to extend; with no expression to search it comes back
    // unchanged.
    llnd* seed = p.list({p.ref_k_rhs});
    EXPECT_EQ(LibsymbRefs(NULL, seed), seed);
}

TEST(Query, ExpressionLists) {
    Program p;
    llnd* e[4];
    for (int j = 0; j < 4; j++) e[j] = makeInt(j);
    EXPECT_EQ(exprListLength(NULL), 0);
    EXPECT_EQ(addToExprList(NULL, NULL), nullptr);
    llnd* l = p.list({e[0], e[1], e[2]});
    EXPECT_EQ(addToExprList(l, NULL), l);
    EXPECT_EQ(exprListLength(l), 3);
    EXPECT_EQ(l->variant, EXPR_LIST);

    struct {
        int i;
        // A negative position counts as the first, and a position past the end gives NULL.
        llnd* elem;
    } positions[] = {{-1, e[0]}, {0, e[0]}, {2, e[2]}, {3, NULL}};
    for (auto& c : positions) EXPECT_EQ(getPositionInExprList(l, c.i), c.elem) << c.i;
    // This one returns the list cell, whereas getPositionInExprList returns the element the cell
    // holds.
    EXPECT_EQ(getPositionInList(l, 0), l);
    EXPECT_EQ(getPositionInList(l, 5), nullptr);
    // The list has three cells, so cell 2 is the last. With 0 as the second argument the call
    // gives that cell's element instead.
    EXPECT_EQ(Follow_Llnd(l, 2), getPositionInList(l, 2));
    EXPECT_EQ(Follow_Llnd(l, 0), e[2]);
    EXPECT_EQ(Follow_Llnd0(l), e[0]);

    llnd* tail = p.list({e[3]});
    EXPECT_EQ(addToList(NULL, tail), tail);
    EXPECT_EQ(addToList(l, tail), l);
    EXPECT_EQ(exprListLength(l), 4);

    l = addSymbRefToExprList(l, p.k);
    EXPECT_EQ(addSymbRefToExprList(l, NULL), l);
    llnd* kref = getPositionInExprList(l, 4);
    EXPECT_EQ(kref->variant, VAR_REF);
    EXPECT_EQ(kref->value.symbol, p.k);
    Label* lab = make_label(p.f, 20);
    l = addLabelRefToExprList(l, lab);
    EXPECT_EQ(getPositionInExprList(l, 5)->variant, LABEL_REF);
    EXPECT_EQ(getPositionInExprList(l, 5)->value.label, lab);

    // (0 1 2 3 k L): delete by item and by 1-based number.
    l = deleteNodeWithItemInExprList(l, e[2]);
    EXPECT_EQ(elements(l), (std::vector<llnd*>{e[0], e[1], e[3], kref, getPositionInExprList(l, 4)}));
    EXPECT_EQ(deleteNodeWithItemInExprList(l, e[2]), l); // absent
    // Saved first, because deleting the first element moves the head: a caller must go on with the
    // returned list, not the old pointer.
    llnd* second = l->operand2;
    EXPECT_EQ(deleteNodeWithItemInExprList(l, e[0]), second);
    l = second; // (1 3 k L)
    // Numbers start at 1, so this removes the 3 and leaves (1 k L). Number 9 lies past the end and
    // changes nothing; number 0 drops the head.
    l = deleteNodeInExprList(l, 2);
    EXPECT_EQ(elements(l)[1], kref);
    EXPECT_EQ(deleteNodeInExprList(l, 9), l);
    EXPECT_EQ(exprListLength(l), 3);
    EXPECT_EQ(deleteNodeInExprList(l, 0), l->operand2);
}

TEST(Query, CallsAndStrings) {
    Program p;
    llnd *x = p.ref(p.i), *y = p.ref(p.k), *z = makeInt(1);
    // The number before the arguments has to match how many follow, as a variadic function cannot
    // count them itself.
    llnd* call = Make_Function_Call(p.fsym, NULL, 3, x, y, z);
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->variant, FUNCTION_CALL);
    EXPECT_EQ(exprListLength(call->operand1), 3);
    EXPECT_STREQ(Get_Function_Name_For_Call(call), "f");
    EXPECT_EQ(Get_First_Parameter_For_Call(call), x);
    EXPECT_EQ(Get_Th_Parameter_For_Call(call, 0), Get_First_Parameter_For_Call(call));
    EXPECT_EQ(Get_Th_Parameter_For_Call(call, 1), Get_Second_Parameter_For_Call(call));
    // Positions start at 0; a negative one gives the first argument and one past the end gives
    // NULL.
    EXPECT_EQ(Get_Th_Parameter_For_Call(call, -3), x);
    EXPECT_EQ(Get_Th_Parameter_For_Call(call, 2), z);
    EXPECT_EQ(Get_Th_Parameter_For_Call(call, 3), nullptr);
    EXPECT_EQ(Get_First_Parameter_For_Call(x), nullptr);
    EXPECT_EQ(Get_Function_Name_For_Call(x), nullptr);

    llnd* none = Make_Function_Call(p.fsym, NULL, 0);
    EXPECT_EQ(none->operand1, nullptr);
    EXPECT_EQ(Get_First_Parameter_For_Call(none), nullptr);

    char hello[] = "hello";
    llnd* s1 = make_llnd(p.f, STRING_VAL, NULL, NULL, hello);
    llnd* s2 = make_llnd(p.f, STRING_VAL, NULL, NULL, hello);
    EXPECT_EQ(Is_String_Val_With_Val(s1, "hello"), 1);
    EXPECT_EQ(Is_String_Val_With_Val(s1, "bye"), 0);
    EXPECT_EQ(Is_String_Val_With_Val(NULL, "hello"), 0);
    llnd* strcall = Make_Function_Call(p.fsym, NULL, 2, s1, s2);
    llnd* r = makeInt(0);
    // Both strings are replaced although the result is 0, so the result is not a number of
    // replacements.
    EXPECT_EQ(Replace_String_In_Expression(strcall, "hello", r), 0);
    EXPECT_EQ(Get_First_Parameter_For_Call(strcall), r);
    EXPECT_EQ(Get_Second_Parameter_For_Call(strcall), r);

    // Each line feed and each carriage return becomes one blank, so the pair before c leaves two
    // and the length stays 6.
    char text[] = "a\nb\r\nc";
    EXPECT_STREQ(Remove_Carriage_Return(text), "a b  c");
}

TEST(Query, ParameterLists) {
    Program p;
    symb* q[4];
    // All four carry the same name, so the checks below can tell them apart only by record.
    for (int j = 0; j < 4; j++) q[j] = p.sym(VARIABLE_SYMB, "q", p.func);
    EXPECT_EQ(lenghtOfParamList(p.fsym), 0);
    EXPECT_EQ(GetThParam(p.fsym, 0), nullptr);
    appendSymbToArgList(p.fsym, q[0]);
    appendSymbToArgList(p.fsym, q[2]);
    int n = lenghtOfParamList(p.fsym);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(GetThParam(p.fsym, 0), q[0]);
    EXPECT_EQ(GetThParam(p.fsym, n), nullptr);
    EXPECT_EQ(GetThParam(p.fsym, -1), nullptr);

    // q[1] goes in front of the parameter at position 1, which moves q[2] to position 2.
    EXPECT_EQ(insertSymbInArgList(p.fsym, 1, q[1]), p.fsym); // between
    EXPECT_EQ(GetThParam(p.fsym, 1), q[1]);
    EXPECT_EQ(GetThParam(p.fsym, 2), q[2]);
    // With three parameters the valid positions are 0 to 3, where 3 appends; 4 is refused with a
    // warning and the list stays as it was.
    int warnings = DbState::ofRun().Warning_count;
    insertSymbInArgList(p.fsym, 4, q[3]); // one past the end: refused
    EXPECT_EQ(DbState::ofRun().Warning_count, warnings + 1);
    EXPECT_EQ(lenghtOfParamList(p.fsym), 3);
    insertSymbInArgList(p.fsym, 3, q[3]); // at the end: appended
    EXPECT_EQ(GetThParam(p.fsym, 3), q[3]);
    symb* front = p.sym(VARIABLE_SYMB, "front", p.func);
    insertSymbInArgList(p.fsym, 0, front);
    EXPECT_EQ(GetThParam(p.fsym, 0), front);
    EXPECT_EQ(lenghtOfParamList(p.fsym), 5);
    insertSymbInArgList(p.fsym, -1, p.i);
    EXPECT_EQ(lenghtOfParamList(p.fsym), 5);
    EXPECT_EQ(lenghtOfParamList(NULL), 0);

    // A field keeps its owner where a function keeps its parameters.
    symb* field = p.sym(FIELD_SYMB, "m", p.global);
    // The owner chosen here is itself a symbol with five parameters; taking it for the head of a
    // parameter list would give a length above 0.
    SYMB_OWNER(field) = p.fsym;
    EXPECT_EQ(lenghtOfParamList(field), 0);
    EXPECT_EQ(GetThParam(field, 0), nullptr);
}

// Kept outside the callback because Apply_To_Bif passes it nothing but the statement.
int count_calls;
int count_stmt(bfnd* s) {
    count_calls++;
    return s->variant == ASSIGN_STMT ? 2 : 1;
}

TEST(Query, StatementEditsAndCounts) {
    Program p;
    // Numbers start at 1 and follow the chain, so 1 is global, 2 is f and 3 is decl; 0 and numbers
    // past the end give NULL.
    EXPECT_EQ(getStatementNumber(p.global, 1), p.global);
    EXPECT_EQ(getStatementNumber(p.global, 3), p.decl);
    EXPECT_EQ(getStatementNumber(p.global, 0), nullptr);
    EXPECT_EQ(getStatementNumber(p.global, 99), nullptr);

    // Only direct children count: decl is one, while decl2 sits in the nested block. The next
    // check adds endf and gets 2.
    EXPECT_EQ(countInStmtNode1(p.func, VAR_DECL_STMT), 1);
    EXPECT_EQ(countInStmtNode2(p.func, VAR_DECL_STMT, CONTROL_END_STMT), 2);
    EXPECT_EQ(GetcountInStmtNode1(p.func, CONTROL_END_STMT, 0), p.endf);
    EXPECT_EQ(GetcountInStmtNode1(p.func, CONTROL_END_STMT, 1), nullptr);

    count_calls = 0;
    // The results are combined bit by bit, not added: seven statements give 1 and the assignment
    // gives 2, so the outcome is 1 | 2 = 3. All eight statements are visited.
    EXPECT_EQ(Apply_To_Bif(p.global, count_stmt), 3);
    EXPECT_EQ(count_calls, 8);
    EXPECT_EQ(Apply_To_Bif(NULL, count_stmt), 0);

    // Replace the block by one statement, then cut the function out.
    bfnd* keep = p.f->last_bfnd;
    bfnd* ret = pdb_test_stmt(make_bfndnt(p.f, C_RETURN_STMT, NULL, NULL, NULL, NULL));
    p.f->last_bfnd = keep;
    // The block goes together with its two statements, so ret takes number 4 and endf moves up
    // from 7 to 5.
    EXPECT_EQ(LibreplaceWithStmt(p.block, ret), ret);
    EXPECT_EQ(getStatementNumber(p.global, 4), ret);
    EXPECT_EQ(getStatementNumber(p.global, 5), p.endf);
    EXPECT_EQ(ret->control_parent, p.func);
    EXPECT_EQ(childfInBlobList(p.func->child_list1, 1), ret);
    EXPECT_EQ(LibreplaceWithStmt(p.block, NULL), nullptr);

    // f leaves with its whole body, so endg becomes number 2, while the part cut out keeps its own
    // chain ending in endf.
    EXPECT_EQ(LibextractStmt(p.func), p.func);
    EXPECT_EQ(getStatementNumber(p.global, 2), p.endg);
    EXPECT_EQ(getLastNodeList(p.func), p.endf);
    EXPECT_EQ(LibdeleteStmt(NULL), nullptr);
}

// Two files of a project; f's header lives in the second file.
TEST(Query, FileSwitchingQueries) {
    Program one("one.c");
    Program two("two.c");
    symb* g = make_symb(two.f, FUNCTION_SYMB, "g");
    // g's header exists only in the second file. The header in the first has its symbol cleared,
    // so a search there cannot match.
    two.func->symbol = g;
    one.func->symbol = NULL;
    symb* g_decl_in_one = make_symb(one.f, FUNCTION_SYMB, "g");
    // Project list: one, then two.
    proj_obj* proj = (proj_obj*)calloc(1, sizeof(proj_obj));
    blob *c2 = (blob*)calloc(1, sizeof(blob)), *c1 = (blob*)calloc(1, sizeof(blob));
    c1->stmt = (bfnd*)one.f;
    c1->next = c2;
    c2->stmt = (bfnd*)two.f;
    proj->file_list = c1;
    pdb_test_made().projects.push_back(proj);
    DbState::ofRun().cur_proj = proj;

    DbState::ofRun().cur_file = one.f;
    Init_Tool_Box();
    // The checks that follow are about restoring the current file, so they mean something only if
    // the start is known to be the first one.
    ASSERT_EQ(DbState::ofRun().pointer_on_file_proj, one.f);
    EXPECT_EQ(getFunctionHeader(g), nullptr);
    EXPECT_EQ(getFunctionHeaderAllFile(g), two.func);
    EXPECT_EQ(DbState::ofRun().pointer_on_file_proj, one.f); // restored when found
    // This symbol has the same name as g but is another record, and the search compares records.
    // The lookup by name further down does find the header.
    EXPECT_EQ(getFunctionHeaderAllFile(g_decl_in_one), nullptr);
    EXPECT_EQ(DbState::ofRun().pointer_on_file_proj, one.f); // and when not found
    EXPECT_EQ(DbState::ofRun().cur_file, one.f);

    EXPECT_EQ(getGlobalFunctionHeader("g"), two.func);
    EXPECT_EQ(DbState::ofRun().pointer_on_file_proj, two.f); // the header's file stays current
    // Goes back to the first file, so that ending on the second can only come from the search
    // itself.
    SetCurrentFileTo(one.f);
    EXPECT_EQ(getGlobalFunctionHeader("nothing"), nullptr);
    EXPECT_EQ(DbState::ofRun().pointer_on_file_proj, two.f); // the last file searched
}

} // namespace
