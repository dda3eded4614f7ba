#ifndef TAVO_TRANSLATOR_DRIVER_INITFILECHECK_H
#define TAVO_TRANSLATOR_DRIVER_INITFILECHECK_H

// Warnings for what an init or control file says and tavo never reads: a
// misspelt section or key would otherwise be dropped without a word, and a
// misspelt function name leaves the function active, or inactive, against
// the user's intent. Each warning names the file and line of the entry and,
// when there is one close enough, the known word meant ("did you mean");
// the run goes on as before.
//
// Known sections: those tavo reads and one per module of [MODULES]. Keys
// are checked in GENERAL, SYSTEM and INTRINSIC_CONTROL against the keys
// tavo reads there; in a module's section only a key close to one of the
// bindings tavo sends or the shipped module reads is reported, since a
// module of the user's may read keys of its own.
//
// The names listed under ACTIVE_FUNCTIONS, INACTIVE_FUNCTIONS,
// INACTIVE_VARIABLES, INACTIVE_TYPES and INTRINSIC_FUNCTIONS are checked
// against the identifiers of the translated units (checkNames); those of
// the files in the tavo home, which serve every program, are not.

#include <functional>
#include <string>
#include <vector>

class InitManager;

class InitFileCheck {
public:
    // The section names and keys of every file read.
    static void checkLayout(InitManager& files);
    // The listed names: `known` tells whether a translated unit defines,
    // declares or uses the name; `forEachName` walks those names, for the
    // suggestion, the program's own first (with `own` true, and those of
    // the system headers after them), so that a name of the user's wins
    // over an equally close one of a library. A name of `rules` (the functions the run-time library
    // differentiates) under INTRINSIC_FUNCTIONS is never reported: a list
    // shared by several programs holds some that a program does not call.
    static void checkNames(
        InitManager& files, const std::function<bool(const std::string&)>& known,
        const std::function<void(const std::function<void(const std::string&, bool own)>&)>& forEachName,
        const std::vector<std::string>& rules);

    // The candidate closest to `word` (letters compared without regard to
    // case; a swap of two neighbours is one edit) when it is close enough
    // for a misspelling, else the empty text. Among equally close ones the
    // one whose letters differ least in case, then the first in text order.
    static std::string nearest(const std::string& word, const std::vector<std::string>& candidates);
    // The names checkNames looks up (a member function's listed as
    // Class::name by its bare name): the front end keeps the declarations
    // of the system headers that may answer them, or be suggested for them.
    static std::vector<std::string> listedNames(InitManager& files, const std::vector<std::string>& rules);
    // The number of edits from a to b, as nearest() counts them.
    static size_t distance(const std::string& a, const std::string& b);
};

#endif
