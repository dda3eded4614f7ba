#ifndef TAVO_OXR_UNLINKED_TREEPARSER_H
#define TAVO_OXR_UNLINKED_TREEPARSER_H

#include <csetjmp>

#include "oxr/AST.h"

// Base of hand-written tree parsers: token checks that report a mismatch on
// standard error and go on, or, while guessing, jump back to guess_start
// with the value 1; and helpers that build a result tree.
class STreeParser {
public:
    STreeParser();

    virtual void mismatched_range(int lo, int hi, PCCTS_AST* t);
    virtual void missing_wildcard();
    virtual void mismatched_token(int token, PCCTS_AST* t);
    virtual void no_viable_alt(const char* rule, PCCTS_AST* t);
    // A mismatch when t is NULL or its type differs from token.
    virtual void MATCH(PCCTS_AST* t, int token);
    // A mismatch when t is NULL or its type lies outside lo..hi.
    virtual void MATCHRANGE(PCCTS_AST* t, int lo, int hi);
    // A mismatch when t is NULL.
    virtual void WILDCARD(PCCTS_AST* t);
    // "panic: <message>" on standard error, exit status 255.
    [[noreturn]] virtual void panic(const char* message);

    // Copy the state words, the guessing flag and the jump buffer.
    void save_state(STreeParser* into);
    void restore_state(STreeParser* from);

    void _mkroot(PCCTS_AST** root, PCCTS_AST** first, PCCTS_AST** last, PCCTS_AST* t);
    // Adds t to the result: the first one becomes the root's first child (or
    // the root); later ones follow the last; last ends at the chain's end.
    void _mkchild(PCCTS_AST** root, PCCTS_AST** first, PCCTS_AST** last, PCCTS_AST* t);

protected:
    // Two words of parser state that subclasses use as they like; they
    // travel with save_state and restore_state.
    int _state[2];
    // Nonzero while an alternative is being tried.
    int guessing;
    jmp_buf guess_start;
};

#endif
