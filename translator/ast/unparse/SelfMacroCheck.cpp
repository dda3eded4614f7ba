#include "translator/ast/unparse/SelfMacroCheck.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>

#include "lib/Messages.h"

namespace {

bool identStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool identChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

enum Kind { TOK_NAME, TOK_PUNCT, TOK_OTHER, TOK_NEWLINE };

struct Token {
    Kind kind;
    size_t begin, end; // offsets in the text
};

// The tokens of C text as the preprocessor sees them: comments, literals
// and numbers are passed over (an identifier inside them is none), a
// backslash-newline joins lines, and the newlines that end a line are
// kept, since they end a directive.
std::vector<Token> tokens(const std::string& t) {
    std::vector<Token> out;
    size_t n = t.size();
    for (size_t i = 0; i < n;) {
        char c = t[i];
        size_t b = i;
        if (c == '\n') {
            out.push_back({TOK_NEWLINE, b, ++i});
        } else if (c == '\\' && i + 1 < n &&
                   (t[i + 1] == '\n' || (t[i + 1] == '\r' && i + 2 < n && t[i + 2] == '\n'))) {
            i += t[i + 1] == '\n' ? 2 : 3;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            i++;
        } else if (c == '/' && i + 1 < n && t[i + 1] == '*') {
            size_t e = t.find("*/", i + 2);
            i = e == std::string::npos ? n : e + 2;
        } else if (c == '/' && i + 1 < n && t[i + 1] == '/') {
            size_t e = t.find('\n', i);
            i = e == std::string::npos ? n : e;
        } else if (c == '"' || c == '\'') {
            for (i++; i < n && t[i] != c && t[i] != '\n'; i++)
                if (t[i] == '\\' && i + 1 < n) i++;
            if (i < n && t[i] == c) i++;
            out.push_back({TOK_OTHER, b, i});
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(t[i + 1])))) {
            for (i++; i < n; i++) {
                if ((t[i] == '+' || t[i] == '-') && std::strchr("eEpP", t[i - 1])) continue;
                if (!identChar(t[i]) && t[i] != '.') break;
            }
            out.push_back({TOK_OTHER, b, i});
        } else if (identStart(c)) {
            while (i < n && identChar(t[i])) i++;
            out.push_back({TOK_NAME, b, i});
        } else {
            out.push_back({TOK_PUNCT, b, ++i});
        }
    }
    return out;
}

struct Macro {
    bool function = false;
    std::vector<std::string> params;
    std::vector<std::string> replacement; // its tokens
    std::string place;
};

// Whether name's expansion, through the macros in force, reaches name.
bool namesItself(const std::string& name, const std::map<std::string, Macro>& macros) {
    std::set<std::string> seen{name};
    std::vector<const Macro*> todo{&macros.at(name)};
    while (!todo.empty()) {
        const Macro* m = todo.back();
        todo.pop_back();
        for (const std::string& x : m->replacement) {
            if (std::find(m->params.begin(), m->params.end(), x) != m->params.end()) continue;
            if (x == name) return true;
            auto it = macros.find(x);
            if (it != macros.end() && seen.insert(x).second) todo.push_back(&it->second);
        }
    }
    return false;
}

// Whether name, expanded, gives back the tokens it stands for, so that a
// second expansion changes nothing: an object-like macro that names one
// macro like it, and so on back to name (#define foo foo, which tells that
// foo is there), or a function-like one whose replacement is its own call
// with its parameters in order (#define f(x) f(x)).
bool identity(const std::string& name, const std::map<std::string, Macro>& macros) {
    const Macro& m = macros.at(name);
    if (m.function) {
        std::vector<std::string> call{name, "("};
        for (size_t i = 0; i < m.params.size(); i++) {
            if (i > 0) call.push_back(",");
            call.push_back(m.params[i]);
        }
        call.push_back(")");
        return m.replacement == call;
    }
    std::set<std::string> seen;
    for (std::string at = name; seen.insert(at).second;) {
        auto it = macros.find(at);
        if (it == macros.end() || it->second.function || it->second.replacement.size() != 1) return false;
        at = it->second.replacement[0];
        if (at == name) return true;
    }
    return false;
}

// The macros in force as the text is read, and whether each names itself
// (until a macro changes).
struct InForce {
    std::map<std::string, Macro> macros;
    std::map<std::string, bool> selfNamed;
};

// The directive of tokens [i, e) of text (ts[i] its '#'): a #define or
// #undef changes the macros in force; place: that of a #define.
void apply(InForce& in, const std::string& text, const std::vector<Token>& ts, size_t i, size_t e,
           const std::string& place) {
    auto word = [&](const Token& k) { return text.substr(k.begin, k.end - k.begin); };
    auto punct = [&](size_t j, char c) { return j < e && ts[j].kind == TOK_PUNCT && text[ts[j].begin] == c; };
    std::string directive = i + 1 < e && ts[i + 1].kind == TOK_NAME ? word(ts[i + 1]) : std::string();
    if ((directive != "define" && directive != "undef") || i + 2 >= e || ts[i + 2].kind != TOK_NAME) return;
    std::string name = word(ts[i + 2]);
    in.selfNamed.clear();
    if (directive == "undef") {
        in.macros.erase(name);
        return;
    }
    Macro m;
    size_t j = i + 3;
    // Function-like only with its '(' right after the name.
    if (punct(j, '(') && ts[j].begin == ts[i + 2].end) {
        m.function = true;
        for (j++; j < e && !punct(j, ')'); j++)
            if (ts[j].kind == TOK_NAME) m.params.push_back(word(ts[j]));
        j++;
    }
    for (; j < e; j++) m.replacement.push_back(word(ts[j]));
    m.place = place;
    in.macros[name] = m;
}

// Calls f(i, e) for each directive of ts: ts[i] its '#', e its end.
template <class F>
void forEachDirective(const std::string& text, const std::vector<Token>& ts, F f) {
    bool lineStart = true;
    for (size_t i = 0; i < ts.size(); i++) {
        if (ts[i].kind == TOK_NEWLINE) {
            lineStart = true;
            continue;
        }
        if (lineStart && ts[i].kind == TOK_PUNCT && text[ts[i].begin] == '#') {
            size_t e = i + 1;
            while (e < ts.size() && ts[e].kind != TOK_NEWLINE) e++;
            f(i, e);
            i = e - 1;
            continue;
        }
        lineStart = false;
    }
}

// The name an #include directive's tokens [i, e) include, quotes and all;
// empty for another directive.
std::string includedName(const std::string& text, const std::vector<Token>& ts, size_t i, size_t e) {
    if (i + 2 >= e || ts[i + 1].kind != TOK_NAME || ts[i + 2].kind != TOK_OTHER ||
        text.compare(ts[i + 1].begin, ts[i + 1].end - ts[i + 1].begin, "include") != 0)
        return std::string();
    return text.substr(ts[i + 2].begin, ts[i + 2].end - ts[i + 2].begin);
}

} // namespace

void noteDefinePlaces(DefinePlaces& places, const std::string& text, const std::string& place) {
    std::vector<Token> ts = tokens(text);
    forEachDirective(text, ts, [&](size_t i, size_t e) {
        if (i + 2 < e && ts[i + 1].kind == TOK_NAME && ts[i + 2].kind == TOK_NAME &&
            text.compare(ts[i + 1].begin, ts[i + 1].end - ts[i + 1].begin, "define") == 0)
            places.places[text.substr(ts[i + 2].begin, ts[i + 2].end - ts[i + 2].begin)].push_back(place);
    });
}

void noteIncludedDirectives(DefinePlaces& places, const std::string& includeLine, const std::string& text,
                            const std::string& place) {
    std::vector<Token> ts = tokens(includeLine);
    std::string name;
    forEachDirective(includeLine, ts, [&](size_t i, size_t e) {
        std::string n = includedName(includeLine, ts, i, e);
        if (!n.empty()) name = n;
    });
    if (!name.empty()) places.included[name].emplace_back(text, place);
}

void checkSelfMacros(const std::string& text, const DefinePlaces& places) {
    std::vector<Token> ts = tokens(text);
    InForce in;
    std::map<std::string, size_t> defined; // the #define lines met, by name
    // The directives first, each noted at the index of its '#'.
    std::map<size_t, size_t> directives;
    forEachDirective(text, ts, [&](size_t i, size_t e) { directives[i] = e; });
    for (size_t i = 0; i < ts.size(); i++) {
        const Token& k = ts[i];
        auto d = directives.find(i);
        if (d != directives.end()) {
            size_t e = d->second;
            std::string inc = includedName(text, ts, i, e);
            auto header = inc.empty() ? places.included.end() : places.included.find(inc);
            if (header != places.included.end()) {
                for (const auto& entry : header->second) {
                    // Named, not bound: a lambda may not capture a structured binding in C++17.
                    const std::string& line = entry.first;
                    const std::string& place = entry.second;
                    std::vector<Token> lts = tokens(line);
                    forEachDirective(line, lts,
                                     [&](size_t a, size_t b) { apply(in, line, lts, a, b, place); });
                }
            } else if (i + 2 < e && ts[i + 2].kind == TOK_NAME) {
                std::string name = text.substr(ts[i + 2].begin, ts[i + 2].end - ts[i + 2].begin);
                auto p = places.places.find(name);
                std::string place;
                if (text.compare(ts[i + 1].begin, ts[i + 1].end - ts[i + 1].begin, "define") == 0) {
                    size_t nth = defined[name]++;
                    if (p != places.places.end() && nth < p->second.size()) place = p->second[nth];
                }
                apply(in, text, ts, i, e, place);
            }
            i = e - 1;
            continue;
        }
        if (k.kind != TOK_NAME || in.macros.empty()) continue;
        std::string name = text.substr(k.begin, k.end - k.begin);
        auto it = in.macros.find(name);
        if (it == in.macros.end()) continue;
        // The arguments of a function-like macro's use: only parentheses
        // nest, as for the preprocessor.
        size_t args = 0;
        if (it->second.function) {
            size_t j = i + 1;
            while (j < ts.size() && ts[j].kind == TOK_NEWLINE) j++;
            if (j >= ts.size() || ts[j].kind != TOK_PUNCT || text[ts[j].begin] != '(') continue;
            size_t depth = 0;
            bool any = false;
            for (j++; j < ts.size(); j++) {
                char c = ts[j].kind == TOK_PUNCT ? text[ts[j].begin] : ' ';
                if (c == ')' && depth == 0) break;
                if (c == '(') depth++;
                if (c == ')') depth--;
                if (c == ',' && depth == 0) args++;
                if (ts[j].kind != TOK_NEWLINE) any = true;
            }
            if (any) args++;
        }
        auto known = in.selfNamed.find(name);
        bool self =
            known != in.selfNamed.end() ? known->second : (in.selfNamed[name] = namesItself(name, in.macros));
        // One that gives back what it replaces is harmless, a function-like
        // one only on a call of as many arguments as it takes (tavo's
        // translated calls may take more).
        if (self && identity(name, in.macros) && (!it->second.function || args == it->second.params.size()))
            continue;
        if (self)
            fatalAt(it->second.place,
                    "the macro %s names itself: the output, written with its expansion, would expand it "
                    "again; give the macro a name of its own",
                    name.c_str());
    }
}
