// Cursors: what they stand on, their kinds, names, places and the
// declarations they lead to. The part of the layer (cindex.h says why it
// exists) that answers c2pdb's questions about one cursor; each answer must
// be the shared library's, and the dumps that scripts/same-cursors and
// c2pdb_cindex_oracle compare hold every one that c2pdb asks (kind,
// spelling, location, extent, type, referenced and defining cursor).
#include "Kinds.h"

#include <limits.h>

using namespace clang;

namespace cindex {

// A cursor's data: [0] the node, [1] for a declaration whether it is not
// the first of its group (its extent then starts at its name), for a
// statement or attribute the declaration it is part of, for a reference
// the raw location; [2] the unit. xdata tells what [0] is.
static CXCursor make(CXCursorKind kind, Holds h, const void* a, const void* b, TU* tu) {
    CXCursor c;
    c.kind = kind;
    c.xdata = (int)h;
    c.data[0] = a;
    c.data[1] = b;
    c.data[2] = tu;
    return c;
}

Holds holds(CXCursor c) { return (Holds)c.xdata; }
TU* unit_of(CXCursor c) { return static_cast<TU*>(const_cast<void*>(c.data[2])); }
const Decl* decl_of(CXCursor c) {
    return holds(c) == Holds::Decl || holds(c) == Holds::Unit ? static_cast<const Decl*>(c.data[0]) : nullptr;
}
const Stmt* stmt_of(CXCursor c) {
    return holds(c) == Holds::Stmt ? static_cast<const Stmt*>(c.data[0]) : nullptr;
}
const Attr* attr_of(CXCursor c) {
    return holds(c) == Holds::Attr ? static_cast<const Attr*>(c.data[0]) : nullptr;
}
const CXXBaseSpecifier* base_of(CXCursor c) {
    return holds(c) == Holds::Base ? static_cast<const CXXBaseSpecifier*>(c.data[0]) : nullptr;
}
const NamedDecl* ref_decl(CXCursor c) {
    return holds(c) == Holds::Ref ? static_cast<const NamedDecl*>(c.data[0]) : nullptr;
}
SourceLocation ref_loc(CXCursor c) {
    return SourceLocation::getFromRawEncoding((unsigned)(uintptr_t)c.data[1]);
}

// The interface's null cursor is an invalid one of the kind InvalidFile.
CXCursor null_cursor() { return invalid_cursor(CXCursor_InvalidFile); }
CXCursor invalid_cursor(CXCursorKind k) { return make(k, Holds::Nothing, nullptr, nullptr, nullptr); }

static CXCursorKind decl_kind(const Decl* d) {
    CXCursorKind k = kinds().decls.get(d->getKind(), CXCursor_UnexposedDecl);
    // Every record is a struct in the table; its tag tells which it is.
    if (k == CXCursor_StructDecl) {
        TagTypeKind tag = cast<RecordDecl>(d)->getTagKind();
        if (tag == TTK_Union) return CXCursor_UnionDecl;
        if (tag == TTK_Class) return CXCursor_ClassDecl;
    }
    return k;
}

CXCursor decl_cursor(const Decl* d, TU* tu) {
    if (d == nullptr) return null_cursor();
    CXCursorKind k = decl_kind(d);
    return make(k, k == CXCursor_TranslationUnit ? Holds::Unit : Holds::Decl, d, nullptr, tu);
}

CXCursor unit_cursor(TU* tu) { return decl_cursor(tu->context().getTranslationUnitDecl(), tu); }

static CXCursorKind stmt_kind(const Stmt* s) {
    return kinds().stmts.get(s->getStmtClass(),
                             isa<Expr>(s) ? CXCursor_UnexposedExpr : CXCursor_UnexposedStmt);
}

CXCursor stmt_cursor(const Stmt* s, const Decl* parent, TU* tu) {
    if (s == nullptr) return null_cursor();
    // A constant expression (the node the compiler wraps around a value it
    // must know while compiling: a case label, an array bound) stands for
    // the expression it holds.
    while (const auto* ce = dyn_cast<ConstantExpr>(s)) s = ce->getSubExpr();
    return make(stmt_kind(s), Holds::Stmt, s, parent, tu);
}

static CXCursorKind attr_kind(const Attr* a) {
    return kinds().attrs.get(a->getKind(), CXCursor_UnexposedAttr);
}

CXCursor attr_cursor(const Attr* a, const Decl* parent, TU* tu) {
    return make(attr_kind(a), Holds::Attr, a, parent, tu);
}

CXCursor ref_cursor(CXCursorKind kind, const NamedDecl* d, SourceLocation loc, TU* tu) {
    if (d == nullptr) return null_cursor();
    return make(kind, Holds::Ref, d, (const void*)(uintptr_t)loc.getRawEncoding(), tu);
}

CXCursor overload_cursor(const OverloadExpr* e, TU* tu) {
    return make(CXCursor_OverloadedDeclRef, Holds::Overload, e,
                (const void*)(uintptr_t)e->getNameLoc().getRawEncoding(), tu);
}

CXCursor base_cursor(const CXXBaseSpecifier* b, TU* tu) {
    return make(CXCursor_CXXBaseSpecifier, Holds::Base, b, nullptr, tu);
}

// A declaration cursor not first in its declaration group: its extent
// starts at its own name (int a, *b: b's at b), not at the group's type.
CXCursor later_in_group(CXCursor c) {
    if (holds(c) == Holds::Decl) c.data[1] = (const void*)1;
    return c;
}

// The declaration an expression names, through the casts the compiler put
// in and a call's callee.
static const Decl* decl_of_expr(const Expr* e) {
    if (e == nullptr) return nullptr;
    if (const auto* ic = dyn_cast<ImplicitCastExpr>(e)) return decl_of_expr(ic->getSubExpr());
    if (const auto* r = dyn_cast<DeclRefExpr>(e)) return r->getDecl();
    if (const auto* m = dyn_cast<MemberExpr>(e)) return m->getMemberDecl();
    if (const auto* p = dyn_cast<PseudoObjectExpr>(e)) return decl_of_expr(p->getSyntacticForm());
    if (const auto* call = dyn_cast<CallExpr>(e)) return decl_of_expr(call->getCallee());
    if (const auto* ce = dyn_cast<CXXConstructExpr>(e))
        if (!ce->isElidable()) return ce->getConstructor();
    if (const auto* ic = dyn_cast<CXXInheritedCtorInitExpr>(e)) return ic->getConstructor();
    if (const auto* sp = dyn_cast<SizeOfPackExpr>(e))
        if (isa<ValueDecl>(sp->getPack())) return sp->getPack();
    return nullptr;
}

static std::string decl_spelling(const Decl* d) {
    const auto* nd = dyn_cast_or_null<NamedDecl>(d);
    if (nd == nullptr || isa<UsingDirectiveDecl>(d)) return "";
    // A plain name prints as itself; a stream is set up only for the others.
    if (const IdentifierInfo* id = nd->getIdentifier()) return id->getName().str();
    std::string s;
    llvm::raw_string_ostream os(s);
    nd->printName(os);
    return os.str();
}

// A cursor's extent as the compiler's node gives it (its end the start of
// the last token); make_range turns it into the interface's.
static SourceRange raw_extent(CXCursor c) {
    switch (holds(c)) {
        case Holds::Decl: {
            const Decl* d = decl_of(c);
            SourceRange r = d->getSourceRange();
            if (c.data[1] != nullptr)
                if (const auto* vd = dyn_cast<VarDecl>(d)) r.setBegin(vd->getLocation());
            return r;
        }
        case Holds::Stmt:
            return stmt_of(c)->getSourceRange();
        case Holds::Attr:
            return attr_of(c)->getRange();
        case Holds::Ref:
        case Holds::Overload:
            return SourceRange(ref_loc(c), ref_loc(c));
        case Holds::Base:
            return base_of(c)->getSourceRange();
        case Holds::Unit: {
            SourceManager& sm = unit_of(c)->sources();
            FileID f = sm.getMainFileID();
            return SourceRange(sm.getLocForStartOfFile(f), sm.getLocForEndOfFile(f));
        }
        default:
            return SourceRange();
    }
}

// Where an expression's cursor is: through implicit casts, at the name of
// a member or of a named declaration, at the expression's start otherwise.
static SourceLocation expr_location(const Expr* e) {
    if (const auto* ic = dyn_cast<ImplicitCastExpr>(e)) return expr_location(ic->getSubExpr());
    if (const auto* m = dyn_cast<MemberExpr>(e)) return m->getMemberLoc();
    if (const auto* r = dyn_cast<DeclRefExpr>(e)) return r->getLocation();
    if (const auto* p = dyn_cast<SizeOfPackExpr>(e)) return p->getPackLoc();
    return e->getBeginLoc();
}

} // namespace cindex

using namespace cindex;

extern "C" {

CXCursor clang_getNullCursor(void) { return null_cursor(); }
int clang_Cursor_isNull(CXCursor c) { return holds(c) == Holds::Nothing && c.kind == CXCursor_InvalidFile; }

unsigned clang_equalCursors(CXCursor a, CXCursor b) {
    // Whether a declaration is first in its group is no part of its identity.
    if (holds(a) == Holds::Decl) a.data[1] = nullptr;
    if (holds(b) == Holds::Decl) b.data[1] = nullptr;
    return a.kind == b.kind && a.data[0] == b.data[0] && a.data[1] == b.data[1] && a.data[2] == b.data[2];
}

// Equal cursors hash alike: the group mark is left out here too.
unsigned clang_hashCursor(CXCursor c) {
    const void* d1 = holds(c) == Holds::Decl ? nullptr : c.data[1];
    size_t h = std::hash<const void*>()(c.data[0]) * 31 + std::hash<const void*>()(d1);
    return (unsigned)(h ^ (h >> 32) ^ (unsigned)c.kind);
}

enum CXCursorKind clang_getCursorKind(CXCursor c) { return c.kind; }

unsigned clang_isDeclaration(enum CXCursorKind k) {
    return (k >= CXCursor_FirstDecl && k <= CXCursor_LastDecl) ||
        (k >= CXCursor_FirstExtraDecl && k <= CXCursor_LastExtraDecl);
}
unsigned clang_isExpression(enum CXCursorKind k) { return k >= CXCursor_FirstExpr && k <= CXCursor_LastExpr; }
unsigned clang_isStatement(enum CXCursorKind k) { return k >= CXCursor_FirstStmt && k <= CXCursor_LastStmt; }
unsigned clang_isAttribute(enum CXCursorKind k) { return k >= CXCursor_FirstAttr && k <= CXCursor_LastAttr; }
unsigned clang_isReference(enum CXCursorKind k) { return k >= CXCursor_FirstRef && k <= CXCursor_LastRef; }
unsigned clang_isInvalid(enum CXCursorKind k) {
    return k >= CXCursor_FirstInvalid && k <= CXCursor_LastInvalid;
}
unsigned clang_isTranslationUnit(enum CXCursorKind k) { return k == CXCursor_TranslationUnit; }

unsigned clang_isInvalidDeclaration(CXCursor c) {
    const Decl* d = holds(c) == Holds::Decl ? decl_of(c) : nullptr;
    return d != nullptr && d->isInvalidDecl();
}

CXString clang_getCursorSpelling(CXCursor c) {
    TU* tu = unit_of(c);
    switch (holds(c)) {
        case Holds::Unit:
            return make_string(tu->unit->getOriginalSourceFileName().str());
        case Holds::Decl:
            return make_string(decl_spelling(decl_of(c)));
        case Holds::Ref: {
            const NamedDecl* d = ref_decl(c);
            if (c.kind == CXCursor_TypeRef)
                if (const auto* td = dyn_cast<TypeDecl>(d))
                    return make_string(tu->context().getTypeDeclType(td).getAsString());
            return make_string(d->getNameAsString());
        }
        case Holds::Base:
            return make_string(base_of(c)->getType().getAsString());
        case Holds::Overload:
            return make_string(static_cast<const OverloadExpr*>(c.data[0])->getName().getAsString());
        case Holds::Stmt: {
            // A label its name, a string literal its text as written again
            // (quotes and escapes), an expression the name of what it
            // refers to.
            const Stmt* s = stmt_of(c);
            if (const auto* l = dyn_cast<LabelStmt>(s)) return make_string(l->getName());
            if (const auto* sl = dyn_cast<StringLiteral>(s)) {
                std::string out;
                llvm::raw_string_ostream os(out);
                sl->outputString(os);
                return make_string(os.str());
            }
            if (const auto* e = dyn_cast<Expr>(s))
                if (const Decl* d = decl_of_expr(e)) return make_string(decl_spelling(d));
            return make_string("");
        }
        case Holds::Attr: {
            const Attr* a = attr_of(c);
            if (const auto* an = dyn_cast<AnnotateAttr>(a)) return make_string(an->getAnnotation().str());
            if (const auto* al = dyn_cast<AsmLabelAttr>(a)) return make_string(al->getLabel().str());
            if (const auto* v = dyn_cast<VisibilityAttr>(a))
                return make_string(VisibilityAttr::ConvertVisibilityTypeToStr(v->getVisibility()));
            return make_string("");
        }
        default:
            return make_string("");
    }
}

CXSourceLocation clang_getCursorLocation(CXCursor c) {
    TU* tu = unit_of(c);
    switch (holds(c)) {
        case Holds::Decl:
            return make_location(tu, decl_of(c)->getLocation());
        case Holds::Stmt: {
            const Stmt* s = stmt_of(c);
            if (const auto* e = dyn_cast<Expr>(s)) return make_location(tu, expr_location(e));
            return make_location(tu, s->getBeginLoc());
        }
        case Holds::Attr:
            return make_location(tu, attr_of(c)->getLocation());
        case Holds::Ref:
        case Holds::Overload:
            return make_location(tu, ref_loc(c));
        case Holds::Base:
            return make_location(tu, base_of(c)->getBaseTypeLoc());
        default:
            return clang_getNullLocation();
    }
}

CXSourceRange clang_getCursorExtent(CXCursor c) {
    SourceRange r = raw_extent(c);
    if (r.isInvalid()) return clang_getNullRange();
    return make_range(unit_of(c), r);
}

// The cursor a cursor refers to: a reference's or an expression's
// declaration, a goto's label, a using-declaration's overload set; a
// declaration refers to itself.
CXCursor clang_getCursorReferenced(CXCursor c) {
    TU* tu = unit_of(c);
    switch (holds(c)) {
        case Holds::Decl:
            if (const auto* u = dyn_cast<UsingDecl>(decl_of(c)))
                return ref_cursor(CXCursor_OverloadedDeclRef, u, u->getLocation(), tu);
            return c;
        case Holds::Stmt: {
            const Stmt* s = stmt_of(c);
            if (const auto* e = dyn_cast<Expr>(s)) {
                if (const Decl* d = decl_of_expr(e)) return decl_cursor(d, tu);
                if (const auto* ov = dyn_cast<OverloadExpr>(e)) return overload_cursor(ov, tu);
                return null_cursor();
            }
            if (const auto* g = dyn_cast<GotoStmt>(s))
                if (const LabelDecl* l = g->getLabel())
                    if (const LabelStmt* ls = l->getStmt())
                        return stmt_cursor(ls, static_cast<const Decl*>(c.data[1]), tu);
            return null_cursor();
        }
        case Holds::Ref:
            if (c.kind == CXCursor_LabelRef) {
                if (const auto* l = dyn_cast<LabelDecl>(ref_decl(c)))
                    if (l->getStmt() != nullptr) return stmt_cursor(l->getStmt(), nullptr, tu);
                return null_cursor();
            }
            if (c.kind == CXCursor_OverloadedDeclRef) return c;
            return decl_cursor(ref_decl(c), tu);
        case Holds::Overload:
            return c;
        case Holds::Base:
            return clang_getTypeDeclaration(make_type(base_of(c)->getType(), tu));
        default:
            return null_cursor();
    }
}

// The defining declaration of what a cursor names, or the null cursor when
// the unit has none (a prototype, an extern object, an incomplete struct);
// a parameter is its own definition.
CXCursor clang_getCursorDefinition(CXCursor c) {
    TU* tu = unit_of(c);
    if (holds(c) == Holds::Stmt || holds(c) == Holds::Ref || holds(c) == Holds::Base) {
        if (holds(c) == Holds::Stmt && !isa<Expr>(stmt_of(c))) return null_cursor();
        c = clang_getCursorReferenced(c);
        if (holds(c) != Holds::Decl) return holds(c) == Holds::Stmt ? c : null_cursor();
    }
    if (holds(c) == Holds::Unit) return c;
    if (holds(c) != Holds::Decl) return null_cursor();
    const Decl* d = decl_of(c);
    if (const auto* u = dyn_cast<UsingDecl>(d))
        return ref_cursor(CXCursor_OverloadedDeclRef, u, u->getLocation(), tu);
    if (const auto* fr = dyn_cast<FriendDecl>(d)) {
        if (const NamedDecl* f = fr->getFriendDecl()) return clang_getCursorDefinition(decl_cursor(f, tu));
        return null_cursor();
    }
    if (const auto* ud = dyn_cast<UsingDirectiveDecl>(d)) return decl_cursor(ud->getNominatedNamespace(), tu);
    if (const auto* na = dyn_cast<NamespaceAliasDecl>(d)) return decl_cursor(na->getNamespace(), tu);
    if (isa<UnresolvedUsingValueDecl>(d) || isa<UnresolvedUsingTypenameDecl>(d)) return null_cursor();
    if (const auto* us = dyn_cast<UsingShadowDecl>(d))
        return clang_getCursorDefinition(decl_cursor(us->getTargetDecl(), tu));
    if (const auto* t = dyn_cast<TagDecl>(d)) {
        if (const TagDecl* def = t->getDefinition()) return decl_cursor(def, tu);
        return null_cursor();
    }
    if (const auto* f = dyn_cast<FunctionDecl>(d)) {
        const FunctionDecl* def = nullptr;
        if (f->getBody(def)) return decl_cursor(def, tu);
        return null_cursor();
    }
    if (isa<ParmVarDecl>(d)) return c;
    if (const auto* v = dyn_cast<VarDecl>(d)) {
        if (const VarDecl* def = v->getDefinition()) return decl_cursor(def, tu);
        return null_cursor();
    }
    if (const auto* ft = dyn_cast<FunctionTemplateDecl>(d)) {
        const FunctionDecl* def = nullptr;
        if (ft->getTemplatedDecl()->getBody(def)) return decl_cursor(def->getDescribedFunctionTemplate(), tu);
        return null_cursor();
    }
    if (const auto* ct = dyn_cast<ClassTemplateDecl>(d)) {
        if (const RecordDecl* def = ct->getTemplatedDecl()->getDefinition())
            return decl_cursor(cast<CXXRecordDecl>(def)->getDescribedClassTemplate(), tu);
        return null_cursor();
    }
    return c;
}

unsigned clang_isCursorDefinition(CXCursor c) {
    if (!clang_isDeclaration(c.kind)) return 0;
    // A declaration after the first of its group is not its own
    // definition's cursor.
    CXCursor d = clang_getCursorDefinition(c);
    return d.kind == c.kind && d.data[0] == c.data[0] && d.data[1] == c.data[1] && d.data[2] == c.data[2];
}

CXCursor clang_getCanonicalCursor(CXCursor c) {
    if (holds(c) != Holds::Decl) return c;
    return decl_cursor(decl_of(c)->getCanonicalDecl(), unit_of(c));
}

// A declaration that a template describes stands for the template.
static CXCursor template_or_decl(const Decl* d, TU* tu) {
    if (const auto* f = dyn_cast<FunctionDecl>(d))
        if (const FunctionTemplateDecl* t = f->getDescribedFunctionTemplate()) return decl_cursor(t, tu);
    if (const auto* r = dyn_cast<CXXRecordDecl>(d))
        if (const ClassTemplateDecl* t = r->getDescribedClassTemplate()) return decl_cursor(t, tu);
    return decl_cursor(d, tu);
}

// The declaration a declaration belongs to (its context, not where it is
// written), or, for a statement, the declaration it was found in.
CXCursor clang_getCursorSemanticParent(CXCursor c) {
    TU* tu = unit_of(c);
    if (holds(c) == Holds::Decl) {
        const DeclContext* dc = decl_of(c)->getDeclContext();
        if (dc == nullptr) return null_cursor();
        return template_or_decl(cast<Decl>(dc), tu);
    }
    if (holds(c) == Holds::Stmt && c.data[1] != nullptr)
        return decl_cursor(static_cast<const Decl*>(c.data[1]), tu);
    return null_cursor();
}

int clang_Cursor_getNumArguments(CXCursor c) {
    if (const auto* f = dyn_cast_or_null<FunctionDecl>(holds(c) == Holds::Decl ? decl_of(c) : nullptr))
        return (int)f->getNumParams();
    if (const auto* call = dyn_cast_or_null<CallExpr>(stmt_of(c))) return (int)call->getNumArgs();
    if (const auto* ce = dyn_cast_or_null<CXXConstructExpr>(stmt_of(c))) return (int)ce->getNumArgs();
    return -1;
}

CXCursor clang_Cursor_getArgument(CXCursor c, unsigned i) {
    TU* tu = unit_of(c);
    if (const auto* f = dyn_cast_or_null<FunctionDecl>(holds(c) == Holds::Decl ? decl_of(c) : nullptr)) {
        if (i < f->getNumParams()) return decl_cursor(f->getParamDecl(i), tu);
        return null_cursor();
    }
    if (const auto* call = dyn_cast_or_null<CallExpr>(stmt_of(c))) {
        if (i < call->getNumArgs())
            return stmt_cursor(call->getArg(i), static_cast<const Decl*>(c.data[1]), tu);
        return null_cursor();
    }
    if (const auto* ce = dyn_cast_or_null<CXXConstructExpr>(stmt_of(c))) {
        if (i < ce->getNumArgs()) return stmt_cursor(ce->getArg(i), static_cast<const Decl*>(c.data[1]), tu);
        return null_cursor();
    }
    return null_cursor();
}

enum CX_StorageClass clang_Cursor_getStorageClass(CXCursor c) {
    const Decl* d = holds(c) == Holds::Decl ? decl_of(c) : nullptr;
    StorageClass sc;
    if (const auto* f = dyn_cast_or_null<FunctionDecl>(d))
        sc = f->getStorageClass();
    else if (const auto* v = dyn_cast_or_null<VarDecl>(d))
        sc = v->getStorageClass();
    else
        return CX_SC_Invalid;
    return kinds().storage.get(sc, CX_SC_Invalid);
}

unsigned clang_Cursor_isBitField(CXCursor c) {
    const auto* f = dyn_cast_or_null<FieldDecl>(holds(c) == Holds::Decl ? decl_of(c) : nullptr);
    return f != nullptr && f->isBitField();
}

int clang_getFieldDeclBitWidth(CXCursor c) {
    const auto* f = dyn_cast_or_null<FieldDecl>(holds(c) == Holds::Decl ? decl_of(c) : nullptr);
    if (f != nullptr && f->isBitField()) return (int)f->getBitWidthValue(unit_of(c)->context());
    return -1;
}

// A tag named through a typedef (typedef struct { ... } T;) is not
// anonymous.
unsigned clang_Cursor_isAnonymous(CXCursor c) {
    const Decl* d = holds(c) == Holds::Decl ? decl_of(c) : nullptr;
    if (const auto* ns = dyn_cast_or_null<NamespaceDecl>(d)) return ns->isAnonymousNamespace();
    if (const auto* t = dyn_cast_or_null<TagDecl>(d))
        return t->getTypedefNameForAnonDecl() == nullptr && t->getIdentifier() == nullptr;
    return 0;
}

// LLONG_MIN: the interface's answer for a cursor that is no enumerator.
long long clang_getEnumConstantDeclValue(CXCursor c) {
    if (const auto* e = dyn_cast_or_null<EnumConstantDecl>(holds(c) == Holds::Decl ? decl_of(c) : nullptr))
        return e->getInitVal().getSExtValue();
    return LLONG_MIN;
}

enum CXTLSKind clang_getCursorTLSKind(CXCursor c) {
    if (const auto* v = dyn_cast_or_null<VarDecl>(holds(c) == Holds::Decl ? decl_of(c) : nullptr)) {
        switch (v->getTLSKind()) {
            case VarDecl::TLS_None:
                return CXTLS_None;
            case VarDecl::TLS_Dynamic:
                return CXTLS_Dynamic;
            case VarDecl::TLS_Static:
                return CXTLS_Static;
        }
    }
    return CXTLS_None;
}

enum CX_CXXAccessSpecifier clang_getCXXAccessSpecifier(CXCursor c) {
    AccessSpecifier as = AS_none;
    if (const CXXBaseSpecifier* b = base_of(c))
        as = b->getAccessSpecifier();
    else if (const Decl* d = decl_of(c))
        as = d->getAccess();
    switch (as) {
        case AS_public:
            return CX_CXXPublic;
        case AS_protected:
            return CX_CXXProtected;
        case AS_private:
            return CX_CXXPrivate;
        case AS_none:
            return CX_CXXInvalidAccessSpecifier;
    }
    return CX_CXXInvalidAccessSpecifier;
}

static const CXXMethodDecl* method_of(CXCursor c) {
    const Decl* d = holds(c) == Holds::Decl ? decl_of(c) : nullptr;
    return d ? dyn_cast_or_null<CXXMethodDecl>(d->getAsFunction()) : nullptr;
}

unsigned clang_CXXMethod_isVirtual(CXCursor c) {
    const CXXMethodDecl* m = method_of(c);
    return m != nullptr && m->isVirtual();
}
unsigned clang_CXXMethod_isStatic(CXCursor c) {
    const CXXMethodDecl* m = method_of(c);
    return m != nullptr && m->isStatic();
}
unsigned clang_CXXMethod_isConst(CXCursor c) {
    const CXXMethodDecl* m = method_of(c);
    return m != nullptr && m->getMethodQualifiers().hasConst();
}
unsigned clang_CXXMethod_isDefaulted(CXCursor c) {
    const CXXMethodDecl* m = method_of(c);
    return m != nullptr && m->isDefaulted();
}
unsigned clang_CXXConstructor_isCopyConstructor(CXCursor c) {
    const auto* k = dyn_cast_or_null<CXXConstructorDecl>(method_of(c));
    return k != nullptr && k->isCopyConstructor();
}
unsigned clang_CXXConstructor_isMoveConstructor(CXCursor c) {
    const auto* k = dyn_cast_or_null<CXXConstructorDecl>(method_of(c));
    return k != nullptr && k->isMoveConstructor();
}
unsigned clang_CXXConstructor_isDefaultConstructor(CXCursor c) {
    const auto* k = dyn_cast_or_null<CXXConstructorDecl>(method_of(c));
    return k != nullptr && k->isDefaultConstructor();
}

// The declarations a using-declaration brings in, or those an unresolved
// name may mean.
unsigned clang_getNumOverloadedDecls(CXCursor c) {
    if (c.kind != CXCursor_OverloadedDeclRef) return 0;
    if (holds(c) == Holds::Overload) return static_cast<const OverloadExpr*>(c.data[0])->getNumDecls();
    if (const auto* u = holds(c) == Holds::Ref ? dyn_cast<UsingDecl>(ref_decl(c)) : nullptr)
        return u->shadow_size();
    return 0;
}
CXCursor clang_getOverloadedDecl(CXCursor c, unsigned index) {
    if (index >= clang_getNumOverloadedDecls(c)) return null_cursor();
    TU* tu = unit_of(c);
    if (holds(c) == Holds::Overload) {
        auto it = static_cast<const OverloadExpr*>(c.data[0])->decls_begin();
        std::advance(it, index);
        return decl_cursor(*it, tu);
    }
    auto it = cast<UsingDecl>(ref_decl(c))->shadow_begin();
    std::advance(it, index);
    return decl_cursor((*it)->getTargetDecl(), tu);
}
unsigned clang_CXXField_isMutable(CXCursor c) {
    const auto* f = dyn_cast_or_null<FieldDecl>(holds(c) == Holds::Decl ? decl_of(c) : nullptr);
    return f != nullptr && f->isMutable();
}
unsigned clang_EnumDecl_isScoped(CXCursor c) {
    const auto* e = dyn_cast_or_null<EnumDecl>(holds(c) == Holds::Decl ? decl_of(c) : nullptr);
    return e != nullptr && e->isScoped();
}

} // extern "C"

namespace {
// What clang_Cursor_Evaluate found: an integer, signed or not.
struct Evaluated {
    bool is_unsigned = false;
    unsigned long long u = 0;
    long long s = 0;
};
} // namespace

extern "C" {

// A variable's initializer, a compound statement's last statement, or an
// expression, evaluated as a constant; null when it is none or its value is
// neither an integer nor a floating number. c2pdb reads integers only (a
// literal's value, an array designator's index): a floating value gives a
// result whose integer readings are 0.
CXEvalResult clang_Cursor_Evaluate(CXCursor c) {
    const Expr* e = nullptr;
    if (const auto* v = dyn_cast_or_null<VarDecl>(holds(c) == Holds::Decl ? decl_of(c) : nullptr))
        e = v->getInit();
    else if (const auto* cs = dyn_cast_or_null<CompoundStmt>(stmt_of(c))) {
        if (!cs->body_empty()) e = dyn_cast<Expr>(cs->body_back());
    } else
        e = dyn_cast_or_null<Expr>(stmt_of(c));
    if (e == nullptr) return nullptr;
    e = e->IgnoreParens();
    if (e->isValueDependent()) return nullptr;
    Expr::EvalResult er;
    if (!e->EvaluateAsRValue(er, unit_of(c)->context()) || !(er.Val.isInt() || er.Val.isFloat()))
        return nullptr;
    auto* r = new Evaluated;
    if (er.Val.isFloat()) return r;
    const llvm::APSInt& v = er.Val.getInt();
    if (v.isUnsigned()) {
        r->is_unsigned = true;
        r->u = v.getZExtValue();
    } else {
        r->s = v.getExtValue();
    }
    return r;
}

unsigned long long clang_EvalResult_getAsUnsigned(CXEvalResult e) {
    auto* r = static_cast<Evaluated*>(e);
    return r->is_unsigned ? r->u : (unsigned long long)r->s;
}
long long clang_EvalResult_getAsLongLong(CXEvalResult e) {
    auto* r = static_cast<Evaluated*>(e);
    return r->is_unsigned ? (long long)r->u : r->s;
}
void clang_EvalResult_dispose(CXEvalResult e) { delete static_cast<Evaluated*>(e); }

} // extern "C"
