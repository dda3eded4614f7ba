#ifndef TAVO_TRANSLATOR_DRIVER_HEADERNAMES_H
#define TAVO_TRANSLATOR_DRIVER_HEADERNAMES_H

// The names the generated header ad_deriv.h brings into every output: the
// macros defined once it is included (its own, those of the headers it
// includes and the preprocessor's), and the names it and those headers
// declare at file level, the run-time's own (ad_deriv.h and the headers of
// the tavo home) apart from the system headers' (math.h). A name of the
// program written as one of them would be taken for it, and the output
// would not compile or would call another function: the writer checks the
// program's names against these before any unit is written and ends the
// run at such a name with the user's file and line.

#include <functional>
#include <string>
#include <unordered_set>

class HeaderNames {
public:
    // Reads the header staged as `header` through the run's preprocessor;
    // false when the preprocessor could not read it (nothing is known).
    bool read(const std::string& header);
    // Adds the macros defined once the run's preprocessor has read `file`
    // (its -dM output); false when the preprocessor could not read it.
    static bool macrosOf(const std::string& file, std::unordered_set<std::string>& into);
    // The C text run through the run's preprocessor (its macros of -D and
    // DEFINES and its include directories), without line markers; false
    // when the preprocessor failed.
    static bool preprocessText(const std::string& text, std::string& out);

    // The names declared at file level in preprocessed text (declarators,
    // typedef names, enumerators; not tags, members or parameters), each
    // with the file its line markers name.
    static void scanDeclarations(const std::string& text,
                                 const std::function<void(const std::string&, const std::string&)>& add);
    // The names of the #define lines of a preprocessor's -dM or -dD output.
    static void scanMacros(const std::string& text, std::unordered_set<std::string>& into);

    std::unordered_set<std::string> macros;
    std::unordered_set<std::string> runtimeNames;
    std::unordered_set<std::string> systemNames;
};

#endif
