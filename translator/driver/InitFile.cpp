#include "translator/driver/InitFile.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "lib/Filer.h"
#include "lib/Messages.h"
#include "lib/Tokenizer.h"

std::string printableText(const std::string& text, size_t cap) {
    std::string shown;
    for (size_t i = 0; i < text.size() && i < cap; i++) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\t') {
            shown += "\\t";
        } else if (c < 0x20 || c >= 0x7f) {
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02x", c);
            shown += hex;
        } else {
            shown += static_cast<char>(c);
        }
    }
    if (text.size() > cap) shown += "... (" + std::to_string(text.size()) + " bytes)";
    return shown;
}

int InitSection::isEquiv(const Object* other) const {
    const InitSection* o = dynamic_cast<const InitSection*>(other);
    return o && strcmp(name, o->name) == 0;
}

namespace {

// "FILE, line N", as messages name a line of an init file.
std::string placeText(const InitPlace& place) { return place.file + ", line " + std::to_string(place.line); }

const char* keyOf(const Element* cell) { return *static_cast<const StringPair*>(cell->getData()); }

// Whether the file at `path` lies in the directory `home` (both resolved).
bool inHomeDirectory(const std::string& path, const char* home) {
    if (!home || !*home) return false;
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    char* a = realpath(dir.c_str(), nullptr);
    char* b = realpath(home, nullptr);
    bool same = a && b && strcmp(a, b) == 0;
    free(a);
    free(b);
    return same;
}

} // namespace

StringPair* InitSection::lookup(const char* key) {
    auto at = before.find(key);
    if (at == before.end()) return nullptr;
    Element* cell = at->second ? at->second->getNext() : head;
    return static_cast<StringPair*>(cell->getData());
}

const InitPlace* InitSection::placeOf(const char* key) const {
    auto at = places.find(key);
    return at == places.end() ? nullptr : &at->second;
}

void InitSection::put(const char* key, const char* value, const InitPlace& place) {
    places[key] = place;
    auto at = before.find(key);
    if (at != before.end()) {
        Element* prev = at->second;
        Element* cell = prev ? prev->getNext() : head;
        before.erase(at);
        // The entry after it now follows the cell before it.
        if (Element* next = cell->getNext()) before[keyOf(next)] = prev;
        delete takeCell(prev, cell);
    }
    Element* last = tail;
    add(new StringPair(key, value));
    before[key] = last;
}

InitManager::InitManager() : sections(LIST_OWNS_ELEMENTS), selection(nullptr) {}

InitManager::~InitManager() { delete selection; }

void InitManager::init(OXRString controlFile, OXRString initFile, OXRString homeDir) {
    // A second init (tests) starts from an empty store.
    unload();
    loaded.clear();
    headers.clear();
    home = homeDir;
    load(initFile);
    if (controlFile.length() > 0) load(controlFile);
}

// The identity of a file, so that one file reached under two names is still
// recognised when an INCLUDE comes back to it.
static std::string fileIdentity(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0) return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
    return path;
}

void InitManager::notFound(const char* name) const {
    // Each place looked in, and what chose the home: a wrong TAVO is the
    // usual cause.
    std::string where;
    if (name[0] == '/') {
        where = std::string("there is no file ") + name;
    } else {
        char* cwd = getcwd(nullptr, 0);
        where =
            std::string("it is neither in the working directory (") + (cwd ? cwd : ".") + "/" + name + ")";
        free(cwd);
    }
    // An absolute name is looked up under the home too, but no one means
    // that place.
    if (home.length() > 0 && name[0] != '/') {
        const char* h = home;
        where += std::string(" nor in the tavo home that the variable ") + homeVariable + " names (" + h +
            "/" + name + ")";
        struct stat st;
        if (stat(h, &st) != 0 || !S_ISDIR(st.st_mode)) where += std::string("; ") + h + " is no directory";
        // The init file itself is always in the home: the variable is wrong.
        if (loading.empty() && loaded.empty())
            where += std::string(". Set ") + homeVariable +
                " to the tavo home, the directory with bin/, include/, lib/ and tavo.init";
    }
    // The message's own text, with the places looked in after it.
    fatal("Cannot find the initialization file: %s; %s.", name, where.c_str());
}

void InitManager::load(OXRString fileName) {
    const char* name = fileName;
    // The same lookup as the line-file service: the name, then home/name.
    std::string path = name;
    if (access(name, F_OK) != 0) {
        std::string inHome = std::string(static_cast<const char*>(home)) + "/" + name;
        if (home.length() > 0 && access(inHome.c_str(), F_OK) == 0)
            path = inHome;
        else
            notFound(name);
    }
    // Only a regular file is read: opening a FIFO or a device would wait
    // for a writer, or read without end.
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        fatal("The initialization file %s is not a regular file.", name);
    // Each level of an INCLUDE chain is a call of its own: a chain that
    // deep is a mistake (or a generated loop), not a configuration.
    if (loading.size() >= kMaxIncludeDepth)
        fatal("The INCLUDE chain of the initialization files goes deeper than %zu files at %s.",
              kMaxIncludeDepth, name);
    std::string id = fileIdentity(path);
    for (const std::string& open : loading)
        if (open == id) fatal("The initialization file %s includes itself (INCLUDE cycle)", name);
    loading.push_back(id);
    loaded.push_back(path);
    readLines(path, fileName);
    loading.pop_back();
}

void InitManager::readLines(const std::string& path, const OXRString& shownName) {
    // The file is read whole and closed before its lines are taken: an
    // INCLUDE chain must not hold one open file per level.
    std::vector<std::pair<int, std::string>> lines;
    int number = 0;
    {
        // A line longer than the 1000-byte line size is still read whole
        // (one entry, never cut into two).
        Filer file(path.c_str(), 1000, "r", nullptr);
        if (!file.isOpen()) {
            // The line-file service named `path`; a user wrote shownName.
            fatal("Cannot read the initialization file %s.", static_cast<const char*>(shownName));
        }
        while (file.hasMore()) {
            long before = file.getPosition();
            int n = file.readLine();
            number++;
            if (n == 0) {
                // No progress without reaching the end: a read error (a
                // directory, say) ends the file instead of looping.
                if (file.hasMore() && file.getPosition() == before)
                    fatal("Cannot read the initialization file: %s", static_cast<const char*>(shownName));
                continue;
            }
            lines.emplace_back(number, std::string(file.getLine(), static_cast<size_t>(n)));
        }
    }
    InitPlace place;
    place.file = path;
    place.inHome = inHomeDirectory(path, home);
    InitSection* current = nullptr; // each file starts outside any section
    bool inGeneral = false;
    for (auto& [lineNumber, text] : lines) {
        place.line = lineNumber;
        // A file written with CRLF line ends reads as if written with LF.
        if (text.back() == '\r') text.pop_back();
        if (text[0] == '[') {
            size_t start = text.find_first_not_of("[]");
            if (start == std::string::npos)
                fatalAt(placeText(place), "The following init line names no section:\n %s",
                        printableText(text).c_str());
            size_t end = text.find_first_of("[]", start);
            std::string sectionName = text.substr(start, end == std::string::npos ? end : end - start);
            current = findSection(sectionName.c_str());
            if (!current) {
                current = new InitSection(sectionName.c_str());
                sections.add(current);
            }
            inGeneral = sectionName == "GENERAL";
            headers.emplace_back(sectionName, place);
            continue;
        }
        handleEntry(text, current, inGeneral, place);
    }
}

void InitManager::handleEntry(const std::string& text, InitSection*& current, bool inGeneral,
                              const InitPlace& place) {
    Tokenizer tokens(text.c_str(), " \t=", 1);
    const char* key = tokens++;
    const char* value = tokens++;
    if (!key || key[0] == ';') key = "";
    if (!value || value[0] == ';') value = "";
    if (!key[0]) return;
    if (!current)
        fatalAt(placeText(place), "The following init line must be headed by a section:\n %s",
                printableText(text).c_str());
    if (inGeneral && strcasecmp(key, "INCLUDE") == 0) {
        // The included file starts outside any section; this file goes on
        // in its own current section afterwards.
        if (!value[0])
            fatalAt(placeText(place), "The following init line names no file to include:\n %s",
                    printableText(text).c_str());
        load(OXRString(value));
        return;
    }
    current->put(key, value, place);
}

const InitPlace* InitManager::placeOf(const char* section, const char* key) {
    InitSection* s = findSection(section);
    return s ? s->placeOf(key) : nullptr;
}

InitSection* InitManager::findSection(const char* name) {
    InitSection probe(name);
    return static_cast<InitSection*>(sections.find(&probe, 0));
}

int InitManager::getString(const char* section, const char* key, OXRString& out) {
    InitSection* s = findSection(section);
    if (!s) return 0;
    StringPair* entry = s->lookup(key);
    if (!entry) return 0;
    out = entry->getValue();
    return 1;
}

OXRString InitManager::getString(const char* section, const char* key) {
    OXRString out;
    getString(section, key, out);
    return out;
}

int InitManager::getInteger(const char* section, const char* key, int& out) {
    OXRString text;
    if (!getString(section, key, text)) return 0;
    out = atoi(text);
    return 1;
}

void InitManager::selectSection(const char* name) {
    delete selection;
    selection = nullptr;
    InitSection* s = findSection(name);
    if (s) selection = new OXRListIterator(*s);
}

int InitManager::more() { return selection && static_cast<int>(*selection); }

StringPair* InitManager::next() {
    if (!selection) return nullptr;
    return static_cast<StringPair*>((*selection)++);
}

void InitManager::unload() {
    delete selection;
    selection = nullptr;
    sections.flush();
}
