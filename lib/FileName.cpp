/*
 * Builds an output name by splitting the file name into base and suffix and copying the pattern
 * with its directives replaced. For "src/a.f", the pattern "%b_d.%s" gives "src/a_d.f".
 */
#include "lib/FileName.h"

#include <string>

#include "lib/Messages.h"

int translateFilename(const char* pattern, const char* fileName, OXRString& result) {
    std::string name = fileName ? fileName : "";
    std::string base = name, suffix;
    size_t slash = name.rfind('/');
    size_t dot = name.rfind('.');
    // In "dir.d/file" the dot precedes the slash, so the name has no suffix.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        base = name.substr(0, dot);
        suffix = name.substr(dot + 1);
    }
    std::string upperBase = base, upperSuffix = suffix;
    toUpper(&upperBase[0]);
    toUpper(&upperSuffix[0]);

    std::string out;
    for (const char* p = pattern ? pattern : ""; *p; p++) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        // A closing '%' reads the terminator here and returns through default, before the loop
        // could step past the end.
        switch (*++p) {
            case 'b':
                out += base;
                break;
            case 's':
                out += suffix;
                break;
            case 'B':
                out += upperBase;
                break;
            case 'S':
                out += upperSuffix;
                break;
            default:
                return 0; // unknown directive, or '%' at the end
        }
    }
    result = out.c_str();
    return 1;
}
