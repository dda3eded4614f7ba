// c2pdb: what the C++ mode (cxx2pdb) adds: linkage blocks, classes and
// their members, constructors, references and the refusals of what the
// database cannot hold in C++ terms.
#include "Parser.h"

namespace c2pdb {

// Whether a function's name is that of an operator (operator+, operator()):
// "operator" followed by no further character of a name, so that
// operator_norm and operators are plain names.
static bool operator_name(const std::string& name) {
    if (name.compare(0, 8, "operator") != 0) return false;
    return name.size() == 8 || (!isalnum((unsigned char)name[8]) && name[8] != '_');
}

// The language of a linkage block, extern "C" { ... } or
// extern "C" decl: "C" or "C++"; empty for any other cursor. libclang
// shows these as unexposed declarations: they are told by their tokens.
std::string Parser::linkage_of(CXCursor c) {
    CXCursorKind k = clang_getCursorKind(c);
    if (k != CXCursor_UnexposedDecl && k != CXCursor_LinkageSpec) return "";
    std::pair<const Token*, const Token*> span = token_span(c);
    if (span.second - span.first < 2 || span.first[0].text != "extern") return "";
    const std::string& lang = span.first[1].text;
    if (lang == "\"C\"") return "C";
    if (lang == "\"C++\"") return "C++";
    return "";
}

// The top-level declarations to convert, with the C declarations inside
// the extern "C" blocks of system headers in their place, kept as in C;
// namespaces, templates, extern "C++" blocks and classes of system headers
// are left out.
void Parser::system_linkage(CXCursor c, std::vector<CXCursor>& decls) {
    if (!cxx_ || !is_system(c)) {
        decls.push_back(c);
        return;
    }
    std::string lang = linkage_of(c);
    if (lang == "C") {
        for (CXCursor d : children(c)) system_linkage(d, decls);
        return;
    }
    if (!lang.empty()) return;
    switch (clang_getCursorKind(c)) {
        case CXCursor_Namespace:
        case CXCursor_NamespaceAlias:
        case CXCursor_ClassTemplate:
        case CXCursor_ClassTemplatePartialSpecialization:
        case CXCursor_FunctionTemplate:
        case CXCursor_ClassDecl:
        case CXCursor_UsingDirective:
        case CXCursor_UsingDeclaration:
        case CXCursor_TypeAliasDecl:
        case CXCursor_TypeAliasTemplateDecl:
        case CXCursor_CXXMethod:
        case CXCursor_Constructor:
        case CXCursor_Destructor:
        case CXCursor_ConversionFunction:
        case CXCursor_UnexposedDecl:
            return;
        default:
            decls.push_back(c);
    }
}

} // namespace c2pdb

namespace c2pdb {

// Whether a struct or class definition is a class for the database: every
// `class`, and a struct with a member function, constructor or access
// specifier. Plain C structs stay structs.
bool Parser::is_class(CXCursor rec) {
    if (!cxx_) return false;
    CXCursor def = clang_getCursorDefinition(rec);
    if (clang_Cursor_isNull(def)) def = rec;
    if (clang_getCursorKind(def) == CXCursor_ClassDecl) return true;
    if (clang_getCursorKind(def) != CXCursor_StructDecl) return false;
    for (CXCursor m : children(def)) {
        CXCursorKind k = clang_getCursorKind(m);
        if (k == CXCursor_CXXMethod || k == CXCursor_Constructor || k == CXCursor_Destructor ||
            k == CXCursor_CXXAccessSpecifier)
            return true;
    }
    return false;
}

// Whether a field has a default member initializer: '=' or '{' after its
// name, its dimensions and its width.
bool Parser::member_initializer(CXCursor field) {
    TokenAt at = token_at(clang_getCursorLocation(field));
    if (at.at == nullptr || at.at == at.last) return false;
    int depth = 0;
    for (const Token* t = at.at + 1; t != at.last; ++t) {
        if (t->text == "[" || t->text == "(")
            depth++;
        else if (t->text == "]" || t->text == ")")
            depth--;
        else if (depth == 0 && (t->text == "=" || t->text == "{"))
            return true;
        else if (depth == 0 && (t->text == ";" || t->text == "," || t->text == "}"))
            return false;
    }
    return false;
}

// The members of a record c2pdb refuses whatever the record: what a base
// class, a friend or a static data member is called; null for another.
static const char* refused_member(CXCursorKind k) {
    switch (k) {
        case CXCursor_CXXBaseSpecifier:
            return "a base class";
        case CXCursor_FriendDecl:
            return "a friend declaration";
        case CXCursor_VarDecl:
            return "a static data member";
        default:
            return nullptr;
    }
}

// A C struct or union in C++: what C++ adds to its members is refused
// there as in a class, so that nothing of it is lost on the C path.
void Parser::check_record(CXCursor rec) {
    if (!cxx_ || in_system_) return;
    for (CXCursor m : children(rec)) {
        if (const char* what = refused_member(clang_getCursorKind(m))) unsupported(what, m);
        switch (clang_getCursorKind(m)) {
            case CXCursor_FieldDecl: {
                // Canonical: a typedef name of a const or reference type is one too.
                CXType ft = clang_getCanonicalType(clang_getCursorType(m));
                if (ft.kind == CXType_LValueReference || ft.kind == CXType_RValueReference)
                    unsupported("a reference data member", m);
                if (clang_isConstQualifiedType(ft)) unsupported("a const data member", m);
                if (clang_CXXField_isMutable(m)) unsupported("a mutable data member", m);
                if (member_initializer(m)) unsupported("a default member initializer", m);
                CXType base = clang_getCanonicalType(ft);
                while (base.kind == CXType_ConstantArray)
                    base = clang_getCanonicalType(clang_getArrayElementType(base));
                if (base.kind == CXType_Record && is_class(clang_getTypeDeclaration(base)))
                    unsupported("a data member of class type", m);
                break;
            }
            case CXCursor_StructDecl:
            case CXCursor_UnionDecl:
            case CXCursor_EnumDecl:
            case CXCursor_StaticAssert: // judged by the compiler
                break;
            case CXCursor_CXXMethod:
            case CXCursor_Constructor:
            case CXCursor_Destructor:
                unsupported("a member function of a union", m);
            case CXCursor_TypedefDecl:
            case CXCursor_TypeAliasDecl:
                unsupported("a type declared inside a class", m);
            default:
                if (!clang_isAttribute(clang_getCursorKind(m)))
                    unsupported(construct_words(m, "a member of this kind"), m);
        }
    }
}

std::string Parser::construct_words(CXCursor c, const std::string& fallback) {
    switch (clang_getCursorKind(c)) {
        case CXCursor_ConversionFunction:
            return "a conversion function (" + str(clang_getCursorSpelling(c)) + ")";
        case CXCursor_UsingDeclaration:
            return "a using declaration";
        case CXCursor_UsingDirective:
            return "a using declaration of a namespace";
        case CXCursor_Namespace:
            return "a namespace";
        case CXCursor_NamespaceAlias:
            return "a namespace alias";
        case CXCursor_TypeAliasDecl:
            return "an alias declaration";
        case CXCursor_TypeAliasTemplateDecl:
        case CXCursor_FunctionTemplate:
        case CXCursor_ClassTemplate:
        case CXCursor_ClassTemplatePartialSpecialization:
            return "a template";
        case CXCursor_StaticAssert:
            return "static_assert";
        case CXCursor_FriendDecl:
            return "a friend declaration";
        case CXCursor_LinkageSpec:
            return "a linkage block";
        case CXCursor_CXXTryStmt:
            return "a try block";
        case CXCursor_CXXCatchStmt:
            return "a catch block";
        case CXCursor_CXXForRangeStmt:
            return "a range-based for";
        case CXCursor_GCCAsmStmt:
        case CXCursor_MSAsmStmt:
            return "an asm statement";
        case CXCursor_CompoundLiteralExpr:
            return "a compound literal";
        case CXCursor_GenericSelectionExpr:
            return "_Generic";
        case CXCursor_StmtExpr:
            return "a statement expression";
        case CXCursor_AddrLabelExpr:
            return "the address of a label";
        case CXCursor_PackExpansionExpr:
        case CXCursor_SizeOfPackExpr:
            return "a parameter pack";
        case CXCursor_CXXTypeidExpr:
            return "typeid";
        case CXCursor_UnaryExpr:
            return "this operator (alignof or a builtin)";
        default:
            return fallback;
    }
}

// The type bool (C's _Bool): a type name of its own, typeless and global,
// so that the output declares its objects with the type the program has
// and the compiler keeps the conversion of any value to 0 or 1.
data_type* Parser::bool_type(int bits) {
    if (bool_symbol_ == nullptr) {
        bool_symbol_ = symbol(TYPENAME_SYMB, cxx_ ? "bool" : "_Bool", nullptr, global_);
        if (journaling_) journal_.push_back([this]() { bool_symbol_ = nullptr; });
    }
    return descript(bits, derived(bool_symbol_));
}

data_type* Parser::reference(data_type* base) {
    auto it = references_.find(base);
    if (it != references_.end()) return it->second;
    data_type* t = (data_type*)newNode(T_REFERENCE);
    TYPE_BASE_TYPE(t) = base;
    TYPE_INDIRECTION(t) = 1;
    remember(references_, base, t);
    return t;
}

// The tokens of a declaration from its start up to its body or
// initializer, for the keywords that the cursor does not tell.
bool Parser::head_has(CXCursor decl, const std::set<std::string>& words, std::string* which) {
    std::pair<const Token*, const Token*> span = token_span(decl);
    unsigned stop = UINT_MAX;
    for (CXCursor c : children(decl))
        if (clang_getCursorKind(c) == CXCursor_CompoundStmt) stop = std::min(stop, start_offset(c));
    for (const Token* t = span.first; t != span.second && t->start < stop; ++t)
        if (words.count(t->text)) {
            if (which != nullptr) *which = t->text;
            return true;
        }
    return false;
}

// The refusals that every function of the user's code is checked for.
void Parser::check_function(CXCursor fn) {
    if (!cxx_) return;
    // Two functions of one name: overloads, here or with the library's C
    // functions.
    std::string name = str(clang_getCursorSpelling(fn));
    CXCursorKind k = clang_getCursorKind(fn);
    std::string key = key_text(decl_key(fn));
    std::string scope =
        k == CXCursor_FunctionDecl ? std::string() : key_text(decl_key(clang_getCursorSemanticParent(fn)));
    std::string& known = function_names_[scope + "::" + name];
    if (known.empty()) known = key;
    if (in_system_) return;
    if (known != key) unsupported("a second function named " + name + " (overloading)", fn);
    std::string w;
    static const std::set<std::string> keywords = {"noexcept", "throw",  "constexpr", "auto",
                                                   "virtual",  "friend", "consteval", "decltype"};
    if (head_has(fn, keywords, &w))
        unsupported(w == "throw" ? std::string("a throw() list of exceptions") : "the keyword " + w, fn);
    // override and final are names elsewhere: asked of the compiler.
    for (CXCursor a : children(fn)) {
        if (clang_getCursorKind(a) == CXCursor_CXXOverrideAttr) unsupported("the keyword override", fn);
        if (clang_getCursorKind(a) == CXCursor_CXXFinalAttr) unsupported("the keyword final", fn);
    }
    if (operator_name(name)) unsupported("operator overloading (" + name + ")", fn);
    if (k == CXCursor_ConversionFunction) unsupported("a conversion function", fn);
    if ((k == CXCursor_CXXMethod) && clang_CXXMethod_isStatic(fn))
        unsupported("a static member function", fn);
    CXType rt = clang_getCanonicalType(clang_getResultType(clang_getCursorType(fn)));
    if (rt.kind == CXType_LValueReference || rt.kind == CXType_RValueReference)
        unsupported("a function returning a reference", fn);
    for (int i = 0, n = clang_Cursor_getNumArguments(fn); i < n; i++) {
        CXCursor pc = clang_Cursor_getArgument(fn, (unsigned)i);
        // A default argument follows '=' outside brackets; an expression
        // inside them is an array bound (double (&s)[2]).
        std::pair<const Token*, const Token*> span = token_span(pc);
        int depth = 0;
        for (const Token* t = span.first; t != span.second; ++t) {
            if (t->text == "(" || t->text == "[")
                depth++;
            else if (t->text == ")" || t->text == "]")
                depth--;
            else if (depth == 0 && t->text == "=")
                unsupported("a default argument", pc);
        }
    }
}

// Functions of the C++ library: any function declared in a namespace. The
// C functions that <cmath> brings into std are the C declarations
// themselves.
bool Parser::in_namespace(CXCursor d) {
    for (CXCursor p = clang_getCursorSemanticParent(d);
         !clang_Cursor_isNull(p) && clang_getCursorKind(p) != CXCursor_TranslationUnit;
         p = clang_getCursorSemanticParent(p))
        if (clang_getCursorKind(p) == CXCursor_Namespace) return true;
    return false;
}

// Whether a using-declaration brings in functions only, among them a C
// function of a system header (using std::exp;, whose std::exp for a
// double is the C library's exp).
bool Parser::library_function_using(CXCursor decl) {
    CXCursor ref = clang_getCursorReferenced(decl);
    unsigned n = clang_getNumOverloadedDecls(ref);
    bool c_function = false;
    for (unsigned i = 0; i < n; i++) {
        CXCursor d = clang_getOverloadedDecl(ref, i);
        CXCursorKind k = clang_getCursorKind(d);
        if (k == CXCursor_FunctionTemplate) continue;
        if (k != CXCursor_FunctionDecl) return false;
        if (!in_namespace(d) && is_system(d)) c_function = true;
    }
    return c_function;
}

// Whether a member is a special member defaulted in its class that the
// compiler declares alike when the class does not: a destructor, a copy
// or move constructor or assignment, and a default constructor when the
// class has no other constructor but those. Not virtual: that changes the
// class.
bool Parser::implicit_member(CXCursor m, const std::vector<CXCursor>& members) {
    if (!clang_CXXMethod_isDefaulted(m) || !head_has(m, {"default"}, nullptr) || clang_CXXMethod_isVirtual(m))
        return false;
    auto copy_or_move = [](CXCursor c) {
        return clang_CXXConstructor_isCopyConstructor(c) || clang_CXXConstructor_isMoveConstructor(c);
    };
    switch (clang_getCursorKind(m)) {
        case CXCursor_Destructor:
            return true;
        case CXCursor_CXXMethod:
            // Of the member functions, only the assignments can be defaulted.
            return str(clang_getCursorSpelling(m)) == "operator=";
        case CXCursor_Constructor:
            if (copy_or_move(m)) return true;
            if (!clang_CXXConstructor_isDefaultConstructor(m)) return false;
            for (CXCursor o : members)
                if (clang_getCursorKind(o) == CXCursor_Constructor && !clang_equalCursors(o, m) &&
                    !copy_or_move(o))
                    return false;
            return true;
        default:
            return false;
    }
}

// The names of the parameters and locals of a function definition, for
// the refusal of this->m where m names one of them.
static void collect_locals(CXCursor c, std::set<std::string>& out) {
    for (CXCursor x : children(c)) {
        CXCursorKind k = clang_getCursorKind(x);
        if (k == CXCursor_ParmDecl || k == CXCursor_VarDecl) out.insert(str(clang_getCursorSpelling(x)));
        collect_locals(x, out);
    }
}

void Parser::enter_function(CXCursor fn) {
    locals_.clear();
    collect_locals(fn, locals_);
}

// A class: CLASS_STMT of a typeless global CLASS_SYMB, its members in child
// list 1 with their access bits.
void Parser::class_definition(CXCursor rec, const std::vector<CXCursor>& declarators, bfnd* parent,
                              int list) {
    symb* tag = tag_symbol(rec);
    bfnd* s = stmt(CLASS_STMT, parent, list, rec);
    s->symbol = tag;
    if (!declarators.empty()) unsupported("an object declared with its class definition", declarators[0]);
    s->expr[0] = list_of_nothing(derived(tag));
    if (!clang_isCursorDefinition(rec)) return;
    if (parent != global_ && parent->variant != EXTERN_C_STMT)
        unsupported("a class defined inside a function", rec);
    check_attributes(rec);
    data_type* t = (data_type*)newNode(T_CLASS);
    t->name = tag;
    TYPE_DECLARATION(t) = s;
    // Member bodies see every member: the symbols are made first, then the
    // statements.
    int access = clang_getCursorKind(rec) == CXCursor_ClassDecl ? DECL_SPEC_PRIVATE : DECL_SPEC_PUBLIC;
    struct Member {
        std::vector<CXCursor> group;
        int access;
        std::vector<symb*> symbols;
    };
    std::vector<Member> list_of_members;
    symb *prev_field = nullptr, *prev_member = nullptr;
    std::vector<CXCursor> members = children(rec);
    size_t i = 0;
    // Each member's refusal is reported; the class is refused after them.
    bool refused = false;
    while (i < members.size()) {
        CXCursor m = members[i];
        CXCursorKind k = clang_getCursorKind(m);
        size_t j = i + 1;
        if (k == CXCursor_FieldDecl)
            while (j < members.size() && clang_getCursorKind(members[j]) == CXCursor_FieldDecl &&
                   same_declaration(m, members[j]))
                j++;
        Member mem{std::vector<CXCursor>(members.begin() + (long)i, members.begin() + (long)j), access, {}};
        i = j;
        int attr = access == DECL_SPEC_PUBLIC ? SYMB_ATTR_PUBLIC
            : access == DECL_SPEC_PRIVATE     ? SYMB_ATTR_PRIVATE
                                              : SYMB_ATTR_PROTECTED;
        // A defaulted special member the class is written without.
        bool implicit = false;
        try {
            if (const char* what = refused_member(k)) unsupported(what, m);
            switch (k) {
                case CXCursor_CXXAccessSpecifier:
                    switch (clang_getCXXAccessSpecifier(m)) {
                        case CX_CXXPublic:
                            access = DECL_SPEC_PUBLIC;
                            break;
                        case CX_CXXProtected:
                            access = DECL_SPEC_PROTECTED;
                            break;
                        default:
                            access = DECL_SPEC_PRIVATE;
                            break;
                    }
                    continue;
                case CXCursor_StaticAssert:
                    // Judged by the compiler, as at file level.
                    continue;
                case CXCursor_ClassDecl:
                case CXCursor_StructDecl:
                case CXCursor_UnionDecl:
                case CXCursor_EnumDecl:
                case CXCursor_TypedefDecl:
                case CXCursor_TypeAliasDecl:
                    unsupported("a type declared inside a class", m);
                case CXCursor_FunctionTemplate:
                case CXCursor_ClassTemplate:
                    unsupported("a template", m);
                case CXCursor_FieldDecl:
                    for (CXCursor f : mem.group) {
                        CXType ft = clang_getCursorType(f);
                        CXType canon = clang_getCanonicalType(ft);
                        if (clang_isConstQualifiedType(canon)) unsupported("a const data member", f);
                        if (canon.kind == CXType_LValueReference || canon.kind == CXType_RValueReference)
                            unsupported("a reference data member", f);
                        if (clang_CXXField_isMutable(f)) unsupported("a mutable data member", f);
                        if (member_initializer(f)) unsupported("a default member initializer", f);
                        CXType base = clang_getCanonicalType(ft);
                        while (base.kind == CXType_ConstantArray)
                            base = clang_getCanonicalType(clang_getArrayElementType(base));
                        if (base.kind == CXType_Record) unsupported("a data member of class type", f);
                        Dims dims = dims_of(f);
                        symb* fs = field(f, map_type(ft, f, 0, &dims), s, tag, t, prev_field);
                        fs->attr = attr | check_attributes(f);
                        mem.symbols.push_back(fs);
                    }
                    break;
                case CXCursor_CXXMethod:
                case CXCursor_Constructor:
                case CXCursor_Destructor: {
                    if (implicit_member(m, members)) {
                        implicit = true;
                        break;
                    }
                    check_function(m);
                    if (k == CXCursor_CXXMethod && clang_CXXMethod_isVirtual(m))
                        unsupported("a virtual member function", m);
                    if (clang_CXXMethod_isDefaulted(m) || head_has(m, {"delete", "default"}, nullptr))
                        unsupported("a defaulted or deleted member function", m);
                    CXType ft = clang_getCursorType(m);
                    data_type* rt =
                        k == CXCursor_CXXMethod ? map_type(clang_getResultType(ft), m, 0) : t_default_;
                    symb* fs = symbol(MEMBER_FUNC_SYMB, str(clang_getCursorSpelling(m)), rt, s);
                    fs->attr = attr | check_attributes(m);
                    SYMB_MEMBER_CLASS(fs) = tag;
                    if (k == CXCursor_CXXMethod && clang_CXXMethod_isConst(m))
                        SYMB_FUNC_BITS(fs) |= SYMB_FUNC_CONST;
                    remember(symbols_, decl_key(m), fs);
                    if (prev_member != nullptr) SYMB_NEXT_MEMBER(prev_member) = fs;
                    prev_member = fs;
                    mem.symbols.push_back(fs);
                    break;
                }
                default:
                    unsupported(construct_words(m, "a member of this kind"), m);
            }
        } catch (const Unsupported& u) {
            if (journaling_) throw;
            report(u);
            refused = true;
        }
        if (k != CXCursor_CXXAccessSpecifier && !implicit) list_of_members.push_back(std::move(mem));
    }
    if (refused) throw Unsupported{"", rec}; // reported
    for (const Member& mem : list_of_members) {
        CXCursor m = mem.group[0];
        if (clang_getCursorKind(m) == CXCursor_FieldDecl) {
            bfnd* member = stmt(VAR_DECL_STMT, s, 1, m);
            member->decl_specs = mem.access;
            std::vector<llnd*> items;
            data_type* spec = nullptr;
            for (size_t f = 0; f < mem.group.size(); f++) {
                data_type* sp = nullptr;
                items.push_back(declarator(mem.group[f], mem.symbols[f], &sp, false));
                if (spec == nullptr) spec = sp;
            }
            member->expr[0] = elist(items, spec);
        } else if (clang_isCursorDefinition(m)) {
            function_definition(m, s, 1);
            lastBif(s)->decl_specs |= mem.access;
        } else {
            bfnd* member = stmt(VAR_DECL_STMT, s, 1, m);
            member->decl_specs = mem.access;
            bfnd* saved = scope_;
            scope_ = member;
            data_type* sp = nullptr;
            llnd* d = declarator(m, mem.symbols[0], &sp, false);
            scope_ = saved;
            member->expr[0] = elist({d}, sp);
        }
    }
    end_list(s, 1);
}

// Mem-initializers of a constructor, as assignments at the head of its
// body in the order of the fields' declarations, which is the order the
// language runs them in.
void Parser::member_initializers(CXCursor ctor, bfnd* h) {
    std::vector<std::pair<CXCursor, CXCursor>> inits; // field, value
    std::vector<CXCursor> ch = children(ctor);
    for (size_t i = 0; i < ch.size(); i++) {
        CXCursorKind k = clang_getCursorKind(ch[i]);
        if (k == CXCursor_TypeRef && i + 1 < ch.size() && clang_isExpression(clang_getCursorKind(ch[i + 1])))
            unsupported("a delegating constructor", ch[i]);
        if (k != CXCursor_MemberRef) continue;
        CXCursor value = clang_getNullCursor();
        if (i + 1 < ch.size() && clang_isExpression(clang_getCursorKind(ch[i + 1]))) value = ch[++i];
        inits.push_back({clang_getCursorReferenced(ch[i - (clang_Cursor_isNull(value) ? 0 : 1)]), value});
    }
    std::stable_sort(inits.begin(), inits.end(),
                     [](const std::pair<CXCursor, CXCursor>& a, const std::pair<CXCursor, CXCursor>& b) {
                         return start_offset(a.first) < start_offset(b.first);
                     });
    for (const std::pair<CXCursor, CXCursor>& in : inits) {
        symb* fs = decl_symbol(in.first);
        if (fs == nullptr) unsupported("a member initializer of a left-out member", ctor);
        CXType ft = clang_getCanonicalType(clang_getCursorType(in.first));
        if (ft.kind == CXType_ConstantArray || ft.kind == CXType_Record)
            unsupported("a member initializer of an array or object", in.first);
        // x(x): in the body, x is the parameter.
        std::string name = str(clang_getCursorSpelling(in.first));
        if (locals_.count(name))
            unsupported(
                "the member initializer of " + name + " where a parameter or local of that name is in scope",
                clang_Cursor_isNull(in.second) ? ctor : in.second);
        bfnd* a = stmt(C_EXP_STMT, h, 1, clang_Cursor_isNull(in.second) ? ctor : in.second);
        llnd* v;
        // x_() value-initializes: zero.
        if (clang_Cursor_isNull(in.second) ||
            (clang_getCursorKind(in.second) == CXCursor_UnexposedExpr && children(in.second).empty())) {
            v = int_const(INT_VAL, 0, t_int_);
        } else {
            CXCursor x = strip(in.second);
            // x_{a} and x_(a) alike.
            if (clang_getCursorKind(x) == CXCursor_InitListExpr ||
                clang_getCursorKind(x) == CXCursor_ParenExpr) {
                std::vector<CXCursor> xs = children(x);
                if (xs.size() != 1) unsupported("this member initializer", in.second);
                x = xs[0];
            }
            v = expression(x, ASSIGN_OP);
        }
        a->expr[0] = expr(ASSIGN_OP, fs->type, expr(VAR_REF, fs->type, nullptr, nullptr, fs), v);
    }
}

// The user's extern "C" { ... } or extern "C" decl.
void Parser::linkage_block(CXCursor c, bfnd* parent, int list) {
    if (linkage_of(c) != "C") unsupported("an extern \"C++\" block", c);
    bfnd* s = stmt(EXTERN_C_STMT, parent, list, c);
    declarations(children(c), s, 1);
    end_list(s, 1);
}

// The constructor that a construction calls: a CallExpr whose referenced
// cursor is a constructor.
static bool is_construction(CXCursor c, CXCursor* ctor) {
    if (clang_getCursorKind(c) != CXCursor_CallExpr) return false;
    CXCursor r = clang_getCursorReferenced(c);
    if (clang_getCursorKind(r) != CXCursor_Constructor) return false;
    *ctor = r;
    return true;
}

// The arguments of a construction: its expression children, past the type
// reference of Foo(a, b).
llnd* Parser::construction(CXCursor call, CXCursor ctor) {
    // A constructor the compiler declares has no symbol (its location is
    // the class's, whose symbol is the class).
    symb* cs = decl_symbol(ctor);
    if (cs != nullptr && cs->variant != MEMBER_FUNC_SYMB) cs = nullptr;
    std::vector<CXCursor> args;
    for (CXCursor x : children(call))
        if (clang_isExpression(clang_getCursorKind(x))) args.push_back(x);
    if (cs == nullptr) {
        // One the compiler declared: a copy or move is its argument, a
        // default construction nothing.
        if (args.size() == 1 &&
            (clang_CXXConstructor_isCopyConstructor(ctor) || clang_CXXConstructor_isMoveConstructor(ctor)))
            return expression(args[0], EXPR_LIST);
        if (args.empty()) return nullptr;
        unsupported("a construction by a constructor the compiler declares", call);
    }
    if (clang_CXXConstructor_isCopyConstructor(ctor) || clang_CXXConstructor_isMoveConstructor(ctor))
        unsupported("a copy or move constructor", call);
    std::vector<llnd*> items;
    for (CXCursor a : args) items.push_back(expression(a, EXPR_LIST));
    data_type* t = map_type(clang_getCursorType(call), call, 0);
    return expr(CONSTRUCT_EXP, t, expr(VAR_REF, cs->type, nullptr, nullptr, cs),
                items.empty() ? nullptr : elist(items));
}

// The initializer of a C++ variable written without '=': x(a), x{a}, or a
// construction. Null when there is none, or the construction is the
// implicit default one.
llnd* Parser::direct_initializer(CXCursor decl, symb* s) {
    unsigned name_end = 0;
    {
        TokenAt at = token_at(clang_getCursorLocation(decl));
        if (at.at == nullptr || at.at == at.last) return nullptr;
        name_end = at.at->end;
        const Token* t = at.at + 1;
        // Past the array dimensions.
        while (t != at.last && t->text == "[") {
            for (int depth = 0; t != at.last; ++t)
                if (t->text == "[")
                    depth++;
                else if (t->text == "]" && --depth == 0)
                    break;
            if (t != at.last) ++t;
        }
        if (t == at.last || (t->text != "(" && t->text != "{")) return nullptr;
        name_end = t->start;
    }
    for (CXCursor c : children(decl)) {
        if (!clang_isExpression(clang_getCursorKind(c))) continue;
        CXCursor x = strip(c), ctor;
        if (is_construction(x, &ctor)) {
            llnd* v = construction(x, ctor);
            if (v == nullptr)
                v = expr(CONSTRUCT_EXP, s->type, expr(VAR_REF, nullptr, nullptr, nullptr, decl_symbol(ctor)));
            return v;
        }
        if (start_offset(c) < name_end) continue;
        if (clang_getCursorKind(x) == CXCursor_InitListExpr) {
            CXType ct = clang_getCanonicalType(clang_getCursorType(decl));
            std::vector<CXCursor> xs = children(x);
            if (ct.kind != CXType_ConstantArray && ct.kind != CXType_Record) {
                if (xs.size() != 1) return int_const(INT_VAL, 0, t_int_); // x{}: zero
                return expression(xs[0], ASSIGN_OP);
            }
        }
        return expression(c, ASSIGN_OP);
    }
    return nullptr;
}

// The refusal of a file-level or static variable of floating type, or a
// file-level object, whose initializer is not a constant: tavo would turn
// a call into a procedure there, which C++ cannot keep.
static bool constant_initializer(CXCursor c) {
    switch (clang_getCursorKind(c)) {
        case CXCursor_IntegerLiteral:
        case CXCursor_FloatingLiteral:
        case CXCursor_CharacterLiteral:
        case CXCursor_CXXBoolLiteralExpr:
            return true;
        case CXCursor_DeclRefExpr:
            return clang_getCursorKind(clang_getCursorReferenced(c)) == CXCursor_EnumConstantDecl;
        case CXCursor_ParenExpr:
        case CXCursor_UnaryOperator:
        case CXCursor_BinaryOperator:
        case CXCursor_CStyleCastExpr:
        case CXCursor_CXXStaticCastExpr:
        case CXCursor_CXXFunctionalCastExpr:
        case CXCursor_UnexposedExpr:
        case CXCursor_InitListExpr:
        case CXCursor_ConditionalOperator:
            for (CXCursor x : children(c))
                if (clang_isExpression(clang_getCursorKind(x)) && !constant_initializer(x)) return false;
            return true;
        default:
            return false;
    }
}

void Parser::check_variable(CXCursor decl, bool file_level) {
    if (!cxx_ || in_system_) return;
    std::string w;
    static const std::set<std::string> keywords = {"constexpr", "auto", "thread_local", "inline", "decltype"};
    unsigned name_at = offset_of(clang_getCursorLocation(decl));
    std::pair<const Token*, const Token*> span = token_span(decl);
    for (const Token* t = span.first; t != span.second && t->start < name_at; ++t)
        if (keywords.count(t->text)) unsupported("the keyword " + t->text, decl);
    CXType t = clang_getCanonicalType(clang_getCursorType(decl));
    if (t.kind == CXType_RValueReference) unsupported("an rvalue reference", decl);
    bool is_static = clang_Cursor_getStorageClass(decl) == CX_SC_Static;
    if (!file_level && !is_static) return;
    CXType base = t;
    while (base.kind == CXType_ConstantArray || base.kind == CXType_IncompleteArray)
        base = clang_getCanonicalType(clang_getArrayElementType(base));
    bool floating = base.kind == CXType_Float || base.kind == CXType_Double || base.kind == CXType_LongDouble;
    bool object = file_level && base.kind == CXType_Record;
    if (!floating && !object) return;
    // The extents of an array (ps[2]) are no initializer.
    unsigned extents_end = 0;
    TokenAt at = token_at(clang_getCursorLocation(decl));
    if (at.at != nullptr && at.at != at.last) {
        const Token* k = at.at + 1;
        while (k != at.last && k->text == "[") {
            for (int depth = 0; k != at.last; ++k)
                if (k->text == "[")
                    depth++;
                else if (k->text == "]" && --depth == 0)
                    break;
            if (k == at.last) break;
            extents_end = k->end;
            ++k;
        }
    }
    for (CXCursor c : children(decl)) {
        if (!clang_isExpression(clang_getCursorKind(c)) || start_offset(c) < extents_end) continue;
        CXCursor x = strip(c), ctor;
        symb* cs = object && is_construction(x, &ctor) ? decl_symbol(ctor) : nullptr;
        if (object && is_construction(x, &ctor) && (cs == nullptr || cs->variant != MEMBER_FUNC_SYMB) &&
            children(x).empty())
            continue; // nothing runs
        if (object ? !(clang_getCursorKind(x) == CXCursor_InitListExpr && constant_initializer(x))
                   : !constant_initializer(c))
            unsupported(std::string(object           ? "a file-level object"
                                        : file_level ? "a file-level variable of floating type"
                                                     : "a static variable of floating type") +
                            " initialized by anything but a constant",
                        decl);
    }
}

} // namespace c2pdb

namespace c2pdb {

// The C++ expressions; *handled is false for those that C's conversion
// takes as they are.
llnd* Parser::cxx_expression(CXCursor c, int parent_variant, bool* handled) {
    *handled = true;
    CXCursorKind k = clang_getCursorKind(c);
    switch (k) {
        case CXCursor_CXXBoolLiteralExpr: {
            std::vector<Token> toks = tokens(c);
            return text_const(KEYWORD_VAL, toks.empty() ? "false" : toks[0].text, bool_type(0));
        }
        case CXCursor_CXXNullPtrLiteralExpr:
            return text_const(KEYWORD_VAL, "nullptr", pointer(t_void_, 0));
        case CXCursor_CXXThisExpr:
            unsupported("this, other than in this->member,", c);
        case CXCursor_CXXNewExpr:
            unsupported("new", c);
        case CXCursor_CXXDeleteExpr:
            unsupported("delete", c);
        case CXCursor_CXXThrowExpr:
            unsupported("throw", c);
        case CXCursor_LambdaExpr:
            unsupported("a lambda", c);
        case CXCursor_CXXTypeidExpr:
            unsupported("typeid", c);
        case CXCursor_CXXConstCastExpr:
            unsupported("const_cast", c);
        case CXCursor_CXXDynamicCastExpr:
            unsupported("dynamic_cast", c);
        case CXCursor_CXXReinterpretCastExpr:
            unsupported("reinterpret_cast", c);
        case CXCursor_CXXStaticCastExpr:
        case CXCursor_CXXFunctionalCastExpr: {
            // A cast of a scalar is stored as C's cast; Foo(a) as its
            // construction.
            CXCursor operand = clang_getNullCursor();
            for (CXCursor x : children(c))
                if (clang_isExpression(clang_getCursorKind(x))) operand = x;
            if (clang_Cursor_isNull(operand)) unsupported("this cast", c);
            CXType t = clang_getCursorType(c);
            CXCursor ctor;
            if (clang_getCanonicalType(t).kind == CXType_Record) {
                if (is_construction(strip(operand), &ctor)) return expression(strip(operand), parent_variant);
                unsupported("this conversion to a class", c);
            }
            if (clang_getCursorKind(strip(operand)) == CXCursor_InitListExpr) {
                std::vector<CXCursor> xs = children(strip(operand));
                if (xs.size() != 1) unsupported("this cast", c);
                operand = xs[0];
            }
            data_type* tt = map_type(t, c, 0);
            return expr(CAST_EXP, tt, expression(operand, CAST_EXP), cast_declarator(t, c));
        }
        case CXCursor_CallExpr: {
            CXCursor ctor;
            if (is_construction(c, &ctor)) {
                llnd* v = construction(c, ctor);
                if (v == nullptr) unsupported("a value-initialized object", c);
                return v;
            }
            std::vector<CXCursor> ch = children(c);
            CXCursor target = clang_getCursorReferenced(c);
            std::string name = str(clang_getCursorSpelling(target));
            // What the call is made of says more than the operator it calls:
            // a lambda, or the library's std::cout.
            for (CXCursor x : ch) {
                CXCursor y = strip(x);
                if (clang_getCursorKind(y) == CXCursor_LambdaExpr) unsupported("a lambda", y);
                // A lambda converted to a pointer to function: the call of its
                // conversion function on it.
                if (clang_getCursorKind(y) == CXCursor_MemberRefExpr)
                    for (CXCursor o : children(y))
                        if (clang_getCursorKind(strip(o)) == CXCursor_LambdaExpr)
                            unsupported("a lambda", strip(o));
                CXCursor d = clang_getCursorReferenced(y);
                if (clang_getCursorKind(y) == CXCursor_DeclRefExpr &&
                    clang_getCursorKind(d) == CXCursor_VarDecl && in_namespace(d))
                    unsupported("the C++ library's " + str(clang_getCursorSpelling(d)), y);
            }
            // a = b of objects whose assignment the compiler declares copies
            // each member, as C's assignment of a struct does.
            symb* ts = decl_symbol(target);
            if (name == "operator=" && ch.size() == 3 && !in_namespace(target) &&
                (ts == nullptr || ts->variant != MEMBER_FUNC_SYMB)) {
                llnd* l = expression(ch[0], ASSIGN_OP);
                return expr(ASSIGN_OP, l->type, l, expression(ch[2], ASSIGN_OP));
            }
            if (clang_getCursorKind(target) == CXCursor_ConversionFunction)
                unsupported("a conversion by a conversion function (" + name + ")", c);
            if (operator_name(name)) unsupported("operator overloading (" + name + ")", c);
            // A function of a system header whose declaration was left out: the
            // C++ library's own (its overloads of strchr are extern "C++").
            bool left_out = clang_getCursorKind(target) == CXCursor_FunctionDecl && is_system(target) &&
                decl_symbol(target) == nullptr;
            if (!clang_Cursor_isNull(target) && (left_out || in_namespace(target)) && !ch.empty()) {
                std::pair<const Token*, const Token*> span = token_span(strip(ch[0]));
                std::string spelled;
                for (const Token* t = span.first; t != span.second; ++t) spelled += t->text;
                unsupported(
                    "the call of " + (spelled.empty() ? name : spelled) + ", a function of the C++ library,",
                    c);
            }
            if (ch.empty() || clang_getCursorKind(strip(ch[0])) != CXCursor_MemberRefExpr) {
                *handled = false;
                return nullptr;
            }
            // o.m(a), p->m(a), m(a) and this->m(a) in a member.
            CXCursor callee = strip(ch[0]);
            symb* ms = decl_symbol(clang_getCursorReferenced(callee));
            if (ms == nullptr) unsupported("a call of a member of a left-out declaration", c);
            std::vector<llnd*> args;
            for (size_t i = 1; i < ch.size(); i++) args.push_back(expression(ch[i], EXPR_LIST));
            llnd* call = expr(FUNCTION_CALL, map_type(clang_getCursorType(c), c, 0),
                              args.empty() ? nullptr : elist(args), nullptr, ms);
            std::vector<CXCursor> och = children(callee);
            if (och.empty()) return call;
            CXCursor obj = strip(och[0]);
            TokenAt at = token_at(clang_getCursorLocation(callee));
            std::string op = at.at != nullptr && at.at != at.first ? (at.at - 1)->text : "";
            if (clang_getCursorKind(obj) == CXCursor_CXXThisExpr) {
                if (locals_.count(str(clang_getCursorSpelling(callee))))
                    unsupported("this->" + str(clang_getCursorSpelling(callee)) +
                                    " where a local or parameter of that name is in scope",
                                c);
                return call;
            }
            return expr(op == "->" ? POINTST_OP : RECORD_REF, call->type, expression(obj, RECORD_REF), call);
        }
        case CXCursor_MemberRefExpr: {
            // Inside members, the implicit this is the member itself.
            std::vector<CXCursor> ch = children(c);
            CXCursor field = clang_getCursorReferenced(c);
            if (!ch.empty() && clang_getCursorKind(strip(ch[0])) != CXCursor_CXXThisExpr) {
                *handled = false;
                return nullptr;
            }
            std::string name = str(clang_getCursorSpelling(c));
            if (!ch.empty() && locals_.count(name))
                unsupported("this->" + name + " where a local or parameter of that name is in scope", c);
            symb* fs = decl_symbol(field);
            if (fs == nullptr) unsupported("a member of a left-out declaration", c);
            return expr(VAR_REF, fs->type, nullptr, nullptr, fs);
        }
        case CXCursor_DeclRefExpr: {
            CXCursor d = clang_getCursorReferenced(c);
            CXCursorKind dk = clang_getCursorKind(d);
            // &C::m names a member, not the member of an object.
            if (dk == CXCursor_FieldDecl || dk == CXCursor_CXXMethod) unsupported("a pointer to member", c);
            if (dk != CXCursor_FunctionDecl && in_namespace(d))
                unsupported("the C++ library's " + str(clang_getCursorSpelling(d)), c);
            *handled = false;
            return nullptr;
        }
        default:
            *handled = false;
            return nullptr;
    }
}

} // namespace c2pdb
