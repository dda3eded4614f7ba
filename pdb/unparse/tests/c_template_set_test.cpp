// The C template set end to end: hand-built records of every statement,
// expression, constant and type variant that has a C template, written
// through the unparser and compared with the expected C text; the complete
// declarations and functions are then compiled with cc.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

#include <sstream>
#include <string>
#include <vector>

#include "pdb/lowlevel/tests/compile_run.h"
#include "pdb/unparse/tests/unparse_fixture.h"
#include "pdb/unparse/unparse.h"

using namespace ufx;

namespace {

// One comparison. The text is produced when the case is built, so the unparser state at that
// moment decides it; the check comes later and prints the name on a mismatch.
struct Case {
    std::string name;
    std::string got;
    std::string want;
};

// Common symbols and types of the cases.
struct World {
    // Members are initialised in the order they are declared, so the types have to stay above the
    // symbols that use them, and tdouble above pdouble.
    data_type* tint = ty(T_INT);
    data_type* tdouble = ty(T_DOUBLE);
    data_type* tchar = ty(T_CHAR);
    data_type* tvoid = ty(T_VOID);
    data_type* pdouble = over(T_POINTER, tdouble);
    symb* x = sym(VARIABLE_SYMB, "x", tint);
    symb* y = sym(VARIABLE_SYMB, "y", tint);
    symb* c = sym(VARIABLE_SYMB, "c", tint);
    symb* i = sym(VARIABLE_SYMB, "i", tint);
    symb* n = sym(VARIABLE_SYMB, "n", tint);
    symb* p = sym(VARIABLE_SYMB, "p", pdouble);
    symb* a = sym(VARIABLE_SYMB, "a", over(T_ARRAY, tint));
    symb* fld = sym(FIELD_SYMB, "fld", tdouble);
    symb* f = sym(FUNCTION_SYMB, "f", tint);
    // A pointer to a function returning int, for the calls written as (*fp)(x).
    symb* fp = sym(VARIABLE_SYMB, "fp", over(T_POINTER, over(T_FUNCTION, tint)));
    // These go back to ref() for each use instead of handing out one stored node, so a case can
    // name the same variable in several places of its tree.
    llnd* X() { return ref(x); }
    llnd* Y() { return ref(y); }
    llnd* C() { return ref(c); }
    llnd* I(int v) { return ival(INT_VAL, v); }
    llnd* assign(llnd* l, llnd* r) { return ex(ASSIGN_OP, l, r); }
    bfnd* exp_stmt(llnd* e) { return st(C_EXP_STMT, e); }
    // The declarator carries what surrounds the name: a star, array bounds or an initial value.
    // When it is given, s is not looked at, so the declarator itself must refer to the symbol.
    bfnd* decl(symb* s, llnd* declarator = NULL) {
        return st(VAR_DECL_STMT, list({declarator ? declarator : ref(s)}));
    }
};

// Ends the body of a block. Alone it writes a single blank, which is the one before the closing
// brace of the enum, the struct and the functions below; the union has no such statement and gets
// an empty line instead.
bfnd* control_end() { return st(CONTROL_END_STMT); }

std::vector<Case> expression_cases(World& w) {
    std::vector<Case> v;
    // Calls expr_text at once and copies all three texts into strings, so a caller may pass a
    // temporary as the expected text.
    auto E = [&](const char* name, llnd* e, const char* want) { v.push_back({name, expr_text(e), want}); };
    E("INT_VAL", w.I(5), "5");
    // A negative constant brings its own parentheses, so an operator in front of it cannot join
    // with its sign, as in x-(-1) further down.
    E("INT_VAL negative", w.I(-5), "(-5)");
    E("INT_VAL zero", w.I(0), "0");
    E("FLOAT_VAL", tval(FLOAT_VAL, "1.5"), "1.5f");
    E("DOUBLE_VAL", tval(DOUBLE_VAL, "2.5e3"), "2.5e3");
    E("BOOL_VAL true", ival(BOOL_VAL, 1), ".TRUE.");
    E("BOOL_VAL false", ival(BOOL_VAL, 0), ".FALSE.");
    E("CHAR_VAL", cval('a'), "'a'");
    // Characters that cannot stand as they are between quotes come out as escapes; the doubled
    // backslash here is one backslash in the text.
    E("CHAR_VAL newline", cval('\n'), "'\\n'");
    E("CHAR_VAL quote", cval('\''), "'\\''");
    E("CHAR_VAL NUL", cval('\0'), "'\\0'");
    E("STRING_VAL", tval(STRING_VAL, "hi there"), "\"hi there\"");
    E("SYMB_REF", ref(w.x, SYMB_REF), "x");
    E("VAR_REF", w.X(), "x");
    E("ARRAY_REF one", ex(ARRAY_REF, list({w.X()}), NULL, w.a), "a[x]");
    E("ARRAY_REF two", ex(ARRAY_REF, list({w.X(), w.I(2)}), NULL, w.a), "a[x][2]");
    E("RECORD_REF", ex(RECORD_REF, w.X(), ref(w.fld)), "x.fld");
    E("REF_310", ex(REF_310, w.X()), "x");
    E("LIST_311", ex(LIST_311, w.X(), w.Y()), "x, y");
    E("LIST_311 single", ex(LIST_311, w.X()), "x");
    E("EXPR_LIST", list({w.X(), w.Y(), w.C()}), "x, y, c");
    E("LIST_313", ex(LIST_313, w.X(), w.Y()), "x, y");
    E("RANGE_315", ex(RANGE_315, w.I(1), w.I(2)), "1:2");
    E("COMPLEX_VAL", ex(COMPLEX_VAL, w.I(1), w.I(2)), "(1, 2)");
    E("LABEL_REF", make_llnd_label(file(), LABEL_REF, make_label(file(), 10)), "10");
    E("KEYWORD_VAL", tval(KEYWORD_VAL, "default"), "default");
    E("LONG_DOUBLE_VAL", tval(LONG_DOUBLE_VAL, "1.5"), "1.5l");
    E("LONG_VAL", ival(LONG_VAL, 5), "5l");
    E("LONG_VAL negative", ival(LONG_VAL, -5), "(-5l)");
    E("UNSIGNED_VAL", ival(UNSIGNED_VAL, 7), "7u");
    // The node holds an int, and the unsigned variants write its bits as an unsigned number: -1
    // gives 4294967295, and the next case, with just the top bit set, gives 2147483648.
    E("UNSIGNED_VAL top", ival(UNSIGNED_VAL, -1), "4294967295u");
    E("UNSIGNED_LONG_VAL", ival(UNSIGNED_LONG_VAL, (int)0x80000000u), "2147483648ul");
    E("SUBSCRIPT_EXP", ex(SUBSCRIPT_EXP, w.I(1), w.I(2)), "1:2");
    E("EQ_OP", ex(EQ_OP, w.X(), w.Y()), "x == y");
    E("LT_OP", ex(LT_OP, w.X(), w.Y()), "x < y");
    // Texts are compared character by character, so the two blanks after > are part of what is
    // expected.
    E("GT_OP", ex(GT_OP, w.X(), w.Y()), "x >  y");
    E("FORTRAN_NE_OP", ex(FORTRAN_NE_OP, w.X(), w.Y()), "x != y");
    E("FORTRAN_LE_OP", ex(FORTRAN_LE_OP, w.X(), w.Y()), "x <= y");
    E("FORTRAN_GE_OP", ex(FORTRAN_GE_OP, w.X(), w.Y()), "x >= y");
    E("ADD_OP", ex(ADD_OP, w.X(), w.Y()), "x + y");
    E("SUBTRACT_OP", ex(SUBTRACT_OP, w.X(), w.Y()), "x - y");
    E("OR_OP", ex(OR_OP, w.X(), w.Y()), "x || y");
    E("MULTIPLY_OP", ex(MULTIPLY_OP, w.X(), w.Y()), "x * y");
    E("DIVIDE_OP", ex(DIVIDE_OP, w.X(), w.Y()), "x / y");
    E("MODULO_OP", ex(MODULO_OP, w.X(), w.Y()), "x % y");
    E("AND_OP", ex(AND_OP, w.X(), w.Y()), "x && y");
    E("EXPONENT_OP", ex(EXPONENT_OP, w.X(), w.Y()), "x ** y");
    E("CONCAT_OP", ex(CONCAT_OP, w.X(), w.Y()), "x//y");
    E("XOR_OP", ex(XOR_OP, w.X(), w.Y()), "x ^ y");
    E("EQV_OP", ex(EQV_OP, w.X(), w.Y()), "x.eqv.y");
    E("NEQV_OP", ex(NEQV_OP, w.X(), w.Y()), "x.neqv.y");
    E("UMINUS_OP", ex(UMINUS_OP, w.X()), " -x");
    E("NOT_OP", ex(NOT_OP, w.X()), " !x");
    E("ASSIGN_OP", w.assign(w.X(), w.Y()), "x = y");
    E("DEREF_OP", ex(DEREF_OP, ref(w.p)), "*p");
    E("POINTST_OP", ex(POINTST_OP, ref(w.p), ref(w.fld)), "p->fld");
    E("FUNC_PNTR", ex(FUNC_PNTR, ex(DEREF_OP, ref(w.fp)), list({w.X()})), "(*fp)(x)");
    E("FUNC_PNTR no arguments", ex(FUNC_PNTR, ex(DEREF_OP, ref(w.fp))), "(*fp)()");
    // The operand's place decides the form: in the first slot the operator is written before it,
    // in the second, with the first empty, after it.
    E("MINUSMINUS_OP prefix", ex(MINUSMINUS_OP, w.X()), "--(x)");
    E("MINUSMINUS_OP postfix", ex(MINUSMINUS_OP, NULL, w.X()), "(x)--");
    E("PLUSPLUS_OP prefix", ex(PLUSPLUS_OP, w.X()), "++(x)");
    E("PLUSPLUS_OP postfix", ex(PLUSPLUS_OP, NULL, w.X()), "(x)++");
    E("BITAND_OP", ex(BITAND_OP, w.X(), w.Y()), "x&y");
    E("BITOR_OP", ex(BITOR_OP, w.X(), w.Y()), "x|y");
    E("STAR_EXP", ex(STAR_EXP), "*");
    E("PROC_CALL", ex(PROC_CALL, list({w.X()}), NULL, w.f), "f(x)");
    E("PROC_CALL no arguments", ex(PROC_CALL, NULL, NULL, w.f), "f()");
    E("FUNCTION_CALL",
      ex(FUNCTION_CALL, list({w.X(), ex(FUNCTION_CALL, list({w.Y()}), NULL, w.f)}), NULL, w.f), "f(x, f(y))");
    E("FUNCTION_CALL no arguments", ex(FUNCTION_CALL, NULL, NULL, w.f), "f()");
    // The operand is not written at all; the whole node comes out as this mark.
    E("CONST_EXP is no expression in the tables", ex(CONST_EXP, w.X()), "<NULL>");
    E("EXPR_381", ex(EXPR_381, w.X(), w.Y()), "x (y)");
    E("EXPR_382", ex(EXPR_382, w.X(), w.Y()), "x, y");
    E("FORALL_EXP", ex(FORALL_EXP, w.X(), w.Y(), w.i), "x, FORALL = (i = y)");
    E("IOACCESS", ex(IOACCESS, w.X(), w.Y(), w.i), "(x, i = y)");
    E("LIST_385", ex(LIST_385, w.X(), w.Y()), "x, y");
    E("SEQ_EXP", ex(SEQ_EXP, w.X(), w.Y()), "x:y");
    E("SPEC_PAIR", ex(SPEC_PAIR, w.X(), w.Y()), "x = y");
    E("OBJECT_LIST", ex(OBJECT_LIST, w.X(), w.Y(), w.c), "/c/x, y");
    E("STRING_EXP", tval(STRING_EXP, "abc"), "abc");
    E("EQUIV_LIST", ex(EQUIV_LIST, w.X(), w.Y()), "(x), y");
    // The type comes from the node's own type field and the names in parentheses from its operand.
    llnd* impl = ex(IMPLICIT_TYPE, w.X());
    impl->type = w.tint;
    E("IMPLICIT_TYPE", impl, "int (x)");
    symb* sf = sym(FUNCTION_SYMB, "sf", w.tint);
    symb *pa = sym(VARIABLE_SYMB, "pa", w.tint), *pb = sym(VARIABLE_SYMB, "pb", w.tdouble);
    // Parameters are chained from the function symbol through SYMB_NEXT_PARAM. A statement
    // function writes their names without types, although pa is int and pb double.
    SYMB_PARAM_LIST(sf) = pa;
    SYMB_NEXT_PARAM(pa) = pb;
    E("STMT_FUNC", ex(STMT_FUNC, w.X(), NULL, sf), "sf (pa, pb) = x");
    E("BIT_COMPLEMENT_OP", ex(BIT_COMPLEMENT_OP, w.X()), "~x");
    // The condition is the first operand and both branches sit in a pair as the second; the next
    // case writes the pair alone.
    E("EXPR_IF", ex(EXPR_IF, w.C(), ex(EXPR_IF_PAIR, w.X(), w.Y())), "(c)?x:y");
    E("EXPR_IF_PAIR", ex(EXPR_IF_PAIR, w.X(), w.Y()), "x:y");
    E("FUNCTION_REF", ex(FUNCTION_REF, NULL, NULL, w.f), "f");
    E("LSHIFT_OP", ex(LSHIFT_OP, w.X(), w.Y()), "x << y");
    E("RSHIFT_OP", ex(RSHIFT_OP, w.X(), w.Y()), "x >> y");
    E("UPLUS_OP", ex(UPLUS_OP, w.X()), "+x");
    E("SIZE_OF_OP", ex(SIZE_OF_OP, w.X()), "sizeof(x)");
    E("DIVIDE_OP_401", ex(DIVIDE_OP_401, w.X(), w.Y()), "x/y");
    E("SUBTRACT_OP_402", ex(SUBTRACT_OP_402, w.X(), w.Y()), "x-y");
    E("LE_OP", ex(LE_OP, w.X(), w.Y()), "x<=y");
    E("GE_OP", ex(GE_OP, w.X(), w.Y()), "x>=y");
    E("NE_OP", ex(NE_OP, w.X(), w.Y()), "x!=y");
    E("CONSTRUCT_EXP", ex(CONSTRUCT_EXP, w.X(), list({w.Y()})), "x(y)");
    E("CONSTRUCT_EXP no arguments", ex(CONSTRUCT_EXP, w.X()), "x()");
    // A declarator without a name: a star over a reference to no symbol. With the pointer type on
    // the node it gives "double *" inside the cast.
    llnd* abstract = ex(DEREF_OP, ref(NULL));
    abstract->type = w.pdouble;
    E("CAST_EXP declarator", ex(CAST_EXP, ref(w.p), abstract), "(double *) p");
    // With no declarator the cast takes its type from its own node and is written like a call,
    // "double (x)".
    llnd* functional = ex(CAST_EXP, list({w.X()}));
    functional->type = w.tdouble;
    E("CAST_EXP type", functional, "double (x)");
    E("ADDR_OP", ex(ADDR_OP, w.X()), "&(x)");
    E("INIT_LIST", ex(INIT_LIST, list({w.I(1), w.I(2)})), "{1, 2}");
    E("VEC_CONST", ex(VEC_CONST, w.X()), "[x]");
    E("BIT_NUMB_OP", ex(BIT_NUMB_OP, w.X(), w.I(3)), "x:3");
    E("PNTR_ARR_REF", ex(PNTR_ARR_REF, ref(w.p), list({w.I(2)})), "(p)[2]");
    E("NEW_EXP", ex(NEW_EXP, w.X()), "new x");
    E("DELETE_EXP", ex(DELETE_EXP, ref(w.p)), "delete  p");
    E("OBJECT_LIST_418", ex(OBJECT_LIST_418, w.X(), w.Y(), w.c), "/c/x, y");
    E("THIS_EXP", ex(THIS_EXP), "this ");
    E("SCOPE_OP", ex(SCOPE_OP, w.X(), w.Y()), "x::y");
    const char* compound[] = {"+=", "-=", "&=", "|=", "*=", "/=", "%=", "^=", "<<=", ">>="};
    // Relies on the ten compound assignments having consecutive variant numbers in the order of
    // the array: k = 4, for example, must be the variant written as *=. A new variant between them
    // would shift the pairs after it.
    for (int k = 0; k < 10; k++)
        E(compound[k], ex(ADD_ASSIGN_OP + k, w.X(), w.Y()), (std::string("x ") + compound[k] + " y").c_str());
    llnd* tref = ex(TYPE_REF);
    tref->type = w.tint;
    E("TYPE_REF", tref, "int");
    E("STRING_LENGTH", ex(STRING_LENGTH, w.X()), "*(x)");
    llnd* texp = ex(TYPE_EXP);
    texp->type = w.tdouble;
    E("TYPE_EXP", texp, "double");
    E("DOT_STAR_OP", ex(DOT_STAR_OP, w.X(), w.Y()), "x.*y");
    E("ARROW_STAR_OP", ex(ARROW_STAR_OP, w.X(), w.Y()), "x->*y");
    // Each entry is written with its type, and the star stays with the name it belongs to.
    E("DECL_EXP", ex(DECL_EXP, list({w.X(), ex(DEREF_OP, ref(w.p))})), "int x, double *p");
    E("THROW_EXP", ex(THROW_EXP, w.X()), "throw x");

    // Texts that C would read differently if written as they run together.
    E("minus over prefix decrement", ex(SUBTRACT_OP_402, w.X(), ex(MINUSMINUS_OP, w.Y())), "x- --(y)");
    E("unary minus twice", ex(UMINUS_OP, ex(UMINUS_OP, w.X())), " - -x");
    E("unary minus over decrement", ex(UMINUS_OP, ex(MINUSMINUS_OP, w.X())), " - --(x)");
    E("unary plus over increment", ex(UPLUS_OP, ex(PLUSPLUS_OP, w.X())), "+ ++(x)");
    E("divide by a dereference", ex(DIVIDE_OP_401, w.X(), ex(DEREF_OP, ref(w.p))), "x/ *p");
    E("bit and with an address", ex(BITAND_OP, w.X(), ex(ADDR_OP, w.Y())), "x& &(y)");
    E("minus a negative constant", ex(SUBTRACT_OP_402, w.X(), w.I(-1)), "x-(-1)");
    // Grouping kept under ~, shifts, ?: and assignments.
    llnd* group = list({ex(BITOR_OP, w.X(), w.Y())});
    // A list used as an operand is written in parentheses, while the EXPR_LIST case above, with
    // the list at the top, has none.
    E("complement of a group", w.assign(w.C(), ex(BIT_COMPLEMENT_OP, group)), "c = ~(x|y)");
    E("shift of a group", ex(LSHIFT_OP, list({ex(ADD_OP, w.X(), w.Y())}), w.I(2)), "(x + y) << 2");
    E("conditional in a branch",
      ex(EXPR_IF, w.C(),
         ex(EXPR_IF_PAIR, w.X(), list({ex(EXPR_IF, w.Y(), ex(EXPR_IF_PAIR, w.I(1), w.I(2)))}))),
      "(c)?x:((y)?1:2)");
    // Without the parentheses this would read as (c = x), y, since the comma binds more loosely
    // than the assignment.
    E("comma expression assigned", w.assign(w.C(), list({w.X(), w.Y()})), "c = (x, y)");
    E("group under a product", ex(MULTIPLY_OP, w.X(), list({ex(SUBTRACT_OP, w.Y(), w.C())})), "x * (y - c)");
    return v;
}

std::vector<Case> type_cases(World& w) {
    std::vector<Case> v;
    // The flag is handed on to type_text; most cases use 0, and the struct tag is also written
    // with 2.
    auto T = [&](const char* name, data_type* t, const char* want, int flag = 0) {
        v.push_back({name, type_text(t, flag), want});
    };
    T("T_DEFAULT", ty(T_DEFAULT), "");
    T("T_INT", w.tint, "int");
    T("T_FLOAT", ty(T_FLOAT), "float");
    T("T_DOUBLE", w.tdouble, "double");
    T("T_CHAR", w.tchar, "char");
    T("T_BOOL", ty(T_BOOL), "logical");
    T("T_STRING", ty(T_STRING), "char");
    // Just the element type is written; the brackets belong to the declarator, as the array
    // declaration among the statements shows.
    T("T_ARRAY", over(T_ARRAY, w.tdouble), "double");
    T("T_UNKNOWN", ty(T_UNKNOWN), "unknown");
    T("T_COMPLEX", ty(T_COMPLEX), "complex");
    T("T_VOID", w.tvoid, "void ");
    // Descriptor bits as these cases show them: 0x800 writes const and 0x2000 extern. 0x40 with
    // 0x200 writes unsigned long, and 0x200 alone, used for lg below, writes long.
    T("T_DESCRIPT const", descr(w.tdouble, 0x800), "const double");
    T("T_DESCRIPT unsigned long", descr(w.tint, 0x40 | 0x200), "unsigned long int");
    T("T_DESCRIPT extern", descr(w.tint, 0x2000), "extern  int");
    T("T_POINTER", w.pdouble, "double *");
    T("T_POINTER to const", over(T_POINTER, descr(w.tchar, 0x800)), "const char *");
    T("T_CLASS", ty(T_CLASS), "--ERROR--CLASS NAME---");
    data_type* dc = ty(T_DERIVED_CLASS);
    dc->name = sym(CLASS_SYMB, "Base");
    T("T_DERIVED_CLASS", dc, "Base");
    T("T_DERIVED_TYPE typedef", named(T_DERIVED_TYPE, sym(TYPENAME_SYMB, "real_t", w.tdouble)), "real_t");
    symb* tag = sym(STRUCT_SYMB, "S");
    // The tag has a scope, here a global one, and is written with the struct keyword; flag 2
    // leaves the keyword out.
    tag->scope = st(GLOBAL_SCOPE_STMT);
    T("T_DERIVED_TYPE struct tag", named(T_DERIVED_TYPE, tag), "struct S");
    T("T_DERIVED_TYPE struct tag flag 2", named(T_DERIVED_TYPE, tag), "S", 2);
    T("T_COLLECTION", ty(T_COLLECTION), "------ERROR-----T_COLLECTION");
    data_type* coll = named(T_DERIVED_COLLECTION, sym(COLLECTION_SYMB, "L"));
    // The element type goes into the second payload slot and appears twice in the text, before the
    // :: and between the angle brackets.
    coll->payload[1].type = w.tint;
    T("T_DERIVED_COLLECTION", coll, "int::L<int>");
    T("T_REFERENCE", over(T_REFERENCE, w.tint), "int &");
    data_type* tmpl = named(T_DERIVED_TEMPLATE, sym(CLASS_SYMB, "V"));
    tmpl->payload[1].expr = list({w.X()});
    T("T_DERIVED_TEMPLATE", tmpl, "V<x >");
    data_type* cb = ty(T_COLLBASE);
    cb->payload[1].type = w.tint;
    T("T_COLLBASE", cb, "int ");
    data_type* seq = ty(T_IDL_SEQUENCE);
    // For a sequence the first payload slot is the element type and the second the bound; a string
    // has its length in the first slot.
    seq->payload[0].type = w.tint;
    seq->payload[1].expr = w.I(4);
    T("T_IDL_SEQUENCE", seq, "sequence<int, 4>");
    data_type* str = ty(T_IDL_STRING);
    str->payload[0].expr = w.I(8);
    T("T_IDL_STRING", str, "string<8>");
    T("T_IDL_OCTET", ty(T_IDL_OCTET), "octet");
    T("T_IDL_ANY", ty(T_IDL_ANY), "any");
    return v;
}

// Statement cases; `compiles` marks the ones that go into the C file.
struct StmtCase {
    Case c;
    bool compiles;
};

// Also collects the C source: each case marked as compiling is appended in the order of the calls,
// so a declaration has to come before the code that uses it.
std::vector<StmtCase> statement_cases(World& w, std::string& program) {
    std::vector<StmtCase> v;
    auto S = [&](const char* name, bfnd* s, const char* want, bool compiles = false) {
        std::string got = stmt_text(s);
        v.push_back({{name, got, want}, compiles});
        // The text produced is appended, not the one expected, so the compiler judges what the
        // unparser really wrote.
        if (compiles) program += got;
    };
    symb* I = sym(INTERFACE_SYMB, "I");
    S("INTERFACE_CLASS_STMT", st(INTERFACE_CLASS_STMT, NULL, NULL, NULL, I), "interface  I ;\n");
    S("MODULE_CLASS_STMT", st(MODULE_CLASS_STMT, NULL, NULL, NULL, I), "module  I ;\n");
    S("EXCEPTION_CLASS_STMT", st(EXCEPTION_CLASS_STMT, NULL, NULL, NULL, I), "exception  I ;\n");

    // File-level declarations (they go into the compiled file).
    symb* g = sym(VARIABLE_SYMB, "g", w.tdouble);
    S("GLOBAL_SCOPE_STMT", block(GLOBAL_SCOPE_STMT, {w.decl(g)}), "double g;\n", true);
    bfnd* sdecl = w.decl(sym(VARIABLE_SYMB, "s", w.tint));
    // This bit of the statement, not of the type, is what writes static.
    sdecl->decl_specs = 0x8000;
    S("VAR_DECL_STMT static", sdecl, "static int s;\n", true);
    symb* v2 = sym(VARIABLE_SYMB, "v2", w.tint);
    S("VAR_DECL_STMT initialised", w.decl(v2, w.assign(ref(v2), w.I(-3))), "int v2 = (-3);\n", true);
    symb* arr = sym(VARIABLE_SYMB, "arr", over(T_ARRAY, w.tint));
    S("VAR_DECL_STMT array",
      w.decl(arr, w.assign(ex(ARRAY_REF, list({w.I(2)}), NULL, arr), ex(INIT_LIST, list({w.I(1), w.I(2)})))),
      "int arr[2] = {1, 2};\n", true);
    symb* gp = sym(VARIABLE_SYMB, "gp", w.pdouble);
    S("VAR_DECL_STMT pointer", w.decl(gp, ex(DEREF_OP, ref(gp))), "double  *gp;\n", true);
    symb* ul = sym(VARIABLE_SYMB, "ul", descr(w.tint, 0x40 | 0x200));
    // Again -1 read as unsigned, this time as the initial value of a declaration that cc has to
    // accept.
    S("VAR_DECL_STMT unsigned constant", w.decl(ul, w.assign(ref(ul), ival(UNSIGNED_LONG_VAL, -1))),
      "unsigned long int ul = 4294967295ul;\n", true);
    symb* lg = sym(VARIABLE_SYMB, "lg", descr(w.tint, 0x200));
    S("VAR_DECL_STMT long constant", w.decl(lg, w.assign(ref(lg), ival(LONG_VAL, -5))),
      "long int lg = (-5l);\n", true);

    symb* color = sym(ENUM_SYMB, "color");
    // The enumerators are one declaration whose symbols have no type, so only names and values are
    // written. The value is a list of one element, which keeps the parentheses of (1 << 2).
    bfnd* members =
        st(VAR_DECL_STMT,
           list({ref(sym(FIELD_SYMB, "RED")),
                 w.assign(ref(sym(FIELD_SYMB, "GREEN")), list({ex(LSHIFT_OP, w.I(1), w.I(2))}))}));
    S("ENUM_STMT", block(ENUM_STMT, {members, control_end()}, NULL, NULL, NULL, color),
      "enum color {\n RED, GREEN = (1 << 2)\n };\n", true);
    symb* stag = sym(STRUCT_SYMB, "S");
    S("STRUCT_STMT",
      block(STRUCT_STMT, {w.decl(sym(FIELD_SYMB, "re", w.tdouble)), control_end()}, NULL, NULL, NULL, stag),
      "struct S   {\n      double re;\n } ;\n", true);
    S("UNION_STMT",
      block(UNION_STMT, {w.decl(sym(FIELD_SYMB, "iu", w.tint))}, NULL, NULL, NULL, sym(UNION_SYMB, "U")),
      "union  U {\n      int iu;\n\n} ;\n", true);

    // A function holding one statement of every executable C form.
    symb* fn = sym(FUNCTION_SYMB, "fn", w.tint);
    symb* prm = sym(VARIABLE_SYMB, "prm", w.tint);
    // The parameter is given twice: on the function symbol here, and as the argument list of the
    // FUNCTION_REF in the header statement below.
    SYMB_PARAM_LIST(fn) = prm;
    symb* lbl = sym(LABEL_VAR_SYMB, "done");
    Label* label = make_label(file(), 1);
    // The goto and the label statement share this record. Because it has a symbol, they write the
    // name done and not the number 1.
    label->symbol = lbl;
    auto asg = [&](symb* s, int val) { return w.exp_stmt(w.assign(ref(s), w.I(val))); };
    symb *lx = sym(VARIABLE_SYMB, "lx", w.tint), *li = sym(VARIABLE_SYMB, "li", w.tint);
    bfnd* if_stmt = block(IF_STMT, {asg(lx, 1)}, ex(GT_OP, ref(prm), w.I(0)));
    // The 2 puts the statement into the else branch.
    add(if_stmt, asg(lx, 2), 2);
    // The three expressions of the header go in order into the first, second and third slot of the
    // statement.
    bfnd* for_stmt =
        block(FOR_STMT, {w.exp_stmt(ex(ADD_ASSIGN_OP, ref(lx), ref(li)))}, w.assign(ref(li), w.I(0)),
              ex(LT_OP, ref(li), ref(prm)), ex(PLUSPLUS_OP, NULL, ref(li)));
    bfnd* goto_stmt = st(GOTO_STMT);
    goto_stmt->label_use = label;
    bfnd* label_stmt = st(LABEL_STMT);
    label_stmt->label_use = label;
    // Case labels, statements and breaks are children of the switch side by side, so they are all
    // written at the same indentation.
    bfnd* sw =
        block(SWITCH_STMT,
              {st(CASE_OPTION_STMT, w.I(1)), asg(lx, 3), st(BREAK_STMT), st(DEFAULT_STMT), st(BREAK_STMT)},
              ref(prm));
    // When fn runs, lx is positive here for the three arguments used, so this body is never
    // entered; a wrong condition would show in the result as lx being 4.
    bfnd* wh = block(WHILE_STMT, {asg(lx, 4), st(C_CONTINUE_STMT)}, ex(LT_OP, ref(lx), w.I(0)));
    // The body runs once before the test, so each call of fn adds 1 here.
    bfnd* dw = block(DO_WHILE_STMT, {w.exp_stmt(ex(PLUSPLUS_OP, ref(lx)))}, ex(LT_OP, ref(lx), w.I(0)));
    bfnd* bb = block(BASIC_BLOCK_STMT, {w.exp_stmt(w.assign(ref(lx), ex(ADD_OP, ref(lx), w.I(5))))});
    // A subtraction of a negated value, so it adds prm. The blank between the two signs keeps them
    // from being read as a decrement.
    bfnd* last = w.exp_stmt(w.assign(ref(lx), ex(SUBTRACT_OP, ref(lx), ex(UMINUS_OP, ref(prm)))));
    bfnd* fstmt = block(FUNC_HEDR_STMT,
                        {w.decl(lx), w.decl(li), if_stmt, for_stmt, sw, wh, dw, bb, goto_stmt, label_stmt,
                         last, st(C_RETURN_STMT, ref(lx)), control_end()},
                        list({ex(FUNCTION_REF, list({ref(prm)}), NULL, fn)}), NULL, NULL, fn);
    // The indentation follows the level: nothing outside, six blanks at the first level and three
    // more for each further one. The label is written at the left margin whatever the level.
    S("FUNC_HEDR_STMT", fstmt,
      "int  fn(int prm){\n"
      "      int lx;\n"
      "      int li;\n"
      "      if (prm >  0) \n"
      "      {\n"
      "         lx = 1;\n"
      "      }\n"
      "       else{\n"
      "         lx = 2;\n"
      "      }\n"
      "      for (li = 0 ; li < prm ; (li)++)\n"
      "      {\n"
      "         lx += li;\n"
      "      }\n"
      "      switch (prm)\n"
      "      {\n"
      "         case 1:\n"
      "         lx = 3;\n"
      "         break;\n"
      "         default:\n"
      "         break;\n"
      "      }\n"
      "      while (lx < 0)\n"
      "      {\n"
      "         lx = 4;\n"
      "         continue;\n"
      "      }\n"
      "      do {\n"
      "\n"
      "         ++(lx);\n"
      "      } while (lx < 0);\n"
      "      {\n"
      "         lx = lx + 5;\n"
      "      }\n"
      "      goto done;\n"
      "done:\n"
      "      lx = lx -  -prm;\n"
      "      return lx;\n"
      " }\n",
      true);

    // The same statements one by one at the outer level.
    S("IF_STMT", block(IF_STMT, {asg(w.x, 1)}, w.C()), "if (c) \n{\n      x = 1;\n}\n ");
    // if_stmt is still a child of fn, yet it starts at the margin here: the indentation comes from
    // the current level of the state, not from the node's depth in the tree. The same holds for
    // the other parts of fn written again below.
    S("IF_STMT with else", if_stmt, "if (prm >  0) \n{\n      lx = 1;\n}\n else{\n      lx = 2;\n}\n");
    S("BASIC_BLOCK_STMT", bb, "{\n      lx = lx + 5;\n}\n");
    bfnd* commented = asg(w.x, 1);
    // The comment is written on a line of its own before the statement, with a line break in front
    // of it.
    commented->comment = make_comment(file(), "/* one */", 0);
    S("comment of a statement", commented, "\n/* one */\nx = 1;\n");
    S("CONTROL_END_STMT", control_end(), " ");
    S("FOR_STMT", for_stmt, "for (li = 0 ; li < prm ; (li)++)\n{\n      lx += li;\n}\n");
    S("WHILE_STMT", wh, "while (lx < 0)\n{\n      lx = 4;\n      continue;\n}\n");
    // This variant writes a bare return without a semicolon; the C form with a value and a
    // semicolon is C_RETURN_STMT.
    S("RETURN_STMT", st(RETURN_STMT), "return\n");
    S("GOTO_STMT", goto_stmt, "goto done;\n");
    S("CONTINUE_STMT", st(CONTINUE_STMT), "continue;\n");
    S("C_EXP_STMT", asg(w.x, 1), "x = 1;\n");
    S("DO_WHILE_STMT", dw, "do {\n\n      ++(lx);\n} while (lx < 0);\n");
    S("SWITCH_STMT", block(SWITCH_STMT, {st(DEFAULT_STMT)}, w.X()), "switch (x)\n{\n      default:\n}\n");
    S("CASE_OPTION_STMT", st(CASE_OPTION_STMT, w.I(1)), "case 1:\n");
    S("DEFAULT_STMT", st(DEFAULT_STMT), "default:\n");
    S("BREAK_STMT", st(BREAK_STMT), "break;\n");
    S("C_CONTINUE_STMT", st(C_CONTINUE_STMT), "continue;\n");
    S("C_RETURN_STMT", st(C_RETURN_STMT, w.X()), "return x;\n");
    // spawn, parfor and par are not C, so these texts are compared but kept out of the compiled
    // program.
    S("SPAWN_STMT", st(SPAWN_STMT, ex(FUNCTION_CALL, NULL, NULL, w.f)), "spawn f();\n");
    S("PARFOR_STMT",
      block(PARFOR_STMT, {asg(w.x, 1)}, w.assign(ref(w.i), w.I(0)), ex(LT_OP, ref(w.i), ref(w.n)),
            ex(PLUSPLUS_OP, NULL, ref(w.i))),
      "parfor (i = 0 ; i < n ; (i)++)\n{\n      x = 1;\n}\n");
    S("PAR_STMT", block(PAR_STMT, {asg(w.x, 1)}), "par\n{\n      x = 1;\n}\n");
    S("LABEL_STMT", label_stmt, "done:\n");

    bfnd* cls =
        block(CLASS_STMT, {w.decl(sym(FIELD_SYMB, "m", w.tint))}, NULL, NULL, NULL, sym(CLASS_SYMB, "K"));
    S("CLASS_STMT", cls, "class  K {\npublic:\n      int m;\n \n};\n");
    // A class changes how its members are written, so the mode must be back at 0 before the next
    // statement.
    EXPECT_EQ(0, UnparseEngineState::ofRun().INCLASS);
    S("COLLECTION_STMT", st(COLLECTION_STMT, NULL, NULL, NULL, sym(COLLECTION_SYMB, "Q")),
      "Collection  Q ;\n");
    // The text ends with a blank and no line break.
    S("TEMPLATE_STMT", st(TEMPLATE_STMT, list({ref(sym(VARIABLE_SYMB, "N", w.tint))})), "template <int N > ");
    S("TECLASS_STMT", st(TECLASS_STMT, NULL, NULL, NULL, sym(CLASS_SYMB, "T")), "TEClass  T ;\n");
    S("EXTERN_C_STMT", block(EXTERN_C_STMT, {w.decl(sym(VARIABLE_SYMB, "ec", w.tint))}),
      "extern \"C\" {\n      int ec;\n}\n");
    S("TRY_STMT", block(TRY_STMT, {asg(w.x, 1)}), "try {\n      x = 1;\n}\n");
    S("CATCH_STMT", block(CATCH_STMT, {asg(w.x, 1)}, list({ref(sym(VARIABLE_SYMB, "e", w.tint))})),
      "catch (int e){\n      x = 1;\n}\n");
    return v;
}

} // namespace

TEST(CTemplateSet, EveryVariantWritesItsCText) {
    file();
    World w;
    // While it exists this is the state that ofRun() returns, so the cases built below write
    // through it and its level can be checked at the end.
    UnparseEngineState own; // at level 0
    std::string program;
    std::vector<Case> all = expression_cases(w);
    for (Case& c : type_cases(w)) all.push_back(c);
    // The unparser is to return its text and print nothing itself, so anything on standard output
    // while the statements are written is a failure.
    testing::internal::CaptureStdout();
    for (StmtCase& s : statement_cases(w, program)) all.push_back(s.c);
    // Ends the capture before the comparisons, whose failure messages would otherwise be swallowed
    // with it.
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ("", out);
    for (const Case& c : all) EXPECT_EQ(c.want, c.got) << c.name;
    // Back at 0, so each block that raised the level has lowered it again.
    EXPECT_EQ(0, own.TabLevel);

    // The declarations and the function are C: cc compiles them, and the
    // function computes what the tree says.
    std::string got;
    // The collected declarations come before main, which calls fn. The arguments take different
    // paths: 3 goes through the loop and the default label, 1 through the loop and case 1, and -2
    // through the else branch with no loop.
    ASSERT_TRUE(cc_compile_and_run(
        "#include <stdio.h>\n" + program +
            "int main(void) { printf(\"%d %d %d\\n\", fn(3), fn(1), fn(-2)); return 0; }\n",
        "-std=c99 -Werror=implicit-function-declaration", "c_template_set_test_out", &got))
        << program << got;
    // The same computation written by hand. The goto has no counterpart because its label is the
    // very next statement. For 3: lx starts at 1, the loop makes it 4, then 5, then 10, and adding
    // 3 gives 13. The other two give 10 and 6.
    auto fn = [](int prm) {
        int lx = prm > 0 ? 1 : 2;
        for (int li = 0; li < prm; li++) lx += li;
        if (prm == 1) lx = 3;
        while (lx < 0) lx = 4;
        do ++lx;
        while (lx < 0);
        lx = lx + 5;
        return lx - -prm;
    };
    EXPECT_EQ(std::to_string(fn(3)) + " " + std::to_string(fn(1)) + " " + std::to_string(fn(-2)) + "\n", got);
}

TEST(CTemplateSet, ErrorRowsWriteErrorMarks) {
    file();
    Init_Unparser();
    int errors = 0;
    // What is written to standard error while the marks are produced is held back and dropped
    // after the loop.
    testing::internal::CaptureStderr();
    for (int k = 0; k < CTemplateSetSize; k++) {
        const unparse_template_row& row = CTemplateSet[k];
        if (strcmp(row.text, "%ERROR") != 0) continue;
        // Counted before the switch, so symbol rows are in the total although they have no text to
        // compare.
        errors++;
        std::string code = std::to_string(row.variant);
        // The kind of the variant decides which bare record to build and which mark to expect.
        // Expression and type marks begin with the variant number; the statement mark is the same
        // for all.
        switch (variant_node_kind(row.variant)) {
            case BIF_NODE:
                EXPECT_EQ(" *** UNPARSING ERROR OCCURRED HERE ***\n", stmt_text(st(row.variant))) << code;
                break;
            case LOW_LEVEL_NODE:
                EXPECT_EQ(code + "------ERROR--------", expr_text(ex(row.variant))) << code;
                break;
            case TYPE_NODE:
                EXPECT_EQ(code + "-----TYPE ERROR--------", type_text(ty(row.variant))) << code;
                break;
            default: // symbol rows are loaded but never interpreted
                break;
        }
    }
    testing::internal::GetCapturedStderr();
    // The two totals pin the table: adding a row, or giving an error row a real template, changes
    // them and has to be matched here.
    EXPECT_EQ(87, errors);
    EXPECT_EQ(272, CTemplateSetSize);
}

// Operator trees made without grouping lists (as the builders make them) are
// written with the parentheses that C needs to read the same tree.
TEST(CTemplateSet, OperatorTreesWithoutGroupsKeepTheirMeaning) {
    file();
    World w;
    // The text shows where parentheses are put, and the value, computed by the compiled text,
    // shows that C reads it as the tree was built.
    struct Tree {
        llnd* e;
        const char* want;
        int value; // with x = 7, y = 3, c = 2
    };
    // Parentheses appear only where precedence or grouping needs them. With 7, 3 and 2, x - (y -
    // c) is 6 but x - y - c is 2; x + y << c stays bare because + binds tighter than <<, giving 10
    // << 2 = 40, while (x << y) + c is 56 + 2 = 58.
    Tree trees[] = {
        {ex(MULTIPLY_OP, ex(ADD_OP, w.X(), w.Y()), w.C()), "(x + y) * c", 20},
        {ex(SUBTRACT_OP, w.X(), ex(SUBTRACT_OP, w.Y(), w.C())), "x - (y - c)", 6},
        {ex(SUBTRACT_OP, ex(SUBTRACT_OP, w.X(), w.Y()), w.C()), "x - y - c", 2},
        {ex(SUBTRACT_OP_402, w.X(), ex(SUBTRACT_OP_402, w.Y(), w.C())), "x-(y-c)", 6},
        {ex(DIVIDE_OP, w.X(), ex(MULTIPLY_OP, w.Y(), w.C())), "x / (y * c)", 1},
        {ex(UMINUS_OP, ex(ADD_OP, w.X(), w.Y())), " -(x + y)", -10},
        {ex(NOT_OP, ex(EQ_OP, w.X(), w.Y())), " !(x == y)", 1},
        {ex(BIT_COMPLEMENT_OP, ex(BITOR_OP, w.X(), w.Y())), "~(x|y)", ~7},
        {ex(ADD_OP, ex(LSHIFT_OP, w.X(), w.Y()), w.C()), "(x << y) + c", 58},
        {ex(LSHIFT_OP, ex(ADD_OP, w.X(), w.Y()), w.C()), "x + y << c", 40},
        {ex(AND_OP, ex(OR_OP, w.X(), w.Y()), w.I(0)), "(x || y) && 0", 0},
        {ex(EQ_OP, ex(BITAND_OP, w.X(), w.Y()), w.I(3)), "(x&y) == 3", 1},
        {ex(BITAND_OP, w.X(), ex(EQ_OP, w.Y(), w.I(3))), "x&y == 3", 1},
        {ex(ADD_OP, ex(EXPR_IF, w.C(), ex(EXPR_IF_PAIR, w.X(), w.Y())), w.C()), "((c)?x:y) + c", 9},
        {ex(EXPR_IF, w.C(), ex(EXPR_IF_PAIR, w.X(), ex(EXPR_IF, w.Y(), ex(EXPR_IF_PAIR, w.I(1), w.I(2))))),
         "(c)?x:(y)?1:2", 7},
        {ex(MULTIPLY_OP, ex(UMINUS_OP, w.X()), w.Y()), " -x * y", -21},
    };
    std::string body;
    for (const Tree& t : trees) {
        std::string got = expr_text(t.e);
        EXPECT_EQ(t.want, got);
        // One printf for each tree, in array order, so the n-th line of output belongs to the n-th
        // tree.
        body += "    printf(\"%d\\n\", " + got + ");\n";
    }
    // Members and dereferences, by their text alone.
    EXPECT_EQ("(*p).fld", expr_text(ex(RECORD_REF, ex(DEREF_OP, ref(w.p)), ref(w.fld))));
    EXPECT_EQ("*(p + x)", expr_text(ex(DEREF_OP, ex(ADD_OP, ref(w.p), w.X()))));
    // Assignments group from the right, so a nested one on the right stays bare, while as an
    // operand of + it needs parentheses.
    EXPECT_EQ("c = y = x", expr_text(ex(ASSIGN_OP, w.C(), ex(ASSIGN_OP, w.Y(), w.X()))));
    EXPECT_EQ("(c = y) + x", expr_text(ex(ADD_OP, ex(ASSIGN_OP, w.C(), w.Y()), w.X())));

    std::string output;
    // Stops the test on failure, since there would be no output to read below.
    ASSERT_TRUE(cc_compile_and_run(
        "#include <stdio.h>\nint main(void)\n{\n    int x = 7, y = 3, c = 2;\n" + body + "    return 0;\n}\n",
        "-std=c99 -w", "c_template_set_test_trees", &output))
        << body << output;
    std::istringstream result(output);
    for (const Tree& t : trees) {
        // A fresh string for each tree: if the output ends early it stays empty and the comparison
        // fails for that tree.
        std::string line;
        std::getline(result, line);
        EXPECT_EQ(std::to_string(t.value), line) << t.want;
    }
}

// A function that returns a pointer to an array or to a function has its
// name inside the declarator: the header is written as the declarator says.
TEST(CTemplateSet, FunctionHeadersWithDeclaratorsAroundTheName) {
    file();
    World w;
    UnparseEngineState own; // at level 0
    symb* tbl = sym(VARIABLE_SYMB, "tbl", over(T_ARRAY, w.tint));
    data_type* row3 = over(T_ARRAY, w.tint);
    // The bound 3 is part of the type, so getrow returns a pointer to an array of three ints.
    TYPE_RANGES(row3) = list({w.I(3)});
    symb* i = sym(VARIABLE_SYMB, "i", w.tint);
    symb* getrow = sym(FUNCTION_SYMB, "getrow", over(T_POINTER, row3));
    SYMB_PARAM_LIST(getrow) = i;
    // Built from the inside out: the name with its parameters, the star over it, then the bound,
    // which reads (*getrow(int i))[3].
    llnd* rowdecl =
        ex(PNTR_ARR_REF, ex(DEREF_OP, ex(FUNCTION_REF, list({ref(i)}), NULL, getrow)), list({w.I(3)}));
    bfnd* f1 =
        block(FUNC_HEDR_STMT,
              {st(C_RETURN_STMT, ex(ADDR_OP, ex(ARRAY_REF, list({ref(i)}), NULL, tbl))), control_end()},
              list({rowdecl}), NULL, NULL, getrow);

    symb* k = sym(VARIABLE_SYMB, "k", w.tint);
    // Only a symbol; its definition is given by hand in the source compiled below.
    symb* twice = sym(FUNCTION_SYMB, "twice", w.tint);
    symb* pick = sym(FUNCTION_SYMB, "pick", over(T_POINTER, over(T_FUNCTION, w.tint)));
    SYMB_PARAM_LIST(pick) = k;
    // A reference with a type and no symbol stands for a parameter without a name and is written
    // as "(int )".
    llnd* unnamed = ex(VAR_REF);
    unnamed->type = w.tint;
    llnd* fdecl = ex(FUNC_PNTR, ex(DEREF_OP, ex(FUNCTION_REF, list({ref(k)}), NULL, pick)), list({unnamed}));
    bfnd* f2 = block(FUNC_HEDR_STMT, {st(C_RETURN_STMT, ref(twice)), control_end()}, list({fdecl}), NULL,
                     NULL, pick);

    std::string t1 = stmt_text(f1), t2 = stmt_text(f2);
    // Looks just for the part from the star to the opening brace, where the name sits inside the
    // declarator.
    EXPECT_NE(std::string::npos, t1.find(" (*getrow(int i))[3]{")) << t1;
    EXPECT_NE(std::string::npos, t2.find(" (*pick(int k))(int ){")) << t2;
    EXPECT_EQ(0, own.TabLevel);

    std::string got;
    // tbl and twice are defined before the two written functions because their bodies use them.
    ASSERT_TRUE(cc_compile_and_run(
        "#include <stdio.h>\nstatic int tbl[2][3] = {{1, 2, 3}, {4, 5, 6}};\n"
        "static int twice(int v) { return 2 * v; }\n" +
            t1 + t2 + "int main(void) { printf(\"%d %d\\n\", (*getrow(1))[2], pick(0)(21)); return 0; }\n",
        "-std=c99 -w", "c_template_set_test_headers", &got))
        << t1 << t2 << got;
    // getrow(1) points at the second row, whose third element is 6; pick returns twice whatever
    // its argument is, and twice of 21 is 42.
    EXPECT_EQ("6 42\n", got);
}
