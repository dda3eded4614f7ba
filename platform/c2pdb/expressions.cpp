// c2pdb: expressions.
#include "Parser.h"

#include <string_view>

#include "lexer.h"

namespace c2pdb {

// ---------------------------------------------------------------------------
// Expressions

// Whether a line ends in text[from, to): a '\n' or a '\r', as the compiler
// counts lines.
static bool new_line_between(const char* text, size_t size, unsigned from, unsigned to) {
    if (to > size) to = (unsigned)size;
    for (unsigned k = from; k < to; k++)
        if (text[k] == '\n' || text[k] == '\r') return true;
    return false;
}

// The tokens of file f, lexed once. Line markers of the preprocessor
// ("# 12 "file.h"") may stand inside an expression; their tokens are
// dropped.
const std::vector<Token>& Parser::file_tokens(CXFile f) {
    auto it = file_tokens_.find(f);
    if (it != file_tokens_.end()) return it->second;
    std::vector<Token>& out = file_tokens_[f];
    size_t size = 0;
    const char* contents = clang_getFileContents(tu_, f, &size);
    if (contents == nullptr) return out;
    std::vector<PlainToken> plain;
    if (!cxx_) plain.reserve(size / 4);
    if (!cxx_ && lex_plain_c(contents, size, plain)) {
        bool main = f == main_file_;
        // Directives other than includes leave the main file's text in one
        // piece; a line end of one character each keeps counting lines simple.
        regions_ok_ = main && memchr(contents, '\r', size) == nullptr;
        out.reserve(plain.size());
        bool skipping = false;
        for (size_t i = 0; i < plain.size(); i++) {
            unsigned start = plain[i].start, end = plain[i].end;
            if (i == 0 || plain[i].after_line_end) {
                skipping = end - start == 1 && contents[start] == '#';
                if (skipping && main) {
                    directive_at_.push_back(start);
                    if (i + 1 < plain.size()) {
                        std::string_view d(contents + plain[i + 1].start,
                                           plain[i + 1].end - plain[i + 1].start);
                        if (d == "include" || d == "include_next" || d == "import") regions_ok_ = false;
                    }
                }
            }
            if (skipping) continue;
            out.push_back({std::string(contents + start, end - start), start, end});
        }
        return out;
    }
    CXSourceRange whole = clang_getRange(clang_getLocationForOffset(tu_, f, 0),
                                         clang_getLocationForOffset(tu_, f, (unsigned)size));
    CXToken* toks = nullptr;
    unsigned n = 0;
    clang_tokenize(tu_, whole, &toks, &n);
    out.reserve(n);
    // A token is the first of its line when a line ends between it and the
    // one before: seen in the text, which costs less than asking for lines.
    unsigned prev_start = 0;
    bool skipping = false;
    for (unsigned i = 0; i < n; i++) {
        unsigned start = 0, end = 0;
        clang_getSpellingLocation(clang_getTokenLocation(tu_, toks[i]), nullptr, nullptr, nullptr, &start);
        std::string text = str(clang_getTokenSpelling(tu_, toks[i]));
        // A token ends where its spelling ends in the text, unless it is
        // written otherwise there (a line continuation inside it): asking
        // the parser for a token's extent lexes it again.
        if (start <= size && text.size() <= size - start &&
            memcmp(contents + start, text.data(), text.size()) == 0)
            end = start + (unsigned)text.size();
        else
            clang_getSpellingLocation(clang_getRangeEnd(clang_getTokenExtent(tu_, toks[i])), nullptr, nullptr,
                                      nullptr, &end);
        bool first_on_line = i == 0 || new_line_between(contents, size, prev_start, start);
        prev_start = start;
        if (first_on_line) skipping = text == "#";
        if (skipping) continue;
        out.push_back({std::move(text), start, end});
    }
    clang_disposeTokens(tu_, toks, n);
    return out;
}

Parser::Region* Parser::region_of(CXSourceLocation loc, unsigned* offset) {
    if (!regions_built_) {
        regions_built_ = true;
        if (main_file_ != nullptr) file_tokens(main_file_); // finds the directives
        if (regions_ok_) {
            regions_.resize(directive_at_.size() + 1);
            size_t size = 0;
            const char* text = clang_getFileContents(tu_, main_file_, &size);
            for (const char* p = text; p != nullptr && p < text + size;) {
                p = (const char*)memchr(p, '\n', (size_t)(text + size - p));
                if (p == nullptr) break;
                line_ends_.push_back((unsigned)(p - text));
                p++;
            }
        }
    }
    if (!regions_ok_) return nullptr;
    CXFile f = nullptr;
    clang_getExpansionLocation(loc, &f, nullptr, nullptr, offset);
    if (f == nullptr || f != main_file_) return nullptr;
    return &regions_[(size_t)(std::upper_bound(directive_at_.begin(), directive_at_.end(), *offset) -
                              directive_at_.begin())];
}

bool Parser::in_prelude(CXSourceLocation loc) {
    unsigned offset = 0;
    Region* r = region_of(loc, &offset);
    if (r == nullptr) return presumed_in(loc, kPreludeName);
    if (r->prelude < 0) r->prelude = presumed_in(loc, kPreludeName) ? 1 : 0;
    return r->prelude == 1;
}

unsigned Parser::presumed_line_of(CXSourceLocation loc) {
    unsigned offset = 0;
    Region* r = region_of(loc, &offset);
    if (r == nullptr) return presumed_line(loc);
    if (!r->line_known) {
        unsigned line = presumed_line(loc);
        r->line_shift = (long)line - (long)text_line(offset);
        r->line_known = true;
        return line;
    }
    return (unsigned)((long)text_line(offset) + r->line_shift);
}

// Where operand x ends. A binary operator ends with its right operand;
// asking for its own extent would walk down its whole left operand.
static unsigned operand_end(CXCursor x) {
    CXCursorKind k = clang_getCursorKind(x);
    if (k == CXCursor_BinaryOperator || k == CXCursor_CompoundAssignOperator) {
        std::vector<CXCursor> ch = children(x);
        if (ch.size() == 2) return end_offset(ch[1]);
    }
    return end_offset(x);
}

// The operator of a binary operator c, as written.
std::string Parser::binary_operator(CXCursor c) {
    std::vector<CXCursor> ch = children(c);
    if (ch.size() != 2) return "";
    return token_between(operand_end(ch[0]), ch[1]);
}

// The tokens that start within c's extent: a binary search in its file's
// tokens, so that asking costs no more for a long expression.
std::pair<const Token*, const Token*> Parser::token_span(CXCursor c) {
    Span known{0, 0};
    bool found = false;
    for (size_t k = 0; k < known_count_ && !found; k++)
        if (clang_equalCursors(known_cursors_[k], c)) {
            known = known_spans_[k];
            found = true;
        }
    Span s = found ? known : span_of(c);
    if (!s.one_file) return {nullptr, nullptr};
    return tokens_in(s.file, s.start, s.end);
}

// The tokens of file f that start in [from, to).
std::pair<const Token*, const Token*> Parser::tokens_in(CXFile f, unsigned from, unsigned to) {
    const std::vector<Token>& all = file_tokens(f);
    const Token* first = std::lower_bound(all.data(), all.data() + all.size(), from, starts_before);
    const Token* last = std::lower_bound(first, all.data() + all.size(), to, starts_before);
    return {first, last};
}

std::vector<Token> Parser::tokens(CXCursor c) {
    std::pair<const Token*, const Token*> span = token_span(c);
    return std::vector<Token>(span.first, span.second);
}

// The tokens of loc's file, [first, last), and the first of them that
// starts at or after loc.
Parser::TokenAt Parser::token_at(CXSourceLocation loc) {
    CXFile f = nullptr;
    unsigned offset = 0;
    clang_getSpellingLocation(loc, &f, nullptr, nullptr, &offset);
    if (f == nullptr) return {nullptr, nullptr, nullptr};
    const std::vector<Token>& all = file_tokens(f);
    const Token *first = all.data(), *last = all.data() + all.size();
    return {first, std::lower_bound(first, last, offset, starts_before), last};
}

// The first token between offset from and right. Where right starts is
// asked for by its location, not its extent: the extent of b = c = ... or
// of -(-(...)) is found by walking down to its end.
std::string Parser::token_between(unsigned from, CXCursor right) {
    TokenAt to = token_at(clang_getCursorLocation(right));
    if (to.at == nullptr) return "";
    const Token* t = std::lower_bound(to.first, to.at, from, starts_before);
    return t != to.at ? t->text : "";
}

// A binary operator other than the comma, c, with its children ch, its
// operator op and its type t. Left operands that are such operators too
// (a + b + c + ...) are converted in a loop instead of by recursion, so that
// a long sum neither costs stack nor time beyond its length; the records
// come out in the same order as by recursion.
llnd* Parser::binary_chain(CXCursor c, const std::vector<CXCursor>& ch, const std::string& op, data_type* t) {
    static const std::map<std::string, int> ops = {{"+", ADD_OP},
                                                   {"-", SUBTRACT_OP},
                                                   {"*", MULTIPLY_OP},
                                                   {"/", DIVIDE_OP},
                                                   {"%", MODULO_OP},
                                                   {"<", LT_OP},
                                                   {">", GT_OP},
                                                   {"<=", LE_OP},
                                                   {">=", GE_OP},
                                                   {"==", EQ_OP},
                                                   {"!=", NE_OP},
                                                   {"&&", AND_OP},
                                                   {"||", OR_OP},
                                                   {"&", BITAND_OP},
                                                   {"|", BITOR_OP},
                                                   {"^", XOR_OP},
                                                   {"<<", LSHIFT_OP},
                                                   {">>", RSHIFT_OP},
                                                   {"=", ASSIGN_OP},
                                                   {"+=", ADD_ASSIGN_OP},
                                                   {"-=", SUBTRACT_ASSIGN_OP},
                                                   {"*=", MULTIPLY_ASSIGN_OP},
                                                   {"/=", DIVIDE_ASSIGN_OP},
                                                   {"%=", MODULO_ASSIGN_OP},
                                                   {"&=", BITAND_ASSIGN_OP},
                                                   {"|=", BITOR_ASSIGN_OP},
                                                   {"^=", XOR_ASSIGN_OP},
                                                   {"<<=", LSHIFT_ASSIGN_OP},
                                                   {">>=", RSHIFT_ASSIGN_OP}};
    struct Level {
        CXCursor right;
        int variant;
        data_type* type;
    };
    std::vector<Level> levels;
    CXCursor x = c;
    std::vector<CXCursor> xch = ch;
    std::string xop = op;
    data_type* xt = t;
    for (;;) {
        auto it = ops.find(xop);
        if (it == ops.end()) unsupported("the operator " + xop, x);
        levels.push_back({xch[1], it->second, xt});
        CXCursor left = xch[0];
        CXCursorKind lk = clang_getCursorKind(left);
        if (lk != CXCursor_BinaryOperator && lk != CXCursor_CompoundAssignOperator) break;
        std::vector<CXCursor> lch = children(left);
        if (lch.size() != 2) break;
        std::string lop = token_between(operand_end(lch[0]), lch[1]);
        if (lop == ",") break;
        x = left;
        xch = std::move(lch);
        xop = lop;
        xt = map_type(clang_getCursorType(x), x, 0);
    }
    llnd* l = expression(xch[0], levels.back().variant);
    for (size_t i = levels.size(); i-- > 0;) {
        const Level& lv = levels[i];
        llnd* r = expression(lv.right, lv.variant);
        if (lv.variant == BITAND_OP && r->variant == ADDR_OP)
            r = elist({r}, r->type); // "a&&(b)" would read as a logical and
        l = expr(lv.variant, lv.type, l, r);
    }
    return l;
}

// The whole expression of a statement (condition, loop part, case value,
// return value, expression statement): parentheses around it are left out,
// the statement's own text delimits it.
llnd* Parser::statement_expression(CXCursor c, int parent_variant) {
    CXCursor x = strip(c);
    while (clang_getCursorKind(x) == CXCursor_ParenExpr) {
        std::vector<CXCursor> ch = children(x);
        if (ch.size() != 1) break;
        x = strip(ch[0]);
    }
    return expression(clang_getCursorKind(x) == CXCursor_ParenExpr ? c : x, parent_variant);
}

// Implicit conversions and other unexposed wrappers are seen through.
CXCursor Parser::strip(CXCursor c) {
    while (clang_getCursorKind(c) == CXCursor_UnexposedExpr) {
        std::vector<CXCursor> ch = children(c);
        if (ch.size() != 1) break;
        c = ch[0];
    }
    return c;
}

// A parenthesised expression. Templates that do not mark their operands as
// parenthesised write a one-element list bare, so there it is doubled.
llnd* Parser::paren(llnd* e, int parent_variant) {
    llnd* l = elist({e}, e ? e->type : nullptr);
    switch (parent_variant) {
        case ASSIGN_OP:
        case ADD_ASSIGN_OP:
        case SUBTRACT_ASSIGN_OP:
        case BITAND_ASSIGN_OP:
        case BITOR_ASSIGN_OP:
        case MULTIPLY_ASSIGN_OP:
        case DIVIDE_ASSIGN_OP:
        case MODULO_ASSIGN_OP:
        case XOR_ASSIGN_OP:
        case LSHIFT_ASSIGN_OP:
        case RSHIFT_ASSIGN_OP:
        case LSHIFT_OP:
        case RSHIFT_OP:
        case EXPR_IF_PAIR:
        case INIT_LIST:
        case EXPR_LIST:
        case C_RETURN_STMT:
        case C_EXP_STMT:
            return elist({l}, l->type);
        default:
            return l;
    }
}

llnd* Parser::literal(CXCursor c) {
    std::vector<Token> toks = tokens(c);
    CXType ct = clang_getCursorType(c);
    CXCursorKind k = clang_getCursorKind(c);
    if (toks.empty()) unsupported("a literal without spelling", c);
    std::string sp = toks[0].text;
    if (k == CXCursor_StringLiteral) {
        bool plain = true;
        std::string text;
        for (size_t i = 0; i < toks.size(); i++) {
            const std::string& t = toks[i].text;
            if (t.size() < 2 || t[0] != '"') plain = false;
            if (i > 0) text += " ";
            text += t;
        }
        if (plain) return text_const(STRING_VAL, text.substr(1, text.size() - 2), pointer(t_char_, 0));
        return text_const(KEYWORD_VAL, text, pointer(t_char_, 0));
    }
    if (k == CXCursor_FloatingLiteral) {
        char last = sp.empty() ? 0 : sp.back();
        if (last == 'f' || last == 'F') return text_const(FLOAT_VAL, sp.substr(0, sp.size() - 1), t_float_);
        if (last == 'l' || last == 'L')
            return text_const(LONG_DOUBLE_VAL, sp.substr(0, sp.size() - 1),
                              descript(DECL_SPEC_LONG, t_double_));
        if (ct.kind != CXType_Double) unsupported("the floating constant " + sp, c);
        return text_const(DOUBLE_VAL, sp, t_double_);
    }
    CXEvalResult ev = clang_Cursor_Evaluate(c);
    if (ev == nullptr) unsupported("the constant " + sp, c);
    unsigned long long u = clang_EvalResult_getAsUnsigned(ev);
    long long v = clang_EvalResult_getAsLongLong(ev);
    clang_EvalResult_dispose(ev);
    if (k == CXCursor_CharacterLiteral) {
        bool plain = sp.size() >= 3 && sp[0] == '\'';
        if (plain && v >= 0 && v < 128 && (isprint((int)v) || strchr("\n\t\r\f\b\a\v", (int)v) || v == 0)) {
            llnd* e = expr(CHAR_VAL, t_char_);
            e->value.cval = (char)v;
            return e;
        }
        return text_const(KEYWORD_VAL, sp, t_int_);
    }
    // Integer constants: the value when it fits the 32-bit word of its
    // variant, else the spelling.
    switch (ct.kind) {
        case CXType_Int:
            return int_const(INT_VAL, (int)v, t_int_);
        case CXType_UInt:
            if (u <= INT_MAX) return int_const(UNSIGNED_VAL, (int)u, descript(DECL_SPEC_UNSIGNED, t_int_));
            return text_const(KEYWORD_VAL, sp, descript(DECL_SPEC_UNSIGNED, t_int_));
        case CXType_Long:
            if (v <= INT_MAX) return int_const(LONG_VAL, (int)v, descript(DECL_SPEC_LONG, t_int_));
            return text_const(KEYWORD_VAL, sp, descript(DECL_SPEC_LONG, t_int_));
        case CXType_ULong:
            if (u <= INT_MAX)
                return int_const(UNSIGNED_LONG_VAL, (int)u,
                                 descript(DECL_SPEC_UNSIGNED | DECL_SPEC_LONG, t_int_));
            return text_const(KEYWORD_VAL, sp, descript(DECL_SPEC_UNSIGNED | DECL_SPEC_LONG, t_int_));
        default:
            return text_const(KEYWORD_VAL, sp, map_type(ct, c, 0));
    }
}

// The abstract declarator of a cast: an expression that writes only the
// declarator part ("*", "(*)(int)", ...) of type t; the type writer puts
// the base type in front.
llnd* Parser::cast_declarator(CXType t, CXCursor where) {
    data_type* tt = map_type(t, where, 0);
    llnd* anon = text_const(KEYWORD_VAL, "", tt);
    data_type* spec = nullptr;
    llnd* d = build_declarator(t, tt, anon, where, &spec);
    d->type = tt;
    return d;
}

llnd* Parser::call(CXCursor c) {
    std::vector<CXCursor> ch = children(c);
    if (ch.empty()) unsupported("this call", c);
    std::vector<llnd*> args;
    for (size_t i = 1; i < ch.size(); i++) args.push_back(expression(ch[i], EXPR_LIST));
    data_type* rt = map_type(clang_getCursorType(c), c, 0);
    CXCursor callee = strip(ch[0]);
    if (clang_getCursorKind(callee) == CXCursor_DeclRefExpr) {
        CXCursor d = clang_getCursorReferenced(callee);
        if (clang_getCursorKind(d) == CXCursor_FunctionDecl) {
            symb* f = decl_symbol(d);
            if (f == nullptr) {
                // An implicitly declared or builtin function.
                f = symbol(FUNCTION_SYMB, str(clang_getCursorSpelling(d)),
                           map_type(clang_getResultType(clang_getCursorType(d)), c, 0), global_);
                remember(symbols_, decl_key(d), f);
            }
            return expr(FUNCTION_CALL, rt, args.empty() ? nullptr : elist(args), nullptr, f);
        }
    }
    return expr(FUNC_PNTR, rt, expression(ch[0], FUNC_PNTR), args.empty() ? nullptr : elist(args));
}

llnd* Parser::subscript(CXCursor c) {
    std::vector<llnd*> subs;
    CXCursor base = c;
    // a[i][j] is one reference with the subscript list (i, j).
    while (clang_getCursorKind(base) == CXCursor_ArraySubscriptExpr) {
        std::vector<CXCursor> ch = children(base);
        if (ch.size() != 2) unsupported("this subscript", base);
        auto pointerish = [](CXType t) {
            t = clang_getCanonicalType(t);
            return t.kind == CXType_Pointer || t.kind == CXType_ConstantArray ||
                t.kind == CXType_IncompleteArray || t.kind == CXType_VariableArray;
        };
        bool first_is_base =
            pointerish(clang_getCursorType(ch[0])) || pointerish(clang_getCursorType(strip(ch[0])));
        CXCursor b = first_is_base ? ch[0] : ch[1];
        CXCursor idx = first_is_base ? ch[1] : ch[0];
        subs.insert(subs.begin(), expression(idx, EXPR_LIST));
        base = strip(b);
    }
    data_type* t = map_type(clang_getCursorType(c), c, 0);
    if (clang_getCursorKind(base) == CXCursor_DeclRefExpr) {
        symb* s = decl_symbol(clang_getCursorReferenced(base));
        if (s != nullptr && s->variant == VARIABLE_SYMB) return expr(ARRAY_REF, t, elist(subs), nullptr, s);
    }
    return expr(PNTR_ARR_REF, t, expression(base, PNTR_ARR_REF), elist(subs));
}

// sizeof(type): the type named by the tokens between the parentheses; the
// spelled keywords, a type name or tag, then '*'s, then for a pointer to
// function "(*)(parameters)".
llnd* Parser::sizeof_type(CXCursor c, const std::vector<Token>& toks) {
    int bits = 0;
    data_type* base = nullptr;
    int stars = 0;
    bool saw_long = false, saw_short = false, saw_unsigned = false, saw_signed = false;
    bool function_pointer = false;
    CXCursor ref = clang_getNullCursor();
    for (CXCursor ch : children(c))
        if (clang_getCursorKind(ch) == CXCursor_TypeRef) ref = clang_getCursorReferenced(ch);
    size_t i = 1;
    if (i < toks.size() && toks[i].text == "(") i++;
    for (; i + 1 < toks.size(); i++) {
        const std::string& w = toks[i].text;
        if (w == "const")
            bits |= DECL_SPEC_CONST;
        else if (w == "volatile")
            bits |= DECL_SPEC_VOLATILE;
        else if (w == "unsigned")
            saw_unsigned = true;
        else if (w == "signed")
            saw_signed = true;
        else if (w == "short")
            saw_short = true;
        else if (w == "long") {
            if (saw_long && !long_long_is_long()) unsupported("the type long long", c);
            saw_long = true;
        } else if (w == "int")
            base = t_int_;
        else if (w == "char")
            base = t_char_;
        else if (w == "float")
            base = t_float_;
        else if (w == "double")
            base = t_double_;
        else if (w == "void")
            base = t_void_;
        else if (w == "*")
            stars++;
        else if (w == "struct" || w == "union" || w == "enum")
            continue;
        else if (!clang_Cursor_isNull(ref) && w == str(clang_getCursorSpelling(ref))) {
            CXCursorKind rk = clang_getCursorKind(ref);
            if (rk == CXCursor_StructDecl || rk == CXCursor_UnionDecl)
                base = derived(tag_symbol(ref));
            else if (rk == CXCursor_EnumDecl)
                base = map_base(clang_getEnumDeclIntegerType(ref), c, 0);
            else if (decl_symbol(ref) != nullptr)
                base = derived(decl_symbol(ref));
            else
                base = map_type(clang_getCursorType(ref), c, 0);
        } else if (w == "(" && !function_pointer) {
            // A pointer to function, (*)(parameters): its parameters are the
            // type name's parameter declarations.
            if (i + 4 >= toks.size() || toks[i + 1].text != "*" || toks[i + 2].text != ")" ||
                toks[i + 3].text != "(" || toks[toks.size() - 2].text != ")")
                unsupported("sizeof of this type form", c);
            for (size_t k = i + 4; k + 2 < toks.size(); k++)
                if (toks[k].text == "..." || toks[k].text == "(") unsupported("sizeof of this type form", c);
            function_pointer = true;
            break;
        } else {
            unsupported("sizeof of this type form", c);
        }
    }
    if (base == nullptr) base = t_int_;
    if (base == t_int_ || base == t_char_ || base == t_double_) {
        if (saw_unsigned) bits |= DECL_SPEC_UNSIGNED;
        if (saw_signed) bits |= DECL_SPEC_SIGNED;
        if (saw_short) bits |= DECL_SPEC_SHORT;
        if (saw_long) bits |= DECL_SPEC_LONG;
    }
    data_type* t = descript(bits, base);
    std::vector<data_type*> levels;
    for (int s = 0; s < stars; s++) {
        t = pointer(t, 0);
        levels.push_back(t);
    }
    if (!function_pointer) return expr(CAST_EXP, t);
    // Measured as a conversion of 0 to that type, whose abstract
    // declarator carries the parameters as a cast's does.
    data_type* f = (data_type*)newNode(T_FUNCTION);
    TYPE_BASE_TYPE(f) = t;
    data_type* pt = pointer(f, 0);
    std::vector<llnd*> items;
    for (CXCursor pc : children(c)) {
        if (clang_getCursorKind(pc) != CXCursor_ParmDecl) continue;
        CXType at = clang_getCursorType(pc);
        data_type* full = map_type(at, pc, 0);
        symb* ps = symbol(VARIABLE_SYMB, "", full, nullptr);
        data_type* spec = nullptr;
        items.push_back(build_declarator(at, full, expr(VAR_REF, full, nullptr, nullptr, ps), pc, &spec));
    }
    llnd* d = expr(FUNC_PNTR, t, expr(DEREF_OP, pt, text_const(KEYWORD_VAL, "", pt)),
                   items.empty() ? nullptr : elist(items));
    for (size_t k = levels.size(); k-- > 0;) d = expr(DEREF_OP, levels[k], d);
    d->type = pt;
    return expr(CAST_EXP, pt, int_const(INT_VAL, 0, t_int_), d);
}

// offsetof(T, m.n[i]) as the address of that member in an object of type T
// at address 0, converted to offsetof's own type: (size_t) &((T *) 0)->m.n[i].
// Its children are the type, then the members and the subscripts in order.
llnd* Parser::offsetof_expr(CXCursor c) {
    std::vector<CXCursor> ch = children(c);
    if (ch.size() < 2 || clang_getCursorKind(ch[0]) != CXCursor_TypeRef ||
        clang_getCursorKind(ch[1]) != CXCursor_MemberRef)
        unsupported("this form of offsetof", c);
    CXType at = clang_getCursorType(ch[0]);
    data_type* pt = pointer(map_type(at, c, 0), 0);
    llnd* null_object = expr(CAST_EXP, pt, int_const(INT_VAL, 0, t_int_),
                             expr(DEREF_OP, pt, text_const(KEYWORD_VAL, "", pt)));
    llnd* e = paren(null_object, POINTST_OP);
    std::vector<llnd*> subs;
    auto subscripted = [&]() {
        if (!subs.empty()) e = expr(PNTR_ARR_REF, map_type(at, c, 0), e, elist(subs));
        subs.clear();
    };
    for (size_t i = 1; i < ch.size(); i++) {
        CXCursorKind k = clang_getCursorKind(ch[i]);
        if (k == CXCursor_MemberRef) {
            subscripted();
            at = clang_getCursorType(ch[i]);
            // A member of an anonymous struct or union is reached through
            // the unnamed member, which is not written.
            if (str(clang_getCursorSpelling(ch[i])).empty()) continue;
            symb* fs = decl_symbol(clang_getCursorReferenced(ch[i]));
            if (fs == nullptr)
                unsupported("offsetof of a member of a left-out declaration (" +
                                str(clang_getCursorSpelling(ch[i])) + ")",
                            ch[i]);
            e = expr(e->variant == EXPR_LIST ? POINTST_OP : RECORD_REF, map_type(at, c, 0), e,
                     expr(VAR_REF, fs->type, nullptr, nullptr, fs));
        } else if (clang_isExpression(k)) {
            CXType arr = at;
            if (arr.kind != CXType_ConstantArray && arr.kind != CXType_IncompleteArray &&
                arr.kind != CXType_VariableArray)
                arr = clang_getCanonicalType(arr);
            at = clang_getArrayElementType(arr);
            if (at.kind == CXType_Invalid) unsupported("this form of offsetof", ch[i]);
            subs.push_back(expression(ch[i], EXPR_LIST));
        } else {
            unsupported("this form of offsetof", ch[i]);
        }
    }
    subscripted();
    llnd* addr = expr(ADDR_OP, pointer(map_type(at, c, 0), 0), e);
    CXType st = clang_getCursorType(c);
    return expr(CAST_EXP, map_type(st, c, 0), addr, cast_declarator(st, c));
}

llnd* Parser::expression(CXCursor c, int parent_variant) {
    char here;
    if ((uintptr_t)&here < stack_floor) unsupported("an expression nested this deeply", c);
    if (cxx_) {
        bool handled = false;
        llnd* e = cxx_expression(c, parent_variant, &handled);
        if (handled) return e;
    }
    CXCursorKind k = clang_getCursorKind(c);
    std::vector<CXCursor> ch = children(c);
    switch (k) {
        case CXCursor_UnexposedExpr: {
            // An implicit node (a conversion) spans exactly its operand; one
            // that spells more, such as va_arg(ap, int) around ap, is no
            // wrapper and must not be taken for its operand.
            if (ch.size() == 1) {
                Span cs = span_of(c), os = span_of(ch[0]);
                if (cs.start == os.start && cs.end == os.end) return expression(ch[0], parent_variant);
            }
            std::vector<Token> toks = tokens(c);
            if (!toks.empty() && toks[0].text == "__builtin_offsetof") return offsetof_expr(c);
            if (!toks.empty() && (toks[0].text == "." || toks[0].text == "["))
                unsupported("a designated initializer", c);
            if (!toks.empty() && toks[0].text == "__builtin_va_arg") unsupported("va_arg", c);
            unsupported("this expression", c);
        }
        case CXCursor_ParenExpr: {
            // A literal standing for its list is that list, which takes no
            // parentheses.
            CXCursor lit = cxx_ ? clang_getNullCursor() : literal_in_place(c);
            if (!clang_Cursor_isNull(lit)) return compound_literal(lit, parent_variant);
            return paren(expression(ch.at(0), EXPR_LIST), parent_variant);
        }
        case CXCursor_IntegerLiteral:
        case CXCursor_FloatingLiteral:
        case CXCursor_CharacterLiteral:
        case CXCursor_StringLiteral:
            return literal(c);
        case CXCursor_DeclRefExpr: {
            CXCursor d = clang_getCursorReferenced(c);
            symb* s = decl_symbol(d);
            if (s == nullptr) {
                if (clang_getCursorKind(d) == CXCursor_FunctionDecl) {
                    s = symbol(FUNCTION_SYMB, str(clang_getCursorSpelling(d)),
                               map_type(clang_getResultType(clang_getCursorType(d)), c, 0), global_);
                    remember(symbols_, decl_key(d), s);
                } else {
                    unsupported(
                        "a reference to a left-out declaration (" + str(clang_getCursorSpelling(d)) + ")", c);
                }
            }
            return expr(VAR_REF, s->type, nullptr, nullptr, s);
        }
        case CXCursor_MemberRefExpr: {
            if (ch.empty()) unsupported("this member reference", c);
            CXCursor field = clang_getCursorReferenced(c);
            CXCursor obj = strip(ch[0]);
            // Members of anonymous structs and unions are reached through an
            // implicit member without a name: the name alone is written.
            while (clang_getCursorKind(obj) == CXCursor_MemberRefExpr &&
                   str(clang_getCursorSpelling(obj)).empty()) {
                std::vector<CXCursor> och = children(obj);
                if (och.empty()) break;
                obj = strip(och[0]);
            }
            // The operator stands right before the member's name, where the
            // cursor is.
            TokenAt name = token_at(clang_getCursorLocation(c));
            std::string op = name.at != nullptr && name.at != name.first ? (name.at - 1)->text : "";
            symb* fs = decl_symbol(field);
            if (fs == nullptr) unsupported("a member of a left-out declaration", c);
            llnd* m = expr(VAR_REF, fs->type, nullptr, nullptr, fs);
            return expr(op == "->" ? POINTST_OP : RECORD_REF, map_type(clang_getCursorType(c), c, 0),
                        expression(obj, RECORD_REF), m);
        }
        case CXCursor_CallExpr:
            return call(c);
        case CXCursor_ArraySubscriptExpr:
            return subscript(c);
        case CXCursor_BinaryOperator:
        case CXCursor_CompoundAssignOperator: {
            if (ch.size() != 2) unsupported("this operator", c);
            std::string op = token_between(operand_end(ch[0]), ch[1]);
            data_type* t = map_type(clang_getCursorType(c), c, 0);
            if (op == ",") {
                // A comma expression is a list; (a, b), c is the list a, b, c.
                llnd* l = expression(ch[0], EXPR_LIST);
                llnd* r = expression(ch[1], EXPR_LIST);
                std::vector<llnd*> items;
                if (clang_getCursorKind(ch[0]) == CXCursor_BinaryOperator && l->variant == EXPR_LIST &&
                    token_between(operand_end(children(ch[0]).at(0)), children(ch[0]).at(1)) == ",") {
                    for (llnd* x = l; x != nullptr; x = x->operand2) items.push_back(x->operand1);
                } else {
                    items.push_back(l);
                }
                items.push_back(r);
                llnd* cl = elist(items, t);
                return parent_variant == 0 || parent_variant == C_EXP_STMT ? cl : paren(cl, parent_variant);
            }
            return binary_chain(c, ch, op, t);
        }
        case CXCursor_UnaryOperator: {
            if (ch.size() != 1) unsupported("this operator", c);
            // A prefix operator is the first token, a postfix one (x++, x--)
            // the last: its operand starts with a name, a constant or a
            // parenthesis. The extent of -(-(...)) is not asked for: finding
            // its end walks down the whole operand.
            static const std::set<std::string> prefixes = {
                "++",       "--",     "-",        "+",     "!", "~", "*", "&", "__extension__",
                "__real__", "__real", "__imag__", "__imag"};
            TokenAt first = token_at(clang_getCursorLocation(c));
            if (first.at == nullptr || first.at == first.last) unsupported("this operator", c);
            data_type* t = map_type(clang_getCursorType(c), c, 0);
            std::string op = first.at->text;
            bool prefix = prefixes.count(op) != 0;
            if (!prefix) {
                std::pair<const Token*, const Token*> toks = token_span(c);
                if (toks.first == toks.second) unsupported("this operator", c);
                op = (toks.second - 1)->text;
            }
            if (op == "__extension__") return expression(ch[0], parent_variant);
            if (op == "++" || op == "--") {
                int v = op == "++" ? PLUSPLUS_OP : MINUSMINUS_OP;
                llnd* x = expression(ch[0], v);
                return prefix ? expr(v, t, x) : expr(v, t, nullptr, x);
            }
            if (op == "+") {
                // The translator takes no unary plus; the operand stands alone,
                // or cast to the promoted type when +x has another type than x
                // (sizeof(+c) is that of int). Under sizeof it is cast to its
                // own type too: +f is a value, whose size is that of its type,
                // while the size of the object f is that of f's translated type.
                CXType ct = clang_getCanonicalType(clang_getCursorType(c));
                CXType ot = clang_getCanonicalType(clang_getCursorType(strip(ch[0])));
                if (!clang_equalTypes(ct, ot) || parent_variant == SIZE_OF_OP)
                    return expr(CAST_EXP, t, expression(ch[0], CAST_EXP),
                                cast_declarator(clang_getCursorType(c), c));
                return paren(expression(ch[0], EXPR_LIST), parent_variant);
            }
            if (op == "~") {
                // x ^ -1 has every bit of ~x and is an operator the translator
                // converts.
                llnd* x = elist({expression(ch[0], EXPR_LIST)}, t);
                return expr(XOR_OP, t, x, int_const(INT_VAL, -1, t_int_));
            }
            static const std::map<std::string, int> ops = {
                {"-", UMINUS_OP}, {"!", NOT_OP}, {"*", DEREF_OP}, {"&", ADDR_OP}};
            auto it = ops.find(op);
            if (it == ops.end()) unsupported("the operator " + op, c);
            llnd* x = expression(ch[0], it->second);
            if (it->second == UMINUS_OP && x->variant == MINUSMINUS_OP && x->operand1 != nullptr)
                x = elist({x}, x->type); // "---x" would read as a decrement
            return expr(it->second, t, x);
        }
        case CXCursor_ConditionalOperator: {
            if (ch.size() != 3) unsupported("the conditional operator without a middle operand", c);
            data_type* t = map_type(clang_getCursorType(c), c, 0);
            llnd* pair =
                expr(EXPR_IF_PAIR, t, expression(ch[1], EXPR_IF_PAIR), expression(ch[2], EXPR_IF_PAIR));
            return expr(EXPR_IF, t, expression(ch[0], EXPR_IF), pair);
        }
        case CXCursor_CStyleCastExpr: {
            CXCursor operand = clang_getNullCursor();
            for (CXCursor x : ch)
                if (clang_isExpression(clang_getCursorKind(x))) operand = x;
            if (clang_Cursor_isNull(operand)) unsupported("this cast", c);
            CXType t = clang_getCursorType(c);
            data_type* tt = map_type(t, c, 0);
            return expr(CAST_EXP, tt, expression(operand, CAST_EXP), cast_declarator(t, c));
        }
        case CXCursor_UnaryExpr: {
            std::vector<Token> toks = tokens(c);
            if (toks.empty() || toks[0].text != "sizeof")
                unsupported("the operator " + (toks.empty() ? std::string() : toks[0].text), c);
            data_type* t = map_type(clang_getCursorType(c), c, 0);
            // The operand starts right after the keyword; an expression further
            // in is part of a type name, such as the 3 of sizeof(int[3]).
            CXCursor operand = clang_getNullCursor();
            for (CXCursor x : ch)
                if (clang_isExpression(clang_getCursorKind(x)) && toks.size() > 1 &&
                    start_offset(x) == toks[1].start)
                    operand = x;
            if (clang_Cursor_isNull(operand)) return expr(SIZE_OF_OP, t, sizeof_type(c, toks));
            CXCursor inner = operand;
            while (clang_getCursorKind(inner) == CXCursor_ParenExpr) inner = children(inner).at(0);
            return expr(SIZE_OF_OP, t, expression(inner, SIZE_OF_OP));
        }
        case CXCursor_AddrLabelExpr:
            unsupported("a label address", c);
        case CXCursor_StmtExpr: {
            // The statement expression that assert() expands to,
            // ({ if (c) ; else f(...); }), is the conditional c ? (void)0 : f(...).
            std::vector<CXCursor> body = ch.size() == 1 ? children(ch[0]) : std::vector<CXCursor>();
            if (body.size() != 1 || clang_getCursorKind(body[0]) != CXCursor_IfStmt)
                unsupported("a statement expression", c);
            std::vector<CXCursor> parts = children(body[0]);
            if (parts.size() < 2) unsupported("a statement expression", c);
            auto branch = [&](size_t i) -> llnd* {
                CXCursor b = i < parts.size() ? parts[i] : clang_getNullCursor();
                while (!clang_Cursor_isNull(b) && clang_getCursorKind(b) == CXCursor_CompoundStmt) {
                    std::vector<CXCursor> items = children(b);
                    if (items.size() > 1) unsupported("a statement expression", c);
                    b = items.empty() ? clang_getNullCursor() : items[0];
                }
                if (clang_Cursor_isNull(b) || clang_getCursorKind(b) == CXCursor_NullStmt)
                    return expr(CAST_EXP, t_void_, int_const(INT_VAL, 0, t_int_),
                                text_const(KEYWORD_VAL, "", t_void_));
                if (!clang_isExpression(clang_getCursorKind(b))) unsupported("a statement expression", c);
                return expression(b, EXPR_IF_PAIR);
            };
            llnd* pair = expr(EXPR_IF_PAIR, t_void_, branch(1), branch(2));
            return expr(EXPR_IF, t_void_, expression(parts[0], EXPR_IF), pair);
        }
        case CXCursor_CompoundLiteralExpr:
            return compound_literal(c, parent_variant);
        case CXCursor_InitListExpr: {
            if (!cxx_) return initializer_list(c);
            std::vector<llnd*> items;
            for (CXCursor x : ch) {
                CXCursorKind xk = clang_getCursorKind(x);
                if (xk == CXCursor_UnexposedExpr && children(x).empty())
                    unsupported("a designated or implicit initializer", x);
                items.push_back(expression(x, INIT_LIST));
            }
            // "{}" is a list without elements: the translator's converter
            // reads the elements of an initializer list as a list, present.
            return expr(INIT_LIST, map_type(clang_getCursorType(c), c, 0),
                        items.empty() ? list_of_nothing(nullptr) : elist(items));
        }
        default:
            unsupported(construct_words(c, "this expression"), c);
    }
}

} // namespace c2pdb
