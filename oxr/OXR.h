#ifndef TAVO_OXR_OXR_H
#define TAVO_OXR_OXR_H

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "oxr/AST.h"
#include "lib/OXRList.h"
#include "lib/OXRString.h"

// One named text attribute of a tree node: the string itself is the name.
class Attr : public OXRString {
public:
    Attr(const char* name, const char* value);
    Attr(const char* name, double value); // "%.15e"
    Attr(const char* name, int value); // "%d"
    Attr(const Attr& other) = default;
    ~Attr() override {}

    int isA() const override { return ISA_ATTR; }
    Object* copy() const override { return new Attr(*this); }
    OXRString& getValue() { return value; }
    const OXRString& getValue() const { return value; }

private:
    OXRString value;
};

// The attributes of one node in the order they were last set; owning.
// Names compare exactly and the first match counts.
class AttrSystem : public OXRList {
public:
    AttrSystem() : OXRList(LIST_OWNS_ELEMENTS) {}
    AttrSystem(const AttrSystem& other) : OXRList(other) {}
    Object* copy() const override { return new AttrSystem(*this); }

    // Replaces an attribute of the same name; the new one goes to the end.
    void addAttr(const char* name, const char* value);
    void addAttr(const char* name, int value);
    void addAttr(const char* name, double value);
    // 1 when present. With take nonzero the attribute is unlinked and handed
    // to the caller undeleted.
    int exist(const char* name, int take);
    // Unlinks and deletes the first attribute of that name.
    void remove(const char* name);
    // 1 and the value (atoi, atof or the text) when present, else 0 with the
    // output untouched. take as for exist.
    int get(const char* name, int* out, int take);
    int get(const char* name, double* out, int take);
    int get(const char* name, const char** out, int take);
    // The first attribute of that name, or NULL; take as for exist.
    Attr* getAttr(const char* name, int take);
    // addAttr of each (name, text) in order, in time linear in their number
    // and the list's length: a reader may meet any number of attributes.
    void addAttrs(const std::vector<std::pair<std::string, std::string>>& attrs);

private:
    void put(Attr* a);
};

// Node type codes. 0, 22 and 57 have no name.
enum OXRNodeType {
    ROOT_T = 1,
    FUNC_DEF_T = 2,
    POST_LOOP_T = 3,
    PRE_LOOP_T = 4,
    FOR_LOOP_T = 5,
    BLOCK_T = 6,
    IF_T = 7,
    CALL_T = 8,
    RETURN_T = 9,
    ASSGN_T = 10,
    GOTO_T = 11,
    LABEL_T = 12,
    SWITCH_T = 13,
    CASE_T = 14,
    DEFAULT_T = 15,
    BREAK_T = 16,
    LIST_T = 17,
    ADD_T = 18,
    SUB_T = 19,
    MUL_T = 20,
    DIV_T = 21,
    MINUS_T = 23,
    LT_T = 24,
    GT_T = 25,
    LE_T = 26,
    GE_T = 27,
    EQ_T = 28,
    NQ_T = 29,
    NOT_T = 30,
    FUNC_T = 31,
    VAR_T = 32,
    IVAR_T = 33,
    CONST_T = 34,
    ICONST_T = 35,
    VAL_T = 36,
    HESS_T = 37,
    GRAD_T = 38,
    TAYLOR_T = 39,
    LOC_HESS_T = 40,
    LOC_GRAD_T = 41,
    LOC_TAYLOR_T = 42,
    STMTS_T = 43,
    NAME_T = 44,
    BIND_T = 45,
    INTRINSIC_T = 46,
    TYPECONV_T = 47,
    LOC_T = 48,
    DERIV_T = 49,
    DECL_T = 50,
    STMT_T = 51,
    OP_T = 52,
    TYPES_T = 53,
    SYMBS_T = 54,
    LOAD_T = 55,
    STORE_T = 56,
    ARRAY_T = 58
};

// The name of a code, "INVALID_T" for a code without one (static text).
const char* type2Name(int code);
// The code of a name (exact, case-sensitive), 0 for any other text.
int name2Type(const char* name);

// Whether an attribute of that name can be written in the text form and
// read back under the same name: the reader splits an attribute at its
// first "=" and ends it at the first " +]".
bool isWritableAttrName(const char* name);

// Attribute names; each text is the constant's own name.
extern const char* const NAME_A;
extern const char* const VALUE_A;
extern const char* const CONST_A;
extern const char* const ICONST_A;
extern const char* const VARS_A;
extern const char* const TYPE_A;
extern const char* const ARITY_A;
extern const char* const NO_SIDE_EFFECT_A;
extern const char* const LINK_A;
extern const char* const REFERENCE_A;
extern const char* const A_VALUE;
extern const char* const A_ACTIVE;
extern const char* const A_GRAD;
extern const char* const A_HESS;
extern const char* const A_TAYLOR;

// Node of the intermediate form: a type code, 32 flag bits, named text
// attributes, child/sibling links and a client hook. A node owns its
// attributes only: never its children, siblings or hook.
class OXR : public ASTObject {
public:
    explicit OXR(int type = 0, void* hook = nullptr);
    // Shares the links of `other` (the pointers) and copies its attributes.
    OXR(const OXR& other);
    OXR& operator=(const OXR&) = delete;
    ~OXR() override;

    int isA() const override { return ISA_OXR; }
    // As the copy constructor: the copy shares children and right siblings.
    Object* copy() const override { return new OXR(*this); }
    OXR* nextSibling() override { return next; }
    OXR* firstChild() override { return child; }
    // The links hold OXR nodes; other tree nodes must not be linked in.
    void setNextSibling(PCCTS_AST* n) override { next = static_cast<OXR*>(n); }
    void setFirstChild(PCCTS_AST* n) override { child = static_cast<OXR*>(n); }
    int type() override { return nodeType; }
    void setType(int t) override { nodeType = t; }
    // As copy(), then both links cleared.
    OXR* shallowCopy() override;
    OXR* deepCopy() override { return static_cast<OXR*>(PCCTS_AST::deepCopy()); }
    OXR* deepCopyBushy() override { return static_cast<OXR*>(PCCTS_AST::deepCopyBushy()); }
    OXR* tail() override { return static_cast<OXR*>(PCCTS_AST::tail()); }
    OXR* bottom() override { return static_cast<OXR*>(PCCTS_AST::bottom()); }
    OXR* sibling_index(int i) override { return static_cast<OXR*>(PCCTS_AST::sibling_index(i)); }
    void printNode(FILE*) override {}
    [[noreturn]] void panic(const char* message) override;

    // Operands: ASSGN_T: first and second child; INTRINSIC_T: the second
    // child and the first child of the third. NULL otherwise or when missing.
    OXR* lhs();
    OXR* rhs();
    // 1 for types 18 to 23.
    int isArithOp();
    // 0 for arithmetic operators, ASSGN_T and VAL_T; 1 otherwise.
    int isConstNode();
    // This node takes the place of `other`: it takes over all of other's
    // fields and its attribute list (other is left without one), and the
    // chain starting at other ends in this node's former right siblings.
    // This node's former attributes are freed. Nothing for NULL.
    void replaceTree(OXR* other);

    // The value text, NULL when absent.
    const char* getAttr(const char* name) const;
    // 1 and the value when present, else 0 with the output untouched.
    int getAttr(const char* name, int* out) const;
    int getAttr(const char* name, double* out) const;
    int getAttr(const char* name, const char** out) const;
    int getAttr(const char* name, char** out) const;
    // Sets the attribute; one of the same name is replaced and the new
    // one goes to the end of the list.
    void addAttr(const char* name, int value);
    void addAttr(const char* name, double value);
    void addAttr(const char* name, const char* value);
    void addAttr(const char* name, const OXRString& value) { addAttr(name, static_cast<const char*>(value)); }
    // AttrSystem::addAttrs on this node's list.
    void addAttrs(const std::vector<std::pair<std::string, std::string>>& attrs);
    // Value := old value, separator (unless 0), text; plain text when absent.
    void appendAttr(const char* name, const char* text, char separator);
    void removeAttr(const char* name);
    // Empties the list; the list itself stays.
    void removeAllAttrs();
    int isAttr(const char* name) const;
    // A new iterator over the Attr objects in order, which the caller
    // deletes; NULL when the node never had an attribute.
    ContainerIterator* initAttrIterator() const;
    AttrSystem* getAttrSystem() const { return attrs; }

    void* getHook() const { return hook; }
    void setHook(void* h) { hook = h; }
    // Bits 0 to 31; other indices are ignored (getFlag gives 0).
    void setFlag(int i);
    void clearFlag(int i);
    // The flag word masked with bit i: nonzero when set.
    int getFlag(int i) const;
    void clearAllFlags() { flags = 0; }

    // Writes this node and its subtree (not its right siblings) in the OXR
    // text format; version 13 and above end each node's head with a line.
    void OXR2Text(std::ostream& out, int version);

private:
    AttrSystem& attrList();

    OXR* next;
    OXR* child;
    int nodeType;
    uint32_t flags;
    AttrSystem* attrs;
    void* hook;
};

#endif
