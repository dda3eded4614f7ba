// c2pdb: declarations, tag definitions and function definitions.
#include "Parser.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace c2pdb {

// ---------------------------------------------------------------------------
// Declarations

bool Parser::is_system(CXCursor c) {
    return clang_Location_isInSystemHeader(clang_getCursorLocation(c)) != 0;
}

symb* Parser::tag_symbol(CXCursor decl) {
    DeclKey key = decl_key(decl);
    auto it = symbols_.find(key);
    if (it != symbols_.end()) return it->second;
    check_kept(decl);
    int variant = clang_getCursorKind(decl) == CXCursor_UnionDecl ? UNION_SYMB
        : is_class(decl)                                          ? CLASS_SYMB
                                                                  : STRUCT_SYMB;
    std::string name = clang_Cursor_isAnonymous(decl) ? "" : str(clang_getCursorSpelling(decl));
    // Tags are file-level and typeless, so that the templates write the
    // keyword in front of every use.
    symb* s = symbol(variant, name, nullptr, global_);
    remember(symbols_, key, s);
    return s;
}

symb* Parser::decl_symbol(CXCursor decl) {
    auto it = symbols_.find(decl_key(decl));
    if (it != symbols_.end()) return it->second;
    check_kept(decl);
    return nullptr;
}

int Parser::decl_specs(CXCursor decl) {
    int bits = 0;
    switch (clang_Cursor_getStorageClass(decl)) {
        case CX_SC_Extern:
            bits |= DECL_SPEC_EXTERN;
            break;
        case CX_SC_Static:
            bits |= DECL_SPEC_STATIC;
            break;
        default:
            break;
    }
    // Inline as this declaration writes it: the compiler's answer holds for
    // every declaration of a function once one says inline, and "int f(int);"
    // after "inline int f(int x) {...}" is what makes the definition external.
    if (clang_getCursorKind(decl) == CXCursor_FunctionDecl) {
        unsigned name_at = offset_of(clang_getCursorLocation(decl));
        std::pair<const Token*, const Token*> span = token_span(decl);
        for (const Token* t = span.first; t != span.second && t->start < name_at; ++t)
            if (t->text == "inline" || t->text == "__inline" || t->text == "__inline__")
                bits |= DECL_SPEC_INLINE;
    }
    return bits;
}

// Whether attr is _Noreturn through the noreturn of stdnoreturn.h, used
// in decl itself (in file df): spelled in the system header, written here.
// Other macros of system headers (__THROW, __wur) stay theirs.
bool Parser::noreturn_macro_here(CXCursor attr, CXCursor decl, CXFile df) {
    CXFile ef = nullptr;
    unsigned eat = 0;
    clang_getExpansionLocation(clang_getCursorLocation(attr), &ef, nullptr, nullptr, &eat);
    if (ef == nullptr || !clang_File_isEqual(ef, df) || eat < start_offset(decl)) return false;
    std::vector<Token> toks = tokens(attr);
    return toks.size() == 1 && toks[0].text == "_Noreturn";
}

// Whether an attribute of decl is written in decl itself: a redeclaration
// also carries the attributes of the declarations before it, such as a
// user's own "double sqrt(double);" those of the library's header.
bool Parser::written_in(CXCursor attr, CXCursor decl) {
    CXFile af = nullptr, df = nullptr;
    unsigned at = 0;
    clang_getSpellingLocation(clang_getCursorLocation(attr), &af, nullptr, nullptr, &at);
    clang_getSpellingLocation(clang_getRangeStart(clang_getCursorExtent(decl)), &df, nullptr, nullptr,
                              nullptr);
    if (af == nullptr) return false; // implicit
    if (is_system(attr) && !is_system(decl) && !noreturn_macro_here(attr, decl, df)) return false;
    // Attributes written after a declaration's extent ("struct s {...}
    // __attribute__((packed))") are its own; those before it come from an
    // earlier declaration, except a [[...]] list written right before it,
    // which its extent leaves out.
    if (!clang_File_isEqual(af, df) || at >= start_offset(decl)) return true;
    std::pair<const Token*, const Token*> span = tokens_in(af, at, start_offset(decl));
    if (span.second - span.first < 2 || (span.second - 1)->text != "]" || (span.second - 2)->text != "]")
        return false;
    return std::none_of(span.first, span.second,
                        [](const Token& t) { return t.text == ";" || t.text == "{" || t.text == "}"; });
}

// What an attribute written in the user's code becomes. The output is
// compiled without those that change neither what the program computes nor
// how it links (warnings, optimization hints, calling conventions this
// target ignores), and without const and pure, which a translation that
// writes derivative objects would break; those the symbol's attribute bits
// hold are written back; any other is refused at its use, since the output
// would behave otherwise without it.
int Parser::attribute_bits(const std::string& spelled, const std::vector<Token>& toks) {
    static const std::set<std::string> dropped = {"deprecated",
                                                  "unavailable",
                                                  "format",
                                                  "format_arg",
                                                  "nonnull",
                                                  "warn_unused_result",
                                                  "always_inline",
                                                  "noinline",
                                                  "cold",
                                                  "hot",
                                                  "malloc",
                                                  "returns_nonnull",
                                                  "sentinel",
                                                  "fallthrough",
                                                  "const",
                                                  "pure",
                                                  "nothrow",
                                                  "leaf",
                                                  "flatten",
                                                  "artificial",
                                                  "no_instrument_function",
                                                  "nonstring",
                                                  "access",
                                                  "alloc_size",
                                                  "alloc_align",
                                                  "assume_aligned",
                                                  "warning",
                                                  "error",
                                                  "optimize",
                                                  "noclone",
                                                  "noipa",
                                                  "no_icf",
                                                  "no_sanitize",
                                                  "no_sanitize_address",
                                                  "no_sanitize_undefined",
                                                  "no_stack_protector",
                                                  "no_split_stack",
                                                  "warn_unused",
                                                  "nodiscard",
                                                  "maybe_unused",
                                                  "stdcall",
                                                  "cdecl",
                                                  "fastcall",
                                                  "thiscall",
                                                  "no_reorder",
                                                  "externally_visible",
                                                  "target",
                                                  "target_clones",
                                                  "simd",
                                                  "no_profile_instrument_function",
                                                  "patchable_function_entry",
                                                  "zero_call_used_regs",
                                                  "stack_protect",
                                                  "designated_init"};
    // A scoped name (gnu::cold) is judged by its own name.
    if ((spelled == "gnu" || spelled == "clang") && toks.size() > 2 && toks[1].text == "::")
        return attribute_bits(toks[2].text, std::vector<Token>(toks.begin() + 2, toks.end()));
    std::string name = spelled;
    if (name.size() > 4 && name.compare(0, 2, "__") == 0 && name.compare(name.size() - 2, 2, "__") == 0)
        name = name.substr(2, name.size() - 4);
    bool args = toks.size() > 1 && toks[1].text == "(";
    if (name == "unused" || name == "maybe_unused") return SYMB_ATTR_UNUSED;
    if (name == "used") return SYMB_ATTR_USED;
    if (name == "weak" && !args) return SYMB_ATTR_WEAK;
    // A function that ends in a call of one would draw a warning without it.
    if ((name == "noreturn" || name == "_Noreturn") && !args) return SYMB_ATTR_NORETURN;
    if (name == "constructor" && !args) return SYMB_ATTR_CONSTRUCTOR;
    if (name == "destructor" && !args) return SYMB_ATTR_DESTRUCTOR;
    if (name == "aligned") return kAlignedAttribute;
    if (name == "visibility" && toks.size() > 2) {
        const std::string& v = toks[2].text;
        if (v == "\"default\"") return SYMB_ATTR_VISIBILITY_DEFAULT;
        if (v == "\"hidden\"") return SYMB_ATTR_VISIBILITY_HIDDEN;
        if (v == "\"protected\"") return SYMB_ATTR_VISIBILITY_PROTECTED;
        if (v == "\"internal\"") return SYMB_ATTR_VISIBILITY_INTERNAL;
    }
    if (dropped.count(name) != 0) return 0;
    return -1;
}

// The alignment an aligned attribute asks for, as SYMB_ALIGN codes it:
// log2 of a number written as an integer constant, plus 1; the largest
// alignment for "aligned" alone; 0 for an argument that is not such a
// number (a type, an expression), which is refused.
static int alignment_code(const std::vector<Token>& toks) {
    size_t i = 0;
    while (i < toks.size() && toks[i].text != "(") i++;
    if (i == toks.size() || (i + 1 < toks.size() && toks[i + 1].text == ")")) return SYMB_ALIGN_LARGEST;
    if (i + 2 >= toks.size() || toks[i + 2].text != ")") return 0;
    const std::string& n = toks[i + 1].text;
    char* end = nullptr;
    unsigned long v = std::strtoul(n.c_str(), &end, 0);
    while (end != nullptr && *end != '\0' && std::strchr("uUlL", *end) != nullptr) end++;
    if (!std::isdigit(static_cast<unsigned char>(n[0])) || end == nullptr || *end != '\0' || v == 0 ||
        (v & (v - 1)) != 0)
        return 0;
    int log = 0;
    while ((1ul << log) < v) log++;
    return log < 31 ? log + 1 : 0;
}

// Attributes and asm labels written in the user's code, judged as above;
// in system headers they are left out. Returns the bits of those written
// back; *align receives a variable's alignment (SYMB_ALIGN) when align is
// given, and an aligned attribute elsewhere is refused: on a type or a
// member it would change a layout the output does not write.
int Parser::check_attributes(CXCursor decl, int* align) {
    if (in_system_) return 0;
    int bits = 0;
    for (CXCursor c : children(decl)) {
        CXCursorKind k = clang_getCursorKind(c);
        if (!clang_isAttribute(k) || !written_in(c, decl)) continue;
        if (k == CXCursor_AsmLabelAttr) unsupported("an asm label", c);
        std::vector<Token> toks = tokens(c);
        if (toks.empty()) unsupported("an attribute", c);
        int b = attribute_bits(toks[0].text, toks);
        if (b == kAlignedAttribute && align != nullptr) {
            int code = alignment_code(toks);
            if (code == 0) unsupported("the attribute aligned with an argument other than a number", c);
            *align = std::max(*align, code);
            continue;
        }
        if (b < 0)
            unsupported(
                "the attribute " + (toks.size() > 2 && toks[1].text == "::" ? toks[2].text : toks[0].text),
                c);
        bits |= b;
    }
    // GNU noreturn belongs to the function's type, where no attribute of
    // the declaration shows it.
    CXCursorKind dk = clang_getCursorKind(decl);
    if ((dk == CXCursor_FunctionDecl || dk == CXCursor_CXXMethod) &&
        str(clang_getTypeSpelling(clang_getCursorType(decl))).find("__attribute__((noreturn))") !=
            std::string::npos)
        bits |= SYMB_ATTR_NORETURN;
    // The bits that only a function or a variable takes.
    if (dk != CXCursor_FunctionDecl && dk != CXCursor_VarDecl && dk != CXCursor_ParmDecl &&
        dk != CXCursor_CXXMethod && dk != CXCursor_Constructor && dk != CXCursor_Destructor)
        bits &= SYMB_ATTR_UNUSED;
    return bits;
}

// The database keeps no packing: a struct or union of the user's code that
// #pragma pack (or an attribute) laid out tighter than its members'
// alignment would be written back with the natural layout.
void Parser::check_layout(CXCursor rec) {
    if (in_system_) return;
    long long ra = clang_Type_getAlignOf(clang_getCursorType(rec));
    for (CXCursor f : children(rec)) {
        if (clang_getCursorKind(f) != CXCursor_FieldDecl) continue;
        long long fa = clang_Type_getAlignOf(clang_getCursorType(f));
        if (fa <= 0 || ra <= 0) continue;
        long long off = clang_Cursor_getOffsetOfField(f);
        if (ra < fa || (!clang_Cursor_isBitField(f) && off >= 0 && off % (fa * 8) != 0))
            unsupported("a packed struct or union layout", rec);
    }
}

// The declarator expression for type t around inner (a VAR_REF or
// FUNCTION_REF), dt being the record of t; *spec receives the specifier type
// left at the innermost level.
llnd* Parser::build_declarator(CXType t, data_type* dt, llnd* inner, CXCursor where, data_type** spec) {
    if (dt == nullptr) dt = map_type(t, where, 0);
    t = reference_behind_name(t);
    switch (t.kind) {
        case CXType_Pointer: {
            CXType p = clang_getPointeeType(t);
            data_type* base = TYPE_BASE_TYPE(dt);
            if (p.kind == CXType_FunctionProto || p.kind == CXType_FunctionNoProto) {
                llnd* deref = expr(DEREF_OP, dt, inner);
                llnd* params = p.kind == CXType_FunctionProto
                    ? params_of(clang_getNullCursor(), p, false, nullptr, nullptr)
                    : nullptr;
                data_type* result =
                    base != nullptr && base->variant == T_FUNCTION ? TYPE_BASE_TYPE(base) : nullptr;
                llnd* fp = expr(FUNC_PNTR, result, deref, params);
                return build_declarator(clang_getResultType(p), result, fp, where, spec);
            }
            return build_declarator(p, base, expr(DEREF_OP, dt, inner), where, spec);
        }
        case CXType_LValueReference:
            // T &r: the reference declarator over the referenced type's.
            return build_declarator(clang_getPointeeType(t), TYPE_BASE_TYPE(dt), expr(ADDR_OP, dt, inner),
                                    where, spec);
        case CXType_ConstantArray:
        case CXType_IncompleteArray:
        case CXType_VariableArray: {
            CXType e = t;
            while (e.kind == CXType_ConstantArray || e.kind == CXType_IncompleteArray ||
                   e.kind == CXType_VariableArray)
                e = clang_getArrayElementType(e);
            // A named array is an ARRAY_REF; the array behind a pointer,
            // "(*p)[3]", subscripts the pointer declarator.
            llnd* a = inner->variant == VAR_REF
                ? expr(ARRAY_REF, inner->type, TYPE_RANGES(dt), nullptr, inner->value.symbol)
                : expr(PNTR_ARR_REF, dt, inner, TYPE_RANGES(dt));
            return build_declarator(e, TYPE_BASE_TYPE(dt), a, where, spec);
        }
        case CXType_FunctionProto:
        case CXType_FunctionNoProto: {
            // A name of function type (typedef double f_t(double)).
            if (inner->variant != VAR_REF) unsupported("a declarator of function type in this form", where);
            data_type* ft = dt->variant == T_DESCRIPT ? TYPE_BASE_TYPE(dt) : dt;
            llnd* params = t.kind == CXType_FunctionProto
                ? params_of(clang_getNullCursor(), t, false, nullptr, scope_)
                : nullptr;
            llnd* fref = expr(FUNCTION_REF, inner->type, params, nullptr, inner->value.symbol);
            return build_declarator(clang_getResultType(t), ft != nullptr ? TYPE_BASE_TYPE(ft) : nullptr,
                                    fref, where, spec);
        }
        default:
            *spec = dt;
            return inner;
    }
}

// Position of the '=' that follows the declared name (its end), 0 when the
// declaration has no initializer.
unsigned Parser::initializer_at(CXCursor decl) {
    unsigned name_at = offset_of(clang_getCursorLocation(decl));
    int depth = 0;
    std::pair<const Token*, const Token*> span = token_span(decl);
    for (const Token* p = span.first; p != span.second; ++p) {
        const Token& t = *p;
        if (t.start < name_at) continue;
        if (t.text == "(" || t.text == "[")
            depth++;
        else if (t.text == ")" || t.text == "]")
            depth--;
        else if (t.text == "=" && depth <= 0)
            return t.end;
    }
    return 0;
}

// The initializer of a variable: the expression child behind the '=' that
// follows the name (other children are type references and dimension
// expressions); the null cursor when there is none.
CXCursor Parser::initializer_of(CXCursor decl) {
    std::vector<CXCursor> exprs;
    for (CXCursor c : children(decl))
        if (clang_isExpression(clang_getCursorKind(c))) exprs.push_back(c);
    unsigned eq = exprs.empty() ? 0 : initializer_at(decl);
    CXCursor init = clang_getNullCursor();
    if (eq != 0)
        for (CXCursor c : exprs)
            if (start_offset(c) >= eq) init = c;
    return init;
}

Parser::Dims Parser::dims_of(CXCursor decl) {
    Dims d;
    // The sized array levels of the declarator's own type: without one, the
    // expressions written in it are not looked for.
    size_t levels = 0;
    CXType t = clang_getCursorType(decl);
    for (;;) {
        if (t.kind == CXType_Pointer) {
            t = clang_getPointeeType(t);
        } else if (t.kind == CXType_ConstantArray || t.kind == CXType_VariableArray) {
            levels++;
            t = clang_getArrayElementType(t);
        } else if (t.kind == CXType_IncompleteArray) {
            t = clang_getArrayElementType(t);
        } else {
            break;
        }
    }
    if (levels == 0) return d;
    std::vector<CXCursor> exprs;
    for (CXCursor c : children(decl))
        if (clang_isExpression(clang_getCursorKind(c))) exprs.push_back(c);
    // Most declarators have no expression: then where an initializer
    // starts is not needed.
    unsigned eq = exprs.empty() ? 0 : initializer_at(decl);
    for (CXCursor c : exprs)
        if (eq == 0 || start_offset(c) < eq) d.exprs.push_back(c);
    std::sort(d.exprs.begin(), d.exprs.end(),
              [](CXCursor a, CXCursor b) { return start_offset(a) < start_offset(b); });
    d.use = levels == d.exprs.size();
    return d;
}

// The parameter declarators of a function type: one element per
// parameter (named after fn's parameters when fn is given), "..." last for
// a variadic function; NULL for (void) and for no parameters.
llnd* Parser::params_of(CXCursor fn, CXType ft, bool make_symbols, symb* fsym, bfnd* scope) {
    std::vector<llnd*> items;
    symb *first = nullptr, *last = nullptr;
    int n = clang_getNumArgTypes(ft);
    bool have_fn = !clang_Cursor_isNull(fn);
    for (int i = 0; i < n; i++) {
        CXType at = clang_getArgType(ft, (unsigned)i);
        std::string name;
        CXCursor pc = clang_getNullCursor();
        if (have_fn && i < clang_Cursor_getNumArguments(fn)) {
            pc = clang_Cursor_getArgument(fn, (unsigned)i);
            name = str(clang_getCursorSpelling(pc));
            at = clang_getCursorType(pc);
        }
        bool have_pc = !clang_Cursor_isNull(pc);
        int bits = have_pc ? check_attributes(pc) : 0;
        Dims dims;
        if (have_pc) dims = dims_of(pc);
        data_type* full = map_type(at, have_pc ? pc : fn, 0, &dims);
        symb* ps = symbol(VARIABLE_SYMB, name, full, scope);
        ps->attr |= bits;
        if (make_symbols && have_pc) remember(symbols_, decl_key(pc), ps);
        if (first == nullptr)
            first = ps;
        else
            SYMB_NEXT_PARAM(last) = ps;
        last = ps;
        data_type* spec = nullptr;
        llnd* d = build_declarator(at, full, expr(VAR_REF, full, nullptr, nullptr, ps), pc, &spec);
        items.push_back(d);
    }
    if (clang_isFunctionTypeVariadic(ft)) {
        symb* dots = symbol(VARIABLE_SYMB, "...", nullptr, scope);
        if (first == nullptr)
            first = dots;
        else
            SYMB_NEXT_PARAM(last) = dots;
        items.push_back(expr(VAR_REF, nullptr, nullptr, nullptr, dots));
    }
    if (fsym != nullptr) {
        symb* saved = SYMB_PARAM_LIST(fsym);
        SYMB_PARAM_LIST(fsym) = first;
        if (journaling_) journal_.push_back([fsym, saved]() { SYMB_PARAM_LIST(fsym) = saved; });
    }
    return items.empty() ? nullptr : elist(items);
}

// The declarator of one declared name, with its symbol made and typed.
llnd* Parser::declarator(CXCursor decl, symb* s, data_type** spec, bool with_init) {
    CXType t = clang_getCursorType(decl);
    CXCursorKind kind = clang_getCursorKind(decl);
    // The database has no storage class for it: one copy per thread would
    // become one copy for all. Named before its attributes, which a
    // library's thread-local variable often carries.
    if (kind == CXCursor_VarDecl && clang_getCursorTLSKind(decl) != CXTLS_None)
        unsupported("the thread-local variable " + str(clang_getCursorSpelling(decl)), decl);
    int align = 0;
    s->attr |= check_attributes(decl, kind == CXCursor_VarDecl ? &align : nullptr);
    if (align != 0) SYMB_ALIGN(s) = align;
    llnd* d;
    bool member = kind == CXCursor_CXXMethod || kind == CXCursor_Constructor || kind == CXCursor_Destructor;
    if (kind == CXCursor_FunctionDecl || member) {
        CXType rt = clang_getResultType(t);
        llnd* params = nullptr;
        // A function declared through a typedef name of function type has
        // that name as its type: the prototype is the one the name stands for.
        CXCursor from = decl;
        CXType ft = t;
        if (clang_getCanonicalType(t).kind == CXType_FunctionNoProto) {
            // "double half();" before "double half(double x) {...}" takes the
            // definition's prototype, which every valid call through it
            // agrees with: the database writes no parameters as "()" and
            // "(void)" alike, and the translator adds its own to both.
            CXCursor def = clang_getCursorDefinition(decl);
            if (!clang_Cursor_isNull(def) &&
                clang_getCanonicalType(clang_getCursorType(def)).kind == CXType_FunctionProto) {
                from = def;
                ft = clang_getCursorType(def);
            }
        }
        if (clang_getCanonicalType(ft).kind == CXType_FunctionProto) {
            // Parameter symbols of a prototype belong to its declaration.
            params = params_of(from, ft, false, SYMB_PARAM_LIST(s) == nullptr ? s : nullptr, scope_);
        }
        llnd* fref = expr(FUNCTION_REF, s->type, params, nullptr, s);
        d = build_declarator(rt, map_type(rt, decl, 0), fref, decl, spec);
        if (kind == CXCursor_Constructor || kind == CXCursor_Destructor) *spec = t_default_;
    } else {
        // The type as this declaration writes it (an earlier declaration
        // may have left the size out).
        Dims dims = dims_of(decl);
        data_type* dt = map_type(t, decl, 0, &dims);
        llnd* ref = expr(VAR_REF, s->type, nullptr, nullptr, s);
        d = build_declarator(t, dt, ref, decl, spec);
    }
    if (kind == CXCursor_FieldDecl && clang_Cursor_isBitField(decl)) {
        int w = clang_getFieldDeclBitWidth(decl);
        d = expr(BIT_NUMB_OP, nullptr, d, int_const(INT_VAL, w, t_int_));
    }
    if (with_init && kind == CXCursor_VarDecl && cxx_ && initializer_at(decl) == 0) {
        // x(a), x{a} and constructions.
        if (llnd* init = direct_initializer(decl, s)) d = expr(ASSIGN_OP, s->type, d, init);
    } else if (with_init && kind == CXCursor_VarDecl) {
        CXCursor init = initializer_of(decl);
        if (!clang_Cursor_isNull(init)) d = expr(ASSIGN_OP, s->type, d, expression(init, ASSIGN_OP));
    }
    return d;
}

void Parser::top_level() {
    std::vector<CXCursor> decls;
    for (CXCursor c : children(clang_getTranslationUnitCursor(tu_))) {
        CXFile f = nullptr;
        clang_getSpellingLocation(clang_getCursorLocation(c), &f, nullptr, nullptr, nullptr);
        if (f == nullptr) continue;
        if (in_prelude(clang_getCursorLocation(c))) {
            prelude_decls_.push_back(c);
            continue;
        }
        system_linkage(c, decls);
    }
    prelude_known_ = true;
    std::vector<char> system(decls.size());
    for (size_t k = 0; k < decls.size(); k++) system[k] = is_system(decls[k]);
    find_rejected(decls, system);
    if (!cxx_ && !keep_all_) select_system(decls, system);
    declarations(decls, global_, 1, false, &system);
}

// Declarations in order; the parts of one C declaration (a tag definition
// and the names declared with it, or several declarators) share their
// start and become one statement.
void Parser::declarations(const std::vector<CXCursor>& decls, bfnd* parent, int list, bool one_group,
                          const std::vector<char>* system_of) {
    DbState& db = DbState::ofRun();
    bool saved_system = in_system_;
    // Each extent once: the groups and the gaps between them ask for them
    // again and again.
    std::vector<Span> spans(decls.size());
    for (size_t k = 0; k < decls.size(); k++) spans[k] = span_of(decls[k]);
    // The enclosing group's extents again on the way out, whichever way.
    struct RestoreKnown {
        Parser* p;
        const CXCursor* cursors;
        const Span* spans;
        size_t count;
        ~RestoreKnown() {
            p->known_cursors_ = cursors;
            p->known_spans_ = spans;
            p->known_count_ = count;
        }
    } restore{this, known_cursors_, known_spans_, known_count_};
    size_t i = 0;
    // The top-level list's groups are numbered as select_system numbers them.
    bool top = system_of != nullptr && parent == global_;
    size_t group_index = 0;
    while (i < decls.size()) {
        size_t group_number = group_index++;
        size_t first = i, j = i + 1;
        while (j < decls.size() && (one_group || same_declaration(spans[i], spans[j]))) j++;
        std::vector<CXCursor> group(decls.begin() + (long)i, decls.begin() + (long)j);
        known_cursors_ = decls.data() + first;
        known_spans_ = spans.data() + first;
        known_count_ = j - first;
        i = j;
        current_ = group[0];
        // Where the next declaration starts (a typedef before the tag
        // definition it holds), for the check of what lies between.
        unsigned until = UINT_MAX;
        for (size_t k = j; k < decls.size() && (k == j || same_declaration(spans[j], spans[k])); k++)
            until = std::min(until, spans[k].start);

        bool system = system_of != nullptr ? (*system_of)[first] != 0 : is_system(group[0]);
        if (journaling_) {
            // Nested in a declaration of a system header (a local of an
            // inline function): taken back with it.
            declaration_group(group, parent, list);
            continue;
        }
        if (!system) {
            in_system_ = false;
            user_declaration(group, parent, list, until);
            continue;
        }
        if (parent == global_) {
            // What lies between this declaration and the next may be the
            // user's, dropped whole.
            unsigned end = 0;
            for (size_t k = first; k < j; k++) end = std::max(end, spans[k].end);
            std::pair<const Token*, const Token*> gap = tokens_in(end, until);
            check_parts(clang_getTranslationUnitCursor(tu_), gap.first, gap.second, {}, false);
        }
        // A declaration the unit does not use.
        if (top && !group_kept_.empty() && !group_kept_[group_number]) {
            flush_reports();
            continue;
        }
        // A declaration of a system header that the database cannot hold
        // is left out: everything it made is taken back.
        in_system_ = true;
        journal_.clear();
        journaling_ = true;
        file_obj* f = file_;
        llnd* last_llnd = f->last_llnd;
        symb* last_symb = f->last_symb;
        data_type* last_type = f->last_type;
        Label* last_label = f->last_label;
        int counts[] = {f->llnd_count, f->symb_count, f->type_count, f->label_count, f->bfnd_count};
        bool invalid = false;
        for (CXCursor c : group) invalid = invalid || clang_isInvalidDeclaration(c);
        bfnd *saved_scope = scope_, *saved_function = function_;
        try {
            if (!invalid) declaration_group(group, parent, list);
            journaling_ = false;
        } catch (const Unsupported&) {
            invalid = true;
            // The scope may be a statement that is taken back.
            scope_ = saved_scope;
            function_ = saved_function;
        }
        journaling_ = false;
        if (invalid) {
            for (auto it = journal_.rbegin(); it != journal_.rend(); ++it) (*it)();
            free_taken_back(last_llnd ? last_llnd->thread : f->first_llnd,
                            last_symb ? last_symb->thread : f->first_symb,
                            last_type ? last_type->thread : f->first_type,
                            last_label ? last_label->thread : f->first_label);
            f->last_llnd = last_llnd;
            if (last_llnd)
                last_llnd->thread = nullptr;
            else
                f->first_llnd = nullptr;
            f->last_symb = last_symb;
            if (last_symb)
                last_symb->thread = nullptr;
            else
                f->first_symb = nullptr;
            f->last_type = last_type;
            if (last_type)
                last_type->thread = nullptr;
            else
                f->first_type = nullptr;
            f->last_label = last_label;
            if (last_label)
                last_label->thread = nullptr;
            else
                f->first_label = nullptr;
            f->llnd_count = counts[0];
            f->symb_count = counts[1];
            f->type_count = counts[2];
            f->label_count = counts[3];
            f->bfnd_count = counts[4];
            db.number_of_ll_node = f->llnd_count + 1;
            db.number_of_symb_node = f->symb_count + 1;
            db.number_of_type_node = f->type_count + 1;
            db.number_of_bif_node = f->bfnd_count + 1;
        }
        journal_.clear();
        if (parent == global_) flush_reports();
    }
    in_system_ = saved_system;
}

// A declaration of the user's code. A refusal in it is reported and the
// conversion goes on with the next declaration, the failed one leaving
// stand-ins for its names so that their uses report nothing more; at the
// top level, first what the parser dropped is looked for (until: where the
// next declaration starts), and afterwards the records it made are
// counted for check_capacity.
void Parser::user_declaration(const std::vector<CXCursor>& group, bfnd* parent, int list, unsigned until) {
    bool top = parent == global_;
    file_obj* f = file_;
    const int before[5] = {f->bfnd_count, f->llnd_count, f->symb_count, f->type_count, f->label_count};
    if (top) check_lost_top(group, until);
    bfnd *saved_scope = scope_, *saved_function = function_;
    try {
        // The compiler has judged a static assertion: a failing one ended
        // the parse, and one that holds asks nothing of the output (where
        // sizes change with the active type).
        bool assertion = clang_getCursorKind(group[0]) == CXCursor_StaticAssert;
        if (!assertion) declaration_group(group, parent, list);
    } catch (const Unsupported& u) {
        report(u);
        scope_ = saved_scope;
        function_ = saved_function;
        for (CXCursor c : group) placeholders(c);
    }
    if (!top) return;
    const int after[5] = {f->bfnd_count, f->llnd_count, f->symb_count, f->type_count, f->label_count};
    for (int k = 0; k < 5; k++) {
        Largest& l = largest_[k];
        if (after[k] - before[k] <= l.count) continue;
        l.count = after[k] - before[k];
        l.name = str(clang_getCursorSpelling(group[0]));
        l.line = (unsigned)line_of(group[0]);
        l.function =
            clang_getCursorKind(group[0]) == CXCursor_FunctionDecl && clang_isCursorDefinition(group[0]);
    }
    flush_reports();
}

// Stand-ins for the names that a failed declaration of the user's code
// declares (no database is written after an error).
void Parser::placeholders(CXCursor decl) {
    int variant;
    switch (clang_getCursorKind(decl)) {
        case CXCursor_VarDecl:
            variant = VARIABLE_SYMB;
            break;
        case CXCursor_FunctionDecl:
            variant = FUNCTION_SYMB;
            break;
        case CXCursor_TypedefDecl:
            variant = TYPENAME_SYMB;
            break;
        case CXCursor_FieldDecl:
        case CXCursor_EnumConstantDecl:
            variant = FIELD_SYMB;
            break;
        case CXCursor_CXXMethod:
        case CXCursor_Constructor:
        case CXCursor_Destructor:
            variant = MEMBER_FUNC_SYMB;
            break;
        case CXCursor_StructDecl:
        case CXCursor_UnionDecl:
        case CXCursor_EnumDecl:
        case CXCursor_ClassDecl:
            for (CXCursor m : children(decl)) placeholders(m);
            return;
        default:
            return;
    }
    DeclKey key = decl_key(decl);
    if (symbols_.count(key) == 0)
        symbols_[key] = symbol(variant, str(clang_getCursorSpelling(decl)), t_int_, global_);
}

void Parser::declaration_group(const std::vector<CXCursor>& group, bfnd* parent, int list) {
    if (lower_declaration(group, parent, list)) return;
    CXCursor first = group[0];
    CXCursorKind k = clang_getCursorKind(first);
    std::vector<CXCursor> rest(group.begin() + 1, group.end());

    if (cxx_) {
        switch (k) {
            case CXCursor_Namespace:
            case CXCursor_NamespaceAlias:
                unsupported("a namespace", first);
            case CXCursor_UsingDirective:
                unsupported("a using declaration of a namespace", first);
            case CXCursor_UsingDeclaration:
                // using std::exp; changes no call: each still names the
                // function it names with std::, refused where that is the
                // C++ library's own.
                if (library_function_using(first)) return;
                unsupported("a using declaration (using " + str(clang_getCursorSpelling(first)) + ")", first);
            case CXCursor_ClassTemplate:
            case CXCursor_ClassTemplatePartialSpecialization:
            case CXCursor_FunctionTemplate:
            case CXCursor_TypeAliasTemplateDecl:
                unsupported("a template", first);
            case CXCursor_TypeAliasDecl:
                unsupported("an alias declaration", first);
            case CXCursor_CXXMethod:
            case CXCursor_Constructor:
            case CXCursor_Destructor:
                if (!clang_isCursorDefinition(first))
                    unsupported("a member function declared outside its class", first);
                check_function(first);
                function_definition(first, parent, list);
                return;
            case CXCursor_UnexposedDecl:
            case CXCursor_LinkageSpec:
                if (!linkage_of(first).empty()) {
                    linkage_block(first, parent, list);
                    return;
                }
                break;
            case CXCursor_ClassDecl:
            case CXCursor_StructDecl:
                if (is_class(first)) {
                    class_definition(first, rest, parent, list);
                    return;
                }
                break;
            case CXCursor_EnumDecl:
                if (clang_EnumDecl_isScoped(first)) unsupported("a scoped enumeration", first);
                break;
            case CXCursor_FunctionDecl:
                check_function(first);
                break;
            default:
                break;
        }
        for (CXCursor d : group)
            if (clang_getCursorKind(d) == CXCursor_VarDecl)
                check_variable(d, parent == global_ || parent->variant == EXTERN_C_STMT);
    }

    if (k == CXCursor_StructDecl || k == CXCursor_UnionDecl) {
        if (clang_isCursorDefinition(first) || !rest.empty()) {
            record(first, rest, parent, list);
        } else {
            // A forward declaration "struct S;".
            symb* tag = tag_symbol(first);
            bfnd* s = stmt(k == CXCursor_UnionDecl ? UNION_STMT : STRUCT_STMT, parent, list, first);
            s->symbol = tag;
            s->expr[0] = list_of_nothing(derived(tag));
        }
        return;
    }
    if (k == CXCursor_EnumDecl) {
        enumeration(first, rest, parent, list);
        return;
    }
    if (k == CXCursor_FunctionDecl && clang_isCursorDefinition(first)) {
        function_definition(first, parent, list);
        return;
    }
    if (k == CXCursor_UnexposedDecl) {
        std::vector<Token> toks = tokens(first);
        // An empty declaration (the ";" of "int f(void) {...};") declares
        // nothing.
        if (toks.size() == 1 && toks[0].text == ";") return;
        if (!toks.empty() && (toks[0].text == "asm" || toks[0].text == "__asm__" || toks[0].text == "__asm"))
            unsupported("a file-scope asm statement", first);
    }
    if (k != CXCursor_VarDecl && k != CXCursor_FunctionDecl && k != CXCursor_TypedefDecl)
        unsupported(construct_words(first, "a declaration of this kind"), first);
    bfnd* s = stmt(VAR_DECL_STMT, parent, list, first);
    s->decl_specs = decl_specs(first);
    bfnd* saved_scope = scope_;
    std::vector<llnd*> items;
    data_type* spec = nullptr;
    for (CXCursor d : group) {
        CXCursorKind dk = clang_getCursorKind(d);
        std::string name = str(clang_getCursorSpelling(d));
        symb* sym = nullptr;
        if (dk == CXCursor_FunctionDecl) {
            sym = decl_symbol(d);
            if (sym == nullptr) {
                sym = symbol(FUNCTION_SYMB, name, nullptr, global_);
                remember(symbols_, decl_key(d), sym);
                sym->type = map_type(clang_getResultType(clang_getCursorType(d)), d, 0);
            }
            scope_ = s; // parameters of a prototype
        } else if (dk == CXCursor_TypedefDecl) {
            sym = symbol(TYPENAME_SYMB, name, nullptr,
                         parent == global_ ? global_
                             : function_   ? function_
                                           : parent);
            CXType u = clang_getTypedefDeclUnderlyingType(d);
            CXType uc = clang_getCanonicalType(u);
            if (uc.kind == CXType_FunctionProto || uc.kind == CXType_FunctionNoProto) {
                // A name for a function type: the typedef bit over the
                // function type, so that the writer sees the result type.
                sym->type = descript(DECL_SPEC_TYPEDEF, map_type(u, d, 0));
            } else {
                Dims none;
                sym->type = map_type(u, d, DECL_SPEC_TYPEDEF, &none);
            }
            remember(symbols_, decl_key(d), sym);
        } else if (dk == CXCursor_VarDecl) {
            sym = decl_symbol(d);
            if (sym == nullptr) {
                bfnd* sc = parent == global_ ? global_ : scope_;
                Dims dims = dims_of(d);
                sym = symbol(VARIABLE_SYMB, name, map_type(clang_getCursorType(d), d, 0, &dims), sc);
                remember(symbols_, decl_key(d), sym);
            }
        } else {
            unsupported("a declaration of this kind", d);
        }
        data_type* sp = nullptr;
        llnd* dl;
        if (dk == CXCursor_TypedefDecl) {
            check_attributes(d);
            llnd* ref = expr(VAR_REF, sym->type, nullptr, nullptr, sym);
            dl = build_declarator(clang_getTypedefDeclUnderlyingType(d), sym->type, ref, d, &sp);
            sp = descript(DECL_SPEC_TYPEDEF, sp);
        } else {
            dl = declarator(d, sym, &sp, true);
        }
        if (spec == nullptr) spec = sp;
        items.push_back(dl);
        scope_ = saved_scope;
    }
    s->expr[0] = elist(items, spec);
}

// A definition of a struct or union, with the names declared with it.
void Parser::record(CXCursor rec, const std::vector<CXCursor>& declarators, bfnd* parent, int list) {
    bool is_union = clang_getCursorKind(rec) == CXCursor_UnionDecl;
    symb* tag = tag_symbol(rec);
    bfnd* s = stmt(is_union ? UNION_STMT : STRUCT_STMT, parent, list, rec);
    s->symbol = tag;
    if (clang_isCursorDefinition(rec)) {
        check_attributes(rec);
        check_layout(rec);
        check_record(rec);
        data_type* t = (data_type*)newNode(is_union ? T_UNION : T_STRUCT);
        t->name = tag;
        TYPE_DECLARATION(t) = s;
        // Members: fields and nested tag definitions, grouped like
        // declarations.
        std::vector<CXCursor> members;
        for (CXCursor c : children(rec)) {
            CXCursorKind k = clang_getCursorKind(c);
            if (k == CXCursor_FieldDecl || k == CXCursor_StructDecl || k == CXCursor_UnionDecl ||
                k == CXCursor_EnumDecl)
                members.push_back(c);
        }
        size_t i = 0;
        symb* prev_field = nullptr;
        while (i < members.size()) {
            size_t j = i + 1;
            while (j < members.size() && same_declaration(members[i], members[j])) j++;
            std::vector<CXCursor> group(members.begin() + (long)i, members.begin() + (long)j);
            i = j;
            CXCursorKind k = clang_getCursorKind(group[0]);
            std::vector<CXCursor> fields;
            for (CXCursor c : group)
                if (clang_getCursorKind(c) == CXCursor_FieldDecl) fields.push_back(c);
            bfnd* member;
            std::vector<llnd*> items;
            data_type* spec = nullptr;
            if (k == CXCursor_StructDecl || k == CXCursor_UnionDecl) {
                std::vector<CXCursor> named;
                for (CXCursor c : fields)
                    if (!str(clang_getCursorSpelling(c)).empty()) named.push_back(c);
                record(group[0], std::vector<CXCursor>(), s, 1);
                member = lastBif(s);
                spec = derived(tag_symbol(group[0]));
                fields = named;
            } else if (k == CXCursor_EnumDecl) {
                // Fields declared with the enum are typed with its tag, so
                // that the statement writes no integer keywords.
                enumeration(group[0], std::vector<CXCursor>(), s, 1);
                member = lastBif(s);
                spec = derived(decl_symbol(group[0]));
            } else {
                member = stmt(VAR_DECL_STMT, s, 1, group[0]);
            }
            for (CXCursor f : fields) {
                Dims dims = dims_of(f);
                CXType ft = clang_getCursorType(f);
                data_type* ftype = k == CXCursor_EnumDecl && clang_getCanonicalType(ft).kind == CXType_Enum
                    ? descript(qualifier_bits(ft), spec)
                    : map_type(ft, f, 0, &dims);
                symb* fs = field(f, ftype, s, tag, t, prev_field);
                data_type* sp = nullptr;
                items.push_back(declarator(f, fs, &sp, false));
                if (spec == nullptr) spec = sp;
            }
            if (!items.empty()) {
                member->expr[0] = elist(items, spec);
            }
        }
        // A definition without members still has its body, "{}", which a
        // forward declaration "struct S;" lacks: an end of list tells them
        // apart.
        if (members.empty()) end_list(s, 1);
    }
    std::vector<llnd*> items;
    data_type* spec = nullptr;
    int typedef_bit = 0;
    for (CXCursor d : declarators) {
        CXCursorKind dk = clang_getCursorKind(d);
        std::string name = str(clang_getCursorSpelling(d));
        symb* sym;
        data_type* sp = nullptr;
        llnd* dl;
        if (dk == CXCursor_TypedefDecl) {
            typedef_bit = DECL_SPEC_TYPEDEF;
            sym = symbol(TYPENAME_SYMB, name,
                         map_type(clang_getTypedefDeclUnderlyingType(d), d, DECL_SPEC_TYPEDEF), global_);
            remember(symbols_, decl_key(d), sym);
            dl = build_declarator(clang_getTypedefDeclUnderlyingType(d), sym->type,
                                  expr(VAR_REF, sym->type, nullptr, nullptr, sym), d, &sp);
        } else if (dk == CXCursor_VarDecl) {
            bfnd* sc = parent == global_ ? global_ : scope_;
            Dims dims = dims_of(d);
            sym = symbol(VARIABLE_SYMB, name, map_type(clang_getCursorType(d), d, 0, &dims), sc);
            remember(symbols_, decl_key(d), sym);
            dl = declarator(d, sym, &sp, true);
            s->decl_specs |= decl_specs(d);
        } else {
            unsupported("a declaration of this kind", d);
        }
        if (spec == nullptr) spec = sp;
        items.push_back(dl);
    }
    if (!items.empty())
        s->expr[0] = elist(items, descript(typedef_bit, spec));
    else
        s->expr[0] = list_of_nothing(derived(tag));
}

void Parser::enumeration(CXCursor en, const std::vector<CXCursor>& declarators, bfnd* parent, int list) {
    std::string name = clang_Cursor_isAnonymous(en) ? "" : str(clang_getCursorSpelling(en));
    symb* tag = symbol(ENUM_SYMB, name, nullptr, global_);
    remember(symbols_, decl_key(en), tag);
    bfnd* s = stmt(ENUM_STMT, parent, list, en);
    s->symbol = tag;
    if (clang_isCursorDefinition(en)) {
        check_attributes(en); // a packed enum has another size
        data_type* t = (data_type*)newNode(T_ENUM);
        t->name = tag;
        TYPE_DECLARATION(t) = s;
        bfnd* vals = stmt(VAR_DECL_STMT, s, 1, en);
        std::vector<llnd*> items;
        symb* prev = nullptr;
        for (CXCursor c : children(en)) {
            if (clang_getCursorKind(c) != CXCursor_EnumConstantDecl) continue;
            symb* fs = field(c, t_int_, global_, tag, t, prev);
            llnd* ref = expr(VAR_REF, t_int_, nullptr, nullptr, fs);
            CXCursor value = clang_getNullCursor();
            for (CXCursor v : children(c))
                if (clang_isExpression(clang_getCursorKind(v))) value = v;
            if (!clang_Cursor_isNull(value)) {
                llnd* v = expression(value, ASSIGN_OP);
                fs->payload[5].expr = v;
                items.push_back(expr(ASSIGN_OP, t_int_, ref, v));
            } else {
                items.push_back(ref);
            }
        }
        vals->expr[0] = elist(items, t_int_);
    }
    std::vector<llnd*> items;
    int typedef_bit = 0;
    for (CXCursor d : declarators) {
        CXCursorKind dk = clang_getCursorKind(d);
        std::string dn = str(clang_getCursorSpelling(d));
        symb* sym;
        data_type* sp = nullptr;
        llnd* dl;
        // The names declared with the definition are typed with the tag,
        // so that the statement writes "enum" and no integer keywords.
        CXType dt =
            dk == CXCursor_TypedefDecl ? clang_getTypedefDeclUnderlyingType(d) : clang_getCursorType(d);
        bool plain = clang_getCanonicalType(dt).kind == CXType_Enum;
        int bits = dk == CXCursor_TypedefDecl ? DECL_SPEC_TYPEDEF : 0;
        data_type* tt = plain ? descript(bits | qualifier_bits(dt), derived(tag)) : map_type(dt, d, bits);
        if (dk == CXCursor_TypedefDecl) {
            typedef_bit = DECL_SPEC_TYPEDEF;
            sym = symbol(TYPENAME_SYMB, dn, tt, global_);
            remember(symbols_, decl_key(d), sym);
            dl = build_declarator(dt, sym->type, expr(VAR_REF, sym->type, nullptr, nullptr, sym), d, &sp);
        } else if (dk == CXCursor_VarDecl) {
            bfnd* sc = parent == global_ ? global_ : scope_;
            sym = symbol(VARIABLE_SYMB, dn, tt, sc);
            remember(symbols_, decl_key(d), sym);
            dl = declarator(d, sym, &sp, true);
            s->decl_specs |= decl_specs(d);
        } else {
            unsupported("a declaration of this kind", d);
        }
        items.push_back(dl);
    }
    if (!items.empty()) s->expr[0] = elist(items, descript(typedef_bit, derived(tag)));
}

// The end of the parameter list of a definition written with old-style
// parameter declarations, "double half(x) float x; {...}", whose list holds
// the parameter names alone; 0 for every other definition.
unsigned Parser::old_style_list_end(CXCursor fn) {
    int n = clang_Cursor_getNumArguments(fn);
    if (n <= 0) return 0;
    // From the name on: the head, not a copy of the whole body.
    std::pair<const Token*, const Token*> span = token_span(fn);
    const Token* toks =
        std::lower_bound(span.first, span.second, offset_of(clang_getCursorLocation(fn)), starts_before);
    size_t count = (size_t)(span.second - toks), i = 0;
    if (i + 1 >= count || toks[i + 1].text != "(") return 0;
    i += 2;
    for (int k = 0; k < n; k++, i += 2) {
        std::string name = str(clang_getCursorSpelling(clang_Cursor_getArgument(fn, (unsigned)k)));
        if (i + 1 >= count || toks[i].text != name || toks[i + 1].text != (k + 1 < n ? "," : ")")) return 0;
    }
    return toks[i - 1].end;
}

// The old-style parameter declarations head the body as declarations of the
// parameter symbols, grouped as written; a parameter that none declares is
// an int and gets a declaration of its own. The writers put them before the
// opening brace, and the parameter list then holds the names alone, so that
// callers keep passing the promoted arguments that such a definition takes.
void Parser::old_style_declarations(CXCursor fn, bfnd* h, unsigned list_end) {
    std::vector<CXCursor> declared, undeclared;
    for (int k = 0, n = clang_Cursor_getNumArguments(fn); k < n; k++) {
        CXCursor pc = clang_Cursor_getArgument(fn, (unsigned)k);
        (start_offset(pc) >= list_end ? declared : undeclared).push_back(pc);
    }
    std::stable_sort(declared.begin(), declared.end(),
                     [](CXCursor a, CXCursor b) { return start_offset(a) < start_offset(b); });
    std::vector<std::vector<CXCursor>> groups;
    for (CXCursor pc : declared) {
        if (groups.empty() || !same_declaration(groups.back()[0], pc)) groups.emplace_back();
        groups.back().push_back(pc);
    }
    for (CXCursor pc : undeclared) groups.push_back({pc});
    for (const std::vector<CXCursor>& group : groups) {
        bfnd* s = stmt(VAR_DECL_STMT, h, 1, group[0]);
        std::vector<llnd*> items;
        data_type* spec = nullptr;
        for (CXCursor pc : group) {
            symb* ps = decl_symbol(pc);
            if (ps == nullptr) unsupported("this old-style parameter declaration", pc);
            data_type* sp = nullptr;
            items.push_back(build_declarator(clang_getCursorType(pc), ps->type,
                                             expr(VAR_REF, ps->type, nullptr, nullptr, ps), pc, &sp));
            if (spec == nullptr) spec = sp;
        }
        s->expr[0] = elist(items, spec);
    }
}

void Parser::function_definition(CXCursor fn, bfnd* parent, int list) {
    CXType t = clang_getCursorType(fn);
    symb* sym = decl_symbol(fn);
    if (sym == nullptr) {
        sym = symbol(FUNCTION_SYMB, str(clang_getCursorSpelling(fn)), map_type(clang_getResultType(t), fn, 0),
                     global_);
        remember(symbols_, decl_key(fn), sym);
    }
    sym->attr |= check_attributes(fn);
    if (cxx_) enter_function(fn);
    function_cursor_ = fn;
    addressed_known_ = false;
    bfnd* h = stmt(FUNC_HEDR_STMT, parent, list, fn);
    h->symbol = sym;
    h->decl_specs = decl_specs(fn);
    bfnd* saved_header = SYMB_HEADER_STMT(sym);
    SYMB_HEADER_STMT(sym) = h;
    if (journaling_) journal_.push_back([sym, saved_header]() { SYMB_HEADER_STMT(sym) = saved_header; });

    bfnd *saved_scope = scope_, *saved_function = function_;
    scope_ = h;
    function_ = h;
    llnd* params = nullptr;
    if (clang_getCanonicalType(t).kind == CXType_FunctionProto) // also through a typedef name
        params = params_of(fn, t, true, sym, h);
    llnd* fref = expr(FUNCTION_REF, sym->type, params, nullptr, sym);
    data_type* spec = nullptr;
    llnd* d =
        build_declarator(clang_getResultType(t), map_type(clang_getResultType(t), fn, 0), fref, fn, &spec);
    CXCursorKind fk = clang_getCursorKind(fn);
    if (fk == CXCursor_Constructor || fk == CXCursor_Destructor) spec = t_default_;
    h->expr[0] = elist({d}, spec);
    if (fk == CXCursor_Constructor) member_initializers(fn, h);
    if (unsigned list_end = cxx_ ? 0 : old_style_list_end(fn)) {
        // The writers put the name list in the function's own declarator,
        // which a result of pointer-to-function or -array type wraps.
        CXType rt = clang_getCanonicalType(clang_getResultType(t));
        if (rt.kind == CXType_Pointer) {
            CXType pt = clang_getCanonicalType(clang_getPointeeType(rt));
            if (pt.kind == CXType_FunctionProto || pt.kind == CXType_FunctionNoProto ||
                pt.kind == CXType_ConstantArray || pt.kind == CXType_IncompleteArray)
                unsupported("an old-style definition returning a pointer to a function or array", fn);
        }
        old_style_declarations(fn, h, list_end);
    }
    for (CXCursor c : children(fn))
        if (clang_getCursorKind(c) == CXCursor_CompoundStmt)
            for (CXCursor item : children(c)) statement(item, h, 1);
    end_list(h, 1);
    scope_ = saved_scope;
    function_ = saved_function;
}

} // namespace c2pdb
