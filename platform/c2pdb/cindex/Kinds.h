// The interface's values of the compiler's enumerations (the kinds of
// declarations, statements, attributes and types, storage classes and
// diagnostic levels): tables of pairs, read by the compiler's value. Part
// of the layer (cindex.h says why it exists). A value a table does not
// name gets its caller's fallback, an Unexposed kind for nodes; the kind
// of every cursor and type is in the dumps that scripts/same-cursors
// compares, so a compiler upgrade that adds or renames kinds shows there.
#ifndef TAVO_C2PDB_CINDEX_KINDS_H
#define TAVO_C2PDB_CINDEX_KINDS_H

#include "cindex.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace cindex {

// One enumeration's table, indexed by its values.
template <class From, class To>
class KindMap {
public:
    KindMap(std::initializer_list<std::pair<From, To>> table) {
        for (const auto& p : table) {
            size_t i = static_cast<size_t>(p.first);
            if (i >= to_.size()) to_.resize(i + 1);
            to_[i] = {true, p.second};
        }
    }

    // The kind the table gives k; otherwise for a value it does not name.
    To get(From k, To otherwise) const {
        size_t i = static_cast<size_t>(k);
        return i < to_.size() && to_[i].first ? to_[i].second : otherwise;
    }

private:
    std::vector<std::pair<bool, To>> to_;
};

struct Kinds {
    // A record of any tag is a struct here: its tag tells which it is.
    KindMap<clang::Decl::Kind, CXCursorKind> decls;
    KindMap<clang::Stmt::StmtClass, CXCursorKind> stmts;
    KindMap<clang::attr::Kind, CXCursorKind> attrs;
    // Not the builtin types': builtins holds those.
    KindMap<clang::Type::TypeClass, CXTypeKind> types;
    KindMap<clang::BuiltinType::Kind, CXTypeKind> builtins;
    KindMap<clang::StorageClass, CX_StorageClass> storage;
    KindMap<clang::DiagnosticsEngine::Level, CXDiagnosticSeverity> levels;
};

// The tables, made at the first call.
const Kinds& kinds();

// The front end's arguments for the driver's ARGS (ARGS[0] the program),
// made without the driver; false when an argument is not known here.
// Declared here, in the header the layer's invocation test includes
// (Unit.cpp has the why).
bool frontend_args(const std::vector<const char*>& args, std::vector<std::string>& out);

} // namespace cindex

#endif
