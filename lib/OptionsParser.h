#ifndef TAVO_LIB_OPTIONSPARSER_H
#define TAVO_LIB_OPTIONSPARSER_H

// Single-letter command-line options; a letter followed by ':' in the option
// string takes an argument (the rest of its word, else the next word).
// Several letters may share one word (-sv). Options end at the first word
// that does not start with '-', at a lone "-" and after a word "--".
class OptionsParser {
public:
    OptionsParser(int argc, char** argv, const char* options);

    // The next option letter, or -1 when the options end. An unknown letter
    // or a missing argument ends the run with status 1.
    int get();
    // The argument of the letter get() returned last, or NULL.
    char* getArgument() const { return argument; }
    // The next unread word: after get() gave -1, the first non-option word.
    int getIndex() const { return index; }

private:
    const char* options;
    char* argument;
    int index;
    char** argv;
    char* position;
    int last;
};

#endif
