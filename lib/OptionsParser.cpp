/*
 * Walks argv one letter per get() call: position is the place inside the current word, index the
 * next unread word, and argument lasts only until the next call.
 */
#include "lib/OptionsParser.h"
#include "lib/RunFailure.h"

#include <cstdlib>
#include <cstring>

#include "lib/Messages.h"

OptionsParser::OptionsParser(int argc, char** argv, const char* options)
    : options(options), argument(nullptr), index(1), argv(argv), position(nullptr), last(argc - 1) {}

int OptionsParser::get() {
    argument = nullptr;
    if (!position || !*position) {
        position = nullptr;
        if (index > last) return -1;
        char* word = argv[index++];
        // A lone "-" is an ordinary word (commonly standard input).
        if (!word || word[0] != '-' || word[1] == 0) {
            // Puts the word back, so that getIndex() names it.
            index--;
            return -1;
        }
        // "--" ends the options; the words after it are names, also those
        // that start with '-'.
        if (word[1] == '-' && word[2] == 0) return -1;
        position = word + 1;
    }
    char letter = *position++;
    // ':' is only a marker in options, so it is refused as a letter.
    const char* spec = letter == ':' ? nullptr : strchr(options, letter);
    if (!spec) {
        msg("Invalid option: '%c'", letter);
        failRun();
    }
    // The cast keeps a letter above 127 from coming out negative and looking like -1.
    if (spec[1] != ':') return static_cast<unsigned char>(letter);
    // With options "so:", "-sofile" gives 's', then 'o' with "file"; "-o file" takes the next
    // word.
    if (*position) {
        argument = position;
    } else {
        if (index > last) {
            msg("Missing option argument: '%c'", letter);
            failRun();
        }
        argument = argv[index++];
    }
    position = nullptr;
    return static_cast<unsigned char>(letter);
}
