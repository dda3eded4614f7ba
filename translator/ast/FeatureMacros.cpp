/*
 * Collects the #define and #undef lines given to directive() until systemInclude() closes the set,
 * then builds the text that goes around the header include. directive() sorts each line by its
 * name: an ordinary macro only leaves its current value for replacement, a reserved one becomes a
 * record in names. before() and after() both take the body to write from aheadBody(), which
 * prefers the real preprocessor's expansion and falls back on the textual one of expand(). The
 * expansions are made once and kept, so every line has to be in before the first call of either.
 */
#include "translator/ast/FeatureMacros.h"

#include <algorithm>

#include "translator/driver/HeaderNames.h"

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }
bool identChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

size_t skipBlanks(const std::string& text, size_t i) {
    while (i < text.size() && blank(text[i])) i++;
    return i;
}

// What follows the name, each run of blanks made one blank and none at the
// end: "X(a)" and "X (a)" stay apart, one a function-like macro.
std::string collapse(const std::string& text, size_t from) {
    std::string out;
    for (size_t i = from; i < text.size(); i++) {
        if (!blank(text[i]))
            out += text[i];
        else if (out.empty() || out.back() != ' ')
            out += ' ';
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

} // namespace

bool FeatureMacros::reserved(const std::string& name) {
    return name.size() > 1 && name[0] == '_' && ((name[1] >= 'A' && name[1] <= 'Z') || name[1] == '_');
}

std::string FeatureMacros::definedName(const std::string& line) {
    size_t i = skipBlanks(line, 0);
    if (i == line.size() || line[i] != '#') return std::string();
    i = skipBlanks(line, i + 1);
    // compare() stops at the end of the line, so a short line just differs. The character after
    // the keyword is checked to keep "#defined" or "#define_X" from passing as a definition.
    if (line.compare(i, 6, "define") != 0 || (i + 6 < line.size() && identChar(line[i + 6])))
        return std::string();
    i = skipBlanks(line, i + 6);
    size_t end = i;
    while (end < line.size() && identChar(line[end])) end++;
    return line.substr(i, end - i);
}

std::string FeatureMacros::guard(const std::string& name, const std::string& line) {
    return "#ifndef " + name + "\n" + line + "\n#endif";
}

void FeatureMacros::directive(const std::string& line, bool guarded) {
    if (closed) return;
    size_t i = skipBlanks(line, 0);
    if (i == line.size() || line[i] != '#') return;
    i = skipBlanks(line, i + 1);
    bool define = line.compare(i, 6, "define") == 0;
    if (!define && line.compare(i, 5, "undef") != 0) return;
    i += define ? 6 : 5;
    if (i < line.size() && identChar(line[i])) return;
    i = skipBlanks(line, i);
    size_t end = i;
    while (end < line.size() && identChar(line[end])) end++;
    std::string name = line.substr(i, end - i);
    if (name.empty()) return;
    // Ordinary names are recorded here too: evaluate() replays all these lines so that the
    // preprocessor sees the same macros as at the first system include.
    lines.push_back(line);
    // Only a parenthesis touching the name makes a function-like macro: "#define F (a)" is
    // object-like with the body " (a)".
    bool function = define && end < line.size() && line[end] == '(';
    std::string body = define ? collapse(line, end) : std::string();
    if (!reserved(name)) {
        // Each line replaces what the name was before, so an #undef leaves it in neither map and a
        // change of kind leaves no stale entry.
        ordinary.erase(name);
        ordinaryFunction.erase(name);
        if (define && function)
            ordinaryFunction[name] = true;
        else if (define)
            ordinary[name] = !body.empty() && body[0] == ' ' ? body.substr(1) : body;
        return;
    }
    Name n;
    // The record is taken out and pushed again at the end, which keeps names in the order of last
    // lines; the copy carries the first body and the undone mark along.
    for (auto it = names.begin(); it != names.end(); ++it)
        if (it->name == name) {
            n = *it;
            names.erase(it);
            break;
        }
    if (n.name.empty()) {
        n.name = name;
        n.firstDefines = define;
        n.firstBody = body;
    }
    // Has to run before the assignments below: line and defined still describe the previous
    // directive. For "#undef _A" then "#define _A 2" the second call finds an earlier line that
    // did not define, and sets undone for good.
    n.undone = n.undone || (!n.line.empty() && !n.defined);
    n.line = line;
    n.defined = define;
    n.guarded = define && guarded;
    n.function = function;
    n.body = body;
    names.push_back(n);
}

// Replaces words recursively; active holds the names being expanded, so A defined as B and B as A
// comes to an end. With LEVEL defined as 2, the body " LEVEL + 1" becomes "  2  + 1" and is
// collapsed to " 2 + 1".
std::string FeatureMacros::expand(const std::string& body, std::vector<std::string>& active) const {
    std::string out;
    for (size_t i = 0; i < body.size();) {
        char c = body[i];
        if (c == '"' || c == '\'') {
            size_t j = i + 1;
            while (j < body.size() && body[j] != c) j += body[j] == '\\' ? 2 : 1;
            // An unclosed literal, or a backslash as last character, can carry j past the end; the
            // rest of the body is then taken as the literal.
            j = j < body.size() ? j + 1 : body.size();
            out += body.substr(i, j - i);
            i = j;
            continue;
        }
        if (!identChar(c)) {
            out += c;
            i++;
            continue;
        }
        size_t j = i;
        while (j < body.size() && identChar(body[j])) j++;
        std::string word = body.substr(i, j - i);
        auto it = ordinary.find(word);
        bool number = c >= '0' && c <= '9';
        if (number || it == ordinary.end() || reserved(word) ||
            std::find(active.begin(), active.end(), word) != active.end()) {
            out += word;
        } else {
            // Blanks keep the value's tokens apart from their neighbours'.
            active.push_back(word);
            out += " " + expand(it->second, active) + " ";
            active.pop_back();
        }
        i = j;
    }
    // The blank that starts a body (after the name) stays, and only it.
    std::string text = collapse(out, 0);
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    return !text.empty() && !body.empty() && body[0] == ' ' ? " " + text : text;
}

namespace {

// Whether a body names an identifier outside its literals.
bool namesIdentifier(const std::string& body) {
    for (size_t i = 0; i < body.size(); i++) {
        char c = body[i];
        if (c == '"' || c == '\'') {
            for (i++; i < body.size() && body[i] != c; i++)
                if (body[i] == '\\') i++;
            continue;
        }
        // A number is skipped with its letters, so " 200809L" names nothing and needs no
        // preprocessor run.
        if (c >= '0' && c <= '9') {
            while (i + 1 < body.size() && identChar(body[i + 1])) i++;
            continue;
        }
        if (identChar(c)) return true;
    }
    return false;
}

const char* const kProbe = "@tavo_feature@";
const char* const kProbeEnd = "@tavo_end@";

} // namespace

void FeatureMacros::evaluate() const {
    // Set before any work, so a failed preprocessor run is not repeated; aheadBody() then uses
    // expand() for every name.
    evaluatedDone = true;
    std::string probe;
    std::vector<std::string> asked;
    for (const Name& n : names) {
        // A function-like name would stay unexpanded without arguments, so it is not probed.
        if (!n.defined || n.function || !namesIdentifier(n.body)) continue;
        probe +=
            std::string(kProbe) + " " + std::to_string(asked.size()) + " " + n.name + " " + kProbeEnd + "\n";
        asked.push_back(n.name);
    }
    if (asked.empty()) return;
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    std::string out;
    if (!HeaderNames::preprocessText(text + probe, out)) return;
    for (size_t k = 0; k < asked.size(); k++) {
        // The blank after the number keeps probe 1 from matching the marker of probe 10.
        std::string head = std::string(kProbe) + " " + std::to_string(k) + " ";
        size_t at = out.find(head);
        size_t end = at == std::string::npos ? at : out.find(kProbeEnd, at);
        if (end == std::string::npos) continue;
        std::string value = collapse(out.substr(at + head.size(), end - at - head.size()), 0);
        if (!value.empty() && value[0] == ' ') value.erase(0, 1);
        // A value that is empty or spread over lines is not stored, which leaves the name to
        // expand().
        if (value.empty() || value.find('\n') != std::string::npos) continue;
        evaluated[asked[k]] = " " + value;
    }
}

std::string FeatureMacros::aheadBody(const Name& n) const {
    if (n.function) return n.body;
    if (!evaluatedDone) evaluate();
    auto it = evaluated.find(n.name);
    if (it != evaluated.end()) return it->second;
    std::vector<std::string> active{n.name};
    return expand(n.body, active);
}

std::string FeatureMacros::before() const {
    std::string text;
    for (const Name& n : names) {
        if (!n.defined) {
            text += n.line + "\n";
            continue;
        }
        if (n.undone) text += "#undef " + n.name + "\n";
        std::string body = aheadBody(n);
        // The user's own spelling is kept unless the body changed. A rebuilt line needs no
        // separator, since an object-like body starts with its blank.
        std::string line = body == n.body ? n.line : "#define " + n.name + body;
        text += (n.guarded ? guard(n.name, line) : line) + "\n";
    }
    return text;
}

std::string FeatureMacros::after() const {
    std::string text;
    for (const Name& n : names)
        if (n.firstDefines && n.defined && aheadBody(n) != n.firstBody) text += "#undef " + n.name + "\n";
    return text;
}
