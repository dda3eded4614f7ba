/*
 * Builds and edits the nodes of an OXR tree, keeps their named attributes, translates between node
 * type codes and names, and writes a tree as text. Nodes hang together by first child and next
 * sibling, and a node gets an attribute list only when one is first added, so lookups treat a
 * missing list as an absent attribute. Adding an attribute replaces the one of the same name. The
 * text writer walks the tree from one node, taking type names from the same table that the reverse
 * lookup uses.
 */
#include "oxr/OXR.h"
#include "lib/RunFailure.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

const char* const NAME_A = "NAME_A";
const char* const VALUE_A = "VALUE_A";
const char* const CONST_A = "CONST_A";
const char* const ICONST_A = "ICONST_A";
const char* const VARS_A = "VARS_A";
const char* const TYPE_A = "TYPE_A";
const char* const ARITY_A = "ARITY_A";
const char* const NO_SIDE_EFFECT_A = "NO_SIDE_EFFECT_A";
const char* const LINK_A = "LINK_A";
const char* const REFERENCE_A = "REFERENCE_A";
const char* const A_VALUE = "A_VALUE";
const char* const A_ACTIVE = "A_ACTIVE";
const char* const A_GRAD = "A_GRAD";
const char* const A_HESS = "A_HESS";
const char* const A_TAYLOR = "A_TAYLOR";

namespace {

struct TypeName {
    int code;
    const char* name;
};

// Both lookups are filled from these rows, so a new node type needs just one row here, in any
// position. Without it type2Name answers "INVALID_T" and name2Type answers 0 for it.
const TypeName typeNames[] = {
    {ROOT_T, "ROOT_T"},
    {FUNC_DEF_T, "FUNC_DEF_T"},
    {POST_LOOP_T, "POST_LOOP_T"},
    {PRE_LOOP_T, "PRE_LOOP_T"},
    {FOR_LOOP_T, "FOR_LOOP_T"},
    {BLOCK_T, "BLOCK_T"},
    {IF_T, "IF_T"},
    {CALL_T, "CALL_T"},
    {RETURN_T, "RETURN_T"},
    {ASSGN_T, "ASSGN_T"},
    {GOTO_T, "GOTO_T"},
    {LABEL_T, "LABEL_T"},
    {SWITCH_T, "SWITCH_T"},
    {CASE_T, "CASE_T"},
    {DEFAULT_T, "DEFAULT_T"},
    {BREAK_T, "BREAK_T"},
    {LIST_T, "LIST_T"},
    {ADD_T, "ADD_T"},
    {SUB_T, "SUB_T"},
    {MUL_T, "MUL_T"},
    {DIV_T, "DIV_T"},
    {MINUS_T, "MINUS_T"},
    {LT_T, "LT_T"},
    {GT_T, "GT_T"},
    {LE_T, "LE_T"},
    {GE_T, "GE_T"},
    {EQ_T, "EQ_T"},
    {NQ_T, "NQ_T"},
    {NOT_T, "NOT_T"},
    {FUNC_T, "FUNC_T"},
    {VAR_T, "VAR_T"},
    {IVAR_T, "IVAR_T"},
    {CONST_T, "CONST_T"},
    {ICONST_T, "ICONST_T"},
    {VAL_T, "VAL_T"},
    {HESS_T, "HESS_T"},
    {GRAD_T, "GRAD_T"},
    {TAYLOR_T, "TAYLOR_T"},
    {LOC_HESS_T, "LOC_HESS_T"},
    {LOC_GRAD_T, "LOC_GRAD_T"},
    {LOC_TAYLOR_T, "LOC_TAYLOR_T"},
    {STMTS_T, "STMTS_T"},
    {NAME_T, "NAME_T"},
    {BIND_T, "BIND_T"},
    {INTRINSIC_T, "INTRINSIC_T"},
    {TYPECONV_T, "TYPECONV_T"},
    {LOC_T, "LOC_T"},
    {DERIV_T, "DERIV_T"},
    {DECL_T, "DECL_T"},
    {STMT_T, "STMT_T"},
    {OP_T, "OP_T"},
    {TYPES_T, "TYPES_T"},
    {SYMBS_T, "SYMBS_T"},
    {LOAD_T, "LOAD_T"},
    {STORE_T, "STORE_T"},
    {ARRAY_T, "ARRAY_T"},
};

} // namespace

// Every node read or written names its type: both directions are a table
// lookup, not a walk over the list.
const char* type2Name(int code) {
    // Built once, at the first call, and indexed directly by code. It grows to the largest code,
    // with null for the gaps, so the codes in the table must not be negative and should stay
    // small.
    static const std::vector<const char*> byCode = [] {
        std::vector<const char*> v;
        for (const TypeName& t : typeNames) {
            if (size_t(t.code) >= v.size()) v.resize(size_t(t.code) + 1, nullptr);
            v[size_t(t.code)] = t.name;
        }
        return v;
    }();
    if (code < 0 || size_t(code) >= byCode.size() || !byCode[size_t(code)]) return "INVALID_T";
    return byCode[size_t(code)];
}

namespace {

// FNV-1a of a name: the type names all differ within their few bytes.
unsigned nameHash(const char* name) {
    unsigned h = 2166136261u;
    for (const char* p = name; *p; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 16777619u;
    return h;
}

} // namespace

int name2Type(const char* name) {
    // Open addressing over four times as many slots as names.
    static const struct Slots {
        const TypeName* slot[256] = {};
        Slots() {
            for (const TypeName& t : typeNames) {
                // Masking with 255 is the remainder by 256. A taken slot passes the entry on to
                // the next one, wrapping from 255 to 0, which ends because the table has far more
                // slots than names.
                unsigned h = nameHash(t.name) & 255u;
                while (slot[h]) h = (h + 1) & 255u;
                slot[h] = &t;
            }
        }
    } table;
    if (!name) return 0;
    // Follows the same path as the filling did. Entries are never removed, so the first empty slot
    // proves that the name is unknown.
    for (unsigned h = nameHash(name) & 255u; table.slot[h]; h = (h + 1) & 255u)
        if (strcmp(table.slot[h]->name, name) == 0) return table.slot[h]->code;
    return 0;
}

Attr::Attr(const char* name, const char* value) : OXRString(name), value(value) {}

Attr::Attr(const char* name, double value) : OXRString(name), value(value) {}

Attr::Attr(const char* name, int value) : OXRString(name), value(value) {}

// The new attribute is made before the old one goes, so a value taken from
// the old attribute stays valid.
void AttrSystem::put(Attr* a) {
    // The old attribute must leave before the new one joins: remove() deletes the first attribute
    // with a matching name and could otherwise hit the new one.
    remove(*a);
    add(a);
}

void AttrSystem::addAttr(const char* name, const char* value) { put(new Attr(name, value)); }

void AttrSystem::addAttr(const char* name, int value) { put(new Attr(name, value)); }

void AttrSystem::addAttr(const char* name, double value) { put(new Attr(name, value)); }

// Finds the first attribute of that name. With `take` set its cell is also unlinked, for which the
// walk keeps the previous element, and the attribute is then the caller's to delete, as remove()
// does.
Attr* AttrSystem::getAttr(const char* name, int take) {
    Element* prev = nullptr;
    for (Element* e = head; e; prev = e, e = e->getNext()) {
        Attr* a = static_cast<Attr*>(e->getData());
        if (!a || !(*a == name)) continue;
        if (take) takeCell(prev, e);
        return a;
    }
    return nullptr;
}

void AttrSystem::addAttrs(const std::vector<std::pair<std::string, std::string>>& attrs) {
    // Only the last of the same name is kept, and an attribute already held
    // under a name that comes again goes. A node read has a few attributes:
    // comparing them with each other costs less than a table per node, which
    // is kept for long lists so that the time stays linear.
    const size_t fewAttrs = 16;
    // The keys are views into the strings of `attrs`, which stay unchanged while the map is in
    // use.
    std::unordered_map<std::string_view, size_t> last;
    if (attrs.size() > fewAttrs) {
        last.reserve(attrs.size());
        // A later index overwrites an earlier one, so the map ends up with the last place of each
        // name.
        for (size_t i = 0; i < attrs.size(); ++i) last[attrs[i].first] = i;
    }
    // Index of the last attribute named so, attrs.size() when none is.
    auto lastOf = [&](std::string_view name) -> size_t {
        if (attrs.size() > fewAttrs) {
            auto it = last.find(name);
            return it == last.end() ? attrs.size() : it->second;
        }
        for (size_t i = attrs.size(); i-- > 0;)
            if (attrs[i].first == name) return i;
        return attrs.size();
    };
    Element* prev = nullptr;
    for (Element* e = head; e;) {
        // Read before the cell may be taken out. `prev` moves on only past a cell that stays, so
        // that several removals in a row still link correctly.
        Element* next = e->getNext();
        Attr* a = static_cast<Attr*>(e->getData());
        if (a && lastOf(static_cast<const char*>(*a)) < attrs.size())
            delete takeCell(prev, e);
        else
            prev = e;
        e = next;
    }
    // An entry is added only at the last place of its name: from a=1, b=2, a=3 the entries b=2 and
    // then a=3 are added.
    for (size_t i = 0; i < attrs.size(); ++i)
        if (lastOf(attrs[i].first) == i) add(new Attr(attrs[i].first.c_str(), attrs[i].second.c_str()));
}

int AttrSystem::exist(const char* name, int take) { return getAttr(name, take) != nullptr; }

// An absent name is fine: getAttr gives null, and deleting null does nothing.
void AttrSystem::remove(const char* name) { delete getAttr(name, 1); }

// When the attribute is absent the result is 0 and `out` keeps its old value; the other two
// overloads do the same.
int AttrSystem::get(const char* name, int* out, int take) {
    Attr* a = getAttr(name, take);
    if (!a) return 0;
    *out = static_cast<int>(a->getValue());
    return 1;
}

int AttrSystem::get(const char* name, double* out, int take) {
    Attr* a = getAttr(name, take);
    if (!a) return 0;
    *out = static_cast<double>(a->getValue());
    return 1;
}

int AttrSystem::get(const char* name, const char** out, int take) {
    Attr* a = getAttr(name, take);
    if (!a) return 0;
    *out = static_cast<const char*>(a->getValue());
    return 1;
}

OXR::OXR(int type, void* hook)
    : next(nullptr), child(nullptr), nodeType(type), flags(0), attrs(nullptr), hook(hook) {}

// The copy points to the same sibling, child and hook as the original, but gets an attribute list
// of its own, because each node deletes its list when destroyed.
OXR::OXR(const OXR& other)
    : ASTObject(other), next(other.next), child(other.child), nodeType(other.nodeType), flags(other.flags),
      attrs(other.attrs ? new AttrSystem(*other.attrs) : nullptr), hook(other.hook) {}

// Frees the attribute list alone. Children, siblings and the hook are untouched, so deleting a
// node does not delete its subtree.
OXR::~OXR() { delete attrs; }

// The copy constructor carries the links over, so they are cut here. The result is a single node
// with the original's type, flags, hook and attributes.
OXR* OXR::shallowCopy() {
    OXR* c = static_cast<OXR*>(copy());
    c->setNextSibling(nullptr);
    c->setFirstChild(nullptr);
    return c;
}

void OXR::panic(const char* message) {
    fprintf(stderr, "PCCTS_AST: %s\n", message);
    failRun();
}

// The target is the first child of an assignment but the second child of an intrinsic; other node
// types have none.
OXR* OXR::lhs() {
    if (nodeType == ASSGN_T) return firstChild();
    if (nodeType == INTRINSIC_T) {
        OXR* c = firstChild();
        return c ? c->nextSibling() : nullptr;
    }
    return nullptr;
}

OXR* OXR::rhs() {
    OXR* c = firstChild();
    if (nodeType == ASSGN_T) return c ? c->nextSibling() : nullptr;
    if (nodeType == INTRINSIC_T) {
        // Two steps from the first child reach the third, and the value is that node's first
        // child. A shorter chain gives null.
        for (int i = 0; i < 2 && c; i++) c = c->nextSibling();
        return c ? c->firstChild() : nullptr;
    }
    return nullptr;
}

// Relies on the codes from ADD_T to MINUS_T being consecutive: a type code placed between them
// would count as an operator.
int OXR::isArithOp() { return nodeType >= ADD_T && nodeType <= MINUS_T; }

// Defined by exclusion, so a node type not named here, such as VAR_T or CONST_T, gives 1.
int OXR::isConstNode() { return !(isArithOp() || nodeType == ASSGN_T || nodeType == VAL_T); }

// Turns this node into `other` in place, so pointers to this node stay good. The old children are
// unlinked but not freed. `other` keeps its links to the nodes now reached from here, and must not
// be a later sibling of this node, since the chain could then close into a ring.
void OXR::replaceTree(OXR* other) {
    if (!other || other == this) return;
    OXR* oldNext = next;
    AttrSystem* oldAttrs = attrs;
    next = other->next;
    child = other->child;
    nodeType = other->nodeType;
    flags = other->flags;
    attrs = other->attrs;
    hook = other->hook;
    // Two nodes never share one attribute list: other may then be deleted.
    other->attrs = nullptr;
    if (oldAttrs != attrs) delete oldAttrs;
    // `other` may bring siblings, so the old followers go behind the last of them: if this node
    // was followed by B and `other` by Y, the chain becomes this node, Y, B.
    tail()->setNextSibling(oldNext);
}

AttrSystem& OXR::attrList() {
    if (!attrs) attrs = new AttrSystem;
    return *attrs;
}

const char* OXR::getAttr(const char* name) const {
    const char* v = nullptr;
    return getAttr(name, &v) ? v : nullptr;
}

int OXR::getAttr(const char* name, int* out) const { return attrs ? attrs->get(name, out, 0) : 0; }

int OXR::getAttr(const char* name, double* out) const { return attrs ? attrs->get(name, out, 0) : 0; }

int OXR::getAttr(const char* name, const char** out) const { return attrs ? attrs->get(name, out, 0) : 0; }

int OXR::getAttr(const char* name, char** out) const {
    const char* v;
    if (!getAttr(name, &v)) return 0;
    *out = const_cast<char*>(v);
    return 1;
}

void OXR::addAttr(const char* name, int value) { attrList().addAttr(name, value); }

void OXR::addAttr(const char* name, double value) { attrList().addAttr(name, value); }

void OXR::addAttr(const char* name, const char* value) { attrList().addAttr(name, value); }

void OXR::addAttrs(const std::vector<std::pair<std::string, std::string>>& list) {
    attrList().addAttrs(list);
}

// The first text is stored without a separator; later "a" with "b" and ',' becomes "a,b". A
// separator of 0 joins the texts directly.
void OXR::appendAttr(const char* name, const char* text, char separator) {
    Attr* a = attrs ? attrs->getAttr(name, 0) : nullptr;
    if (!a) {
        addAttr(name, text);
        return;
    }
    // The joined text is built in a separate string, because addAttr deletes the attribute that
    // the old value comes from.
    OXRString v(a->getValue());
    if (separator) v += separator;
    v += text;
    addAttr(name, v);
}

void OXR::removeAttr(const char* name) {
    if (attrs) attrs->remove(name);
}

void OXR::removeAllAttrs() {
    if (attrs) attrs->flush();
}

int OXR::isAttr(const char* name) const { return attrs ? attrs->exist(name, 0) : 0; }

ContainerIterator* OXR::initAttrIterator() const { return attrs ? attrs->initIterator() : nullptr; }

void OXR::setFlag(int i) {
    // A number outside 0 to 31 is ignored, which also keeps the shift within the width of the
    // flags. The unsigned 1 makes bit 31 usable.
    if (i >= 0 && i < 32) flags |= uint32_t(1) << i;
}

void OXR::clearFlag(int i) {
    if (i >= 0 && i < 32) flags &= ~(uint32_t(1) << i);
}

int OXR::getFlag(int i) const {
    if (i < 0 || i >= 32) return 0;
    // Gives the bit itself rather than 1: flag 3 reads as 8, so compare the result with 0 only.
    return static_cast<int>(flags & (uint32_t(1) << i));
}

// A name that is empty or holds "=" or " +]" would come back as another
// attribute or none.
bool isWritableAttrName(const char* name) {
    return name[0] != '\0' && strchr(name, '=') == nullptr && strstr(name, " +]") == nullptr;
}

namespace {

// A value with "+$]" in place of every "+]", so that no value can end an
// attribute early.
void writeEscaped(std::string& out, const char* v) {
    const char* p = v;
    while (const char* q = strstr(p, "+]")) {
        // Copies up to and including the '+', puts '$' after it and goes on at the ']'. "a+]b"
        // comes out as "a+$]b".
        out.append(p, size_t(q - p + 1));
        out += '$';
        p = q + 1;
    }
    out += p;
}

// The text goes to a buffer that is written out at the points where the
// stream was flushed before (and when it grows large): a stream insertion
// per piece cost more than the rest of the writing.
void writeOut(std::ostream& out, std::string& text) {
    out.write(text.data(), std::streamsize(text.size()));
    // The buffer is reused after each write, so it must be emptied or the same text would go out
    // twice.
    text.clear();
}

// Writes the part of a node before its children, such as "[ CONST_T [+ VALUE_A = 5 +] ". The
// closing bracket is left to OXR2Text, which knows when the children are done.
void writeHead(OXR* n, std::ostream& out, std::string& text, int version) {
    text += "[ ";
    text += type2Name(n->type());
    text += ' ';
    if (AttrSystem* attrs = n->getAttrSystem()) {
        OXRListIterator it(*attrs);
        while (it) {
            Attr* a = static_cast<Attr*>(it++);
            const char* name = static_cast<const char*>(*a);
            if (!isWritableAttrName(name)) {
                // The buffered text is sent out before the run ends, so the output shows
                // everything up to the attribute that could not be written.
                writeOut(out, text);
                out.flush();
                fprintf(stderr, "Error: incorrect OXR text format\n");
                failRun();
            }
            text += "[+ ";
            text += name;
            text += " = ";
            writeEscaped(text, a->getValue());
            text += " +] ";
        }
    }
    // From version 13 on, each head ends its line and is flushed at once. Below that there is no
    // line break, and text collects until it reaches 65536 bytes.
    if (version >= 13) {
        text += '\n';
        writeOut(out, text);
        out.flush();
    } else if (text.size() >= (1 << 16)) {
        writeOut(out, text);
    }
}

} // namespace

void OXR::OXR2Text(std::ostream& out, int version) {
    // Explicit stack of the nodes whose children are being written, so that
    // deep trees cannot exhaust the call stack.
    std::vector<OXR*> open;
    // Holds what is not yet written; writeHead may empty it along the way.
    std::string text;
    writeHead(this, out, text, version);
    OXR* n = firstChild();
    open.push_back(this);
    while (!open.empty()) {
        // A non-null `n` is a node still to be written, whose children come next. Null means that
        // the children of the top node are finished, so that node is closed. A root with children
        // A and B gives: open root, open A, close A, open B, close B, close root.
        if (n) {
            writeHead(n, out, text, version);
            open.push_back(n);
            n = n->firstChild();
            continue;
        }
        OXR* done = open.back();
        open.pop_back();
        text += " ] ";
        // Siblings are followed only below the starting node. Once that node is closed the stack
        // is empty and the loop ends, so its own siblings are not written.
        if (!open.empty()) n = done->nextSibling();
    }
    // Sends the rest, at least the last closing brackets, without flushing the stream.
    writeOut(out, text);
}
