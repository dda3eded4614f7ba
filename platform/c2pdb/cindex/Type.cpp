// Types: their kinds, spellings, parts and layout. The part of the layer
// (cindex.h says why it exists) that c2pdb maps the database's types from;
// every cursor's type, two levels of its parts deep, is in the dumps that
// scripts/same-cursors and c2pdb_cindex_oracle compare with the shared
// library's.
#include "Kinds.h"

#include "clang/AST/RecordLayout.h"

using namespace clang;

namespace cindex {

static CXTypeKind builtin_kind(const BuiltinType* b) {
    return kinds().builtins.get(b->getKind(), CXType_Unexposed);
}

static CXTypeKind type_kind(QualType t) {
    const Type* tp = t.getTypePtrOrNull();
    if (tp == nullptr) return CXType_Invalid;
    if (const auto* b = dyn_cast<BuiltinType>(tp)) return builtin_kind(b);
    return kinds().types.get(tp->getTypeClass(), CXType_Unexposed);
}

// A type is made from the compiler's type with its qualifiers: const and
// volatile are read from it directly (clang_isConstQualifiedType), and
// clang_equalTypes compares the two words.
CXType make_type(QualType t, TU* tu) {
    if (tu != nullptr && !t.isNull()) {
        // Attributes, parentheses and decay do not change what a type is.
        if (const auto* a = t->getAs<AttributedType>()) return make_type(a->getEquivalentType(), tu);
        if (const auto* p = t->getAs<ParenType>()) return make_type(p->getInnerType(), tu);
        if (const auto* d = t->getAs<DecayedType>()) return make_type(d->getOriginalType(), tu);
    }
    CXType r;
    r.kind = type_kind(t);
    r.data[0] = r.kind == CXType_Invalid ? nullptr : t.getAsOpaquePtr();
    r.data[1] = tu;
    return r;
}

QualType qual_type(CXType t) { return QualType::getFromOpaquePtr(t.data[0]); }

static TU* type_unit(CXType t) { return static_cast<TU*>(t.data[1]); }

} // namespace cindex

using namespace cindex;

extern "C" {

CXType clang_getCursorType(CXCursor c) {
    TU* tu = unit_of(c);
    CXType invalid = make_type(QualType(), tu);
    switch (holds(c)) {
        case Holds::Decl: {
            const Decl* d = decl_of(c);
            ASTContext& ctx = tu->context();
            if (const auto* td = dyn_cast<TypeDecl>(d)) return make_type(ctx.getTypeDeclType(td), tu);
            // The declaration's type, not as written: a library function's
            // declaration has the type of the compiler's own.
            if (const auto* vd = dyn_cast<ValueDecl>(d)) return make_type(vd->getType(), tu);
            if (const auto* ft = dyn_cast<FunctionTemplateDecl>(d))
                return make_type(ft->getTemplatedDecl()->getType(), tu);
            return invalid;
        }
        case Holds::Stmt:
            if (const auto* e = dyn_cast<Expr>(stmt_of(c))) return make_type(e->getType(), tu);
            return invalid;
        case Holds::Ref:
            if (c.kind == CXCursor_TypeRef)
                if (const auto* td = dyn_cast<TypeDecl>(ref_decl(c)))
                    return make_type(tu->context().getTypeDeclType(td), tu);
            if (c.kind == CXCursor_MemberRef || c.kind == CXCursor_VariableRef)
                if (const auto* vd = dyn_cast<ValueDecl>(ref_decl(c))) return make_type(vd->getType(), tu);
            return invalid;
        case Holds::Base:
            return make_type(base_of(c)->getType(), tu);
        default:
            return invalid;
    }
}

// The type as the compiler prints it in the unit's language.
CXString clang_getTypeSpelling(CXType t) {
    QualType q = qual_type(t);
    TU* tu = type_unit(t);
    if (q.isNull() || tu == nullptr) return make_string("");
    std::string s;
    llvm::raw_string_ostream os(s);
    PrintingPolicy pp(tu->context().getLangOpts());
    q.print(os, pp);
    return make_string(os.str());
}

unsigned clang_equalTypes(CXType a, CXType b) { return a.data[0] == b.data[0] && a.data[1] == b.data[1]; }

CXType clang_getCanonicalType(CXType t) {
    if (t.kind == CXType_Invalid) return t;
    return make_type(type_unit(t)->context().getCanonicalType(qual_type(t)), type_unit(t));
}

// The qualifiers of this level only: a typedef of a const type is not
// const here (its canonical type is).
unsigned clang_isConstQualifiedType(CXType t) {
    QualType q = qual_type(t);
    return !q.isNull() && q.isLocalConstQualified();
}
unsigned clang_isVolatileQualifiedType(CXType t) {
    QualType q = qual_type(t);
    return !q.isNull() && q.isLocalVolatileQualified();
}

// What a pointer, reference or member pointer points to, through an
// elaborated name (struct s *) or a deduced type; invalid for other types.
CXType clang_getPointeeType(CXType t) {
    QualType q = qual_type(t);
    const Type* tp = q.getTypePtrOrNull();
    QualType r;
    while (tp != nullptr) {
        if (const auto* p = dyn_cast<PointerType>(tp))
            r = p->getPointeeType();
        else if (const auto* bp = dyn_cast<BlockPointerType>(tp))
            r = bp->getPointeeType();
        else if (const auto* rf = dyn_cast<ReferenceType>(tp))
            r = rf->getPointeeType();
        else if (const auto* op = dyn_cast<ObjCObjectPointerType>(tp))
            r = op->getPointeeType();
        else if (const auto* mp = dyn_cast<MemberPointerType>(tp))
            r = mp->getPointeeType();
        else if (const auto* el = dyn_cast<ElaboratedType>(tp)) {
            tp = el->getNamedType().getTypePtrOrNull();
            continue;
        } else if (const auto* dt = dyn_cast<DeducedType>(tp)) {
            // An auto not deduced yet is its own pointee.
            tp = dt->getDeducedType().getTypePtrOrNull();
            if (tp != nullptr) continue;
            r = q;
        }
        break;
    }
    return make_type(r, type_unit(t));
}

CXType clang_getResultType(CXType t) {
    QualType q = qual_type(t);
    if (!q.isNull())
        if (const auto* f = q->getAs<FunctionType>()) return make_type(f->getReturnType(), type_unit(t));
    return make_type(QualType(), type_unit(t));
}

// An old-style function type (int f()) has no parameter types and counts
// as variadic; -1 for a type that is no function.
int clang_getNumArgTypes(CXType t) {
    QualType q = qual_type(t);
    if (q.isNull()) return -1;
    if (const auto* f = q->getAs<FunctionProtoType>()) return (int)f->getNumParams();
    if (q->getAs<FunctionNoProtoType>()) return 0;
    return -1;
}

CXType clang_getArgType(CXType t, unsigned i) {
    QualType q = qual_type(t);
    if (!q.isNull())
        if (const auto* f = q->getAs<FunctionProtoType>())
            if (i < f->getNumParams()) return make_type(f->getParamType(i), type_unit(t));
    return make_type(QualType(), type_unit(t));
}

unsigned clang_isFunctionTypeVariadic(CXType t) {
    QualType q = qual_type(t);
    if (q.isNull()) return 0;
    if (const auto* f = q->getAs<FunctionProtoType>()) return f->isVariadic();
    if (q->getAs<FunctionNoProtoType>()) return 1;
    return 0;
}

CXType clang_getArrayElementType(CXType t) {
    QualType q = qual_type(t);
    QualType r;
    if (const auto* a = dyn_cast_or_null<ArrayType>(q.getTypePtrOrNull())) r = a->getElementType();
    return make_type(r, type_unit(t));
}

long long clang_getArraySize(CXType t) {
    QualType q = qual_type(t);
    if (const auto* a = dyn_cast_or_null<ConstantArrayType>(q.getTypePtrOrNull()))
        return (long long)a->getSize().getZExtValue();
    return -1;
}

CXString clang_getTypedefName(CXType t) {
    QualType q = qual_type(t);
    if (!q.isNull())
        if (const auto* td = q->getAs<TypedefType>())
            if (const IdentifierInfo* id = td->getDecl()->getIdentifier())
                return make_string(id->getName().str());
    return make_string("");
}

CXType clang_Type_getNamedType(CXType t) {
    QualType q = qual_type(t);
    if (const auto* e = dyn_cast_or_null<ElaboratedType>(q.getTypePtrOrNull()))
        return make_type(e->getNamedType(), type_unit(t));
    return make_type(QualType(), type_unit(t));
}

// The declaration that names a type (typedef, tag, template), through
// elaborated and deduced types; the cursor of kind NoDeclFound otherwise.
CXCursor clang_getTypeDeclaration(CXType t) {
    QualType q = qual_type(t);
    const Type* tp = q.getTypePtrOrNull();
    const Decl* d = nullptr;
    while (tp != nullptr && d == nullptr) {
        if (const auto* td = dyn_cast<TypedefType>(tp))
            d = td->getDecl();
        else if (const auto* tag = dyn_cast<TagType>(tp))
            d = tag->getDecl();
        else if (const auto* ts = dyn_cast<TemplateSpecializationType>(tp)) {
            if (const auto* rt = tp->getAs<RecordType>())
                d = rt->getDecl();
            else
                d = ts->getTemplateName().getAsTemplateDecl();
        } else if (const auto* dt = dyn_cast<DeducedType>(tp)) {
            tp = dt->getDeducedType().getTypePtrOrNull();
            continue;
        } else if (const auto* ic = dyn_cast<InjectedClassNameType>(tp))
            d = ic->getDecl();
        else if (const auto* el = dyn_cast<ElaboratedType>(tp)) {
            tp = el->getNamedType().getTypePtrOrNull();
            continue;
        }
        break;
    }
    if (d == nullptr) return invalid_cursor(CXCursor_NoDeclFound);
    return decl_cursor(d, type_unit(t));
}

CXType clang_getTypedefDeclUnderlyingType(CXCursor c) {
    if (const auto* td = dyn_cast_or_null<TypedefNameDecl>(holds(c) == Holds::Decl ? decl_of(c) : nullptr))
        return make_type(td->getUnderlyingType(), unit_of(c));
    return make_type(QualType(), unit_of(c));
}

CXType clang_getEnumDeclIntegerType(CXCursor c) {
    if (const auto* e = dyn_cast_or_null<EnumDecl>(holds(c) == Holds::Decl ? decl_of(c) : nullptr))
        return make_type(e->getIntegerType(), unit_of(c));
    return make_type(QualType(), unit_of(c));
}

// Alignment in bytes, or one of the interface's negative layout errors; a
// reference's is its referee's.
long long clang_Type_getAlignOf(CXType t) {
    QualType q = qual_type(t);
    if (q.isNull()) return CXTypeLayoutError_Invalid;
    if (const auto* r = q->getAs<ReferenceType>()) q = r->getPointeeType();
    if (q->isIncompleteType()) return CXTypeLayoutError_Incomplete;
    if (q->isDependentType()) return CXTypeLayoutError_Dependent;
    if (!q->isConstantSizeType()) return CXTypeLayoutError_NotConstantSize;
    if (const auto* d = q->getContainedDeducedType())
        if (d->isUndeducedType()) return CXTypeLayoutError_Undeduced;
    return type_unit(t)->context().getTypeAlignInChars(q).getQuantity();
}

// A field's offset in bits from the start of its record, or a negative
// layout error.
long long clang_Cursor_getOffsetOfField(CXCursor c) {
    const Decl* d = holds(c) == Holds::Decl ? decl_of(c) : nullptr;
    ASTContext& ctx = unit_of(c)->context();
    if (const auto* f = dyn_cast_or_null<FieldDecl>(d)) {
        // A class template's own members have no record type to lay out.
        QualType pt = ctx.getTypeDeclType(f->getParent());
        if (pt->getAs<RecordType>() == nullptr || f->getParent()->isInvalidDecl())
            return CXTypeLayoutError_Invalid;
        if (pt->isIncompleteType()) return CXTypeLayoutError_Incomplete;
        if (pt->isDependentType()) return CXTypeLayoutError_Dependent;
        return (long long)ctx.getFieldOffset(f);
    }
    if (const auto* i = dyn_cast_or_null<IndirectFieldDecl>(d)) return (long long)ctx.getFieldOffset(i);
    return CXTypeLayoutError_Invalid;
}

} // extern "C"
