// Builders of OXR text as the exchange files hold it (one top-level tree per
// line, version 10), so that test inputs and expected results read as trees.
#ifndef TAVO_PLATFORM_FWDGRAD_TESTS_OXR_TEXT_H
#define TAVO_PLATFORM_FWDGRAD_TESTS_OXR_TEXT_H

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace oxrtext {

inline std::string attr(const std::string& name, const std::string& value) {
    return "[+ " + name + " = " + value + " +] ";
}

// A node: type, attributes (already as text), children.
inline std::string node(const std::string& type, const std::string& attrs,
                        std::initializer_list<std::string> children = {}) {
    std::string s = "[ " + type + " " + attrs;
    for (const std::string& c : children) s += c;
    return s + " ] ";
}

inline std::string var(int h) {
    return node("VAR_T", attr("NAME_A", std::to_string(h)) + attr("LINK_A", std::to_string(h)));
}
// A leaf of node handle `link` that stands for the variable `name`.
inline std::string var(int link, int name) {
    return node("VAR_T", attr("NAME_A", std::to_string(name)) + attr("LINK_A", std::to_string(link)));
}
// An active variable as the translator sends it.
inline std::string V(int h) { return node("VAL_T", "", {var(h)}); }
inline std::string V(int link, int name) { return node("VAL_T", "", {var(link, name)}); }
// An inactive variable (or partial-derivative temporary).
inline std::string L(int h) {
    return node("LOC_T", attr("NAME_A", std::to_string(h)) + attr("LINK_A", std::to_string(h)));
}
inline std::string K(const std::string& text) { return node("CONST_T", attr("VALUE_A", text)); }
inline std::string op(const std::string& type, const std::string& a, const std::string& b) {
    return node(type, "", {a, b});
}
inline std::string op(const std::string& type, const std::string& a) { return node(type, "", {a}); }
inline std::string assign(const std::string& l, const std::string& r) { return node("ASSGN_T", "", {l, r}); }
inline std::string stmts(std::initializer_list<std::string> children) {
    return node("STMTS_T", "", children);
}
// The converted first-order intrinsic call: NAME is SIN, POW, ...
inline std::string intrinsic(const std::string& name, int link, const std::string& target,
                             std::initializer_list<std::string> operandsAndPartials) {
    int arity = static_cast<int>(operandsAndPartials.size()) / 2;
    return node("INTRINSIC_T", attr("ARITY_A", std::to_string(arity)) + attr("LINK_A", std::to_string(link)),
                {node("NAME_T", attr("NAME_A", "AD_INTRINSIC_FIRST_" + name + "_D")), target,
                 node("LIST_T", "", operandsAndPartials)});
}

// What the module returns.
inline std::string grad(int h) { return node("DERIV_T", attr("NAME_A", "grad"), {var(h)}); }
inline std::string grad(int link, int name) {
    return node("DERIV_T", attr("NAME_A", "grad"), {var(link, name)});
}
inline std::string call(const std::string& f, std::initializer_list<std::string> args) {
    return node("CALL_T", "", {node("NAME_T", attr("NAME_A", f)), node("LIST_T", "", args)});
}
inline std::string callOf(const std::string& f, const std::vector<std::string>& args) {
    std::string list = "[ LIST_T ";
    for (const std::string& a : args) list += a;
    return node("CALL_T", "", {node("NAME_T", attr("NAME_A", f)), list + " ] "});
}
// The accumulator temporary of long sums.
inline std::string acc() { return node("LOC_T", attr("NAME_A", "!!gvec_tmp")); }

inline std::string bindings(const std::string& extra = "", const std::string& order = "1") {
    return node("BIND_T",
                attr("AD_OXR_VERSION", "") + attr("AD_DERIV_ORDER", order) + attr("AD_PREFIX", "") +
                    attr("AD_POINTER_DERIV", "0") + attr("AD_GENERATE_MPI", "0") + extra);
}

// The bindings fwdgrad appends.
inline std::string declarations(const std::string& gradMax, const std::string& init = "ad_fwdgrad_init") {
    return attr("AD_TYPE_int", "scope=global  type=integer  shape=scalar") +
        attr("AD_TYPE_gvec", "scope=global  type=float  shape=array,ad_GRAD_MAX") +
        attr("AD_CONST_ad_GRAD_MAX", "typename=int default=" + gradMax) +
        attr("AD_DERIV_grad", "typename=gvec") + attr("AD_HEADER", "ad_fwdgrad") +
        attr("AD_INIT_FUNC", init) + attr("AD_FINAL_FUNC", "ad_fwdgrad_final");
}

// An exchange file: the bindings line, then one line per tree.
inline std::string file(const std::string& bind, std::initializer_list<std::string> trees) {
    std::string s = bind + "\n";
    for (const std::string& t : trees) s += t + "\n";
    return s;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

inline std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs a shell command; its exit status, or -1 when it did not exit (a
// crash).
inline int run(const std::string& cmd) {
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// A fresh directory for one test.
inline std::string tempDir() {
    char tmpl[] = "/tmp/fwdgrad_test.XXXXXX";
    const char* d = mkdtemp(tmpl);
    return d ? d : "";
}

} // namespace oxrtext

#endif
