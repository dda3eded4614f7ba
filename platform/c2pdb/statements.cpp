// c2pdb: statements.
#include "Parser.h"

namespace c2pdb {

// ---------------------------------------------------------------------------
// Statements

// The statements of a body: the items of a compound statement directly,
// any other statement alone; then the list's control end.
void Parser::body(CXCursor c, bfnd *parent, int list)
{
    if (clang_getCursorKind(c) == CXCursor_CompoundStmt) {
        for (CXCursor item : children(c))
            statement(item, parent, list);
    } else {
        statement(c, parent, list);
    }
    end_list(parent, list);
}

void Parser::statement(CXCursor c, bfnd *parent, int list)
{
    current_ = c;
    CXCursorKind k = clang_getCursorKind(c);
    std::vector<CXCursor> ch = children(c);
    switch (k) {
    case CXCursor_CompoundStmt: {
        bfnd *b = stmt(BASIC_BLOCK_STMT, parent, list, c);
        bfnd *saved = scope_;
        scope_ = b;
        for (CXCursor item : ch)
            statement(item, b, 1);
        end_list(b, 1);
        scope_ = saved;
        return;
    }
    case CXCursor_DeclStmt:
        // One declaration: its names start where they are written.
        declarations(ch, parent, list, true);
        return;
    case CXCursor_IfStmt: {
        bfnd *s = stmt(IF_STMT, parent, list, c);
        if (ch.size() < 2)
            unsupported("this if statement", c);
        s->expr[0] = statement_expression(ch[0]);
        body(ch[1], s, 1);
        if (ch.size() > 2)
            body(ch[2], s, 2);
        return;
    }
    case CXCursor_WhileStmt: {
        bfnd *s = stmt(WHILE_STMT, parent, list, c);
        s->expr[0] = statement_expression(ch.at(0));
        body(ch.at(1), s, 1);
        return;
    }
    case CXCursor_DoStmt: {
        bfnd *s = stmt(DO_WHILE_STMT, parent, list, c);
        s->expr[0] = statement_expression(ch.at(1));
        body(ch.at(0), s, 1);
        return;
    }
    case CXCursor_SwitchStmt: {
        bfnd *s = stmt(SWITCH_STMT, parent, list, c);
        s->expr[0] = statement_expression(ch.at(0));
        body(ch.at(1), s, 1);
        return;
    }
    case CXCursor_ForStmt: {
        // Which parts are present shows from the two ';' and the ')' of
        // the header.
        std::vector<Token> toks = tokens(c);
        unsigned mark[3] = {0, 0, 0};
        int depth = 0, found = 0;
        for (const Token &t : toks) {
            if (t.text == "(" && depth++ == 0)
                continue;
            if (t.text == ")" && --depth == 0 && found == 2) {
                mark[found++] = t.start;
                break;
            }
            if (t.text == ";" && depth == 1 && found < 2)
                mark[found++] = t.start;
        }
        if (found < 3)
            unsupported("this for statement", c);
        CXCursor init = clang_getNullCursor(), cond = clang_getNullCursor(), step = clang_getNullCursor(),
                 loop = clang_getNullCursor();
        for (CXCursor x : ch) {
            unsigned st = start_offset(x);
            if (st < mark[0])
                init = x;
            else if (st < mark[1])
                cond = x;
            else if (st < mark[2])
                step = x;
            else
                loop = x;
        }
        if (clang_Cursor_isNull(loop))
            unsupported("this for statement", c);
        bfnd *where = parent;
        int where_list = list;
        bfnd *saved = scope_;
        if (!clang_Cursor_isNull(init) && clang_getCursorKind(init) == CXCursor_DeclStmt) {
            // A declaration in the header: the loop goes into a block that
            // holds the declaration.
            bfnd *b = stmt(BASIC_BLOCK_STMT, parent, list, c);
            scope_ = b;
            declarations(children(init), b, 1, true);
            where = b;
            where_list = 1;
            init = clang_getNullCursor();
        }
        bfnd *s = stmt(FOR_STMT, where, where_list, c);
        if (!clang_Cursor_isNull(init))
            s->expr[0] = statement_expression(init);
        if (!clang_Cursor_isNull(cond))
            s->expr[1] = statement_expression(cond);
        if (!clang_Cursor_isNull(step))
            s->expr[2] = statement_expression(step);
        body(loop, s, 1);
        if (where != parent)
            end_list(where, 1);
        scope_ = saved;
        return;
    }
    case CXCursor_CaseStmt: {
        if (ch.size() == 3)
            unsupported("a case range", c);
        bfnd *s = stmt(CASE_OPTION_STMT, parent, list, c);
        s->expr[0] = statement_expression(ch.at(0));
        if (ch.size() > 1)
            statement(ch[1], parent, list);
        return;
    }
    case CXCursor_DefaultStmt:
        stmt(DEFAULT_STMT, parent, list, c);
        if (!ch.empty())
            statement(ch[0], parent, list);
        return;
    case CXCursor_BreakStmt:
        stmt(BREAK_STMT, parent, list, c);
        return;
    case CXCursor_ContinueStmt:
        stmt(C_CONTINUE_STMT, parent, list, c);
        return;
    case CXCursor_ReturnStmt: {
        bfnd *s = stmt(C_RETURN_STMT, parent, list, c);
        if (!ch.empty()) {
            llnd *v = statement_expression(ch[0], C_RETURN_STMT);
            s->expr[0] = elist({v}, v->type);
        }
        return;
    }
    case CXCursor_NullStmt:
        stmt(C_EXP_STMT, parent, list, c);
        return;
    case CXCursor_LabelStmt:
    case CXCursor_GotoStmt: {
        CXCursor target = k == CXCursor_LabelStmt ? c : clang_getCursorReferenced(ch.at(0));
        std::string key = decl_key(target);
        Label *l;
        auto it = labels_.find(key);
        if (it != labels_.end()) {
            l = it->second;
        } else {
            l = (Label *)newNode(LABEL_NODE_KIND);
            l->number = l->id;
            l->symbol = symbol(LABEL_VAR_SYMB, str(clang_getCursorSpelling(target)), nullptr, function_);
            remember(labels_, key, l);
        }
        bfnd *s = stmt(k == CXCursor_LabelStmt ? LABEL_STMT : GOTO_STMT, parent, list, c);
        s->label_use = l;
        if (k == CXCursor_LabelStmt) {
            l->statement = s;
            if (!ch.empty())
                statement(ch[0], parent, list);
        }
        return;
    }
    default:
        if (clang_isExpression(k)) {
            bfnd *s = stmt(C_EXP_STMT, parent, list, c);
            s->expr[0] = statement_expression(c, C_EXP_STMT);
            return;
        }
        if (clang_isDeclaration(k)) {
            declarations({c}, parent, list);
            return;
        }
        unsupported("the statement kind " + str(clang_getCursorKindSpelling(k)), c);
    }
}

} // namespace c2pdb
