#ifndef TAVO_TRANSLATOR_AST_UNPARSE_FEATUREMACROS_H
#define TAVO_TRANSLATOR_AST_UNPARSE_FEATUREMACROS_H

// The feature-test macros of a unit: the #define and #undef lines of
// reserved names (an underscore, then an uppercase letter or a second
// underscore: _GNU_SOURCE, _POSIX_C_SOURCE, _FILE_OFFSET_BITS, ...) that the
// user's code has before its first system include. The C library reads them
// once, at its first header, and the output's first line, the include of
// the generated header, reaches math.h before the unit's own lines: so each
// such name's last line is written ahead of that include (in the order of
// those lines), and the system headers see the original's set. The unit's
// lines follow unchanged, an identical redefinition being valid C; a name
// whose first definition there differs from the last one is undefined
// right after the include, so that the unit's lines define it as in the
// original. Ordinary names are never moved: they could change the text of
// the generated header itself.

#include <string>
#include <vector>

class FeatureMacros {
public:
    // A #define or #undef line of the user's code, as the output writes it.
    void directive(const std::string& line);
    // A system header is included: later lines are the unit's alone.
    void systemInclude() { closed = true; }

    // The lines to write before and after the header include, each with
    // its newline; empty when there are none.
    std::string before() const;
    std::string after() const;

    static bool reserved(const std::string& name);

private:
    struct Name {
        std::string name;
        std::string line; // its last line
        bool defined = false; // by that line
        std::string body; // of that line, blanks collapsed
        bool firstDefines = false; // its first line is a #define
        std::string firstBody;
    };
    std::vector<Name> names; // in the order of their last line
    bool closed = false;
};

#endif
