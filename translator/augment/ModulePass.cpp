#include "translator/augment/ModulePass.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "lib/Messages.h"
#include "lib/NewFile.h"
#include "oxr/Module.h"
#include "oxr/OXR.h"
#include "translator/driver/RunView.h"
#include "translator/driver/TempFiles.h"
#include "translator/driver/ModuleManager.h"

namespace {

// The whole file, or false when it cannot be read.
bool readFile(const char* name, std::string& text) {
    std::ifstream in(name, std::ios::in | std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return !in.bad();
}

} // namespace

namespace modulepass {

int runProgram(const std::string& program, const std::string& inFile, const std::string& outFile,
               std::string* errText) {
    // A bare name is the file of the working directory that the lookup
    // found, not whatever a search path would find under that name.
    std::string path = program;
    if (path.find('/') == std::string::npos) path = "./" + path;
    std::string in = inFile, out = outFile;
    std::vector<char*> argv{&path[0], &in[0], &out[0], nullptr};
    // The child shares standard output: what we printed must come first.
    fflush(stdout);
    int status = TempFiles::runChild(path.c_str(), argv.data(), errText);
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int refusedTree(const std::string& message) {
    static const std::string word = "tree ";
    for (size_t at = message.find(word); at != std::string::npos; at = message.find(word, at + 1)) {
        size_t p = at + word.size();
        int k = 0;
        while (p < message.size() && isdigit(static_cast<unsigned char>(message[p])) && k < 1000000)
            k = k * 10 + (message[p++] - '0');
        if (p > at + word.size() && p < message.size() && message[p] == ':') return k;
    }
    return 0;
}

OXR* readExchangeText(Module& in, const std::string& text, std::string& fault) {
    // Names and values are read as C strings: a NUL would end one early.
    const void* nul = memchr(text.data(), '\0', text.size());
    if (nul) {
        fault = "it holds a NUL byte (at byte " +
            std::to_string(static_cast<const char*>(nul) - text.data()) + ")";
        return nullptr;
    }
    // One reading both checks the text and builds the trees.
    return in.fromText(text, fault);
}

} // namespace modulepass

void ModulePass::setOutBindings(OXRList& bindings) {
    outModule->clearReturnBindings();
    std::vector<std::pair<std::string, std::string>> all;
    OXRListIterator it(bindings);
    while (it) {
        StringPair* p = static_cast<StringPair*>(it++);
        all.emplace_back(static_cast<const char*>(*p), static_cast<const char*>(p->getValue()));
    }
    outModule->getReturnBindingNode()->addAttrs(all);
}

void ModulePass::getInBindings(OXRList* returned) {
    if (!returned) return;
    ContainerIterator* it = inModule->initBindingIterator();
    if (!it) return;
    while (*it) {
        Attr* a = static_cast<Attr*>((*it)++);
        returned->add(new StringPair(*a, a->getValue()));
    }
    delete it;
}

void ModulePass::invokeModule(ModuleInfo& entry) {
    const char* program = entry.programPath;
    // The program's messages are passed on; a refusal of tree k is then
    // also told with the place of the user's statement k stands for.
    std::string message;
    int status = modulepass::runProgram(program, static_cast<const char*>(entry.inFile),
                                        static_cast<const char*>(entry.outFile), &message);
    fputs(message.c_str(), stderr);
    if (status != 0) {
        int k = modulepass::refusedTree(message);
        if (k > 0 && size_t(k) <= treePlaces.size() && !treePlaces[size_t(k) - 1].empty())
            fatal("%s: Error in executing the %s Module (file name: %s)", treePlaces[size_t(k) - 1].c_str(),
                  entry.name(), program);
        fatal("Error in executing the %s Module (file name: %s)", entry.name(), program);
    }
    struct stat st;
    if (stat(entry.outFile, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0)
        fatal("Module error: %s wrote no output", entry.name());
}

ModulePass::ModulePass(ModuleManager& table)
    : table(table), inModule(nullptr), outModule(nullptr), registered(false) {}

ModulePass::~ModulePass() {
    delete inModule;
    delete outModule;
}

OXR* ModulePass::process(OXR* tree, OXRList& bindings, OXRList* returned) {
    int n = table.count();
    // Named after the run, the files would pile up run after run: they go
    // with the run's other intermediate files.
    if (!registered && !runview::options().isOption(OPT_KEEP_INTERMEDIATE))
        for (int k = 0; k <= n; ++k) {
            OXRString name;
            ModuleManager::buildFilename(k, name);
            runview::tempFiles().add(static_cast<const char*>(name));
        }
    registered = true;
    // Files of an earlier pass must never pass for this one's output.
    for (int k = 1; k <= n; ++k) {
        OXRString name;
        ModuleManager::buildFilename(k, name);
        if (unlink(name) != 0 && errno != ENOENT)
            fatal("Module error: cannot remove %s: %s", static_cast<const char*>(name), strerror(errno));
    }

    OXRString first;
    ModuleManager::buildFilename(0, first);
    delete outModule;
    outModule = new Module(nullptr, nullptr, nullptr);
    setOutBindings(bindings);
    std::ostringstream text0;
    outModule->toText(tree, &text0);
    delete outModule;
    outModule = nullptr;
    // Made new, never written through a link planted under its name, and
    // whole before the first program reads it.
    if (int err = writeNewFile(first, text0.str()))
        fatal("Module error: cannot write %s: %s", static_cast<const char*>(first), strerror(err));

    const char* producer = "the translator";
    OXRListIterator it(table);
    while (it) {
        ModuleInfo* entry = static_cast<ModuleInfo*>(it++);
        if (entry->kind == MODULE_KIND_ADJ) continue;
        invokeModule(*entry);
        producer = entry->name();
    }

    OXRString last;
    ModuleManager::buildFilename(n, last);
    std::string text;
    if (!readFile(last, text))
        fatal("Module error: cannot open %s for reading", static_cast<const char*>(last));
    delete inModule;
    inModule = new Module(nullptr, nullptr, nullptr);
    std::string err;
    OXR* result = modulepass::readExchangeText(*inModule, text, err);
    if (!err.empty())
        fatal("Module error: the output of %s (%s) is malformed: %s", producer,
              static_cast<const char*>(last), err.c_str());
    getInBindings(returned);
    return result;
}
