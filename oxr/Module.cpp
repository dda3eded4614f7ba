#include "oxr/Module.h"
#include "lib/RunFailure.h"

#include <cassert>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

const char* const AD_OXR_VERSION = "AD_OXR_VERSION";
const char* const AD_NO_INVARIANTS = "AD_NO_INVARIANTS";
const char* const AD_DERIV_ORDER = "AD_DERIV_ORDER";
const char* const AD_PREFIX = "AD_PREFIX";
const char* const AD_HEADER = "AD_HEADER";
const char* const AD_BANNER = "AD_BANNER";
const char* const AD_INIT_FUNC = "AD_INIT_FUNC";
const char* const AD_INIT_FUNC_ARGS = "AD_INIT_FUNC_ARGS";
const char* const AD_FINAL_FUNC = "AD_FINAL_FUNC";
const char* const AD_GENERATE_MPI = "AD_GENERATE_MPI";
const char* const AD_POINTER_DERIV = "AD_POINTER_DERIV";

namespace {

const int defaultVersion = 10;

[[noreturn]] void openError(const char* name, const char* how) {
    printf("Module error: cannot open %s for %s\n", name, how);
    fflush(stdout);
    failRun();
}

// Bindings nodes are handed out (getReturnBindingNode, the value texts of
// getBinding) without an end to their use, so they are kept for the life of
// the program rather than freed with the Module.
OXR* keepForProgram(OXR* node) {
    static std::vector<OXR*>* const kept = new std::vector<OXR*>;
    kept->push_back(node);
    return node;
}

} // namespace

Module::Module(const char* inName, const char* outName, OXR* proto)
    : in(nullptr), out(nullptr), version(defaultVersion), prototype(proto), bindings(nullptr),
      returnBindings(nullptr), varList(LIST_OWNS_ELEMENTS), globalCount(0), localCount(0), outName(outName),
      inPos(0), inLoaded(false), treeCount(0), fault(nullptr) {
    if (inName) {
        in = new std::ifstream(inName, std::ios::in | std::ios::binary);
        if (!*in) openError(inName, "reading");
    }
    if (outName) {
        out = new std::ofstream(outName, std::ios::out | std::ios::trunc | std::ios::binary);
        if (!*out) openError(outName, "writing");
    }
    if (!prototype) prototype = own(new OXR(0, nullptr));
    bindings = keepForProgram(new OXR(BIND_T, nullptr));
    returnBindings = keepForProgram(new OXR(BIND_T, nullptr));
}

Module::~Module() {
    delete out;
    delete in;
    for (OXR* n : owned) delete n;
}

OXR* Module::own(OXR* node) {
    owned.push_back(node);
    return node;
}

OXR* Module::process(OXR*) {
    fprintf(stderr, "Module Error: the \"process\" method not defined!\n");
    failRun();
}

void Module::toText(OXR* trees, std::ostream* stream) {
    if (!stream) stream = out;
    if (!stream) {
        printf("Output file not specified!!\n");
        fflush(stdout);
        failRun();
    }
    errno = 0;
    returnBindings->OXR2Text(*stream, version);
    *stream << '\n';
    for (OXR* t = trees; t; t = t->nextSibling()) {
        t->OXR2Text(*stream, version);
        *stream << '\n';
    }
    stream->flush();
    // The output file holds one exchange: it is closed here, as some file
    // systems report a failed write only when the file is closed.
    if (stream == out && *out) out->close();
    // A file that silently stays short would be read as a complete exchange.
    if (!*stream) {
        // The reason of the write that failed, when the system gave one.
        std::string reason = errno ? std::string(": ") + strerror(errno) : "";
        if (stream == out)
            printf("Module error: cannot write %s%s\n", static_cast<const char*>(outName), reason.c_str());
        else
            printf("Module error: cannot write the output\n");
        fflush(stdout);
        failRun();
    }
}

namespace {

// Thrown by a fault of a text read by fromText(text, fault): not a failed
// run but an answer.
struct TextFault {};

} // namespace

void Module::formatError(TextFaultKind kind, std::string_view text) {
    if (fault) {
        std::string& f = *fault;
        f = "tree " + std::to_string(treeCount);
        switch (kind) {
            case CUT_AT_TYPE:
                f += " is cut off (the text ends where a node type is expected)";
                break;
            case NOT_A_TYPE:
                f += ": \"" + std::string(text) + "\" is not a node type";
                break;
            case CUT_IN_NODE:
                f += " is cut off (the text ends inside it)";
                break;
            case CUT_IN_ATTR:
                f += " is cut off inside an attribute";
                break;
            case BAD_ATTR:
                f += ": attribute \"" + std::string(text) + "\" is not of the form name = value";
                break;
        }
        throw TextFault();
    }
    fprintf(stderr, "Error: incorrect OXR text format\n");
    failRun();
}

namespace {

// isspace in the C locale, which these programs never leave.
inline bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

} // namespace

void Module::loadInput() {
    assert(in && "reading needs an input file");
    // The whole exchange is read at once and then taken apart in memory:
    // a read per character cost more than the rest of the reading.
    std::streambuf* sb = in->rdbuf();
    char chunk[1 << 16];
    std::streamsize n;
    while ((n = sb->sgetn(chunk, sizeof chunk)) > 0) inText.append(chunk, size_t(n));
    inLoaded = true;
}

bool Module::readWord(std::string_view& word) {
    if (!inLoaded) loadInput();
    const char* t = inText.data();
    size_t size = inText.size();
    size_t p = inPos;
    while (p < size && isBlank(t[p])) ++p;
    size_t start = p;
    while (p < size && !isBlank(t[p])) ++p;
    word = std::string_view(t + start, p - start);
    // The white space that ended the word stays unread: an attribute opener
    // is followed by exactly one blank that the attribute reader skips.
    inPos = p;
    return !word.empty();
}

OXR* Module::newNode(std::string_view typeWord) {
    if (!isalnum(static_cast<unsigned char>(typeWord[0]))) formatError(NOT_A_TYPE, typeWord);
    OXR* n = static_cast<OXR*>(prototype->copy());
    // A copy shares the prototype's links; a node read owns its own.
    n->setFirstChild(nullptr);
    n->setNextSibling(nullptr);
    // Type names are short; a longer word is no type name either way.
    char name[32];
    if (typeWord.size() < sizeof name) {
        memcpy(name, typeWord.data(), typeWord.size());
        name[typeWord.size()] = '\0';
        n->setType(name2Type(name));
    } else {
        n->setType(name2Type(std::string(typeWord).c_str()));
    }
    return n;
}

void Module::readAttr(std::vector<std::pair<std::string, std::string>>& attrs) {
    // The blank after the opening word.
    if (inPos >= inText.size()) formatError(CUT_IN_ATTR);
    size_t start = inPos + 1;
    // The text runs to the first " +]", found by its ']', which is rarer in
    // values than a blank.
    const char* t = inText.data();
    size_t size = inText.size();
    size_t end = std::string::npos;
    for (size_t p = start + 2; p < size; ++p) {
        const void* at = memchr(t + p, ']', size - p);
        if (!at) break;
        p = size_t(static_cast<const char*>(at) - t);
        if (t[p - 1] == '+' && t[p - 2] == ' ') {
            end = p - 2;
            break;
        }
    }
    if (end == std::string::npos) formatError(CUT_IN_ATTR);
    inPos = end + 3;
    if (end == start) return;
    const char* text = t + start;
    size_t len = end - start;
    const void* at = memchr(text, '=', len);
    size_t eq = at ? size_t(static_cast<const char*>(at) - text) : std::string::npos;
    // The name is what precedes " = ", the value what follows it.
    if (eq == std::string::npos || eq < 2) formatError(BAD_ATTR, std::string_view(text, len));
    std::string name(text, eq - 1);
    std::string value = eq + 1 < len ? std::string(text + eq + 2, len - eq - 2) : std::string();
    attrs.emplace_back(std::move(name), std::move(value));
}

OXR* Module::text2OXR() {
    std::string_view word;
    if (!readWord(word)) formatError(CUT_AT_TYPE);
    OXR* root = newNode(word);
    // The open nodes, innermost last, each with its last child so far and
    // its attributes, set at once when it closes (one by one, each would
    // search those before it). A loop rather than recursion: nesting depth
    // is the input's choice. Entries past the depth are kept, so that their
    // lists' room serves the next node at that depth.
    struct Open {
        OXR* node;
        OXR* last;
        std::vector<std::pair<std::string, std::string>> attrs;
    };
    std::vector<Open> open;
    size_t depth = 0;
    auto push = [&](OXR* n) {
        if (depth == open.size()) open.emplace_back();
        Open& o = open[depth++];
        o.node = n;
        o.last = nullptr;
        o.attrs.clear();
    };
    try {
        push(root);
        for (;;) {
            // Input that ends inside a node is truncated, not a shorter tree.
            if (!readWord(word)) formatError(CUT_IN_NODE);
            Open& top = open[depth - 1];
            if (word[0] == ']') {
                if (!top.attrs.empty()) top.node->addAttrs(top.attrs);
                if (--depth == 0) return root;
            } else if (word.size() > 1 && word[1] == '+') {
                readAttr(top.attrs);
            } else {
                if (!readWord(word)) formatError(CUT_AT_TYPE);
                OXR* c = newNode(word);
                if (top.last)
                    top.last->setNextSibling(c);
                else
                    top.node->setFirstChild(c);
                top.last = c;
                push(c);
            }
        }
    } catch (...) {
        // Every node made so far is linked into the tree.
        root->tfree();
        throw;
    }
}

OXR* Module::readTrees() {
    OXR* first = nullptr;
    OXR* last = nullptr;
    std::string_view word;
    treeCount = 0;
    try {
        while (readWord(word)) {
            ++treeCount;
            OXR* n = text2OXR();
            if (n->type() == BIND_T) {
                // Its children, if any, are shared by the copy below and
                // kept with it.
                bindings = keepForProgram(n);
                const char* v;
                version = n->getAttr(AD_OXR_VERSION, &v) ? atoi(v) : defaultVersion;
                returnBindings = keepForProgram(new OXR(*n));
            } else {
                if (last)
                    last->setNextSibling(n);
                else
                    first = n;
                last = n;
            }
        }
    } catch (...) {
        if (first) first->tfree();
        throw;
    }
    return first;
}

OXR* Module::fromText() { return readTrees(); }

OXR* Module::fromText(const std::string& text, std::string& faultText) {
    inText = text;
    inPos = 0;
    inLoaded = true;
    faultText.clear();
    fault = &faultText;
    OXR* trees = nullptr;
    try {
        trees = readTrees();
    } catch (const TextFault&) {
        trees = nullptr;
    } catch (...) {
        fault = nullptr;
        throw;
    }
    fault = nullptr;
    return trees;
}

int Module::getBinding(const char* name, const char** value) const { return bindings->getAttr(name, value); }

int Module::getReturnBinding(const char* name, const char** value) const {
    return returnBindings->getAttr(name, value);
}

void Module::setBinding(const char* name, const char* value) { bindings->addAttr(name, value); }

void Module::setReturnBinding(const char* name, const char* value) { returnBindings->addAttr(name, value); }

void Module::appendBinding(const char* name, const char* value, char separator) {
    bindings->appendAttr(name, value, separator);
}

void Module::appendReturnBinding(const char* name, const char* value, char separator) {
    returnBindings->appendAttr(name, value, separator);
}

void Module::clearBindings() { bindings->removeAllAttrs(); }

void Module::clearReturnBindings() { returnBindings->removeAllAttrs(); }

ContainerIterator* Module::initBindingIterator() const { return bindings->initAttrIterator(); }

ContainerIterator* Module::initReturnBindingIterator() const { return returnBindings->initAttrIterator(); }

int Module::getDerivOrder() const {
    const char* v;
    return getBinding(AD_DERIV_ORDER, &v) ? atoi(v) : -1;
}

const char* Module::getPrefix() {
    const char* v = nullptr;
    prefix = getBinding(AD_PREFIX, &v) ? v : "";
    return prefix;
}

OXRString& Module::getNextGlobalCount() { return *new OXRString(globalCount++); }

OXRString& Module::getNextLocalCount() { return *new OXRString(localCount++); }
