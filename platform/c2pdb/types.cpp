// c2pdb: C types to database type records.
#include "Parser.h"

namespace c2pdb {

// ---------------------------------------------------------------------------
// Types

data_type* Parser::descript(int bits, data_type* base) {
    if (bits == 0) return base;
    if (base != nullptr && base->variant == T_DESCRIPT) {
        bits |= TYPE_DECL_BITS(base);
        base = TYPE_BASE_TYPE(base);
    }
    auto key = std::make_pair(bits, base);
    auto it = descripts_.find(key);
    if (it != descripts_.end()) return it->second;
    data_type* t = (data_type*)newNode(T_DESCRIPT);
    TYPE_BASE_TYPE(t) = base;
    TYPE_DECL_BITS(t) = bits;
    remember(descripts_, key, t);
    return t;
}

data_type* Parser::pointer(data_type* base, int qualifiers) {
    auto key = std::make_pair(qualifiers, base);
    auto it = pointers_.find(key);
    if (it != pointers_.end()) return it->second;
    data_type* t = (data_type*)newNode(T_POINTER);
    TYPE_BASE_TYPE(t) = base;
    TYPE_QUALIFIER_BITS(t) = qualifiers;
    remember(pointers_, key, t);
    return t;
}

data_type* Parser::derived(symb* s) {
    auto it = derived_.find(s);
    if (it != derived_.end()) return it->second;
    data_type* t = (data_type*)newNode(T_DERIVED_TYPE);
    TYPE_TYPE_SYMBOL(t) = s;
    remember(derived_, s, t);
    return t;
}

int Parser::qualifier_bits(CXType t) {
    int bits = 0;
    if (clang_isConstQualifiedType(t)) bits |= DECL_SPEC_CONST;
    if (clang_isVolatileQualifiedType(t)) bits |= DECL_SPEC_VOLATILE;
    return bits;
}

// Whether long long and long have the same size, alignment and range on
// the target: the prelude's answer.
bool Parser::long_long_is_long() {
    if (long_long_is_long_ >= 0) return long_long_is_long_ == 1;
    long_long_is_long_ = 0;
    std::vector<CXCursor> decls =
        prelude_known_ ? prelude_decls_ : children(clang_getTranslationUnitCursor(tu_));
    for (CXCursor d : decls) {
        if (clang_getCursorKind(d) != CXCursor_EnumDecl || !in_prelude(clang_getCursorLocation(d))) continue;
        for (CXCursor c : children(d))
            if (str(clang_getCursorSpelling(c)) == "__tavo_long_long_is_long")
                long_long_is_long_ = clang_getEnumConstantDeclValue(c) == 1;
    }
    return long_long_is_long_ == 1;
}

// The database keeps a typedef name as a name, and the translator's type
// walks see through references: a name of a reference would be taken for
// the value it refers to and become a copy. So a reference keeps its
// declarator wherever it is named; a qualifier on the name changes nothing,
// as C++ ignores it on a reference.
CXType Parser::reference_behind_name(CXType t) {
    CXType r = t;
    for (;;) {
        if (clang_getCanonicalType(r).kind != CXType_LValueReference) return t;
        if (r.kind == CXType_Elaborated)
            r = clang_Type_getNamedType(r);
        else if (r.kind == CXType_Typedef)
            r = clang_getTypedefDeclUnderlyingType(clang_getTypeDeclaration(r));
        else
            return r.kind == CXType_LValueReference ? r : t;
    }
}

// The type record of a C type; extra_bits (typedef) join the descriptor at
// the innermost level.
data_type* Parser::map_type(CXType t, CXCursor where, int extra_bits, Dims* dims) {
    t = reference_behind_name(t);
    switch (t.kind) {
        case CXType_Pointer:
            return pointer(map_type(clang_getPointeeType(t), where, extra_bits, dims), qualifier_bits(t));
        case CXType_LValueReference:
            return reference(map_type(clang_getPointeeType(t), where, extra_bits, dims));
        case CXType_RValueReference:
            unsupported("an rvalue reference", where);
        case CXType_ConstantArray:
        case CXType_IncompleteArray:
        case CXType_VariableArray: {
            // One array type for all dimensions, with the dimension list: the
            // expressions as written when the declarator gives them, else the
            // sizes.
            std::vector<llnd*> ranges;
            CXType e = t;
            while (e.kind == CXType_ConstantArray || e.kind == CXType_IncompleteArray ||
                   e.kind == CXType_VariableArray) {
                if (e.kind == CXType_IncompleteArray) {
                    ranges.push_back(nullptr);
                } else if (dims != nullptr && dims->use && dims->next < dims->exprs.size()) {
                    ranges.push_back(expression(dims->exprs[dims->next++], EXPR_LIST));
                } else if (e.kind == CXType_ConstantArray) {
                    long long n = clang_getArraySize(e);
                    if (n > INT_MAX) unsupported("an array dimension beyond the int range", where);
                    ranges.push_back(int_const(INT_VAL, (int)n, t_int_));
                } else if (dims == nullptr) {
                    // The type of an expression: the size is not needed.
                    ranges.push_back(nullptr);
                } else {
                    unsupported("a variable-length array of this form", where);
                }
                e = clang_getArrayElementType(e);
            }
            data_type* a = (data_type*)newNode(T_ARRAY);
            TYPE_BASE_TYPE(a) = map_type(e, where, extra_bits, dims);
            TYPE_DIMENSION_COUNT(a) = (int)ranges.size();
            TYPE_RANGES(a) = elist(ranges);
            return a;
        }
        case CXType_DependentSizedArray:
            unsupported("a variable-length array", where);
        case CXType_FunctionProto:
        case CXType_FunctionNoProto: {
            data_type* f = (data_type*)newNode(T_FUNCTION);
            TYPE_BASE_TYPE(f) = map_type(clang_getResultType(t), where, extra_bits);
            if (t.kind == CXType_FunctionProto) {
                for (int i = 0, n = clang_getNumArgTypes(t); i < n; i++)
                    map_type(clang_getArgType(t, (unsigned)i), where, 0); // checks the parameters
            }
            return f;
        }
        case CXType_Elaborated:
            return map_base(clang_Type_getNamedType(t), where, qualifier_bits(t) | extra_bits);
        default:
            return map_base(t, where, qualifier_bits(t) | extra_bits);
    }
}

// A type that is neither pointer, array nor function, with its descriptor.
data_type* Parser::map_base(CXType t, CXCursor where, int bits) {
    bits |= qualifier_bits(t);
    switch (t.kind) {
        case CXType_Void:
            return descript(bits, t_void_);
        case CXType_Char_S:
        case CXType_Char_U:
            return descript(bits, t_char_);
        case CXType_SChar:
            return descript(bits | DECL_SPEC_SIGNED, t_char_);
        case CXType_UChar:
            return descript(bits | DECL_SPEC_UNSIGNED, t_char_);
        case CXType_Short:
            return descript(bits | DECL_SPEC_SHORT, t_int_);
        case CXType_UShort:
            return descript(bits | DECL_SPEC_UNSIGNED | DECL_SPEC_SHORT, t_int_);
        case CXType_Int:
            return descript(bits, t_int_);
        case CXType_UInt:
            return descript(bits | DECL_SPEC_UNSIGNED, t_int_);
        case CXType_Long:
            return descript(bits | DECL_SPEC_LONG, t_int_);
        case CXType_ULong:
            return descript(bits | DECL_SPEC_UNSIGNED | DECL_SPEC_LONG, t_int_);
        case CXType_Float:
            return descript(bits, t_float_);
        case CXType_Double:
            return descript(bits, t_double_);
        case CXType_LongDouble:
            return descript(bits | DECL_SPEC_LONG, t_double_);
        case CXType_LongLong:
        case CXType_ULongLong:
            // The database has one long bit: long long is stored as long where
            // the two are alike, which keeps every value and operation.
            if (!long_long_is_long()) unsupported("the type long long", where);
            return descript(bits | DECL_SPEC_LONG | (t.kind == CXType_ULongLong ? DECL_SPEC_UNSIGNED : 0),
                            t_int_);
        case CXType_Bool:
            return bool_type(bits);
        case CXType_Auto:
            unsupported("the keyword auto", where);
        case CXType_Int128:
        case CXType_UInt128:
            unsupported("the type __int128", where);
        case CXType_Complex:
            unsupported("the type _Complex", where);
        case CXType_Vector:
        case CXType_ExtVector:
            unsupported("a vector type", where);
        case CXType_Float128:
        case CXType_Half:
        case CXType_Float16:
            unsupported("the type " + str(clang_getTypeSpelling(t)), where);
        case CXType_Elaborated:
            return map_base(clang_Type_getNamedType(t), where, bits);
        case CXType_Typedef: {
            CXCursor d = clang_getTypeDeclaration(t);
            bool prelude = in_prelude(clang_getCursorLocation(d));
            CXFile f = nullptr;
            clang_getSpellingLocation(clang_getCursorLocation(d), &f, nullptr, nullptr, nullptr);
            if (f == nullptr || prelude) {
                // Builtin names (__builtin_va_list) stay names; our own
                // spellings for gcc's types stand for what they name.
                if (prelude) return map_type(clang_getCanonicalType(t), where, bits);
                DeclKey key = decl_key(d);
                auto it = symbols_.find(key);
                symb* s;
                if (it != symbols_.end()) {
                    s = it->second;
                } else {
                    s = symbol(TYPENAME_SYMB, str(clang_getTypedefName(t)), nullptr, global_);
                    remember(symbols_, key, s);
                }
                return descript(bits, derived(s));
            }
            auto it = symbols_.find(decl_key(d));
            if (it == symbols_.end()) check_kept(d);
            if (it == symbols_.end() && cxx_ && in_namespace(d))
                unsupported("the C++ library type " + str(clang_getTypeSpelling(t)), where);
            if (it == symbols_.end())
                unsupported(
                    "a type name whose declaration was left out (" + str(clang_getTypedefName(t)) + ")",
                    where);
            return descript(bits, derived(it->second));
        }
        case CXType_Record: {
            CXCursor d = clang_getTypeDeclaration(t);
            if (cxx_ && in_namespace(d))
                unsupported("the C++ library class " + str(clang_getTypeSpelling(t)), where);
            return descript(bits, derived(tag_symbol(d)));
        }
        case CXType_Enum: {
            // Enumerations are their integer type: the C templates write no
            // enum keyword.
            CXCursor d = clang_getTypeDeclaration(t);
            CXType it = clang_getEnumDeclIntegerType(d);
            return map_base(it, where, bits);
        }
        default:
            if (cxx_ && in_namespace(clang_getTypeDeclaration(t))) {
                std::string name = str(clang_getTypeSpelling(t));
                unsupported(
                    "the C++ library class " + (name.find("::") == std::string::npos ? "std::" + name : name),
                    where);
            }
            unsupported("the type " + str(clang_getTypeSpelling(t)), where);
    }
}

} // namespace c2pdb
