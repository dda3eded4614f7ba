// The parser's C interface, as much of it as c2pdb calls, over the
// compiler's C++ interface. It exists for the cost of a start: c2pdb starts
// once per source, and relocating the shared compiler library was most of
// what a start cost; linked statically, a start loads no shared compiler
// library. c2pdb is written against the C interface alone and links either
// this layer or the shared library (platform/README.md), so the layer must
// give what the shared library gives: the same cursors in the same order,
// kinds, spellings, types, locations, extents, tokens and diagnostics.
// That is checked by dumping both (cursor_dump.cpp, built over each): the
// unit test c2pdb_cindex_oracle on the fixtures c2pdb/tests/cindex/constructs.c
// and .cpp, scripts/same-cursors on every preprocessed file of the suites;
// run the latter after any change here or an upgrade of the compiler. The
// layer includes nothing of tavo's, so that only the two interfaces are
// compared.
//
// The interface's handles are plain structs of pointers and integers
// (CXCursor, CXType, CXSourceLocation): here they carry the compiler's
// nodes, the unit and raw source locations, made and read by the helpers
// below.
#ifndef TAVO_C2PDB_CINDEX_H
#define TAVO_C2PDB_CINDEX_H

#include <clang-c/Index.h>

#include <memory>
#include <string>
#include <vector>

#include "clang/AST/ASTContext.h"
#include "clang/AST/Attr.h"
#include "clang/AST/Decl.h"
#include "clang/AST/DeclCXX.h"
#include "clang/AST/DeclFriend.h"
#include "clang/AST/DeclTemplate.h"
#include "clang/AST/Expr.h"
#include "clang/AST/ExprCXX.h"
#include "clang/AST/Stmt.h"
#include "clang/AST/StmtCXX.h"
#include "clang/AST/TypeLoc.h"
#include "clang/Basic/SourceManager.h"
#include "clang/Frontend/ASTUnit.h"

// The interface's translation unit: the parsed unit and the diagnostics it
// left. The interface's header declares this struct by name only; the
// layer gives it its contents.
struct CXTranslationUnitImpl {
    std::unique_ptr<clang::ASTUnit> unit;
    clang::ASTContext& context() { return unit->getASTContext(); }
    clang::SourceManager& sources() { return unit->getSourceManager(); }
};

namespace cindex {

using TU = CXTranslationUnitImpl;

// Which node a cursor stands on, kept in the cursor's xdata (which the
// interface leaves to the implementation): data[0] the node, data[1] the
// declaration a statement or attribute is part of, a reference's raw
// location, or for a declaration whether it is not the first of its group,
// data[2] the unit. An Overload is a reference to the declarations an
// unresolved name may mean.
enum class Holds { Nothing, Decl, Stmt, Attr, Ref, Base, Unit, Overload };
Holds holds(CXCursor c);

TU* unit_of(CXCursor c);
const clang::Decl* decl_of(CXCursor c);
const clang::Stmt* stmt_of(CXCursor c);
const clang::Attr* attr_of(CXCursor c);
const clang::CXXBaseSpecifier* base_of(CXCursor c);
// A reference's referenced declaration and where the reference is written.
const clang::NamedDecl* ref_decl(CXCursor c);
clang::SourceLocation ref_loc(CXCursor c);

// The interface's null cursor (kind CXCursor_InvalidFile, no node).
CXCursor null_cursor();
// Not null, and no node: what a question with no answer of its kind gives.
CXCursor invalid_cursor(CXCursorKind kind);
CXCursor decl_cursor(const clang::Decl* d, TU* tu);
CXCursor stmt_cursor(const clang::Stmt* s, const clang::Decl* parent, TU* tu);
CXCursor attr_cursor(const clang::Attr* a, const clang::Decl* parent, TU* tu);
CXCursor ref_cursor(CXCursorKind kind, const clang::NamedDecl* d, clang::SourceLocation loc, TU* tu);
CXCursor base_cursor(const clang::CXXBaseSpecifier* b, TU* tu);
CXCursor overload_cursor(const clang::OverloadExpr* e, TU* tu);
CXCursor unit_cursor(TU* tu);

// data[0] the type's opaque pointer (its qualifiers included), data[1]
// the unit.
CXType make_type(clang::QualType t, TU* tu);
clang::QualType qual_type(CXType t);

// ptr_data the unit's source manager and language options, int_data the
// raw location.
CXSourceLocation make_location(TU* tu, clang::SourceLocation loc);
clang::SourceLocation location_of(CXSourceLocation loc);
// [begin, end) of the whole tokens of r.
CXSourceRange make_range(TU* tu, clang::SourceRange r);
// A copy the caller frees with clang_disposeString.
CXString make_string(const std::string& s);
CXString null_string();

// The children of a cursor, in the order and of the kinds the interface's
// visitor gives them.
void visit_children(CXCursor parent, std::vector<CXCursor>& out);

} // namespace cindex

#endif
