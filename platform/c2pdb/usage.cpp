// c2pdb: which declarations of the system headers the unit uses.
//
// A unit includes thousands of declarations from the system headers and
// uses a few: only those go into the database, with what they need in turn
// (the types they name, the typedefs behind those, the members' types, an
// enumerator's enumeration). The user's code is walked for every
// declaration and type it refers to; each system declaration reached is
// walked the same way. A declaration is kept whole with every other of the
// same entity, so that its first declaration stays where it was.
//
// Names count too, for the translator compares names of the output with
// the system headers': a declaration is kept when it mentions a name that
// the user's code declares, a name that starts with the name of a function
// it declares or calls and '_' (a static local moved to file level, a
// library function's wrapper),
// a numbered name (name_1), a name that starts with one of the configured
// prefixes, or a name close to one that the init file lists (its check
// looks it up, or suggests it). Should the conversion still meet a
// declaration left out, the whole unit is converted again with everything
// (NeedsAll).
#include "Parser.h"

#include <unordered_set>

#include "lib/NameDistance.h"

namespace c2pdb {

namespace {

// Whether a name ends in '_' and digits, as a numbered one does.
bool numbered(const std::string& name) {
    size_t k = name.size();
    while (k > 0 && isdigit((unsigned char)name[k - 1])) k--;
    return k < name.size() && k > 0 && name[k - 1] == '_';
}

} // namespace

bool Parser::name_matters(const std::string& name) const {
    if (name.empty() || !(isalpha((unsigned char)name[0]) || name[0] == '_')) return false;
    if (user_names_.count(name) != 0 || numbered(name)) return true;
    for (size_t at = name.find('_', 1); at != std::string::npos; at = name.find('_', at + 1)) {
        std::string head = name.substr(0, at);
        if (head == "static" || user_functions_.count(head) != 0) return true;
    }
    for (const std::string& p : keep_.prefixes)
        if (!p.empty() && name.compare(0, p.size(), p) == 0) return true;
    for (const std::string& w : keep_.near)
        if (!w.empty() && nameWithinSlips(w, name)) return true;
    return false;
}

size_t Parser::group_at(CXCursor d) const {
    CXFile f = nullptr;
    unsigned off = 0;
    clang_getSpellingLocation(clang_getCursorLocation(d), &f, nullptr, nullptr, &off);
    if (f == nullptr || f != main_file_ || group_start_.empty()) return SIZE_MAX;
    size_t g =
        (size_t)(std::upper_bound(group_start_.begin(), group_start_.end(), off) - group_start_.begin());
    if (g == 0) return SIZE_MAX;
    g--;
    return off <= group_end_[g] ? g : SIZE_MAX;
}

bool Parser::left_out(CXCursor d) const {
    if (group_kept_.empty() || clang_Cursor_isNull(d)) return false;
    size_t g = group_at(d);
    return g != SIZE_MAX && !group_kept_[g];
}

void Parser::check_kept(CXCursor d) const {
    if (left_out(d)) throw NeedsAll();
}

void Parser::select_system(const std::vector<CXCursor>& decls, const std::vector<char>& system) {
    // Where the line markers change the region (and so whether the text is
    // a system header's) is known only from the plain reading of the file:
    // without it everything is kept.
    file_tokens(main_file_);
    if (!regions_ok_) return;
    // The groups as declarations() forms them.
    std::vector<Span> spans(decls.size());
    for (size_t k = 0; k < decls.size(); k++) spans[k] = span_of(decls[k]);
    std::vector<size_t> first; // of each group
    for (size_t i = 0; i < decls.size();) {
        size_t j = i + 1;
        while (j < decls.size() && same_declaration(spans[i], spans[j])) j++;
        first.push_back(i);
        unsigned start = UINT_MAX, end = 0;
        for (size_t k = i; k < j; k++) {
            start = std::min(start, spans[k].start);
            end = std::max(end, spans[k].end);
        }
        // Kept in order for group_at; a group out of order (a file other
        // than the input) keeps everything.
        if (!group_start_.empty() && start < group_start_.back()) {
            group_start_.clear();
            group_end_.clear();
            return;
        }
        group_start_.push_back(start);
        group_end_.push_back(end);
        i = j;
    }
    first.push_back(decls.size());
    size_t groups = first.size() - 1;
    std::vector<char> kept(groups, 0);
    // Whether a group is the user's: one whose name is in a system header
    // may still be the user's text around a system header's macro ("extern
    // FILE *stderr;"), which a line marker inside it tells.
    std::vector<char> user(groups, 0);
    std::unordered_multimap<DeclKey, size_t, DeclKeyHash> by_key;
    std::vector<size_t> work;
    for (size_t g = 0; g < groups; g++) {
        auto marker = std::lower_bound(directive_at_.begin(), directive_at_.end(), group_start_[g]);
        user[g] = !system[first[g]] || (marker != directive_at_.end() && *marker <= group_end_[g]);
        if (user[g]) {
            kept[g] = 1;
            work.push_back(g);
            continue;
        }
        for (size_t k = first[g]; k < first[g + 1]; k++) by_key.emplace(decl_key(decls[k]), g);
    }
    auto keep = [&](size_t g) {
        if (g == SIZE_MAX || kept[g]) return;
        kept[g] = 1;
        work.push_back(g);
    };
    // A declaration and every other of its entity.
    std::function<void(CXCursor)> keep_decl = [&](CXCursor d) {
        if (clang_Cursor_isNull(d) || !clang_isDeclaration(clang_getCursorKind(d))) return;
        keep(group_at(d));
        auto range = by_key.equal_range(decl_key(d));
        for (auto it = range.first; it != range.second; ++it) keep(it->second);
    };
    std::function<void(CXType, int)> keep_type = [&](CXType t, int depth) {
        if (depth > 64) return;
        switch (t.kind) {
            case CXType_Pointer:
                keep_type(clang_getPointeeType(t), depth + 1);
                break;
            case CXType_ConstantArray:
            case CXType_IncompleteArray:
            case CXType_VariableArray:
            case CXType_DependentSizedArray:
                keep_type(clang_getArrayElementType(t), depth + 1);
                break;
            case CXType_FunctionProto:
            case CXType_FunctionNoProto: {
                keep_type(clang_getResultType(t), depth + 1);
                int n = clang_getNumArgTypes(t);
                for (int k = 0; k < n; k++) keep_type(clang_getArgType(t, (unsigned)k), depth + 1);
                break;
            }
            case CXType_Elaborated:
                keep_type(clang_Type_getNamedType(t), depth + 1);
                break;
            case CXType_Typedef:
            case CXType_Record:
            case CXType_Enum:
                keep_decl(clang_getTypeDeclaration(t));
                break;
            default:
                break;
        }
    };
    struct Walk {
        Parser* p;
        bool user;
        std::function<void(CXCursor)>* decl;
        std::function<void(CXType, int)>* type;
    };
    auto visit = [](CXCursor c, CXCursor, CXClientData data) {
        Walk* w = static_cast<Walk*>(data);
        CXCursorKind k = clang_getCursorKind(c);
        if (w->user && clang_isDeclaration(k)) {
            std::string name = str(clang_getCursorSpelling(c));
            if (k == CXCursor_FunctionDecl) w->p->user_functions_.insert(name);
            w->p->user_names_.insert(std::move(name));
        }
        CXCursor r = clang_getCursorReferenced(c);
        if (!clang_Cursor_isNull(r) && !clang_equalCursors(r, c)) {
            if (w->user && clang_getCursorKind(r) == CXCursor_FunctionDecl)
                w->p->user_functions_.insert(str(clang_getCursorSpelling(r)));
            (*w->decl)(r);
        } else if (clang_isDeclaration(k)) {
            (*w->decl)(c);
        }
        (*w->type)(clang_getCursorType(c), 0);
        return CXChildVisit_Recurse;
    };
    auto walk = [&]() {
        while (!work.empty()) {
            size_t g = work.back();
            work.pop_back();
            Walk w{this, user[g] != 0, &keep_decl, &keep_type};
            for (size_t k = first[g]; k < first[g + 1]; k++) {
                visit(decls[k], clang_getNullCursor(), &w);
                clang_visitChildren(decls[k], visit, &w);
            }
        }
    };
    walk();
    // Then the declarations that mention a name that matters, and what
    // those need.
    for (size_t g = 0; g < groups; g++) {
        if (kept[g]) continue;
        std::pair<const Token*, const Token*> toks = tokens_in(group_start_[g], group_end_[g] + 1);
        for (const Token* t = toks.first; t != toks.second; ++t)
            if (name_matters(t->text)) {
                keep(g);
                break;
            }
    }
    walk();
    group_kept_ = std::move(kept);
}

} // namespace c2pdb
