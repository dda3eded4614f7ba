/*
 * Token checks for walking a PCCTS_AST, and helpers that chain nodes into a result tree. A check
 * returns on a match; on a mismatch it jumps to guess_start while guessing is nonzero, else it
 * calls the fitting virtual report and returns, so the walk goes on. A subclass must therefore
 * fill guess_start with setjmp before a check can fail with guessing set.
 */
#include "oxr/unlinked/TreeParser.h"
#include "lib/RunFailure.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

STreeParser::STreeParser() : _state{0, 0}, guessing(0) { memset(&guess_start, 0, sizeof guess_start); }

void STreeParser::mismatched_range(int lo, int hi, PCCTS_AST* t) {
    if (t)
        fprintf(stderr, "parse error: expected token range %d..%d found token %d\n", lo, hi, t->type());
    else
        fprintf(stderr, "parse error: expected token range %d..%d found NULL tree\n", lo, hi);
}

void STreeParser::missing_wildcard() {
    fprintf(stderr, "parse error: expected any token/tree found found NULL tree\n");
}

void STreeParser::mismatched_token(int token, PCCTS_AST* t) {
    if (t)
        fprintf(stderr, "parse error: expected token %d found token %d\n", token, t->type());
    else
        fprintf(stderr, "parse error: expected token %d found NULL tree\n", token);
}

void STreeParser::no_viable_alt(const char* rule, PCCTS_AST* t) {
    if (t)
        fprintf(stderr, "parse error: in rule %s, no viable alternative for tree\n", rule);
    else
        fprintf(stderr, "parse error: in rule %s, no viable alternative for NULL tree\n", rule);
}

void STreeParser::MATCH(PCCTS_AST* t, int token) {
    if (t && t->type() == token) return;
    // The jump comes before the report, so a failed guess prints nothing. The frame that called
    // setjmp must still be active.
    if (guessing) longjmp(guess_start, 1);
    mismatched_token(token, t);
}

void STreeParser::MATCHRANGE(PCCTS_AST* t, int lo, int hi) {
    // Both ends belong to the range: 30..40 accepts 30 and 40.
    if (t && t->type() >= lo && t->type() <= hi) return;
    if (guessing) longjmp(guess_start, 1);
    mismatched_range(lo, hi, t);
}

void STreeParser::WILDCARD(PCCTS_AST* t) {
    if (t) return;
    if (guessing) longjmp(guess_start, 1);
    missing_wildcard();
}

void STreeParser::panic(const char* message) {
    fprintf(stderr, "panic: %s\n", message);
    failRun();
}

void STreeParser::save_state(STreeParser* into) {
    into->_state[0] = _state[0];
    into->_state[1] = _state[1];
    into->guessing = guessing;
    // A jmp_buf is an array type and cannot be assigned, hence memcpy. The copy still leads to the
    // frame that called setjmp.
    memcpy(&into->guess_start, &guess_start, sizeof guess_start);
}

void STreeParser::restore_state(STreeParser* from) {
    _state[0] = from->_state[0];
    _state[1] = from->_state[1];
    guessing = from->guessing;
    memcpy(&guess_start, &from->guess_start, sizeof guess_start);
}

// Leaves first and last alone; _mkchild needs *first to be null to hang its first node under this
// root.
void STreeParser::_mkroot(PCCTS_AST** root, PCCTS_AST**, PCCTS_AST**, PCCTS_AST* t) { *root = t; }

void STreeParser::_mkchild(PCCTS_AST** root, PCCTS_AST** first, PCCTS_AST** last, PCCTS_AST* t) {
    // The loop at the end moves last past siblings that t brought along, so the next node is
    // linked after them instead of cutting them off.
    if (!*first) {
        *first = t;
        *last = t;
        // Without a root, t becomes the root and later nodes become its siblings, not its
        // children.
        if (*root)
            (*root)->setFirstChild(t);
        else
            *root = t;
    } else if (*last) {
        (*last)->setNextSibling(t);
        *last = t;
    }
    while (*last && (*last)->nextSibling()) *last = (*last)->nextSibling();
}
