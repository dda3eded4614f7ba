#ifndef TAVO_TRANSLATOR_AST_SYMBOLS_USEDNAMES_H
#define TAVO_TRANSLATOR_AST_SYMBOLS_USEDNAMES_H

// The identifiers of the program being translated (every symbol of every
// database file: variables, parameters, functions, typedefs, tags,
// enumerators, members, labels and what the included headers declare), in
// the form written and in the form they are output under their prefixes,
// and the names of the macros the user's files define, which the output
// defines again.
// The names the translator and the modules invent (temporaries, the result
// parameter, loop labels, module temporaries) are chosen outside this set,
// so that none of them captures, shadows or redeclares a user's name. With
// no such name in the program every generated name keeps its plain form.

#include <string>

class DbFile;

class UsedNames {
public:
    // Adds the symbols of one database file; nothing for NULL.
    static void addFile(DbFile* file);
    static void add(const std::string& name);
    // A macro of the user's files: a used name, and one no prefixed name
    // may take either.
    static void addMacro(const std::string& name);
    static bool isMacro(const std::string& name);
    static bool isUsed(const std::string& name);
    // stem + "_" + n, where n is the num-th (from 0) number that gives a
    // name not in use: num itself when no such name is taken. The same num
    // always gives the same name.
    static std::string numbered(const std::string& stem, int num);
    // stem when it is not in use, else stem + "_" + the first k >= 1 that
    // gives a name not in use.
    static std::string fresh(const std::string& stem);
    static void clear();
};

#endif
