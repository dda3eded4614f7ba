// Tree matching: structural matches, the resumable preorder search and the
// template scanner of PCCTS_AST.
#include <cctype>
#include "lib/RunFailure.h"
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "oxr/AST.h"

namespace {

// The codes 1 to 7 are also indices into scan_token_tbl, so the two must keep the same order.
enum {
    SCAN_EOF = -1,
    SCAN_LPAREN = 1,
    SCAN_RPAREN = 2,
    SCAN_PERCENT = 3,
    SCAN_INT = 4,
    SCAN_COLON = 5,
    SCAN_POUND = 6,
    SCAN_PERIOD = 7
};

// Longest number a template may hold.
constexpr int SCAN_MAX_DIGITS = 44;

// Search stack of ast_find_all: it grows downwards from its top.
constexpr int FIND_STACK_SIZE = 400;
// The stack is shared by all searches and holds state between calls of ast_find_all. Starting a
// new search resets it, so an unfinished one cannot be resumed afterwards.
PCCTS_AST* find_stack[FIND_STACK_SIZE];
int find_sp = FIND_STACK_SIZE;

} // namespace

// One template element, linked like a tree node: right is the next sibling and down the first
// child. A token of 0 matches any node type, and a label of 0 means unlabelled.
struct _scanast {
    _scanast* right;
    _scanast* down;
    int token;
    int label;
};

// c is the one character of lookahead, and p points behind it. text holds the digits of the latest
// number only, so its value must be read before another number is scanned.
struct stringlexer {
    int c;
    const char* input;
    const char* p;
    char text[SCAN_MAX_DIGITS + 1];
};

struct stringparser {
    int token;
    stringlexer* lexer;
    int num_labels;
};

const char* PCCTS_AST::scan_token_tbl[] = {"invalid", "LPAREN", "RPAREN", "PERCENT",
                                           "INT",     "COLON",  "POUND",  "PERIOD"};

// ---------------------------------------------------------------------------
// Matching

int PCCTS_AST::match(PCCTS_AST* pattern) {
    // A node with children passes its pattern's first child on here, so it fails when the pattern
    // has none at that place. match_partial accepts that case, because a NULL pattern matches
    // there.
    if (!pattern) return 0;
    PCCTS_AST* sib = this;
    PCCTS_AST* t = pattern;
    for (; sib && t; sib = sib->nextSibling(), t = t->nextSibling()) {
        if (sib->type() != t->type()) return 0;
        if (PCCTS_AST* child = sib->firstChild())
            if (!child->match(t->firstChild())) return 0;
    }
    return 1;
}

int PCCTS_AST::match_partial(PCCTS_AST* tree, PCCTS_AST* pattern) {
    if (!pattern) return 1;
    if (!tree) return 0;
    for (; tree && pattern; tree = tree->nextSibling(), pattern = pattern->nextSibling()) {
        if (tree->type() != pattern->type()) return 0;
        if (tree->firstChild())
            if (!match_partial(tree->firstChild(), pattern->firstChild())) return 0;
    }
    return 1;
}

// ---------------------------------------------------------------------------
// Search

void PCCTS_AST::_push(PCCTS_AST** stack, int* sp, PCCTS_AST* e) {
    // The stack pointer starts at 400 and is lowered before the store, so the first entry lands in
    // slot 399 and 0 means full.
    if (*sp <= 0) panic("stack overflow");
    stack[--(*sp)] = e;
}

PCCTS_AST* PCCTS_AST::_pop(PCCTS_AST** stack, int* sp) {
    if (*sp >= FIND_STACK_SIZE) panic("stack underflow");
    return stack[(*sp)++];
}

PCCTS_AST* PCCTS_AST::ast_find_all(PCCTS_AST* pattern, PCCTS_AST** cursor) {
    if (!cursor || !*cursor) return nullptr;
    if (!pattern) {
        *cursor = nullptr;
        return nullptr;
    }
    PCCTS_AST* sib;
    // A cursor equal to this node starts a new search; any other non-NULL value resumes one and
    // relies on the stack as the previous call left it.
    if (*cursor == this) {
        find_sp = FIND_STACK_SIZE;
        _push(find_stack, &find_sp, nullptr); // end mark
        sib = this;
    } else {
        sib = *cursor;
    }
    for (;;) {
        if (!sib) {
            // A finished sibling chain goes on with the latest postponed sibling. Popping the NULL
            // end mark means that nothing is left.
            sib = _pop(find_stack, &find_sp);
            if (!sib) {
                *cursor = nullptr;
                return nullptr;
            }
        }
        if (sib->type() == pattern->type() && match_partial(sib, pattern)) break;
        if (PCCTS_AST* child = sib->firstChild()) {
            // The sibling is postponed while the children are visited, giving preorder. For a root
            // with children B and C, where B has child D, C is pushed at B and popped after D.
            if (sib->nextSibling()) _push(find_stack, &find_sp, sib->nextSibling());
            sib = child;
        } else {
            sib = sib->nextSibling();
        }
    }
    // Go on inside and after the match, so that nested matches are found.
    if (PCCTS_AST* child = sib->firstChild()) {
        if (sib->nextSibling()) _push(find_stack, &find_sp, sib->nextSibling());
        *cursor = child;
    } else if (sib->nextSibling()) {
        *cursor = sib->nextSibling();
    } else {
        *cursor = _pop(find_stack, &find_sp);
    }
    return sib;
}

// ---------------------------------------------------------------------------
// Template scanner

int PCCTS_AST::ast_scan(const char* templ, ...) {
    // n is the number of labelled elements in the template, and exactly that many PCCTS_AST**
    // arguments are read from the call.
    int n = 0;
    _scanast* t = stringparser_parse_scanast(templ, &n);
    PCCTS_AST*** labels = nullptr;
    if (n > 0) {
        labels = static_cast<PCCTS_AST***>(calloc(static_cast<size_t>(n), sizeof(PCCTS_AST**)));
        if (!labels) panic("scan: out of memory");
        va_list ap;
        va_start(ap, templ);
        for (int i = 0; i < n; i++) {
            labels[i] = va_arg(ap, PCCTS_AST**);
            // Clearing the outputs first leaves NULL for each label the match does not reach.
            if (labels[i]) *labels[i] = nullptr;
        }
        va_end(ap);
    }
    int found = 0;
    // The match result is not used: the caller gets the number of labels set, which includes those
    // set before a mismatch. For "#(7 %1:8 %2:.)" on a node of type 7 with children 8 and 9 it is
    // 2.
    scanmatch(t, labels, &found);
    scanast_free(t);
    free(labels);
    return found;
}

int PCCTS_AST::scanmatch(_scanast* t, PCCTS_AST*** labels, int* n) {
    PCCTS_AST* sib = this;
    for (; t && sib; t = t->right, sib = sib->nextSibling()) {
        if (t->token != 0 && t->token != sib->type()) return 0;
        if (t->label) {
            if (!labels) panic("label found in template, but no array of labels");
            // The parser has checked that the label is one of 1..n.
            if (labels[t->label - 1]) *labels[t->label - 1] = sib;
            (*n)++;
        }
        // Below a wildcard the template's children are not compared, so labels there stay unset.
        if (t->down && t->token != 0) {
            PCCTS_AST* child = sib->firstChild();
            if (!child || !child->scanmatch(t->down, labels, n)) return 0;
        }
    }
    return 1;
}

void PCCTS_AST::scanast_free(_scanast* t) {
    while (t) {
        // Recursion follows down only and the loop follows right, so the depth is the template's
        // nesting and not its length.
        scanast_free(t->down);
        _scanast* next = t->right;
        free(t);
        t = next;
    }
}

_scanast* PCCTS_AST::new_scanast(int token) {
    // calloc leaves both links NULL and the label 0, which the parser and scanmatch rely on.
    auto* p = static_cast<_scanast*>(calloc(1, sizeof(_scanast)));
    if (!p) {
        fprintf(stderr, "out of mem\n");
        failRun();
    }
    p->token = token;
    return p;
}

_scanast* PCCTS_AST::stringparser_parse_scanast(const char* templ, int* num_labels) {
    stringlexer lex;
    stringparser parser;
    stringlexer_init(&lex, templ ? templ : "");
    stringparser_init(&parser, &lex);
    _scanast* t = stringparser_parse_element(&parser);
    *num_labels = parser.num_labels;
    // Labels must number 1..n; any other label would address no argument.
    std::vector<_scanast*> pending{t};
    // The check waits for the whole template because num_labels is final only then; this allows
    // labels in any order, such as %2 before %1.
    while (!pending.empty()) {
        _scanast* q = pending.back();
        pending.pop_back();
        for (; q; q = q->right) {
            if (q->label > parser.num_labels) panic("bad label in scan()");
            if (q->down) pending.push_back(q->down);
        }
    }
    return t;
}

void PCCTS_AST::stringparser_init(stringparser* parser, stringlexer* input) {
    parser->lexer = input;
    parser->token = stringscan_gettok(input);
    parser->num_labels = 0;
}

void PCCTS_AST::stringparser_match(stringparser* parser, int token) {
    // Only checks the current token; the caller fetches the next one itself.
    if (parser->token != token) panic("bad tree in scan()");
}

// Value of the current number token; a number beyond the int range is
// held at INT_MAX.
static int scan_number(const stringlexer* lex) {
    errno = 0;
    long v = strtol(lex->text, nullptr, 10);
    // 2147483648 becomes 2147483647. Both tests are needed, since where long is wider than int
    // such a value raises no ERANGE.
    if (errno == ERANGE || v > INT_MAX) return INT_MAX;
    return static_cast<int>(v);
}

_scanast* PCCTS_AST::stringparser_parse_tree(stringparser* parser) {
    stringparser_match(parser, SCAN_POUND);
    parser->token = stringscan_gettok(parser->lexer);
    stringparser_match(parser, SCAN_LPAREN);
    parser->token = stringscan_gettok(parser->lexer);
    _scanast* root = stringparser_parse_element(parser);
    _scanast* last = nullptr;
    // The first child hangs on root's down and later ones on their left neighbour's right: "#(1 2
    // 3)" gives 1 with down 2, and 2 with right 3. A missing ")" does not loop forever, because
    // parse_element panics on the end of the string.
    while (parser->token != SCAN_RPAREN) {
        _scanast* child = stringparser_parse_element(parser);
        if (last)
            last->right = child;
        else
            root->down = child;
        last = child;
    }
    parser->token = stringscan_gettok(parser->lexer);
    return root;
}

_scanast* PCCTS_AST::stringparser_parse_element(stringparser* parser) {
    stringlexer* lex = parser->lexer;
    switch (parser->token) {
        case SCAN_POUND:
            return stringparser_parse_tree(parser);
        case SCAN_INT: {
            // The number is converted before the next token is fetched, since that may overwrite
            // the text buffer. A literal 0 gives the same wildcard as a period.
            _scanast* t = new_scanast(scan_number(lex));
            parser->token = stringscan_gettok(lex);
            return t;
        }
        case SCAN_PERIOD: {
            _scanast* t = new_scanast(0);
            parser->token = stringscan_gettok(lex);
            return t;
        }
        case SCAN_PERCENT: {
            parser->token = stringscan_gettok(lex);
            stringparser_match(parser, SCAN_INT);
            int label = scan_number(lex);
            if (label == 0) panic("%%0 is an invalid label");
            parser->token = stringscan_gettok(lex);
            stringparser_match(parser, SCAN_COLON);
            parser->token = stringscan_gettok(lex);
            _scanast* t = nullptr;
            if (parser->token == SCAN_INT)
                t = new_scanast(scan_number(lex));
            else if (parser->token == SCAN_PERIOD)
                t = new_scanast(0);
            else
                panic("can only label tokens");
            t->label = label;
            // Counts labelled elements, not the highest label number.
            parser->num_labels++;
            parser->token = stringscan_gettok(lex);
            return t;
        }
        default: {
            char text[100];
            snprintf(text, sizeof text, "mismatch token in scan(): %s", scan_token_str(parser->token));
            panic(text);
        }
    }
    return nullptr; // not reached: panic ends the run
}

void PCCTS_AST::stringlexer_init(stringlexer* scanner, const char* input) {
    scanner->text[0] = '\0';
    scanner->input = input;
    scanner->p = input;
    stringscan_advance(scanner);
}

void PCCTS_AST::stringscan_advance(stringlexer* scanner) {
    // p stays on the terminator, so further calls keep giving SCAN_EOF without reading past the
    // string.
    if (*scanner->p == '\0')
        scanner->c = SCAN_EOF;
    else
        scanner->c = static_cast<unsigned char>(*scanner->p++);
}

int PCCTS_AST::stringscan_gettok(stringlexer* scanner) {
    while (scanner->c != SCAN_EOF && isspace(scanner->c)) stringscan_advance(scanner);
    if (scanner->c != SCAN_EOF && isdigit(scanner->c)) {
        int n = 0;
        while (scanner->c != SCAN_EOF && isdigit(scanner->c)) {
            // Tested before the store, so at most 44 digits are written and the last of the 45
            // bytes is left for the terminator.
            if (n == SCAN_MAX_DIGITS) panic("number too long in scan()");
            scanner->text[n++] = static_cast<char>(scanner->c);
            stringscan_advance(scanner);
        }
        scanner->text[n] = '\0';
        return SCAN_INT;
    }
    int c = scanner->c;
    int token = SCAN_EOF;
    switch (c) {
        case SCAN_EOF:
            return SCAN_EOF;
        case '(':
            token = SCAN_LPAREN;
            break;
        case ')':
            token = SCAN_RPAREN;
            break;
        case '%':
            token = SCAN_PERCENT;
            break;
        case ':':
            token = SCAN_COLON;
            break;
        case '#':
            token = SCAN_POUND;
            break;
        case '.':
            token = SCAN_PERIOD;
            break;
        default: {
            char text[40];
            snprintf(text, sizeof text, "invalid char in scan: '%c'", c);
            panic(text);
        }
    }
    // Moves past the one-character token so that the lookahead is ready for the next call; the
    // number branch has already done this in its loop.
    stringscan_advance(scanner);
    return token;
}

const char* PCCTS_AST::scan_token_str(int token) {
    if (token >= 1 && token <= 7) return scan_token_tbl[token];
    if (token == SCAN_EOF) return "<end-of-string>";
    return "<invalid-token>";
}
