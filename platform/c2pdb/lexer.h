// c2pdb: the tokens of plain C text, cut without asking the compiler.
#ifndef TAVO_C2PDB_LEXER_H
#define TAVO_C2PDB_LEXER_H

#include <stddef.h>

#include <vector>

namespace c2pdb {

// A token of the text: [start, end), and whether a line ends between it and
// the token before.
struct PlainToken {
    unsigned start, end;
    bool after_line_end;
};

// The tokens of C text, as the compiler's raw lexer (clang_tokenize) cuts
// them; false for text that holds anything but the plain forms (comments, line continuations, digraphs, trigraphs, characters
// outside ASCII, unterminated literals, ...), which the compiler is left to
// cut.
bool lex_plain_c(const char* text, size_t size, std::vector<PlainToken>& out);

} // namespace c2pdb

#endif
