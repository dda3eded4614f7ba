#ifndef TAVO_TRANSLATOR_AST_FEATUREMACROS_H
#define TAVO_TRANSLATOR_AST_FEATUREMACROS_H

// The feature-test macros of a unit: the #define and #undef lines of
// reserved names (an underscore, then an uppercase letter or a second
// underscore: _GNU_SOURCE, _POSIX_C_SOURCE, _FILE_OFFSET_BITS, ...) that the
// user's code has before its first system include. The C library reads them
// once, at its first header, and the output's first line, the include of
// the generated header, reaches math.h before the unit's own lines: so each
// such name's last line is written ahead of that include (in the order of
// those lines), and the system headers see the original's set. The unit's
// lines follow unchanged, an identical redefinition being valid C; a name
// whose first definition there differs from the one ahead is undefined
// right after the include, so that the unit's lines define it as in the
// original. Ordinary names are never moved: they could change the text of
// the generated header itself. A value naming ordinary object-like macros
// (#define _POSIX_C_SOURCE LEVEL) is written ahead with them replaced by
// their values at the first system include, where the original's headers
// read it. A name the unit undefines before its last definition is
// undefined ahead too (a -D of the compile is no clash then), and a
// definition the unit guards with #ifndef of its own name keeps its guard.

#include <map>
#include <string>
#include <vector>

class FeatureMacros {
public:
    // A #define or #undef line of the user's code, as the output writes it;
    // guarded: it stood in an #ifndef of the name it defines.
    void directive(const std::string& line, bool guarded = false);
    // A system header is included: later lines are the unit's alone.
    void systemInclude() { closed = true; }

    // The lines to write before and after the header include, each with
    // its newline; empty when there are none.
    std::string before() const;
    std::string after() const;

    static bool reserved(const std::string& name);
    // The name a #define line defines; empty for another line.
    static std::string definedName(const std::string& line);
    // A define line wrapped in the #ifndef of its name.
    static std::string guard(const std::string& name, const std::string& line);

private:
    struct Name {
        std::string name;
        std::string line; // its last line
        bool defined = false; // by that line
        bool guarded = false; // that line stood in #ifndef NAME
        bool function = false; // a function-like macro
        std::string body; // of that line, blanks collapsed
        bool firstDefines = false; // its first line is a #define
        bool undone = false; // an #undef came before its last line
        std::string firstBody;
    };
    // A body with the ordinary object-like macros replaced by their values.
    std::string expand(const std::string& body, std::vector<std::string>& active) const;
    // The body written ahead for a defined name.
    std::string aheadBody(const Name& n) const;
    // The preprocessor's expansions of the bodies that name macros, by name;
    // made once, at the first need.
    void evaluate() const;
    mutable std::map<std::string, std::string> evaluated;
    mutable bool evaluatedDone = false;
    std::vector<std::string> lines; // every #define and #undef line, in order
    std::vector<Name> names; // in the order of their last line
    // The ordinary object-like macros defined up to the first system
    // include, with their bodies; function-like ones are kept out of
    // replacement.
    std::map<std::string, std::string> ordinary;
    std::map<std::string, bool> ordinaryFunction;
    bool closed = false;
};

#endif
