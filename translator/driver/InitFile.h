#ifndef TAVO_TRANSLATOR_DRIVER_INITFILE_H
#define TAVO_TRANSLATOR_DRIVER_INITFILE_H

// The init file "tavo.init" and the control file of -i, read into one store
// of named sections. A section is an ordered list of key/value entries:
//
//   [SECTION]            a line starting with '['; the name is the first run
//                        of characters holding neither '[' nor ']'
//   key = value          split at blanks, tabs and '='; double quotes group,
//   key value            \" stands for a quote; further tokens are ignored
//   ; comment            a key starting with ';'; a value starting with ';'
//                        is empty
//
// In the section GENERAL the key INCLUDE (any case) loads the named file at
// that point. A later entry with the same key replaces the earlier one and
// takes the last position. Lines may be of any length.
//
// Every file is looked up under its own name, then in the home directory, and must be a regular file; the message for a file found
// in neither names both places and the variable that named the home. A carriage return ending a line is dropped.
// Failures (a file that cannot be found or read, an entry before any header
// of its file, a header without a name, an INCLUDE cycle, a chain of more
// than kMaxIncludeDepth files) end the run through fatal(). Each file is
// closed before the files it includes are read.

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "lib/OXRList.h"
#include "lib/OXRString.h"

// Where an entry or a section header was read: the file (its path as
// opened) and the line, from 1; inHome when the file lies in the tavo home
// directory (the shipped init file serves every program).
struct InitPlace {
    std::string file;
    int line = 0;
    bool inHome = false;
};

// The text as a terminal shows it safely: bytes outside printable ASCII as
// \xNN, a tab as \t, at most `cap` bytes of it, then "..." and its length.
std::string printableText(const std::string& text, size_t cap = 80);

// One section: an owning list of StringPair entries with the section's name.
// Sections are equal when their names are equal byte for byte. Entries are
// added through put() only: an index by key beside the list keeps reading a
// section linear in its size.
class InitSection : public OXRList {
public:
    explicit InitSection(const char* name) : OXRList(LIST_OWNS_ELEMENTS), name(name) {}
    ~InitSection() override {}

    int hashValue() const override { return name.hashValue(); }
    int isEquiv(const Object* other) const override;

    // Appends key/value, after taking out (and deleting) an entry of the
    // same key.
    void put(const char* key, const char* value, const InitPlace& place = InitPlace());
    // The entry of that key, or NULL.
    StringPair* lookup(const char* key);
    // Where the entry of that key was read, or NULL.
    const InitPlace* placeOf(const char* key) const;

    OXRString name;

private:
    // For every key, the cell before its entry's (NULL for the head), so
    // that an entry is taken out of the singly linked list at once.
    std::unordered_map<std::string, Element*> before;
    std::unordered_map<std::string, InitPlace> places;
};

class InitManager {
public:
    InitManager();
    ~InitManager();
    InitManager(const InitManager&) = delete;
    InitManager& operator=(const InitManager&) = delete;

    // Empties the store, stores the home directory, loads the init file,
    // then the control file when its name is not empty.
    void init(OXRString controlFile, OXRString initFile, OXRString homeDir);
    // Reads one file into the sections.
    void load(OXRString fileName);
    // The environment variable that named the home, for the messages.
    void setHomeVariable(const char* name) { homeVariable = name; }

    // 1 with the value in `out` when the section holds the key, else 0 and
    // `out` unchanged.
    int getString(const char* section, const char* key, OXRString& out);
    // The value, or the empty string.
    OXRString getString(const char* section, const char* key);
    // As the first getString, with `out` set to atoi of the value.
    int getInteger(const char* section, const char* key, int& out);

    // The walk: selectSection(name); while (more()) next(). A name that is
    // not a section leaves nothing to walk.
    void selectSection(const char* name);
    int more();
    // The current entry (the key is the string itself, the value
    // getValue()), then moves on; NULL at the end.
    StringPair* next();

    // Deletes every section.
    void unload();

    // The section of that name, or NULL.
    InitSection* findSection(const char* name);
    const OXRList& getSections() const { return sections; }
    const OXRString& getHome() const { return home; }
    // The paths of every file read since init, in reading order.
    const std::vector<std::string>& getLoadedFiles() const { return loaded; }
    // Every section header read since init, in reading order, with its
    // place.
    const std::vector<std::pair<std::string, InitPlace>>& getHeaders() const { return headers; }
    // Where the entry of that section and key was read, or NULL.
    const InitPlace* placeOf(const char* section, const char* key);

private:
    // Ends the run naming every place the file was looked for.
    [[noreturn]] void notFound(const char* name) const;
    void readLines(const std::string& path, const OXRString& shownName);
    void handleEntry(const std::string& text, InitSection*& current, bool inGeneral, const InitPlace& place);

    OXRList sections;
    OXRString home;
    OXRListIterator* selection;
    // Files being loaded, outermost first (resolved identities), to stop an
    // INCLUDE that comes back to one of them.
    std::vector<std::string> loading;
    static constexpr size_t kMaxIncludeDepth = 64;
    std::vector<std::string> loaded;
    std::string homeVariable = "TAVO";
    std::vector<std::pair<std::string, InitPlace>> headers;
};

#endif
