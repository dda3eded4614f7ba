// Builders of hand-made database records for the unparser tests.
#ifndef TAVO_PDB_UNPARSE_TESTS_UNPARSE_FIXTURE_H
#define TAVO_PDB_UNPARSE_TESTS_UNPARSE_FIXTURE_H

#include <stdlib.h>
#include <string.h>

#include <initializer_list>
#include <string>

#include "pdb/db/db.h"
#include "pdb/lowlevel/tests/pdb_test_builders.h"
#include "pdb/unparse/unparse.h"

namespace ufx {

using pdbt::add;
using pdbt::block;
using pdbt::cval;
using pdbt::ex;
using pdbt::file;
using pdbt::ival;
using pdbt::list;
using pdbt::ref;
using pdbt::st;
using pdbt::sym;
using pdbt::tval;
using pdbt::ty;

// Builds type records on top of the shared test builders and wraps the unparser so that a test
// gets its output as a std::string. The text wrappers initialise, reset and write in that order,
// then copy the result, because the next reset overwrites the unparser's buffer.
inline data_type* over(int variant, data_type* base) {
    data_type* t = ty(variant);
    TYPE_BASE_TYPE(t) = base;
    if (variant == T_POINTER || variant == T_REFERENCE) TYPE_INDIRECTION(t) = 1;
    return t;
}

inline data_type* descr(data_type* base, int bits) {
    data_type* t = over(T_DESCRIPT, base);
    TYPE_DECL_BITS(t) = bits;
    return t;
}

inline data_type* named(int variant, symb* s) {
    data_type* t = ty(variant);
    TYPE_TYPE_SYMBOL(t) = s;
    return t;
}

// A null result becomes "<NULL>", so a test can tell a node that gives no text from one that gives
// an empty text.
inline std::string text(const char* p) { return p ? std::string(p) : std::string("<NULL>"); }

inline std::string stmt_text(bfnd* s) {
    Init_Unparser();
    Reset_Unparser2(10000);
    return text(Tool_Unparse_Bif(s));
}

inline std::string expr_text(llnd* e) {
    Init_Unparser();
    // The argument is only how many bytes are cleared up front; longer texts still fit because the
    // buffer grows.
    Reset_Unparser2(200);
    return text(Tool_Unparse2_LLnode(e));
}

inline std::string type_text(data_type* t, int flag = 0) {
    Init_Unparser();
    Reset_Unparser2(1000);
    return text(Tool_Unparse_Type(t, flag));
}

} // namespace ufx

#endif
