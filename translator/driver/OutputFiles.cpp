#include "translator/driver/OutputFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>

#include "lib/FileName.h"
#include "lib/Messages.h"
#include "translator/driver/Driver.h"

namespace {

// The path of `name` with its directory resolved (links, "." and "..");
// the name as given when the directory does not exist.
std::string normalPath(const std::string& name) {
    size_t slash = name.rfind('/');
    std::string dir = slash == std::string::npos ? "." : name.substr(0, slash == 0 ? 1 : slash);
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    if (base.empty() || base == "." || base == "..") {
        dir = name;
        base.clear();
    }
    char* real = realpath(dir.c_str(), nullptr);
    if (!real) return name;
    std::string path = real;
    free(real);
    return base.empty() ? path : path + "/" + base;
}

// Appended to an output's name while it is written.
const char* const kStaging = ".tavo-part";

// The staging name of `output`. Runs at once in one directory each write
// the shared header: its staging name carries the run's process number.
std::string stagingName(const std::string& output) {
    std::string part = output + kStaging;
    if (output == OutputFiles::headerName()) part += "." + std::to_string(getpid());
    return part;
}

// A second name of an earlier run's output while the outputs are moved.
std::string asideName(const std::string& output) { return output + ".tavo-old." + std::to_string(getpid()); }

// What a file that is not a regular file is, for the message.
const char* fileKind(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "a special file";
}

struct RunFile {
    std::string name;
    std::string role; // "the source f.c", "the output f.ad.c of f.c", ...
    std::string path;
    bool exists;
    dev_t dev;
    ino_t ino;

    RunFile(const std::string& name, const std::string& role)
        : name(name), role(role), path(normalPath(name)), exists(false), dev(0), ino(0) {
        struct stat st;
        if (stat(name.c_str(), &st) == 0) {
            exists = true;
            dev = st.st_dev;
            ino = st.st_ino;
        }
    }
    bool sameAs(const RunFile& o) const {
        return path == o.path || (exists && o.exists && dev == o.dev && ino == o.ino);
    }
    std::pair<unsigned long long, unsigned long long> inode() const { return {dev, ino}; }
};

// Files added in order, found by normalized path or by device and inode:
// find() gives the first added that is the same file as the one asked for,
// as a walk over all of them in order would, without the walk.
class SeenFiles {
public:
    void add(const RunFile& f) {
        size_t at = files.size();
        files.push_back(&f);
        byPath.emplace(f.path, at);
        if (f.exists) byInode.emplace(f.inode(), at);
    }
    const RunFile* find(const RunFile& f) const {
        size_t first = files.size();
        auto p = byPath.find(f.path);
        if (p != byPath.end()) first = p->second;
        if (f.exists) {
            auto i = byInode.find(f.inode());
            if (i != byInode.end() && i->second < first) first = i->second;
        }
        return first < files.size() ? files[first] : nullptr;
    }

private:
    std::vector<const RunFile*> files;
    std::unordered_map<std::string, size_t> byPath;
    std::map<std::pair<unsigned long long, unsigned long long>, size_t> byInode;
};

} // namespace

OXRString OutputFiles::outputName(const char* pattern, const char* source) {
    OXRString out("");
    if (!translateFilename(pattern, source, out))
        fatal("Unknown directive in the filename_trans pattern \"%s\".", pattern);
    if (out.length() == 0)
        fatal("The filename_trans pattern \"%s\" gives an empty output name for %s.", pattern, source);
    if (RunFile(static_cast<const char*>(out), "").sameAs(RunFile(source, "")))
        fatal("The output name of %s under the filename_trans pattern \"%s\" is the source itself.", source,
              pattern);
    return out;
}

void OutputFiles::check(TAVO& driver) {
    StateManager& sm = driver.stateManager;
    std::vector<RunFile> inputs, outputs;
    std::vector<std::string> sources;
    OXRListIterator it(driver.sourceNames);
    while (it) sources.push_back(static_cast<const char*>(*static_cast<OXRString*>(it++)));
    for (const std::string& s : sources) {
        // A FIFO would hang the run and a device such as /dev/zero never
        // ends: sources are read whole, so only files are taken.
        struct stat st;
        if (stat(s.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            fatal("The source %s is %s, not a regular file.", s.c_str(), fileKind(st.st_mode));
        inputs.emplace_back(s, "the source " + s);
    }
    for (const std::string& f : sm.getInitManager().getLoadedFiles())
        inputs.emplace_back(f, "the initialization file " + f);

    OXRString pattern = sm.getStringControlValue(CONTROL_VALUE_FILENAME_TRANS);
    if (!sm.isOption(OPT_NO_HEADER))
        outputs.emplace_back(headerName(), std::string("the generated header ") + headerName());
    bool keepRaw = driver.runLevel == RUN_FULL && sm.isOption(OPT_KEEP_RAW);
    std::vector<std::string> unitOutputs;
    for (const std::string& s : sources) {
        std::string out = static_cast<const char*>(outputName(pattern, s.c_str()));
        outputs.emplace_back(out, "the output " + out + " of " + s);
        unitOutputs.push_back(out);
        if (keepRaw) outputs.emplace_back(out + ".raw", "the kept text " + out + ".raw of " + s);
    }

    // The pipeline's intermediate files and the staging names are written
    // too (and removed): they must not be an input or an output either.
    size_t outputCount = outputs.size();
    for (size_t i = 0; i < outputCount; i++) {
        std::string part = stagingName(outputs[i].name);
        outputs.emplace_back(part, "the staging name " + part + " of " + outputs[i].name);
    }
    // The post-processing of a unit's output writes beside its staging name.
    if (driver.runLevel == RUN_FULL)
        for (const std::string& out : unitOutputs)
            for (const char* suffix : {".raw", ".fold"})
                if (!keepRaw || std::string(suffix) != ".raw") {
                    std::string made = out + kStaging + suffix;
                    outputs.emplace_back(made, "the post-processing file " + made + " of " + out);
                }
    for (const std::string& s : sources) {
        const std::pair<int, const char*> steps[] = {
            {RUN_SKIP_PERL, "_1.c"}, {RUN_SKIP_CPP, "_2.c"}, {RUN_SKIP_PARSER, "_2.dep"}};
        for (const auto& step : steps)
            if (driver.runLevel < step.first)
                outputs.emplace_back(s + step.second,
                                     "the intermediate file " + s + step.second + " of " + s);
    }
    if (!sources.empty())
        outputs.emplace_back(sources[0] + "_2.proj", "the project list " + sources[0] + "_2.proj");

    writtenByPath.clear();
    writtenByInode.clear();
    writtenDirs.assign(1, ".");
    std::set<std::string> dirs{"."};
    for (const RunFile& o : outputs) {
        size_t slash = o.name.rfind('/');
        std::string dir = slash == std::string::npos ? "." : o.name.substr(0, slash == 0 ? 1 : slash);
        if (dirs.insert(dir).second) writtenDirs.push_back(dir);
        writtenByPath.emplace(o.path, o.role);
        if (o.exists) writtenByInode.emplace(o.inode(), o.role);
    }
    SeenFiles seenInputs, seenOutputs;
    for (const RunFile& in : inputs) seenInputs.add(in);
    for (size_t i = 0; i < outputs.size(); i++) {
        // Only regular files are written: renaming over a FIFO or a device
        // would replace it (as root, /dev/null too). A symbolic link is
        // replaced, never followed, so one to a regular file may stay.
        struct stat st;
        if (stat(outputs[i].name.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            std::string what = outputs[i].role;
            what[0] = static_cast<char>(toupper(static_cast<unsigned char>(what[0])));
            fatal("%s is %s, not a regular file; nothing was written.", what.c_str(), fileKind(st.st_mode));
        }
        const RunFile* clash = seenInputs.find(outputs[i]);
        if (!clash) clash = seenOutputs.find(outputs[i]);
        if (i < outputCount) seenOutputs.add(outputs[i]);
        if (clash) {
            std::string what = outputs[i].role;
            what[0] = static_cast<char>(toupper(static_cast<unsigned char>(what[0])));
            fatal("%s is the same file as %s; nothing was written.", what.c_str(), clash->role.c_str());
        }
    }
}

void OutputFiles::checkRead(const std::string& file, const std::string& source) const {
    RunFile in(file, "the header " + file + " that " + source + " includes");
    const std::string* role = nullptr;
    auto p = writtenByPath.find(in.path);
    if (p != writtenByPath.end()) role = &p->second;
    if (!role && in.exists) {
        auto i = writtenByInode.find(in.inode());
        if (i != writtenByInode.end()) role = &i->second;
    }
    // An output the run made after check() (an intermediate file) has no
    // inode there: a header that is a symbolic link to it is found by where
    // the link leads.
    if (!role && in.exists) {
        if (char* real = realpath(file.c_str(), nullptr)) {
            p = writtenByPath.find(real);
            free(real);
            if (p != writtenByPath.end()) role = &p->second;
        }
    }
    if (!role) return;
    std::string what = *role;
    what[0] = static_cast<char>(toupper(static_cast<unsigned char>(what[0])));
    fatal("%s is the same file as %s; nothing was written.", what.c_str(), in.role.c_str());
}

std::string OutputFiles::stage(const std::string& output) {
    std::string part = stagingName(output);
    TAVO::ofRun().tempFiles.add(part);
    staged.emplace_back(part, output);
    return part;
}

std::string OutputFiles::stagedName(const std::string& output) const {
    for (const auto& s : staged)
        if (s.second == output) return s.first;
    return std::string();
}

void OutputFiles::commit() {
    // A signal must not leave some outputs moved and others not: it is
    // taken once all are in place.
    TempFiles::Hold hold;
    // The earlier run's files get a second name first, so that when any
    // move fails they are all put back; they stay in place meanwhile (a
    // compiler run at the same time still finds the shared header).
    std::vector<bool> kept(staged.size(), false);
    auto dropKept = [&](size_t from) {
        for (size_t j = from; j < staged.size(); j++)
            if (kept[j]) unlink(asideName(staged[j].second).c_str());
    };
    for (size_t i = 0; i < staged.size(); i++) {
        struct stat st;
        // What is not a file (a directory made while the run went on) is
        // left for the move to fail on.
        if (lstat(staged[i].second.c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
            continue;
        std::string aside = asideName(staged[i].second);
        unlink(aside.c_str());
        if (linkat(AT_FDCWD, staged[i].second.c_str(), AT_FDCWD, aside.c_str(), 0) != 0) {
            int err = errno;
            dropKept(0);
            fatal("Cannot write file: %s (cannot keep the earlier file as %s: %s).", staged[i].second.c_str(),
                  aside.c_str(), strerror(err));
        }
        kept[i] = true;
    }
    for (size_t i = 0; i < staged.size(); i++) {
        if (rename(staged[i].first.c_str(), staged[i].second.c_str()) == 0) continue;
        int err = errno;
        for (size_t j = 0; j < i; j++) {
            if (kept[j])
                rename(asideName(staged[j].second).c_str(), staged[j].second.c_str());
            else
                unlink(staged[j].second.c_str());
        }
        dropKept(i);
        fatal("Cannot write file: %s (%s).", staged[i].second.c_str(), strerror(err));
    }
    dropKept(0);
    staged.clear();
    for (const auto& k : keptAfter)
        if (rename(k.first.c_str(), k.second.c_str()) != 0) unlink(k.first.c_str());
    keptAfter.clear();
}

void OutputFiles::keepAfterCommit(const std::string& written, const std::string& name) {
    keptAfter.emplace_back(written, name);
}
