// c2pdb: C initializer lists, filled as C fills them and written in the
// one form the database holds: every brace in place, elements in member
// and index order. The parser shows the list as written, with the braces
// that C lets the writer leave out missing and with designators; the
// translator places each element by its position in its braces, so both
// are resolved here, where every type is known.
#include "Parser.h"

namespace c2pdb {

namespace {

bool char_like(CXType t) {
    switch (clang_getCanonicalType(t).kind) {
        case CXType_Char_S:
        case CXType_Char_U:
        case CXType_SChar:
        case CXType_UChar:
        case CXType_WChar:
        case CXType_Char16:
        case CXType_Char32:
            return true;
        default:
            return false;
    }
}

bool literal_zero(CXCursor c) {
    c = bare(c);
    if (clang_getCursorKind(c) != CXCursor_IntegerLiteral) return false;
    CXEvalResult ev = clang_Cursor_Evaluate(c);
    if (ev == nullptr) return false;
    long long v = clang_EvalResult_getAsLongLong(ev);
    clang_EvalResult_dispose(ev);
    return v == 0;
}

} // namespace

Parser::InitShape Parser::init_shape(CXType declared) {
    InitShape s;
    s.declared = declared;
    CXType t = clang_getCanonicalType(declared);
    s.kind = InitShape::Scalar;
    if (t.kind == CXType_ConstantArray) {
        s.kind = InitShape::Array;
        s.extent = clang_getArraySize(t);
    } else if (t.kind == CXType_Record) {
        CXCursor decl = clang_getTypeDeclaration(t);
        s.kind = clang_getCursorKind(decl) == CXCursor_UnionDecl ? InitShape::Union : InitShape::Struct;
        s.extent = (long)record_members(decl).size();
    } else if (t.kind == CXType_IncompleteArray || t.kind == CXType_VariableArray ||
               t.kind == CXType_DependentSizedArray) {
        s.kind = InitShape::Unsized;
    }
    return s;
}

// The members that an initializer list fills, in order: the named fields
// and the anonymous structures and unions; not the unnamed bit-fields,
// nor a flexible array member.
const std::vector<Parser::InitMember>& Parser::record_members(CXCursor rec) {
    DeclKey key = decl_key(rec);
    auto known = init_members_.find(key);
    if (known != init_members_.end()) return known->second;
    std::vector<InitMember> out;
    CXCursor def = clang_getCursorDefinition(rec);
    std::vector<CXCursor> parts;
    for (CXCursor c : children(clang_Cursor_isNull(def) ? rec : def)) {
        CXCursorKind k = clang_getCursorKind(c);
        if (k == CXCursor_FieldDecl || k == CXCursor_StructDecl || k == CXCursor_UnionDecl)
            parts.push_back(c);
    }
    for (size_t i = 0; i < parts.size();) {
        size_t j = i + 1;
        while (j < parts.size() && same_declaration(parts[i], parts[j])) j++;
        bool fields = false;
        for (size_t m = i; m < j; m++) {
            CXCursor c = parts[m];
            if (clang_getCursorKind(c) != CXCursor_FieldDecl) continue;
            fields = true;
            if (str(clang_getCursorSpelling(c)).empty()) continue; // an unnamed bit-field
            CXType ft = clang_getCursorType(c);
            if (clang_getCanonicalType(ft).kind == CXType_IncompleteArray) continue;
            out.push_back({c, ft, str(clang_getCursorSpelling(c))});
        }
        CXCursor first = parts[i];
        if (!fields && clang_getCursorKind(first) != CXCursor_FieldDecl && clang_Cursor_isAnonymous(first))
            out.push_back({first, clang_getCursorType(first), std::string()});
        i = j;
    }
    return init_members_.emplace(key, std::move(out)).first->second;
}

// The database's structure has no member for an anonymous structure or
// union: a list cannot say which elements go into one.
bool Parser::has_anonymous_member(const InitShape& shape) {
    if (shape.kind != InitShape::Struct && shape.kind != InitShape::Union) return false;
    for (const InitMember& m :
         record_members(clang_getTypeDeclaration(clang_getCanonicalType(shape.declared))))
        if (m.name.empty()) return true;
    return false;
}

// The name of the structure's flexible array member (double v[];), which
// no list fills; empty when it has none.
std::string Parser::flexible_member(const InitShape& shape) {
    if (shape.kind != InitShape::Struct) return std::string();
    CXCursor rec = clang_getTypeDeclaration(clang_getCanonicalType(shape.declared));
    CXCursor def = clang_getCursorDefinition(rec);
    std::string name;
    for (CXCursor c : children(clang_Cursor_isNull(def) ? rec : def))
        if (clang_getCursorKind(c) == CXCursor_FieldDecl &&
            clang_getCanonicalType(clang_getCursorType(c)).kind == CXType_IncompleteArray)
            name = str(clang_getCursorSpelling(c));
    return name;
}

Parser::InitSlot& Parser::init_part(InitSlot& s, long k, CXCursor where) {
    if (has_anonymous_member(s.shape))
        unsupported("an initializer list of " + str(clang_getTypeSpelling(s.shape.declared)) +
                        ", which has an anonymous structure or union member,",
                    where);
    if (k < 0 || (s.shape.extent >= 0 && k >= s.shape.extent))
        unsupported("an initializer for an element past the end of its object", where);
    if ((size_t)k >= s.parts.size()) s.parts.resize((size_t)k + 1);
    InitSlot& p = s.parts[(size_t)k];
    if (p.shape.kind == InitShape::None) {
        CXType t;
        if (s.shape.kind == InitShape::Array) {
            t = clang_getArrayElementType(clang_getCanonicalType(s.shape.declared));
        } else {
            CXCursor decl = clang_getTypeDeclaration(clang_getCanonicalType(s.shape.declared));
            t = record_members(decl)[(size_t)k].type;
        }
        p.shape = init_shape(t);
        if (p.shape.kind == InitShape::Unsized)
            unsupported("an initializer of a flexible array member", where);
    }
    if (s.shape.kind == InitShape::Union && s.chosen != k) {
        // Another member of a union: what the earlier one set is gone.
        for (InitSlot& o : s.parts)
            if (&o != &p) forget(o, where);
        s.chosen = k;
    }
    return p;
}

// Whether evaluating c may change something: a call, an assignment, ++
// or --.
bool Parser::may_modify(CXCursor c) {
    if (clang_getCursorKind(c) == CXCursor_CallExpr) return true;
    static const std::set<std::string> ops = {
        "=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<=", ">>=", "++", "--"};
    for (const Token& t : tokens(c))
        if (ops.count(t.text)) return true;
    for (CXCursor x : children(c))
        if (may_modify(x)) return true;
    return false;
}

// What an initializer gave a slot before a designator gives it again: C
// lets the compiler leave the earlier expression unevaluated, which only
// matters where it changes something.
void Parser::forget(InitSlot& s, CXCursor where) {
    if (!clang_Cursor_isNull(s.value)) {
        if (may_modify(s.value))
            unsupported("an initializer with a side effect that a later designator overrides", where);
        s.value = clang_getNullCursor();
    }
    for (InitSlot& p : s.parts) forget(p, where);
    s.set = false;
    s.zero = false;
}

bool Parser::initializes_whole(CXCursor value, const InitShape& shape) {
    CXCursor b = bare(value);
    if (shape.kind == InitShape::Array)
        return clang_getCursorKind(b) == CXCursor_StringLiteral &&
            char_like(clang_getArrayElementType(clang_getCanonicalType(shape.declared)));
    if (shape.kind != InitShape::Struct && shape.kind != InitShape::Union) return false;
    CXType vt = clang_getCanonicalType(clang_getCursorType(value));
    if (vt.kind != CXType_Record) return false;
    return clang_equalCursors(
        clang_getCanonicalCursor(clang_getTypeDeclaration(vt)),
        clang_getCanonicalCursor(clang_getTypeDeclaration(clang_getCanonicalType(shape.declared))));
}

bool Parser::designated(CXCursor item) {
    if (clang_getCursorKind(item) != CXCursor_UnexposedExpr) return false;
    std::vector<CXCursor> ch = children(item);
    if (ch.size() < 2) return false;
    if (clang_getCursorKind(ch[0]) == CXCursor_MemberRef) return true;
    std::vector<Token> toks = tokens(item);
    return !toks.empty() && (toks[0].text == "." || toks[0].text == "[");
}

// Gives slot s the value of item (an expression, or a list in braces)
// and moves on to the next item; an expression for an aggregate that is
// not one of its type fills it, braces left out, from the items on.
void Parser::init_from(InitSlot& s, CXCursor value, const std::vector<CXCursor>& items, size_t& pos) {
    CXCursor b = bare(value);
    bool list = clang_getCursorKind(b) == CXCursor_InitListExpr;
    if (s.shape.kind == InitShape::Scalar) {
        // A scalar in braces ({x}) is the scalar.
        while (list) {
            std::vector<CXCursor> inner = children(b);
            if (inner.size() > 1) unsupported("more initializers than the scalar object takes", value);
            if (inner.empty()) break;
            value = inner[0];
            if (designated(value)) unsupported("a designator for a scalar object", value);
            b = bare(value);
            list = clang_getCursorKind(b) == CXCursor_InitListExpr;
        }
        forget(s, value);
        s.set = true;
        if (!list) s.value = value;
        pos++;
        return;
    }
    if (list) {
        forget(s, value);
        std::vector<CXCursor> inner = children(b);
        // A string in braces for an array of characters is the string.
        if (inner.size() == 1 && initializes_whole(inner[0], s.shape) && s.shape.kind == InitShape::Array) {
            s.set = true;
            s.value = inner[0];
            pos++;
            return;
        }
        s.written = true;
        s.set = true;
        // {0} for a structure is C's zero initializer: its members are all
        // written, so that the output draws no warning of a missing one
        // (kept as it is where they cannot be).
        if (s.shape.kind == InitShape::Struct && inner.size() == 1 && literal_zero(inner[0])) {
            s.rewritten = true;
            if (has_anonymous_member(s.shape)) {
                s.zero = true;
                pos++;
                return;
            }
        }
        size_t at = 0;
        fill(s, inner, at, true, 0);
        pos++;
        return;
    }
    if (initializes_whole(value, s.shape)) {
        forget(s, value);
        s.set = true;
        s.value = value;
        pos++;
        return;
    }
    // Braces left out: the slot takes as many items as its elements do.
    s.set = true;
    s.elided = true;
    fill(s, items, pos, false, 0, !clang_equalCursors(value, items[pos]));
}

// Fills aggregate s from items[pos] on, from its element k: all the items
// of its own braces, or, braces left out, as many as its elements take,
// up to a designator (which belongs to the enclosing braces). first_taken:
// the designators of items[pos] are taken already.
void Parser::fill(InitSlot& s, const std::vector<CXCursor>& items, size_t& pos, bool braced, long k,
                  bool first_taken) {
    if (!braced) s.rewritten = true;
    long n = s.shape.kind == InitShape::Union ? std::min<long>(s.shape.extent, 1) : s.shape.extent;
    while (pos < items.size()) {
        CXCursor item = items[pos];
        if (!first_taken && designated(item)) {
            if (!braced) return;
            s.rewritten = true;
            k = designate(s, item, items, pos);
            continue;
        }
        if (k >= n) {
            if (!braced) return;
            // The compiler takes them for a static object, as an extension.
            std::string flexible = k == n ? flexible_member(s.shape) : std::string();
            if (!flexible.empty())
                unsupported("elements given to the flexible array member " + flexible, item);
            unsupported("more initializers than the object takes", item);
        }
        CXCursor value = item;
        if (first_taken) {
            std::vector<CXCursor> ch = children(item);
            value = ch.back();
        }
        first_taken = false;
        InitSlot& p = init_part(s, k, item);
        init_from(p, value, items, pos);
        // Braces left out inside: this list is not the one written.
        if (p.elided) s.rewritten = true;
        k++;
    }
}

// The designators of item, then its value, into s; returns the element of
// s that comes next. After a designator that goes into an inner object,
// the items that follow fill that object on, from the element after the
// one designated, as if its braces were left out.
long Parser::designate(InitSlot& s, CXCursor item, const std::vector<CXCursor>& items, size_t& pos) {
    std::vector<CXCursor> ch = children(item);
    CXCursor value = ch.back();
    unsigned value_at = start_offset(value);
    for (const Token& t : tokens(item)) {
        if (t.start >= value_at) break;
        if (t.text == "...") unsupported("a designator of a range of elements ([a ... b])", item);
    }
    std::vector<InitSlot*> path{&s};
    std::vector<long> at;
    for (size_t d = 0; d + 1 < ch.size(); d++) {
        InitSlot& cur = *path.back();
        long k = -1;
        if (clang_getCursorKind(ch[d]) == CXCursor_MemberRef) {
            if (cur.shape.kind != InitShape::Struct && cur.shape.kind != InitShape::Union)
                unsupported("this designator", item);
            CXCursor field = clang_getCursorReferenced(ch[d]);
            CXCursor rec = clang_getTypeDeclaration(clang_getCanonicalType(cur.shape.declared));
            const std::vector<InitMember>& members = record_members(rec);
            // A member of an anonymous structure or union is reached
            // through the unnamed member that holds it.
            CXCursor anon = clang_getTypeDeclaration(clang_getCanonicalType(clang_getCursorType(field)));
            for (size_t m = 0; m < members.size() && k < 0; m++) {
                const InitMember& mem = members[m];
                bool match = mem.name.empty()
                    ? str(clang_getCursorSpelling(field)).empty() &&
                        clang_equalCursors(clang_getCanonicalCursor(mem.decl), clang_getCanonicalCursor(anon))
                    : clang_equalCursors(clang_getCanonicalCursor(mem.decl), clang_getCanonicalCursor(field));
                if (match) k = (long)m;
            }
            if (k < 0 && clang_getCanonicalType(clang_getCursorType(field)).kind == CXType_IncompleteArray)
                unsupported(
                    "elements given to the flexible array member " + str(clang_getCursorSpelling(field)),
                    item);
            if (k < 0) unsupported("a designator of the member " + str(clang_getCursorSpelling(field)), item);
        } else {
            if (cur.shape.kind != InitShape::Array) unsupported("this designator", item);
            // An integer constant expression: the compiler checked it.
            CXEvalResult ev = clang_Cursor_Evaluate(ch[d]);
            if (ev == nullptr) unsupported("an array designator that is not an integer constant", item);
            k = (long)clang_EvalResult_getAsLongLong(ev);
            clang_EvalResult_dispose(ev);
        }
        InitSlot& p = init_part(cur, k, item);
        p.set = true;
        cur.set = true;
        cur.rewritten = true;
        at.push_back(k);
        if (d + 2 < ch.size()) {
            if (p.shape.kind == InitShape::Scalar) unsupported("a designator into a scalar object", item);
            if (!clang_Cursor_isNull(p.value)) {
                // Parts of an object that an expression gave a value as a
                // whole: the rest of its value is kept by no list.
                std::string what = clang_getCursorKind(ch[d]) == CXCursor_MemberRef
                    ? "the member " + str(clang_getCursorSpelling(clang_getCursorReferenced(ch[d])))
                    : "an element";
                unsupported("a designator into " + what +
                                ", which an earlier element initializes as a whole (a string, a structure "
                                "value),",
                            item);
            }
            path.push_back(&p);
        }
    }
    InitSlot& target = init_part(*path.back(), at.back(), item);
    init_from(target, value, items, pos);
    // The objects the designators went into go on from the element after
    // the one designated; the first of them from the caller.
    for (size_t d = path.size(); d-- > 1;) fill(*path[d], items, pos, false, at[d] + 1);
    return at[0] + 1;
}

llnd* Parser::zero_initializer(const InitShape& shape, CXCursor where, int depth) {
    if (depth > 64) unsupported("an initializer nested this deeply", where);
    if (shape.kind == InitShape::Scalar) return int_const(INT_VAL, 0, t_int_);
    std::vector<llnd*> items;
    long n = shape.kind == InitShape::Struct ? shape.extent : std::min<long>(shape.extent, 1);
    InitSlot probe;
    probe.shape = shape;
    for (long k = 0; k < n; k++)
        items.push_back(zero_initializer(init_part(probe, k, where).shape, where, depth + 1));
    return expr(INIT_LIST, map_type(shape.declared, where, 0),
                items.empty() ? list_of_nothing(nullptr) : elist(items));
}

llnd* Parser::written_initializer(const InitSlot& s, CXCursor where, int depth, bool whole) {
    if (depth > 64) unsupported("an initializer nested this deeply", where);
    if (!clang_Cursor_isNull(s.value)) return expression(s.value, INIT_LIST);
    if (s.zero)
        return expr(INIT_LIST, map_type(s.shape.declared, where, 0), elist({int_const(INT_VAL, 0, t_int_)}));
    if (!s.set || s.shape.kind == InitShape::Scalar) return zero_initializer(s.shape, where, depth);
    long n = 0;
    if (s.shape.kind == InitShape::Union) {
        if (s.chosen > 0) {
            CXCursor rec = clang_getTypeDeclaration(clang_getCanonicalType(s.shape.declared));
            std::string name = record_members(rec)[(size_t)s.chosen].name;
            unsupported("an initializer of the union member " + (name.empty() ? "(anonymous)" : name) +
                            ", which is not its first,",
                        where);
        }
        n = s.parts.empty() ? 0 : 1;
    } else if (s.shape.kind == InitShape::Struct && (!s.written || s.rewritten || whole)) {
        // Every member: a structure's list that leaves members out draws a
        // warning that the original did not (nor does one inside a list
        // with designators).
        n = s.shape.extent;
    } else {
        for (size_t k = 0; k < s.parts.size(); k++)
            if (s.parts[k].set) n = (long)k + 1;
    }
    std::vector<llnd*> items;
    InitSlot probe;
    probe.shape = s.shape;
    for (long k = 0; k < n; k++) {
        if ((size_t)k < s.parts.size() && s.parts[(size_t)k].set)
            items.push_back(written_initializer(s.parts[(size_t)k], where, depth + 1, whole || s.rewritten));
        else
            items.push_back(zero_initializer(init_part(probe, k, where).shape, where, depth + 1));
    }
    return expr(INIT_LIST, map_type(s.shape.declared, where, 0),
                items.empty() ? list_of_nothing(nullptr) : elist(items));
}

// Whether a value of type t holds a floating value anywhere.
static bool holds_floating(CXType t, int depth) {
    t = clang_getCanonicalType(t);
    if (depth > 64) return true;
    switch (t.kind) {
        case CXType_Float:
        case CXType_Double:
        case CXType_LongDouble:
            return true;
        case CXType_ConstantArray:
        case CXType_IncompleteArray:
        case CXType_VariableArray:
            return holds_floating(clang_getArrayElementType(t), depth + 1);
        case CXType_Record:
            for (CXCursor f : children(clang_getTypeDeclaration(t)))
                if (clang_getCursorKind(f) == CXCursor_FieldDecl &&
                    holds_floating(clang_getCursorType(f), depth + 1))
                    return true;
            return false;
        default:
            return false;
    }
}

// Whether a list is written as the database holds it already: no
// designator, and every aggregate element in braces of its own or given
// whole. anonymous: whether a structure or union of it has an anonymous
// member.
bool Parser::written_whole(CXCursor list, const InitShape& shape, bool& anonymous, int depth) {
    if (depth > 64) return false;
    if (shape.kind == InitShape::Scalar || shape.kind == InitShape::Unsized) return false;
    if (has_anonymous_member(shape)) {
        // Kept as written only where no floating value is in the anonymous
        // member: the translator could not tell which elements are active.
        CXCursor decl = clang_getTypeDeclaration(clang_getCanonicalType(shape.declared));
        for (const InitMember& m : record_members(decl))
            if (m.name.empty() && holds_floating(m.type, depth)) return false;
        anonymous = true;
    }
    std::vector<CXCursor> items = children(list);
    if (shape.extent >= 0 && (long)items.size() > shape.extent) return false;
    if (shape.kind == InitShape::Union && items.size() > 1) return false;
    CXCursor rec = clang_getTypeDeclaration(clang_getCanonicalType(shape.declared));
    for (size_t k = 0; k < items.size(); k++) {
        if (designated(items[k])) return false;
        CXType t = shape.kind == InitShape::Array
            ? clang_getArrayElementType(clang_getCanonicalType(shape.declared))
            : record_members(rec)[k].type;
        InitShape part = init_shape(t);
        if (part.kind == InitShape::Scalar) continue;
        if (initializes_whole(items[k], part)) continue;
        if (clang_getCursorKind(items[k]) != CXCursor_InitListExpr) return false;
        if (!written_whole(items[k], part, anonymous, depth + 1)) return false;
    }
    return true;
}

// An initializer list of C: filled as C fills it, then written with all
// its braces, each element at its place.
llnd* Parser::initializer_list(CXCursor c) {
    InitSlot whole;
    whole.shape = init_shape(clang_getCursorType(c));
    // A list with an anonymous structure or union member, written whole, is
    // kept as written: the translator places its elements as they stand,
    // where the filling below could not name that member.
    bool anonymous = false;
    bool keep = written_whole(c, whole.shape, anonymous, 0) && anonymous;
    if (keep || whole.shape.kind == InitShape::Scalar || whole.shape.kind == InitShape::Unsized) {
        std::vector<llnd*> items;
        for (CXCursor x : children(c)) {
            if (designated(x)) unsupported("a designator for a scalar object", x);
            items.push_back(expression(x, INIT_LIST));
        }
        return expr(INIT_LIST, map_type(clang_getCursorType(c), c, 0),
                    items.empty() ? list_of_nothing(nullptr) : elist(items));
    }
    std::vector<CXCursor> items{c};
    size_t pos = 0;
    init_from(whole, c, items, pos);
    return written_initializer(whole, c, 0, false);
}

} // namespace c2pdb
