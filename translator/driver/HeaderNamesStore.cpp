/*
 * Turns a header check's answer into a checksummed text and back, and decides whether a kept text
 * still holds. entry() writes the key, the complaint, the dependencies with their identities and
 * the three name sets; load() reads those fields in exactly that order, so the two must change
 * together. dependencies() chooses the paths whose stat data entry() records and load() compares
 * again. entry() only returns the text and leaves the writing to its caller. The object must be
 * constructed before the preprocessor runs, because entry() measures modification times against
 * the moment of construction.
 */
#include "translator/driver/HeaderNamesStore.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <set>

#include "translator/driver/ShellCommand.h"

namespace {

// The first field of the file. Change it whenever the order or form of the fields changes, or
// load() would read a file of the earlier layout as if it had the new one.
const char* const kMagic = "tavo header names 1";

// Serves both to name the file and to detect damage to it. The multiplication wraps modulo 2^64,
// which is well defined for an unsigned type.
uint64_t fnv1a(const std::string& text) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string hex(uint64_t v) {
    // Sixteen digits and the terminating null; the zero padding gives each value the same width.
    char buf[17];
    snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// Each field is its length, a colon, its bytes and a newline: names and
// paths may hold any byte.
void put(std::string& out, const std::string& field) {
    out += std::to_string(field.size());
    out += ':';
    out += field;
    out += '\n';
}

// Reads back what put() wrote. A failure is sticky: once ok is false, field() returns empty
// strings and count() returns 0, so callers may test ok after several reads. The text is held by
// reference and must outlive the reader.
struct Reader {
    const std::string& text;
    size_t at = 0, end;
    bool ok = true;
    Reader(const std::string& t, size_t e) : text(t), end(e) {}
    std::string field() {
        size_t len = 0, i = at;
        // Stopping once len reaches end keeps a long run of digits from overflowing; such a length
        // is then refused below.
        while (ok && i < end && text[i] >= '0' && text[i] <= '9' && len < end)
            len = len * 10 + (text[i++] - '0');
        // len is compared with the bytes left before it is added to i, so the sum cannot wrap. For
        // "3:abc" and a newline at 0, i is 1, the newline is expected at 5 and the next field
        // starts at 6.
        if (!ok || i == at || i >= end || text[i] != ':' || len > end - i - 1 || i + 1 + len >= end ||
            text[i + 1 + len] != '\n') {
            ok = false;
            return std::string();
        }
        at = i + 2 + len;
        return text.substr(i + 1, len);
    }
    size_t count() {
        std::string f = field();
        size_t n = 0;
        for (char c : f) {
            // Testing n before it is multiplied keeps it from overflowing. A count that is still
            // too large does no harm, as the caller's loop ends at the first field that fails.
            if (c < '0' || c > '9' || n > end) {
                ok = false;
                return 0;
            }
            n = n * 10 + (c - '0');
        }
        if (f.empty()) ok = false;
        return ok ? n : 0;
    }
};

void putSet(std::string& out, const std::unordered_set<std::string>& names) {
    // Sorted, so that the same answer is the same file.
    std::set<std::string> sorted(names.begin(), names.end());
    put(out, std::to_string(sorted.size()));
    for (const std::string& n : sorted) put(out, n);
}

bool readSet(Reader& in, std::unordered_set<std::string>& into) {
    size_t n = in.count();
    // A failing field() still inserts an empty name, so the set is usable only when the result is
    // true.
    for (size_t i = 0; in.ok && i < n; i++) into.insert(in.field());
    return in.ok;
}

// "a/x.h" gives "a", "/x.h" gives "/" and "x.h" gives ".".
std::string dirOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

// file is hashed from the member key, not from k, which has been moved from by then; this relies
// on key being declared before file. Two keys with the same hash share a file name, but load()
// compares the whole key.
HeaderNamesStore::HeaderNamesStore(std::string k)
    : key(std::move(k)), file(".tavo.names." + hex(fnv1a(key))),
      started(static_cast<long long>(time(nullptr))) {}

std::string HeaderNamesStore::identity(const std::string& path) {
    struct stat st;
    // Absence is an answer that can be compared later; any other failure gives an empty string,
    // which entry() and load() both refuse.
    if (stat(path.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR ? "-" : "";
    return std::to_string(st.st_dev) + " " + std::to_string(st.st_ino) + " " + std::to_string(st.st_size) +
        " " + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + " " +
        std::to_string(st.st_mode);
}

std::vector<std::string> HeaderNamesStore::filesOfLineMarkers(const std::string& text) {
    std::vector<std::string> files;
    std::set<std::string> seen;
    size_t at = 0, n = text.size();
    while (at < n) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = n;
        // # N "file" flags
        if (text[at] == '#' && at + 2 < end && text[at + 1] == ' ' &&
            isdigit(static_cast<unsigned char>(text[at + 2]))) {
            // When there is no quote, find gives npos, which is not below end; a quote on a later
            // line is ruled out the same way.
            size_t q = text.find('"', at);
            if (q < end) {
                std::string name;
                size_t i = q + 1;
                for (; i < end && text[i] != '"'; i++) {
                    // A backslash makes the next character literal, so an escaped quote does not
                    // end the name.
                    if (text[i] == '\\' && i + 1 < end) i++;
                    name += text[i];
                }
                if (i < end && !name.empty() && name[0] != '<' && seen.insert(name).second)
                    files.push_back(name);
            }
        }
        at = end + 1;
    }
    return files;
}

std::vector<std::string> HeaderNamesStore::searchDirsOfReport(const std::string& report) {
    std::vector<std::string> dirs;
    bool in = false, ended = false;
    size_t at = 0, n = report.size();
    const std::string missing = "ignoring nonexistent directory \"";
    while (at < n) {
        size_t end = report.find('\n', at);
        if (end == std::string::npos) end = n;
        std::string line = report.substr(at, end - at);
        at = end + 1;
        if (line.compare(0, missing.size(), missing) == 0 && line.size() > missing.size() + 1 &&
            line.back() == '"') {
            // A missing directory counts too: if it is created later, a header may be found there
            // first.
            dirs.push_back(line.substr(missing.size(), line.size() - missing.size() - 1));
        } else if (line.find("search starts here:") != std::string::npos) {
            in = true;
        } else if (line == "End of search list.") {
            in = false;
            ended = true;
        } else if (in && !line.empty() && line[0] == ' ') {
            std::string d = line.substr(1);
            // A framework directory is named with a note after it.
            size_t note = d.find(" (");
            if (note != std::string::npos) d.erase(note);
            dirs.push_back(d);
        }
    }
    // Without the closing line the list may be cut short, and an incomplete list would miss
    // dependencies; entry() keeps nothing when it is empty.
    if (!ended) dirs.clear();
    return dirs;
}

std::string HeaderNamesStore::compilerOfReport(const std::string& report) {
    size_t at = 0, n = report.size();
    while (at < n) {
        size_t end = report.find('\n', at);
        if (end == std::string::npos) end = n;
        // Command lines in the report start with a space and an absolute path. From "
        // /usr/lib/cc1plus -E" the program is "/usr/lib/cc1plus" and its base "cc1plus".
        if (report.compare(at, 2, " /") == 0) {
            size_t word = report.find(' ', at + 1);
            if (word > end) word = end;
            std::string program = report.substr(at + 1, word - at - 1);
            std::string base = program.substr(program.rfind('/') + 1);
            if (base.compare(0, 3, "cc1") == 0 || base.find("clang") != std::string::npos) return program;
        }
        at = end + 1;
    }
    return std::string();
}

// With search directories /a and /b, the file /b/sub/x.h yields /a, /b, the file itself, /b/sub,
// /a/sub, ./sub/x.h and ./x.h. Each path is listed once, and many of them need not exist.
std::vector<std::string> HeaderNamesStore::dependencies(const std::vector<std::string>& filesRead,
                                                        const std::vector<std::string>& searchDirs) {
    std::set<std::string> seen;
    std::vector<std::string> paths;
    auto add = [&](const std::string& p) {
        if (seen.insert(p).second) paths.push_back(p);
    };
    for (const std::string& d : searchDirs) add(d);
    for (const std::string& f : filesRead) {
        add(f);
        // A file added beside it, which a quoted include would take first.
        add(dirOf(f));
        // The names under which a header found as D/sub/x.h could have been
        // found in an earlier directory E: E/sub, whose time changes when a
        // file is added to it (and E's, when it is made).
        for (const std::string& d : searchDirs) {
            std::string prefix = d.empty() || d.back() == '/' ? d : d + "/";
            if (f.compare(0, prefix.size(), prefix) != 0) continue;
            std::string rel = f.substr(prefix.size());
            for (const std::string& e : searchDirs) {
                std::string base = e.empty() || e.back() == '/' ? e : e + "/";
                // Each directory level of the relative name is added: sys/a/x.h gives E/sys and
                // E/sys/a.
                for (size_t slash = rel.find('/'); slash != std::string::npos;
                     slash = rel.find('/', slash + 1))
                    add(base + rel.substr(0, slash));
            }
            // The header is included from the working directory, whose
            // time changes with every run's own files: the names a quoted
            // include would find there are looked at one by one.
            add("./" + rel);
        }
        size_t slash = f.rfind('/');
        add("./" + (slash == std::string::npos ? f : f.substr(slash + 1)));
    }
    return paths;
}

bool HeaderNamesStore::load(Answer& answer) const {
    std::string text = readWholeFile(file);
    // The last line is the checksum of everything before it.
    size_t tail = text.size() >= 2 ? text.rfind('\n', text.size() - 2) : std::string::npos;
    if (text.empty() || text.back() != '\n' || tail == std::string::npos) return false;
    if (text.compare(tail + 1, std::string::npos, "end " + hex(fnv1a(text.substr(0, tail + 1))) + "\n") != 0)
        return false;
    Reader in(text, tail + 1);
    // The operands run left to right, so the magic is read before the key.
    if (in.field() != kMagic || in.field() != key) return false;
    Answer got;
    got.complaint = in.field();
    size_t deps = in.count();
    for (size_t i = 0; in.ok && i < deps; i++) {
        std::string path = in.field();
        std::string was = in.field();
        // A path recorded as "-" must still be absent; one that has appeared since makes the
        // answer stale.
        if (!in.ok || was.empty() || identity(path) != was) return false;
    }
    // Bytes left over after the last set also refuse the file.
    if (!readSet(in, got.macros) || !readSet(in, got.runtimeNames) || !readSet(in, got.systemNames) ||
        in.at != in.end)
        return false;
    // The caller's answer is touched only here, after every check has passed.
    answer = std::move(got);
    return true;
}

std::string HeaderNamesStore::entry(const Answer& answer, const std::vector<std::string>& filesRead,
                                    const std::vector<std::string>& searchDirs) const {
    if (searchDirs.empty()) return std::string();
    std::string out;
    put(out, kMagic);
    put(out, key);
    put(out, answer.complaint);
    std::vector<std::string> deps = dependencies(filesRead, searchDirs);
    put(out, std::to_string(deps.size()));
    for (const std::string& p : deps) {
        std::string id = identity(p);
        // Every file read must be there to be told again.
        bool read = false;
        for (const std::string& f : filesRead) read = read || f == p;
        // A directory or a probed name may be absent and is recorded as "-", but a file that was
        // read may not.
        if (id.empty() || (read && id == "-")) return std::string();
        struct stat st;
        // With started at 1000, a time of 998 or later is refused and 997 is accepted. This
        // applies to directories as well as files.
        if (id != "-" && (stat(p.c_str(), &st) != 0 || st.st_mtim.tv_sec >= started - 2))
            return std::string();
        put(out, p);
        put(out, id);
    }
    putSet(out, answer.macros);
    putSet(out, answer.runtimeNames);
    putSet(out, answer.systemNames);
    // The hash is taken before the line is appended, so it covers everything up to and including
    // the previous newline, as load() expects.
    out += "end " + hex(fnv1a(out)) + "\n";
    return out;
}
