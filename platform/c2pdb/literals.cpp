// c2pdb: compound literals.
//
// The database has no compound literal. One that initializes an object of
// its own struct or union type (the whole initializer, or an element of a
// list whose place has that type) becomes its brace list, which gives the
// object the same values. Any other becomes a temporary object, declared
// with the literal's list as its initializer right before the statement
// that holds the literal (in the same block, so that it lives as long and
// is made afresh each time the statement runs), or, outside functions, a
// static object declared before the declaration. The temporary is
// initialized before the rest of its statement is evaluated: where that
// could change what the statement computes (the literal evaluated only on
// a condition, or in a loop's condition or step; its elements and the rest
// of the statement writing data the other reads), it is refused.
#include "Parser.h"

namespace c2pdb {

// What an expression may do, as far as the order of its evaluation against
// another's matters.
struct Parser::Effects {
    bool writes = false; // assigns, steps or reads a volatile object
    bool calls = false; // calls a function, which may write anything but private locals
    bool reads = false; // reads a variable or memory
    bool reads_shared = false; // reads what a call may write
};

// Implicit conversions and parentheses seen through: ((struct V){...})
// is the literal as much as (struct V){...}.
static CXCursor strip_implicit(CXCursor c) {
    while (clang_getCursorKind(c) == CXCursor_UnexposedExpr || clang_getCursorKind(c) == CXCursor_ParenExpr) {
        std::vector<CXCursor> ch = children(c);
        if (ch.size() != 1) break;
        c = ch[0];
    }
    return c;
}

// The compound literal that c is, in parentheses, when it stands for its
// list (lowered so): the null cursor otherwise.
CXCursor Parser::literal_in_place(CXCursor c) {
    CXCursor x = strip_implicit(c);
    if (clang_getCursorKind(x) != CXCursor_CompoundLiteralExpr) return clang_getNullCursor();
    for (const LoweredLiteral& l : literals_)
        if (clang_equalCursors(l.cursor, x)) return l.temporary == nullptr ? x : clang_getNullCursor();
    return clang_getNullCursor();
}

// The struct or union declaration a type names, or the null cursor.
static CXCursor record_of(CXType t) {
    t = clang_getCanonicalType(t);
    if (t.kind != CXType_Record) return clang_getNullCursor();
    return clang_getCanonicalCursor(clang_getTypeDeclaration(t));
}

static bool same_record(CXType a, CXType b) {
    CXCursor ra = record_of(a), rb = record_of(b);
    return !clang_Cursor_isNull(ra) && !clang_Cursor_isNull(rb) && clang_equalCursors(ra, rb);
}

static CXCursor literal_list(CXCursor lit) {
    for (CXCursor x : children(lit))
        if (clang_getCursorKind(x) == CXCursor_InitListExpr) return x;
    return clang_getNullCursor();
}

// Whether a variable's value can change only by what its own function
// writes to it by name: a local of automatic storage (or a parameter) that
// is no array and whose address the function never takes.
bool Parser::private_local(CXCursor var) {
    CXCursorKind k = clang_getCursorKind(var);
    if (k != CXCursor_ParmDecl && k != CXCursor_VarDecl) return false;
    if (k == CXCursor_VarDecl) {
        CX_StorageClass sc = clang_Cursor_getStorageClass(var);
        if (sc == CX_SC_Static || sc == CX_SC_Extern) return false;
        CXCursor parent = clang_getCursorSemanticParent(var);
        if (clang_getCursorKind(parent) != CXCursor_FunctionDecl) return false;
    }
    CXType t = clang_getCanonicalType(clang_getCursorType(var));
    if (t.kind == CXType_ConstantArray || t.kind == CXType_IncompleteArray || t.kind == CXType_VariableArray)
        return false;
    if (clang_isVolatileQualifiedType(clang_getCursorType(var))) return false;
    if (!addressed_known_) {
        // Every name that stands right after an '&' of the function.
        addressed_known_ = true;
        addressed_.clear();
        std::pair<const Token*, const Token*> span = token_span(function_cursor_);
        for (const Token* t = span.first; t != span.second && t + 1 != span.second; ++t)
            if (t->text == "&") addressed_.insert((t + 1)->text);
    }
    return addressed_.count(str(clang_getCursorSpelling(var))) == 0;
}

// Adds up what c does, leaving out the subtree skip and the operations
// whose operands hold it (they act after it is evaluated); returns whether
// c holds skip.
bool Parser::effects(CXCursor c, CXCursor skip, Effects& e) {
    if (!clang_Cursor_isNull(skip) && clang_equalCursors(c, skip)) return true;
    CXCursorKind k = clang_getCursorKind(c);
    std::vector<CXCursor> ch = children(c);
    std::string op;
    if (k == CXCursor_BinaryOperator) op = binary_operator(c);
    bool holds = false;
    for (size_t i = 0; i < ch.size(); i++) {
        // A variable assigned to is not read.
        if (i == 0 && op == "=" && clang_getCursorKind(bare(ch[0])) == CXCursor_DeclRefExpr) {
            CXCursor target = clang_getCursorReferenced(bare(ch[0]));
            if (clang_isVolatileQualifiedType(clang_getCursorType(target))) e.writes = true;
            continue;
        }
        holds = effects(ch[i], skip, e) || holds;
    }
    switch (k) {
        case CXCursor_CallExpr:
            if (!holds) e.calls = true;
            break;
        case CXCursor_CompoundAssignOperator:
            if (!holds) e.writes = true;
            break;
        case CXCursor_BinaryOperator:
            if (op == "=" && !holds) e.writes = true;
            break;
        case CXCursor_UnaryOperator: {
            TokenAt first = token_at(clang_getCursorLocation(c));
            std::pair<const Token*, const Token*> span = token_span(c);
            bool step = (first.at != nullptr && first.at != first.last &&
                         (first.at->text == "++" || first.at->text == "--")) ||
                (span.first != span.second &&
                 ((span.second - 1)->text == "++" || (span.second - 1)->text == "--"));
            if (step && !holds) e.writes = true;
            if (!step && first.at != nullptr && first.at != first.last && first.at->text == "*" && !holds)
                e.reads = e.reads_shared = true;
            break;
        }
        case CXCursor_ArraySubscriptExpr:
            if (!holds) e.reads = e.reads_shared = true;
            break;
        case CXCursor_MemberRefExpr: {
            TokenAt name = token_at(clang_getCursorLocation(c));
            if (!holds && name.at != nullptr && name.at != name.first && (name.at - 1)->text == "->")
                e.reads = e.reads_shared = true;
            break;
        }
        case CXCursor_DeclRefExpr: {
            CXCursor d = clang_getCursorReferenced(c);
            CXCursorKind dk = clang_getCursorKind(d);
            if (dk != CXCursor_VarDecl && dk != CXCursor_ParmDecl) break;
            e.reads = true;
            if (clang_isVolatileQualifiedType(clang_getCursorType(d))) e.writes = true;
            if (!private_local(d)) e.reads_shared = true;
            break;
        }
        case CXCursor_StmtExpr:
            e.writes = e.calls = e.reads = e.reads_shared = true;
            break;
        default:
            break;
    }
    return holds;
}

// Whether an initializer list element at index `at` of `list` initializes
// an object of the type of the literal it is: an element of an array of
// that type, or the member of a struct at that place when every element
// before it initializes its member whole (no braces left out before it).
bool Parser::initializes_own_type(CXCursor list, size_t at, CXCursor lit) {
    CXType lt = clang_getCursorType(lit);
    CXType t = clang_getCanonicalType(clang_getCursorType(list));
    if (t.kind == CXType_ConstantArray || t.kind == CXType_IncompleteArray)
        return same_record(clang_getArrayElementType(t), lt);
    CXCursor rec = record_of(t);
    if (clang_Cursor_isNull(rec)) return false;
    std::vector<CXCursor> fields;
    for (CXCursor f : children(clang_getTypeDeclaration(t)))
        if (clang_getCursorKind(f) == CXCursor_FieldDecl) fields.push_back(f);
    std::vector<CXCursor> elements = children(list);
    if (at >= fields.size() || at >= elements.size()) return false;
    if (clang_getCursorKind(clang_getTypeDeclaration(t)) == CXCursor_UnionDecl && at != 0) return false;
    for (size_t i = 0; i < at; i++) {
        CXType ft = clang_getCanonicalType(clang_getCursorType(fields[i]));
        CXType et = clang_getCanonicalType(clang_getCursorType(elements[i]));
        bool whole = clang_getCursorKind(strip_implicit(elements[i])) == CXCursor_InitListExpr ||
            (ft.kind != CXType_Record && ft.kind != CXType_ConstantArray && et.kind == ft.kind) ||
            same_record(ft, et);
        if (!whole || clang_Cursor_isBitField(fields[i])) return false;
    }
    return same_record(clang_getCursorType(fields[at]), lt);
}

// The compound literals of c in the order they are evaluated (an inner one
// before the one whose list holds it), each with whether it is evaluated
// only on a condition or not at all.
void Parser::find_literals(CXCursor c, bool conditional, bool unevaluated, std::vector<FoundLiteral>& out) {
    char here;
    if ((uintptr_t)&here < stack_floor) unsupported("an expression nested this deeply", c);
    CXCursorKind k = clang_getCursorKind(c);
    if (k == CXCursor_StmtExpr) return; // refused where it is converted
    std::vector<CXCursor> ch = children(c);
    if (k == CXCursor_BinaryOperator) {
        std::string op = binary_operator(c);
        if ((op == "&&" || op == "||") && ch.size() == 2) {
            find_literals(ch[0], conditional, unevaluated, out);
            find_literals(ch[1], true, unevaluated, out);
            return;
        }
    }
    if (k == CXCursor_ConditionalOperator) {
        for (size_t i = 0; i < ch.size(); i++) find_literals(ch[i], conditional || i > 0, unevaluated, out);
        return;
    }
    if (k == CXCursor_UnaryExpr) unevaluated = true; // sizeof, alignof
    if (k == CXCursor_InitListExpr) {
        for (size_t i = 0; i < ch.size(); i++) {
            CXCursor x = strip_implicit(ch[i]);
            if (clang_getCursorKind(x) == CXCursor_CompoundLiteralExpr && initializes_own_type(c, i, x)) {
                // Its list stands in its place: its own literals only.
                CXCursor list = literal_list(x);
                out.push_back({x, conditional, unevaluated, true});
                if (!clang_Cursor_isNull(list)) find_literals(list, conditional, unevaluated, out);
            } else {
                find_literals(ch[i], conditional, unevaluated, out);
            }
        }
        return;
    }
    for (CXCursor x : ch) find_literals(x, conditional, unevaluated, out);
    if (k == CXCursor_CompoundLiteralExpr) out.push_back({c, conditional, unevaluated, false});
}

// The literal that stands for the whole initializer of decl and has its
// type (a struct or union), or the null cursor.
CXCursor Parser::initializer_literal(CXCursor decl, CXCursor init) {
    CXCursor x = strip_implicit(init);
    if (clang_getCursorKind(x) != CXCursor_CompoundLiteralExpr) return clang_getNullCursor();
    if (!same_record(clang_getCursorType(decl), clang_getCursorType(x))) return clang_getNullCursor();
    return x;
}

// The literals of the expression full (the whole expression of a statement,
// or a declarator's initializer), lowered: those that stand for their list
// are marked so, the others get their temporaries, declared in parent's
// list; at_static: outside functions or in the initializer of a static
// object. declared: the variables whose declaration holds full, which a
// temporary declared before it cannot read. Returns whether a temporary was
// declared.
bool Parser::lower_literals(CXCursor full, bfnd* parent, int list, bool at_static,
                            const std::vector<CXCursor>& declared, CXCursor whole) {
    if (cxx_ || clang_Cursor_isNull(full)) return false;
    std::vector<FoundLiteral> found;
    if (!clang_Cursor_isNull(whole)) {
        found.push_back({whole, false, false, true});
        CXCursor l = literal_list(whole);
        if (!clang_Cursor_isNull(l)) find_literals(l, false, false, found);
    } else {
        find_literals(full, false, false, found);
    }
    bool made = false;
    for (const FoundLiteral& f : found) {
        if (f.in_place) {
            literals_.push_back({f.cursor, nullptr});
            continue;
        }
        CXCursor list_c = literal_list(f.cursor);
        if (clang_Cursor_isNull(list_c)) unsupported("this compound literal", f.cursor);
        if (!at_static) {
            if (f.conditional)
                unsupported(
                    "a compound literal evaluated only on a condition (after && or ||, or in a "
                    "branch of ?:)",
                    f.cursor);
            Effects own, rest;
            effects(list_c, clang_getNullCursor(), own);
            effects(full, f.cursor, rest);
            bool own_writes = own.writes || own.calls;
            if (f.unevaluated && own_writes)
                unsupported("a compound literal that is not evaluated and whose elements have effects",
                            f.cursor);
            bool conflict = (own.writes && (rest.reads || rest.writes || rest.calls)) ||
                (rest.writes && (own.reads || own.writes || own.calls)) ||
                (own.calls && (rest.calls || rest.reads_shared)) || (rest.calls && own.reads_shared);
            if (conflict)
                unsupported(
                    "a compound literal whose elements and the rest of its statement may read or "
                    "write the same data",
                    f.cursor);
            for (CXCursor d : declared) {
                bool reads_it = false;
                std::function<void(CXCursor)> walk = [&](CXCursor x) {
                    if (clang_getCursorKind(x) == CXCursor_DeclRefExpr &&
                        clang_equalCursors(clang_getCanonicalCursor(clang_getCursorReferenced(x)),
                                           clang_getCanonicalCursor(d)))
                        reads_it = true;
                    for (CXCursor y : children(x)) walk(y);
                };
                walk(list_c);
                if (reads_it)
                    unsupported("a compound literal that reads " + str(clang_getCursorSpelling(d)) +
                                    ", which its own declaration declares",
                                f.cursor);
            }
        }
        if (!made && !at_static) {
            // A label marks a statement: the temporary's declaration is none.
            blob* cell = list == 1 ? parent->child_list1 : parent->child_list2;
            while (cell != nullptr && cell->next != nullptr) cell = cell->next;
            bfnd* last = cell != nullptr ? cell->stmt : nullptr;
            if (last != nullptr &&
                (last->variant == LABEL_STMT || last->variant == CASE_OPTION_STMT ||
                 last->variant == DEFAULT_STMT))
                stmt(C_EXP_STMT, parent, list, f.cursor);
        }
        made = true;
        CXType lt = clang_getCursorType(f.cursor);
        std::string name = "__tavo_literal_" + std::to_string(literal_count_++);
        bfnd* s = stmt(VAR_DECL_STMT, parent, list, f.cursor);
        if (at_static) s->decl_specs = DECL_SPEC_STATIC;
        symb* sym =
            symbol(VARIABLE_SYMB, name, map_type(lt, f.cursor, 0), parent == global_ ? global_ : scope_);
        data_type* spec = nullptr;
        llnd* d =
            build_declarator(lt, sym->type, expr(VAR_REF, sym->type, nullptr, nullptr, sym), f.cursor, &spec);
        d = expr(ASSIGN_OP, sym->type, d, expression(list_c, ASSIGN_OP));
        s->expr[0] = elist({d}, spec);
        literals_.push_back({f.cursor, sym});
    }
    return made;
}

// Whether lowering init needs a temporary (a literal that does not stand
// for its list).
bool Parser::needs_temporaries(CXCursor init, CXCursor whole) {
    if (clang_Cursor_isNull(init)) return false;
    std::vector<FoundLiteral> found;
    CXCursor l = clang_Cursor_isNull(whole) ? init : literal_list(whole);
    if (!clang_Cursor_isNull(l)) find_literals(l, false, false, found);
    return std::any_of(found.begin(), found.end(), [](const FoundLiteral& f) { return !f.in_place; });
}

// A loop's condition or step runs once per iteration: a literal there has
// no place before the loop.
void Parser::no_literals(CXCursor e) {
    if (cxx_ || clang_Cursor_isNull(e)) return;
    std::vector<FoundLiteral> found;
    find_literals(e, false, false, found);
    if (!found.empty())
        unsupported("a compound literal in the condition or the step of a loop", found[0].cursor);
}

// The literals of the initializers of a declaration, lowered before it.
// Where a declarator after the first needs a temporary (which the
// declarators before it must precede), each declarator of a declaration
// of variables alone is converted as a declaration of its own, with its
// temporaries before it; returns whether it did so.
bool Parser::lower_declaration(const std::vector<CXCursor>& group, bfnd* parent, int list) {
    if (cxx_ || in_system_ || splitting_) return false;
    std::vector<CXCursor> vars;
    for (CXCursor d : group)
        if (clang_getCursorKind(d) == CXCursor_VarDecl) vars.push_back(d);
    if (vars.empty()) return false;
    auto at_static = [&](CXCursor d) {
        CX_StorageClass sc = clang_Cursor_getStorageClass(d);
        return parent == global_ || sc == CX_SC_Static || sc == CX_SC_Extern;
    };
    bool split = false;
    for (size_t i = 1; i < vars.size() && !split; i++) {
        CXCursor init = initializer_of(vars[i]);
        split = !at_static(vars[i]) && needs_temporaries(init, initializer_literal(vars[i], init));
    }
    if (!split) {
        for (CXCursor d : vars) {
            CXCursor init = initializer_of(d);
            lower_literals(init, parent, list, at_static(d), vars, initializer_literal(d, init));
        }
        return false;
    }
    if (vars.size() != group.size())
        unsupported("a compound literal in a declarator after the first of a declaration that defines a type",
                    vars[0]);
    splitting_ = true;
    for (CXCursor d : vars) {
        CXCursor init = initializer_of(d);
        lower_literals(init, parent, list, at_static(d), {d}, initializer_literal(d, init));
        declaration_group({d}, parent, list);
    }
    splitting_ = false;
    return true;
}

// A compound literal as lowered by lower_literals: its temporary, or its
// list where it stands for it.
llnd* Parser::compound_literal(CXCursor c, int parent_variant) {
    if (cxx_) unsupported("a compound literal", c);
    for (const LoweredLiteral& l : literals_) {
        if (!clang_equalCursors(l.cursor, c)) continue;
        if (l.temporary != nullptr) return expr(VAR_REF, l.temporary->type, nullptr, nullptr, l.temporary);
        CXCursor list = literal_list(c);
        if (clang_Cursor_isNull(list)) break;
        return expression(list, parent_variant);
    }
    unsupported("a compound literal in this place", c);
}

} // namespace c2pdb
