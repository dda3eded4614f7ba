// A small Fortran 77 program built by hand as database records, for the
// Fortran text writer, the Fortran template set and the project queries.
#ifndef TAVO_PDB_LOWLEVEL_TESTS_FORTRAN_PROGRAM_H
#define TAVO_PDB_LOWLEVEL_TESTS_FORTRAN_PROGRAM_H

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <initializer_list>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "pdb/db/db.h"
#include "pdb/lowlevel/tests/pdb_test_builders.h"

// Records are made on one file; fp::file must be set first (FortranProgram
// does that).
namespace fp {

using pdbt::add;
using pdbt::ex;
using pdbt::ival;
using pdbt::list;
using pdbt::st;
using pdbt::sym;
using pdbt::ty;

inline file_obj*& file() { return pdbt::file_slot(); }

inline llnd* ref(symb* s) { return pdbt::ref(s); }

inline llnd* ival(int v) { return ival(INT_VAL, v); }

inline llnd* dval(const char* text) { return pdbt::tval(DOUBLE_VAL, text); }

inline llnd* text(int variant, const char* t) { return pdbt::tval(variant, t); }

inline llnd* chr(char c) { return pdbt::cval(c); }

inline llnd* aref(symb* s, std::initializer_list<llnd*> subs) { return ex(ARRAY_REF, list(subs), NULL, s); }

inline llnd* op(int variant, llnd* a, llnd* b) { return ex(variant, a, b); }

inline llnd* typeexp(int variant) {
    llnd* e = ex(TYPE_EXP);
    e->type = ty(variant);
    return e;
}

inline bfnd* adds(bfnd* parent, std::initializer_list<bfnd*> children, int which = 1) {
    for (bfnd* c : children) add(parent, c, which);
    return parent;
}

inline bfnd* cend() { return st(CONTROL_END_STMT); }

inline Label* label(int number) { return make_label(file(), number); }

inline void params(symb* proc, std::initializer_list<symb*> ps) {
    symb** tail = &SYMB_PARAM_LIST(proc);
    for (symb* p : ps) {
        *tail = p;
        tail = &SYMB_NEXT_PARAM(p);
    }
}

inline bfnd* decl(int type, std::initializer_list<llnd*> names) {
    return st(VAR_DECL_STMT, list(names), typeexp(type));
}

inline bfnd* assign(llnd* lhs, llnd* rhs) { return st(ASSIGN_STMT, lhs, rhs); }

// print *, items
inline bfnd* print(std::initializer_list<llnd*> items) {
    return st(PRINT_STMT, list(items), ex(SPEC_PAIR, text(KEYWORD_VAL, "fmt"), text(KEYWORD_VAL, "*")));
}

} // namespace fp

// The program (as its writers should give it, modulo layout):
//
//       program main
//       implicit double precision (a-h, o-z)
//       parameter (n=5)
//       double precision x(5)
//       integer i, k
//       s = 0.0d0
//       do 10 i = 1, n
//         x(i) = i*2.0d0
//    10 continue
//       do i = 1, n
//         s = s + x(i)**2
//       end do
//       if (s .gt. 100.0d0) then
//         k = 1
//       else if (s .gt. 10.0d0) then
//         k = 2
//       end if
//       if (s .gt. 1.0d0) then
//         k = 3
//       else
//         k = 4
//       end if
//       if (k .eq. 3) s = s*(1.0d0 + s)
//       call sub(s, k)
//       s = f(s) - (s - 1.0d0)
//       print *, s, k
//       stop
//       end
//       subroutine sub(a, m)
//       double precision a
//       integer m
//       a = a/(m + 1)
//       return
//       end
//       double precision function f(y)
//       double precision y
//       f = y**(2.0d0**0.5d0)
//       return
//       end
//
// It prints s = 12155**sqrt(2) - 12154 and k = 3.
struct FortranProgram {
    // Checks what a run of the program printed.
    static void expect_output(const std::string& output) {
        std::istringstream in(output);
        double s = 0;
        int k = 0;
        ASSERT_TRUE(in >> s >> k) << output;
        EXPECT_NEAR(s, pow(12155.0, sqrt(2.0)) - 12154.0, 1e-9 * s);
        EXPECT_EQ(k, 3);
    }

    file_obj* f;
    proj_obj* project;
    bfnd *global, *prog, *sub, *func;
    bfnd *labelledDo, *plainDo, *elseIf, *ifElse, *logIf, *call, *funcAssign;
    symb *sSub, *sFunc, *s, *k, *x;

    explicit FortranProgram(const char* name = "prog.f") {
        using namespace fp;
        f = (file_obj*)calloc(1, sizeof(file_obj));
        f->filename = strdup(name);
        f->language = 0;
        project = (proj_obj*)calloc(1, sizeof(proj_obj));
        project->name = strdup("fproj");
        project->proc_hash = (blob**)calloc(PDB_HASH_BUCKETS, sizeof(blob*));
        project->file_list = (blob*)calloc(1, sizeof(blob));
        project->file_list->stmt = (bfnd*)f;
        f->symbol_hash = (struct hash_entry**)calloc(PDB_HASH_BUCKETS, sizeof(void*));
        DbState::ofRun().cur_proj = project;
        DbState::ofRun().cur_file = f;
        DbState::ofRun().pointer_on_file_proj = NULL;
        Init_Tool_Box();
        file() = f;

        file_name* fn = (file_name*)calloc(1, sizeof(file_name));
        fn->name = strdup(name);
        f->first_filename = fn;

        data_type *dbl = ty(T_DOUBLE), *in = ty(T_INT);
        global = st(GLOBAL_SCOPE_STMT);
        global->control_parent = (bfnd*)f;
        f->global_stmt = global;

        // Main program.
        symb* mainSym = sym(PROGRAM_SYMB, "main");
        s = sym(VARIABLE_SYMB, "s", dbl);
        k = sym(VARIABLE_SYMB, "k", in);
        symb* i = sym(VARIABLE_SYMB, "i", in);
        data_type* arr = ty(T_ARRAY);
        TYPE_BASE_TYPE(arr) = dbl;
        TYPE_RANGES(arr) = list({ival(5)});
        x = sym(VARIABLE_SYMB, "x", arr);
        symb* n = sym(CONSTANT_SYMB, "n", in);
        SYMB_CONST_VALUE(n) = ival(5);
        sSub = sym(PROCEDURE_SYMB, "sub");
        sFunc = sym(FUNCTION_SYMB, "f", dbl);

        prog = add(global, st(PROG_HEDR_STMT, NULL, NULL, NULL, mainSym));
        llnd* implicitType =
            ex(IMPLICIT_TYPE,
               list({op(SUBSCRIPT_EXP, chr('a'), chr('h')), op(SUBSCRIPT_EXP, chr('o'), chr('z'))}));
        implicitType->type = dbl;
        add(prog, st(IMPLICIT_STMT, list({implicitType})));
        add(prog, st(PARAMETER_STMT, list({ref(n)})));
        add(prog, decl(T_DOUBLE, {aref(x, {ival(5)})}));
        add(prog, decl(T_INT, {ref(i), ref(k)}));
        add(prog, assign(ref(s), dval("0.0d0")));

        labelledDo = add(prog, st(FOR_STMT, op(SUBSCRIPT_EXP, ival(1), ref(n)), NULL, NULL, i));
        labelledDo->label_use = label(10);
        bfnd* cont = st(CONTINUE_STMT);
        cont->label = labelledDo->label_use;
        labelledDo->label_use->statement = cont;
        adds(labelledDo, {assign(aref(x, {ref(i)}), op(MULTIPLY_OP, ref(i), dval("2.0d0"))), cont});

        plainDo = add(prog, st(FOR_STMT, op(SUBSCRIPT_EXP, ival(1), ref(n)), NULL, NULL, i));
        adds(plainDo,
             {assign(ref(s), op(ADD_OP, ref(s), op(EXPONENT_OP, aref(x, {ref(i)}), ival(2)))), cend()});

        // if / else if / end if: the else-if is the else part, without an
        // end statement of the outer if.
        elseIf = add(prog, st(IF_STMT, op(GT_OP, ref(s), dval("100.0d0"))));
        add(elseIf, assign(ref(k), ival(1)));
        bfnd* ei = add(elseIf, st(ELSEIF_STMT, op(GT_OP, ref(s), dval("10.0d0"))), 2);
        adds(ei, {assign(ref(k), ival(2)), cend()});

        ifElse = add(prog, st(IF_STMT, op(GT_OP, ref(s), dval("1.0d0"))));
        adds(ifElse, {assign(ref(k), ival(3)), cend()});
        adds(ifElse, {assign(ref(k), ival(4)), cend()}, 2);

        logIf = add(prog, st(LOG_IF_STMT, op(EQ_OP, ref(k), ival(3))));
        add(logIf, assign(ref(s), op(MULTIPLY_OP, ref(s), op(ADD_OP, dval("1.0d0"), ref(s)))));

        call = add(prog, st(CALL_STMT, list({ref(s), ref(k)}), NULL, NULL, sSub));
        funcAssign = add(prog,
                         assign(ref(s),
                                op(SUBTRACT_OP, ex(FUNCTION_CALL, list({ref(s)}), NULL, sFunc),
                                   op(SUBTRACT_OP, ref(s), dval("1.0d0")))));
        add(prog, print({ref(s), ref(k)}));
        add(prog, st(STOP_STMT));
        add(prog, cend());

        // Subroutine.
        symb *a = sym(VARIABLE_SYMB, "a", dbl), *m = sym(VARIABLE_SYMB, "m", in);
        params(sSub, {a, m});
        sub = add(global, st(PROC_HEDR_STMT, NULL, NULL, NULL, sSub));
        adds(sub,
             {decl(T_DOUBLE, {ref(a)}), decl(T_INT, {ref(m)}),
              assign(ref(a), op(DIVIDE_OP, ref(a), op(ADD_OP, ref(m), ival(1)))), st(RETURN_STMT), cend()});

        // Function.
        symb* y = sym(VARIABLE_SYMB, "y", dbl);
        params(sFunc, {y});
        func = add(global, st(FUNC_HEDR_STMT, NULL, NULL, NULL, sFunc));
        adds(func,
             {decl(T_DOUBLE, {ref(y)}),
              assign(ref(sFunc), op(EXPONENT_OP, ref(y), op(EXPONENT_OP, dval("2.0d0"), dval("0.5d0")))),
              st(RETURN_STMT), cend()});

        // Lines and source-file names, numbered in pre-order.
        int line = 1;
        number(global, &line, fn);
        f->first_bfnd = global;
    }

    static void number(bfnd* s, int* line, file_name* fn) {
        s->line = (*line)++;
        s->filename = fn;
        for (blob* b = s->child_list1; b != NULL; b = b->next) number(b->stmt, line, fn);
        for (blob* b = s->child_list2; b != NULL; b = b->next) number(b->stmt, line, fn);
    }
};

#endif
