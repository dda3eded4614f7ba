#ifndef TAVO_TRANSLATOR_DRIVER_HEADERNAMESSTORE_H
#define TAVO_TRANSLATOR_DRIVER_HEADERNAMESSTORE_H

// The header check's answer kept from one run to the next: every run of a
// build (a make rule's run per source) preprocesses the same header with the
// same command, and that run is a third of a unit's cost. The answer is kept
// in the working directory, in .tavo.names.<hash of the key>, beside the
// header the runs write there, and is used again only when
//   - the key is the same: the preprocessor command with its include
//     directories and macros, the header's text, the tavo home, the
//     working directory, the environment the preprocessor reads and the
//     identity of its program;
//   - every file the preprocessor read, every directory it searched or
//     found a header in, and every name under which a header could have
//     been found before the one it read, is as it was (device, inode, size
//     and modification time, or still absent).
// A file that does not parse, whose checksum or key does not match, or
// whose files changed is recomputed and written again; it is written under
// a temporary name and renamed into place once the run has succeeded, so
// that runs at once never read a half-written one.

#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

class HeaderNamesStore {
public:
    struct Answer {
        std::unordered_set<std::string> macros, runtimeNames, systemNames;
        std::string complaint; // what the preprocessor wrote on standard error
    };

    explicit HeaderNamesStore(std::string key);

    // The kept answer, when the file holds one for this key and nothing it
    // depends on changed.
    bool load(Answer& answer) const;
    // The text that keeps the answer, with the identities of what it
    // depends on: the files the preprocessor read (from the line markers of
    // its output) and its search directories (from its -v report); the
    // caller writes it under fileName(). Empty when one of them cannot be
    // told again (a file read that is not there, a report without a search
    // list, a file changed a moment ago).
    std::string entry(const Answer& answer, const std::vector<std::string>& filesRead,
                      const std::vector<std::string>& searchDirs) const;

    // The file the answer is kept in (relative to the working directory).
    const std::string& fileName() const { return file; }

    // What identifies a file now: device, inode, size and modification
    // time; "-" when there is none; empty when it cannot be told.
    static std::string identity(const std::string& path);
    // The files a preprocessor's output names in its line markers, each
    // once, in order, without the preprocessor's own (<built-in>).
    static std::vector<std::string> filesOfLineMarkers(const std::string& text);
    // The directories a preprocessor's -v report searches, with those it
    // reports as missing; empty when the report has no search list.
    static std::vector<std::string> searchDirsOfReport(const std::string& report);
    // The compiler proper that a -v report names (its own predefined
    // macros are among the answer's), or empty.
    static std::string compilerOfReport(const std::string& report);
    // The paths whose identities decide whether the answer still holds.
    static std::vector<std::string> dependencies(const std::vector<std::string>& filesRead,
                                                 const std::vector<std::string>& searchDirs);

private:
    std::string key, file;
    // When the answer began to be computed: a file changed since, or just
    // before (the file system's clock is coarse), may have been read either
    // way, so such an answer is not kept.
    long long started;
};

#endif
