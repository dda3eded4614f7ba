#ifndef TAVO_OXR_AST_H
#define TAVO_OXR_AST_H

#include <cstdio>

#include "lib/Object.h"

// Template tree and template scanner of ast_scan (oxr/TreeMatch.cpp).
struct _scanast;
struct stringparser;
struct stringlexer;

// Abstract child/sibling tree: the children of a node are the chain that
// starts at its first child. The node class of the intermediate form (OXR)
// sits on it; the operations here work through the link accessors only.
class PCCTS_AST : public Object {
public:
    // Copy of this node, its subtree and its right siblings.
    virtual PCCTS_AST* deepCopyBushy();
    virtual PCCTS_AST* nextSibling() = 0;
    virtual PCCTS_AST* firstChild() = 0;
    virtual void setNextSibling(PCCTS_AST* n) = 0;
    virtual void setFirstChild(PCCTS_AST* n) = 0;
    virtual int type() { return 0; }
    virtual void setType(int) {}
    // A lone copy of this node; NULL here.
    virtual PCCTS_AST* shallowCopy() { return nullptr; }
    // Copy of this node and its subtree, without its right siblings.
    virtual PCCTS_AST* deepCopy();
    // Appends c (with its right siblings) to the children; nothing for NULL.
    virtual void addChild(PCCTS_AST* c);
    virtual void printNode(FILE*) {}
    // Bracket dump of this node and its right siblings.
    virtual void lisp(FILE* f);
    // Resumable preorder search of this node, its subtree, its right
    // siblings and their subtrees for nodes that match the pattern partially
    // (see match_partial). Start with *cursor set to this node; each call
    // gives the next match, then NULL with *cursor NULL. One search at a
    // time in the whole program.
    virtual PCCTS_AST* ast_find_all(PCCTS_AST* pattern, PCCTS_AST** cursor);
    // 1 when this chain matches the pattern chain by node types, as far as
    // the shorter chain goes; where a tree node has children the pattern
    // node must have matching ones. 0 for a NULL pattern.
    virtual int match(PCCTS_AST* pattern);
    // Splices the chain b right after this node; nothing for NULL.
    virtual void insert_after(PCCTS_AST* b);
    // Links b after the last node of this node's chain.
    virtual void append(PCCTS_AST* b);
    virtual PCCTS_AST* tail();
    virtual PCCTS_AST* bottom();
    // Frees this node, its subtree and everything to its right.
    virtual void tfree();
    virtual int nsiblings();
    // The i-th node of the chain, 1 being this node; NULL past the end.
    virtual PCCTS_AST* sibling_index(int i);
    // "PCCTS_AST: <message>" on standard error, exit status 1.
    [[noreturn]] virtual void panic(const char* message);

    // make(root, c1, c2, ..., NULL): links the chains c1, c2, ... one after
    // the other; with root NULL returns the first chain, else makes it the
    // children of root and returns root. NULL, changing nothing, when root
    // already has children. The arguments after root are node pointers.
    static PCCTS_AST* make(PCCTS_AST* root, ...);
    // Removes the nodes strictly between first and last from their chain and
    // returns them as a chain; NULL, changing nothing, when last does not
    // follow first or either is NULL.
    static PCCTS_AST* cut_between(PCCTS_AST* first, PCCTS_AST* last);

    // As match, but a NULL pattern (also a missing pattern child) matches
    // anything; 0 for a NULL tree.
    int match_partial(PCCTS_AST* tree, PCCTS_AST* pattern);
    // Matches this tree against a template text such as "#( 10 %1:32 . )"
    // (numbers are node types, "." any node, "%n:" labels a node) and stores
    // the labelled nodes through the further arguments, one PCCTS_AST** per
    // label in label order, each set to NULL first. Returns the number of
    // labelled nodes stored. A malformed template ends the run via panic.
    int ast_scan(const char* templ, ...);

    // Names of the template tokens, for messages.
    static const char* scan_token_tbl[];

protected:
    void _push(PCCTS_AST** stack, int* sp, PCCTS_AST* e);
    PCCTS_AST* _pop(PCCTS_AST** stack, int* sp);
    int scanmatch(_scanast* t, PCCTS_AST*** labels, int* n);
    void scanast_free(_scanast* t);
    _scanast* new_scanast(int token);
    _scanast* stringparser_parse_scanast(const char* templ, int* num_labels);
    void stringparser_init(stringparser* parser, stringlexer* input);
    void stringparser_match(stringparser* parser, int token);
    _scanast* stringparser_parse_tree(stringparser* parser);
    _scanast* stringparser_parse_element(stringparser* parser);
    void stringlexer_init(stringlexer* scanner, const char* input);
    void stringscan_advance(stringlexer* scanner);
    int stringscan_gettok(stringlexer* scanner);
    const char* scan_token_str(int token);
};

// A tree node that containers compare by its type code.
class ASTObject : public PCCTS_AST {
public:
    int hashValue() const override;
    int isEquiv(const Object* other) const override;

    // c becomes the first child; the former children follow c's chain.
    void insertFirstChild(PCCTS_AST* c);
    // As addChild.
    void addLastChild(PCCTS_AST* c);
    // Unlinks c from the children (c keeps its subtree, loses its right
    // siblings); nothing when c is NULL or not a child.
    void detachChild(PCCTS_AST* c);
};

#endif
