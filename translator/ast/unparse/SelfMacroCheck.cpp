#include "translator/ast/unparse/SelfMacroCheck.h"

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
    std::set<std::string> params;
    std::vector<std::string> names; // the names of the replacement list
    std::string place;
};

// Whether name's expansion, through the macros in force, reaches name.
bool namesItself(const std::string& name, const std::map<std::string, Macro>& macros) {
    std::set<std::string> seen{name};
    std::vector<const Macro*> todo{&macros.at(name)};
    while (!todo.empty()) {
        const Macro* m = todo.back();
        todo.pop_back();
        for (const std::string& x : m->names) {
            if (m->params.count(x)) continue;
            if (x == name) return true;
            auto it = macros.find(x);
            if (it != macros.end() && seen.insert(x).second) todo.push_back(&it->second);
        }
    }
    return false;
}

} // namespace

void noteDefinePlaces(DefinePlaces& places, const std::string& text, const std::string& place) {
    std::vector<Token> ts = tokens(text);
    for (size_t i = 0; i + 2 < ts.size(); i++) {
        bool lineStart = i == 0 || ts[i - 1].kind == TOK_NEWLINE;
        if (lineStart && text[ts[i].begin] == '#' && ts[i + 1].kind == TOK_NAME &&
            text.compare(ts[i + 1].begin, ts[i + 1].end - ts[i + 1].begin, "define") == 0 &&
            ts[i + 2].kind == TOK_NAME)
            places[text.substr(ts[i + 2].begin, ts[i + 2].end - ts[i + 2].begin)].push_back(place);
    }
}

void checkSelfMacros(const std::string& text, const DefinePlaces& places) {
    std::vector<Token> ts = tokens(text);
    auto word = [&](const Token& k) { return text.substr(k.begin, k.end - k.begin); };
    auto punct = [&](size_t i, char c) {
        return i < ts.size() && ts[i].kind == TOK_PUNCT && text[ts[i].begin] == c;
    };
    std::map<std::string, Macro> macros;
    std::map<std::string, size_t> defined; // the #define lines met, by name
    std::map<std::string, bool> selfNamed; // namesItself, until a macro changes
    bool lineStart = true;
    for (size_t i = 0; i < ts.size(); i++) {
        const Token& k = ts[i];
        if (k.kind == TOK_NEWLINE) {
            lineStart = true;
            continue;
        }
        if (lineStart && punct(i, '#')) {
            size_t e = i + 1;
            while (e < ts.size() && ts[e].kind != TOK_NEWLINE) e++;
            std::string directive = i + 1 < e && ts[i + 1].kind == TOK_NAME ? word(ts[i + 1]) : std::string();
            if ((directive == "define" || directive == "undef") && i + 2 < e && ts[i + 2].kind == TOK_NAME) {
                std::string name = word(ts[i + 2]);
                selfNamed.clear();
                if (directive == "undef") {
                    macros.erase(name);
                } else {
                    Macro m;
                    size_t j = i + 3;
                    // Function-like only with its '(' right after the name.
                    if (punct(j, '(') && ts[j].begin == ts[i + 2].end) {
                        m.function = true;
                        for (j++; j < e && !punct(j, ')'); j++)
                            if (ts[j].kind == TOK_NAME) m.params.insert(word(ts[j]));
                        j++;
                    }
                    for (; j < e; j++)
                        if (ts[j].kind == TOK_NAME) m.names.push_back(word(ts[j]));
                    auto p = places.find(name);
                    size_t nth = defined[name]++;
                    if (p != places.end() && nth < p->second.size()) m.place = p->second[nth];
                    macros[name] = m;
                }
            }
            i = e - 1;
            continue;
        }
        lineStart = false;
        if (k.kind != TOK_NAME || macros.empty()) continue;
        std::string name = word(k);
        auto it = macros.find(name);
        if (it == macros.end()) continue;
        if (it->second.function) {
            size_t j = i + 1;
            while (j < ts.size() && ts[j].kind == TOK_NEWLINE) j++;
            if (!punct(j, '(')) continue;
        }
        auto known = selfNamed.find(name);
        bool self = known != selfNamed.end() ? known->second : (selfNamed[name] = namesItself(name, macros));
        if (self)
            fatalAt(it->second.place,
                    "the macro %s names itself: the output, written with its expansion, would expand it "
                    "again; give the macro a name of its own",
                    name.c_str());
    }
}
