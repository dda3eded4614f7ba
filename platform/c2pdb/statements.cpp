// c2pdb: statements.
#include "Parser.h"

namespace c2pdb {

// ---------------------------------------------------------------------------
// Statements

// The statements of a body: the items of a compound statement directly,
// any other statement alone; then the list's control end.
void Parser::body(CXCursor c, bfnd* parent, int list) {
    if (clang_getCursorKind(c) == CXCursor_CompoundStmt) {
        for (CXCursor item : children(c)) statement(item, parent, list);
    } else {
        statement(c, parent, list);
    }
    end_list(parent, list);
}

// A statement of the user's code that cannot be stored is reported and the
// conversion goes on with the next one; in a system header the refusal
// leaves the whole declaration out (see declarations).
void Parser::statement(CXCursor c, bfnd* parent, int list) {
    if (journaling_) {
        convert_statement(c, parent, list);
        return;
    }
    bfnd* saved_scope = scope_;
    try {
        convert_statement(c, parent, list);
    } catch (const Unsupported& u) {
        report(u);
        scope_ = saved_scope;
    }
}

void Parser::convert_statement(CXCursor c, bfnd* parent, int list) {
    current_ = c;
    CXCursorKind k = clang_getCursorKind(c);
    if (k == CXCursor_CXXTryStmt) unsupported("a try block", c);
    if (k == CXCursor_CXXCatchStmt) unsupported("catch", c);
    if (k == CXCursor_CXXForRangeStmt) unsupported("a range-based for", c);
    std::vector<CXCursor> ch = children(c);
    if (k == CXCursor_UnexposedStmt) {
        // A statement with attributes (fallthrough, which the output writes
        // back where a switch section falls through): each is judged as a
        // declaration's, and the statement is the one it marks.
        std::vector<Token> toks = tokens(c);
        bool gnu = !toks.empty() && (toks[0].text == "__attribute__" || toks[0].text == "__attribute");
        bool scoped = toks.size() > 1 && toks[0].text == "[" && toks[1].text == "[";
        if (gnu || scoped) {
            // The names stand two brackets deep: __attribute__((a, b(1)))
            // or [[a, gnu::b]].
            const char* open = gnu ? "(" : "[";
            const char* close = gnu ? ")" : "]";
            size_t i = gnu ? 1 : 0;
            for (int depth = 0; i < toks.size(); i++) {
                const std::string& t = toks[i].text;
                if (t == open) {
                    depth++;
                } else if (t == close) {
                    if (--depth == 0) break;
                } else if (depth == 2 && t != "," && t != "::" &&
                           !(i + 1 < toks.size() && toks[i + 1].text == "::")) {
                    // The attribute's name, with its arguments after it.
                    std::vector<Token> attr(toks.begin() + (long)i, toks.end());
                    if (attribute_bits(t, attr) != 0) unsupported("the attribute " + t, c);
                    for (int d = 0; i + 1 < toks.size() && (d > 0 || toks[i + 1].text == "("); i++)
                        d += toks[i + 1].text == "(" ? 1 : toks[i + 1].text == ")" ? -1 : 0;
                }
            }
            for (CXCursor item : ch) statement(item, parent, list);
            return;
        }
        // A loop under a loop hint (#pragma GCC unroll 4): the hint goes
        // with the loop.
        if (ch.size() == 1 && !loop_pragmas(ch[0]).empty()) {
            statement(ch[0], parent, list);
            return;
        }
    }
    // The compound literals of the statement's own expression go before it.
    switch (k) {
        case CXCursor_IfStmt:
        case CXCursor_SwitchStmt:
        case CXCursor_ReturnStmt:
            if (!ch.empty()) lower_literals(ch[0], parent, list, false, {}, clang_getNullCursor());
            break;
        case CXCursor_WhileStmt:
            if (!ch.empty()) no_literals(ch[0]);
            break;
        case CXCursor_DoStmt:
            if (ch.size() > 1) no_literals(ch[1]);
            break;
        default:
            if (clang_isExpression(k)) lower_literals(c, parent, list, false, {}, clang_getNullCursor());
            break;
    }
    switch (k) {
        case CXCursor_CompoundStmt: {
            bfnd* b = stmt(BASIC_BLOCK_STMT, parent, list, c);
            bfnd* saved = scope_;
            scope_ = b;
            for (CXCursor item : ch) statement(item, b, 1);
            end_list(b, 1);
            scope_ = saved;
            return;
        }
        case CXCursor_DeclStmt:
            // One declaration: its names start where they are written.
            declarations(ch, parent, list, true);
            // A static assertion, which leaves nothing, may be what a label
            // marks: the label then marks an empty statement.
            if (!ch.empty() && clang_getCursorKind(ch[0]) == CXCursor_StaticAssert) {
                bfnd* last = list == 1 ? lastBif(parent) : nullptr;
                if (last != nullptr &&
                    (last->variant == LABEL_STMT || last->variant == CASE_OPTION_STMT ||
                     last->variant == DEFAULT_STMT))
                    stmt(C_EXP_STMT, parent, list, c);
            }
            return;
        case CXCursor_IfStmt: {
            bfnd* s = stmt(IF_STMT, parent, list, c);
            if (ch.size() < 2) unsupported("this if statement", c);
            s->expr[0] = statement_expression(ch[0]);
            body(ch[1], s, 1);
            if (ch.size() > 2) body(ch[2], s, 2);
            return;
        }
        case CXCursor_WhileStmt: {
            bfnd* s = stmt(WHILE_STMT, parent, list, c);
            keep_loop_pragmas(s, c);
            s->expr[0] = statement_expression(ch.at(0));
            body(ch.at(1), s, 1);
            return;
        }
        case CXCursor_DoStmt: {
            bfnd* s = stmt(DO_WHILE_STMT, parent, list, c);
            keep_loop_pragmas(s, c);
            s->expr[0] = statement_expression(ch.at(1));
            body(ch.at(0), s, 1);
            return;
        }
        case CXCursor_SwitchStmt: {
            bfnd* s = stmt(SWITCH_STMT, parent, list, c);
            s->expr[0] = statement_expression(ch.at(0));
            body(ch.at(1), s, 1);
            return;
        }
        case CXCursor_ForStmt: {
            // Which parts are present shows from the two ';' and the ')' of
            // the header.
            std::vector<Token> toks = tokens(c);
            unsigned mark[3] = {0, 0, 0};
            int depth = 0, found = 0;
            for (const Token& t : toks) {
                if (t.text == "(" && depth++ == 0) continue;
                if (t.text == ")" && --depth == 0 && found == 2) {
                    mark[found++] = t.start;
                    break;
                }
                if (t.text == ";" && depth == 1 && found < 2) mark[found++] = t.start;
            }
            if (found < 3) unsupported("this for statement", c);
            CXCursor init = clang_getNullCursor(), cond = clang_getNullCursor(), step = clang_getNullCursor(),
                     loop = clang_getNullCursor();
            for (CXCursor x : ch) {
                unsigned st = start_offset(x);
                if (st < mark[0])
                    init = x;
                else if (st < mark[1])
                    cond = x;
                else if (st < mark[2])
                    step = x;
                else
                    loop = x;
            }
            if (clang_Cursor_isNull(loop)) unsupported("this for statement", c);
            bfnd* where = parent;
            int where_list = list;
            bfnd* saved = scope_;
            if (!clang_Cursor_isNull(init) && clang_getCursorKind(init) == CXCursor_DeclStmt) {
                // A declaration in the header: the loop goes into a block that
                // holds the declaration.
                bfnd* b = stmt(BASIC_BLOCK_STMT, parent, list, c);
                scope_ = b;
                declarations(children(init), b, 1, true);
                where = b;
                where_list = 1;
                init = clang_getNullCursor();
            }
            no_literals(cond);
            no_literals(step);
            lower_literals(init, where, where_list, false, {}, clang_getNullCursor());
            bfnd* s = stmt(FOR_STMT, where, where_list, c);
            keep_loop_pragmas(s, c);
            if (!clang_Cursor_isNull(init)) s->expr[0] = statement_expression(init);
            if (!clang_Cursor_isNull(cond)) s->expr[1] = statement_expression(cond);
            if (!clang_Cursor_isNull(step)) s->expr[2] = statement_expression(step);
            body(loop, s, 1);
            if (where != parent) end_list(where, 1);
            scope_ = saved;
            return;
        }
        case CXCursor_CaseStmt: {
            if (ch.size() == 3) unsupported("a case range", c);
            bfnd* s = stmt(CASE_OPTION_STMT, parent, list, c);
            s->expr[0] = statement_expression(ch.at(0));
            if (ch.size() > 1) statement(ch[1], parent, list);
            return;
        }
        case CXCursor_DefaultStmt:
            stmt(DEFAULT_STMT, parent, list, c);
            if (!ch.empty()) statement(ch[0], parent, list);
            return;
        case CXCursor_BreakStmt:
            stmt(BREAK_STMT, parent, list, c);
            return;
        case CXCursor_ContinueStmt:
            stmt(C_CONTINUE_STMT, parent, list, c);
            return;
        case CXCursor_ReturnStmt: {
            bfnd* s = stmt(C_RETURN_STMT, parent, list, c);
            if (!ch.empty()) {
                llnd* v = statement_expression(ch[0], C_RETURN_STMT);
                s->expr[0] = elist({v}, v->type);
            }
            return;
        }
        case CXCursor_NullStmt:
            stmt(C_EXP_STMT, parent, list, c);
            return;
        case CXCursor_LabelStmt:
        case CXCursor_GotoStmt: {
            CXCursor target = k == CXCursor_LabelStmt ? c : clang_getCursorReferenced(ch.at(0));
            DeclKey key = decl_key(target);
            Label* l;
            auto it = labels_.find(key);
            if (it != labels_.end()) {
                l = it->second;
            } else {
                l = (Label*)newNode(LABEL_NODE_KIND);
                l->number = l->id;
                l->symbol = symbol(LABEL_VAR_SYMB, str(clang_getCursorSpelling(target)), nullptr, function_);
                remember(labels_, key, l);
            }
            bfnd* s = stmt(k == CXCursor_LabelStmt ? LABEL_STMT : GOTO_STMT, parent, list, c);
            s->label_use = l;
            if (k == CXCursor_LabelStmt) {
                l->statement = s;
                if (!ch.empty()) statement(ch[0], parent, list);
            }
            return;
        }
        case CXCursor_IndirectGotoStmt:
            unsupported("a computed goto", c);
        default:
            if (clang_isExpression(k)) {
                bfnd* s = stmt(C_EXP_STMT, parent, list, c);
                s->expr[0] = statement_expression(c, C_EXP_STMT);
                return;
            }
            if (clang_isDeclaration(k)) {
                declarations({c}, parent, list);
                return;
            }
            unsupported(construct_words(c, "this statement"), c);
    }
}

// The loop hints of the lines right before a loop, as the preprocessor
// writes them (a _Pragma too becomes a line of its own): the loop keeps
// them, and the writer puts them back before it. Other pragmas among them
// are passed over, as anywhere; code, or another directive, ends the
// search. Empty when the loop is not at the start of its line.
std::string Parser::loop_pragmas(CXCursor c) {
    static const char* const hints[] = {"GCC unroll", "GCC ivdep", "GCC novector",   "clang loop",
                                        "unroll",     "nounroll",  "unroll_and_jam", "nounroll_and_jam"};
    size_t size = 0;
    const char* text = clang_getFileContents(tu_, main_file_, &size);
    CXFile f = nullptr;
    unsigned at = 0;
    clang_getSpellingLocation(clang_getRangeStart(clang_getCursorExtent(c)), &f, nullptr, nullptr, &at);
    if (text == nullptr || f == nullptr || !clang_File_isEqual(f, main_file_) || at > size) return "";
    std::string_view all(text, size);
    auto blank = [](std::string_view s) {
        return s.find_first_not_of(" \t\r\f\v") == std::string_view::npos;
    };
    size_t start = all.rfind('\n', at == 0 ? 0 : at - 1);
    start = start == std::string_view::npos || at == 0 ? 0 : start + 1;
    if (!blank(all.substr(start, at - start))) return "";
    std::string kept;
    while (start > 0) {
        size_t end = start - 1;
        size_t from = end == 0 ? std::string_view::npos : all.rfind('\n', end - 1);
        start = from == std::string_view::npos ? 0 : from + 1;
        std::string_view line = all.substr(start, end - start);
        if (blank(line)) continue;
        size_t hash = line.find_first_not_of(" \t");
        if (line[hash] != '#') break;
        size_t word = line.find_first_not_of(" \t", hash + 1);
        if (word == std::string_view::npos) continue;
        // A line marker (# 12 "a.c") keeps the search going.
        if (isdigit((unsigned char)line[word]) || line.compare(word, 5, "line ") == 0) continue;
        if (line.compare(word, 6, "pragma") != 0) break;
        size_t what = line.find_first_not_of(" \t", word + 6);
        if (what == std::string_view::npos) continue;
        std::string_view rest = line.substr(what);
        while (!rest.empty() && isspace((unsigned char)rest.back())) rest.remove_suffix(1);
        for (const char* h : hints) {
            size_t n = strlen(h);
            if (rest.compare(0, n, h) != 0 ||
                (rest.size() > n && (isalnum((unsigned char)rest[n]) || rest[n] == '_')))
                continue;
            kept.insert(0, "#pragma " + std::string(rest) + (kept.empty() ? "" : "\n"));
            break;
        }
    }
    return kept;
}

void Parser::keep_loop_pragmas(bfnd* s, CXCursor c) {
    std::string text = loop_pragmas(c);
    if (text.empty()) return;
    // Numbered along the file's thread of comments, as the writer wants.
    s->comment = make_comment(file_, text.c_str(), 0);
}

// ---------------------------------------------------------------------------
// Code the parser dropped
//
// Parsing C, clang keeps no trace of an expression that uses a declaration
// it rejected: the statement or initializer that holds it is left out of
// the tree, and when the rejection was in a system header no message says
// so. So what the parts of a statement or declaration leave uncovered must
// be its own punctuation and keywords; anything else was dropped, and is
// reported with the rejected declaration it uses.

// The names of the declarations of system headers that clang rejected.
void Parser::find_rejected(const std::vector<CXCursor>& decls, const std::vector<char>& system) {
    for (size_t i = 0; i < decls.size(); i++) {
        CXCursor c = decls[i];
        if (!system[i]) continue;
        std::vector<CXCursor> parts{c};
        CXCursorKind k = clang_getCursorKind(c);
        if (k == CXCursor_StructDecl || k == CXCursor_UnionDecl || k == CXCursor_EnumDecl)
            for (CXCursor m : children(c)) parts.push_back(m);
        for (CXCursor d : parts) {
            if (!clang_isDeclaration(clang_getCursorKind(d)) || !clang_isInvalidDeclaration(d)) continue;
            std::string name = str(clang_getCursorSpelling(d));
            std::string file = presumed(clang_getCursorLocation(d)).file;
            if (!name.empty())
                rejected_.emplace(name, "in <" + file.substr(file.find_last_of('/') + 1) + ">");
        }
    }
}

// The end of the declarator part that starts at t: the next ',', ';' or
// '}' outside parentheses, brackets and braces, or end.
static const Token* part_end(const Token* t, const Token* end) {
    for (int depth = 0; t != end; ++t) {
        if (depth == 0 && (t->text == "," || t->text == ";" || t->text == "}")) break;
        if (t->text == "(" || t->text == "[" || t->text == "{")
            depth++;
        else if (t->text == ")" || t->text == "]" || t->text == "}")
            depth--;
    }
    return t;
}

// A top-level declaration of the user's code, with what follows it up to
// until, where the next one starts.
void Parser::check_lost_top(const std::vector<CXCursor>& group, unsigned until) {
    unsigned from = UINT_MAX;
    for (CXCursor c : group) from = std::min(from, start_offset(c));
    // The parts first: a rejected declaration is named before the code
    // that it leaves uncovered.
    for (CXCursor c : group) check_lost(c, CXCursor_TranslationUnit);
    std::pair<const Token*, const Token*> span = tokens_in(from, until);
    check_parts(clang_getTranslationUnitCursor(tu_), span.first, span.second, group, false);
}

// Where c starts: an if statement's location is its keyword, which spares
// asking for its extent (see statement_end).
unsigned Parser::statement_start(CXCursor c) {
    if (clang_getCursorKind(c) == CXCursor_IfStmt) return offset_of(clang_getCursorLocation(c));
    return start_offset(c);
}

// The end of c's extent. The compiler finds the end of an if statement by
// walking down its else-if chain, so asking at every level of a chain costs
// its length each time; here it is the end of its last part, remembered.
unsigned Parser::statement_end(CXCursor c) {
    if (clang_getCursorKind(c) != CXCursor_IfStmt) return end_offset(c);
    unsigned hash = clang_hashCursor(c);
    auto known = statement_ends_.equal_range(hash);
    for (auto it = known.first; it != known.second; ++it)
        if (clang_equalCursors(it->second.first, c)) return it->second.second;
    std::vector<CXCursor> ch = children(c);
    unsigned end = ch.empty() ? end_offset(c) : statement_end(ch.back());
    statement_ends_.emplace(hash, std::make_pair(c, end));
    return end;
}

void Parser::check_lost(CXCursor c, CXCursorKind parent_kind) {
    char here;
    if ((uintptr_t)&here < stack_floor) unsupported("an expression nested this deeply", c);
    CXCursorKind k = clang_getCursorKind(c);
    if (clang_isDeclaration(k) && clang_isInvalidDeclaration(c)) {
        // Without a message of clang's, so because of what it uses; its
        // uses are dropped in turn.
        // The array dimensions and parameters after the name may be
        // left out of its extent.
        std::pair<const Token*, const Token*> span = tokens_in(start_offset(c), end_offset(c));
        const std::vector<Token>& all = file_tokens(main_file_);
        const Token *end = span.second, *file_end = all.data() + all.size();
        while (end != file_end && (end->text == "[" || end->text == "(")) {
            for (int depth = 0; end != file_end; ++end)
                if (end->text == "[" || end->text == "(")
                    depth++;
                else if ((end->text == "]" || end->text == ")") && --depth == 0)
                    break;
            if (end != file_end) ++end;
        }
        std::string name = str(clang_getCursorSpelling(c));
        lost("rejects the declaration of " + name, clang_getCursorLocation(c), span.first, end);
        // Its uses, and those of its members, are dropped in turn.
        Presumed p = presumed(clang_getCursorLocation(c));
        std::vector<CXCursor> decls{c};
        for (CXCursor m : children(c))
            if (clang_isDeclaration(clang_getCursorKind(m)) && clang_isInvalidDeclaration(m))
                decls.push_back(m);
        for (CXCursor d : decls) {
            std::string n = str(clang_getCursorSpelling(d));
            if (!n.empty()) rejected_.emplace(n, "at " + p.file + ":" + std::to_string(p.line));
        }
        return;
    }
    std::vector<CXCursor> ch = children(c);
    if (clang_isExpression(k)) {
        // clang's stand-in for an expression that it could not parse: a
        // condition without parts, or anything of a dependent type (which
        // C has not).
        // The span only where it is used: the extent of a left-nested sum
        // is found by walking its left operand.
        bool stand_in = clang_getCursorType(c).kind == CXType_Dependent;
        bool bare = k == CXCursor_UnexposedExpr && ch.empty();
        std::pair<const Token*, const Token*> span;
        if (stand_in || bare) span = tokens_in(start_offset(c), end_offset(c));
        if (bare) {
            bool condition = parent_kind == CXCursor_IfStmt || parent_kind == CXCursor_WhileStmt ||
                parent_kind == CXCursor_DoStmt || parent_kind == CXCursor_ForStmt ||
                parent_kind == CXCursor_SwitchStmt;
            stand_in = stand_in || (condition && clang_getCursorType(c).kind == CXType_Bool) ||
                std::any_of(span.first, span.second,
                            [this](const Token& t) { return rejected_.count(t.text) != 0; });
        }
        if (stand_in && span.first != span.second) {
            lost("drops this expression", clang_getCursorLocation(c), span.first, span.second);
            return;
        }
    }
    for (CXCursor x : ch) check_lost(x, k);
    switch (k) {
        case CXCursor_CompoundStmt:
        case CXCursor_IfStmt:
        case CXCursor_WhileStmt:
        case CXCursor_DoStmt:
        case CXCursor_ForStmt:
        case CXCursor_SwitchStmt:
        case CXCursor_CaseStmt:
        case CXCursor_DefaultStmt:
        case CXCursor_LabelStmt:
        case CXCursor_GotoStmt:
        case CXCursor_ReturnStmt:
        case CXCursor_BreakStmt:
        case CXCursor_ContinueStmt:
        case CXCursor_NullStmt:
        case CXCursor_DeclStmt: {
            std::pair<const Token*, const Token*> span = tokens_in(statement_start(c), statement_end(c));
            check_parts(c, span.first, span.second, ch, k != CXCursor_DeclStmt);
            break;
        }
        case CXCursor_StructDecl:
        case CXCursor_UnionDecl:
        case CXCursor_EnumDecl:
        case CXCursor_ClassDecl:
            if (clang_isCursorDefinition(c)) {
                std::pair<const Token*, const Token*> span = tokens_in(start_offset(c), end_offset(c));
                check_parts(c, span.first, span.second, ch, false);
            }
            break;
        default:
            break;
    }
}

// The tokens [first, last) of c that none of its parts covers: the
// initializer, value or width that a declared name lost, then runs that
// hold more than c's own punctuation and keywords.
void Parser::check_parts(CXCursor c, const Token* first, const Token* last,
                         const std::vector<CXCursor>& parts, bool statements) {
    size_t n = (size_t)(last - first);
    if (n == 0) return;
    // Semicolons alone, as between most declarations of the headers, are
    // c's own whatever c is.
    if (parts.empty() && std::all_of(first, last, [](const Token& t) { return t.text == ";"; })) return;
    enum { FREE, COVERED, OWN };
    std::vector<std::pair<unsigned, unsigned>> extents;
    for (CXCursor p : parts) {
        unsigned from = statement_start(p), to = statement_end(p);
        if (to > from) extents.push_back({from, to});
    }
    std::sort(extents.begin(), extents.end());
    // Only the tokens between the parts are looked at, found by search: a
    // nested statement's tokens are looked at again for every level above
    // it otherwise (an else-if chain is as deep as it is long).
    std::vector<std::pair<size_t, size_t>> gaps, covered;
    size_t done = 0;
    for (size_t e = 0; e < extents.size();) {
        unsigned from = extents[e].first, reach = extents[e].second;
        for (e++; e < extents.size() && extents[e].first < reach; e++)
            reach = std::max(reach, extents[e].second);
        size_t a = (size_t)(std::lower_bound(first + done, last, from, starts_before) - first);
        size_t b = (size_t)(std::lower_bound(first + a, last, reach, starts_before) - first);
        if (a > done) gaps.push_back({done, a});
        covered.push_back({a, b});
        done = b;
    }
    if (done < n) gaps.push_back({done, n});
    if (gaps.empty()) return;
    // States from the first gap to the end of the last; the tokens outside
    // are covered, and what is written of them is dropped.
    struct States {
        size_t lo;
        std::vector<char> v;
        char outside;
        char& operator[](size_t i) {
            outside = COVERED;
            return i >= lo && i - lo < v.size() ? v[i - lo] : outside;
        }
    } state{gaps.front().first, std::vector<char>(gaps.back().second - gaps.front().first, FREE), COVERED};
    for (const std::pair<size_t, size_t>& r : covered)
        for (size_t x = std::max(r.first, state.lo); x < r.second && x < gaps.back().second; x++)
            state[x] = COVERED;
    for (CXCursor p : parts) {
        CXCursorKind pk = clang_getCursorKind(p);
        static const struct {
            CXCursorKind kind;
            const char *sign, *what;
        } kinds[] = {{CXCursor_VarDecl, "=", "the initializer of "},
                     {CXCursor_EnumConstantDecl, "=", "the value of "},
                     {CXCursor_FieldDecl, ":", "the width of "}};
        const char *sign = nullptr, *what = nullptr;
        for (const auto& kd : kinds)
            if (kd.kind == pk) sign = kd.sign, what = kd.what;
        if (sign == nullptr) continue;
        unsigned at = end_offset(p);
        size_t i = (size_t)(std::lower_bound(first, last, at, starts_before) - first);
        if (i >= n || first[i].text != sign) continue;
        size_t j = (size_t)(part_end(first + i + 1, last) - first);
        lost(std::string("drops ") + what + str(clang_getCursorSpelling(p)),
             clang_getLocationForOffset(tu_, main_file_, first[i].start), first + i, first + j);
        for (size_t x = i; x < j; x++) state[x] = COVERED;
    }
    static const std::set<std::string> own_statement = {
        "{",    "}",       ";",     "(",        ")",      ":",    ",",
        "...",  "if",      "else",  "while",    "do",     "for",  "switch",
        "case", "default", "break", "continue", "return", "goto", "__extension__"};
    // A local declarator after the first starts at its name: what stands
    // before it ("*const", "(*") is left to the declaration.
    static const std::set<std::string> own_declaration = {";",
                                                          ",",
                                                          "{",
                                                          "}",
                                                          "(",
                                                          ")",
                                                          "*",
                                                          "struct",
                                                          "union",
                                                          "enum",
                                                          "const",
                                                          "volatile",
                                                          "restrict",
                                                          "__const",
                                                          "__volatile",
                                                          "__volatile__",
                                                          "__restrict",
                                                          "__restrict__",
                                                          "__extension__"};
    // C++'s own: access labels, the class keyword, '&' of references,
    // "::" of qualified names and extern "C".
    static const std::set<std::string> own_cxx_declaration = [] {
        std::set<std::string> s = own_declaration;
        s.insert({"class", "public", "private", "protected", ":", "&", "::", "extern", "\"C\""});
        return s;
    }();
    const std::set<std::string>& own = statements ? own_statement
        : cxx_                                    ? own_cxx_declaration
                                                  : own_declaration;
    CXCursorKind k = clang_getCursorKind(c);
    std::string name = k == CXCursor_TranslationUnit ? "" : str(clang_getCursorSpelling(c)); // a label or tag
    for (const std::pair<size_t, size_t>& gap : gaps)
        for (size_t i = gap.first; i < gap.second; i++) {
            if (state[i] != FREE) continue;
            const std::string& t = first[i].text;
            if ((t == "__attribute__" || t == "__attribute" || t == "__asm__" || t == "__asm" ||
                 t == "asm") &&
                i + 1 < n && first[i + 1].text == "(") {
                // Attributes and asm labels are looked at where they are converted.
                size_t j = i + 1;
                for (int depth = 0; j < n; j++)
                    if (first[j].text == "(")
                        depth++;
                    else if (first[j].text == ")" && --depth == 0)
                        break;
                for (size_t x = i; x <= j && x < n; x++) state[x] = OWN;
                i = j;
            } else if (t == "[" && i + 1 < n && first[i + 1].text == "[") {
                // [[attributes]], looked at where they are converted too.
                size_t j = i + 1;
                for (int depth = 0; j < n; j++)
                    if (first[j].text == "[")
                        depth++;
                    else if (first[j].text == "]" && --depth == 0)
                        break;
                if (j + 1 < n && first[j + 1].text == "]") j++;
                for (size_t x = i; x <= j && x < n; x++) state[x] = OWN;
                i = j;
            } else if (own.count(t) != 0 || (!name.empty() && t == name)) {
                state[i] = OWN;
            }
        }
    const char* what = statements       ? "drops this statement"
        : k == CXCursor_TranslationUnit ? "drops this declaration"
                                        : "drops part of this declaration";
    for (const std::pair<size_t, size_t>& gap : gaps)
        for (size_t i = gap.first; i < gap.second;) {
            if (state[i] == COVERED) {
                i++;
                continue;
            }
            // A run of statements ends after each of them.
            size_t j = i;
            for (int depth = 0; j < gap.second && state[j] != COVERED; j++) {
                const std::string& t = first[j].text;
                if (statements && j > i && depth <= 0 && first[j - 1].text == ";") break;
                if (t == "(" || t == "[" || t == "{")
                    depth++;
                else if (t == ")" || t == "]" || t == "}")
                    depth--;
            }
            // Named at a statement's keyword, or else at its first token that
            // is no punctuation.
            static const std::set<std::string> starts = {"if",   "while",   "do",     "for", "switch",
                                                         "case", "default", "return", "goto"};
            for (size_t x = i; x < j; x++) {
                if (state[x] != FREE && !(statements && starts.count(first[x].text) != 0)) continue;
                CXSourceLocation loc = clang_getLocationForOffset(tu_, main_file_, first[x].start);
                if (clang_Location_isInSystemHeader(loc)) continue;
                if (std::all_of(first + x, first + j,
                                [&](const Token& t) { return state[&t - first] != FREE; }))
                    break; // only its own tokens
                lost(what, loc, first + i, first + j);
                break;
            }
            i = j;
        }
}

// Reports the code [from, to) at loc, unless it overlaps code reported
// already (a rejected declaration and the part of its statement that it
// left uncovered); the conversion's messages about it would say no more.
void Parser::lost(const std::string& what, CXSourceLocation loc, const Token* from, const Token* to) {
    unsigned start = from != to ? from->start : offset_of(loc);
    unsigned end = from != to ? (to - 1)->end : start + 1;
    auto next = lost_ranges_.lower_bound(end);
    if (next != lost_ranges_.begin() && std::prev(next)->second > start) return;
    lost_ranges_[start] = end;
    const Token* use =
        std::find_if(from, to, [this](const Token& t) { return rejected_.count(t.text) != 0; });
    if (use != to)
        report_at(loc,
                  "the parser " + what + ": it uses " + use->text + ", which the parser rejects " +
                      rejected_[use->text]);
    else
        report_at(loc, "the parser " + what + " without giving a reason");
    for (const Token* t = from; t != to; ++t) reported_at_.insert(t->start);
}

} // namespace c2pdb
