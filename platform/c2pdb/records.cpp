// c2pdb: making database records and linking statements.
#include "Parser.h"

namespace c2pdb {

// ---------------------------------------------------------------------------
// Records

bfnd *Parser::stmt(int variant, bfnd *parent, int list, CXCursor where)
{
    bfnd *s = (bfnd *)newNode(variant);
    if (!clang_Cursor_isNull(where))
        s->line = line_of(where);
    if (parent != nullptr)
        append(parent, list, s);
    return s;
}

// Appends s to child list 1 or 2 of parent and makes parent its control
// parent (the database's own list operation).
void Parser::append(bfnd *parent, int list, bfnd *s)
{
    blob **head = list == 1 ? &parent->child_list1 : &parent->child_list2;
    blob *last = *head;
    while (last != nullptr && last->next != nullptr)
        last = last->next;
    int ok = list == 1 ? appendBfndToList1(s, parent) : appendBfndToList2(s, parent);
    if (!ok) {
        fprintf(stderr, "c2pdb: out of memory\n");
        exit(1);
    }
    if (journaling_)
        journal_.push_back([head, last]() {
            if (last == nullptr)
                *head = nullptr;
            else
                last->next = nullptr;
        });
}

void Parser::end_list(bfnd *parent, int list)
{
    bfnd *e = (bfnd *)newNode(CONTROL_END_STMT);
    e->line = parent->line;
    append(parent, list, e);
}

llnd *Parser::expr(int variant, data_type *type, llnd *op1, llnd *op2, symb *sym)
{
    llnd *e = (llnd *)newNode(variant);
    e->type = type;
    e->operand1 = op1;
    e->operand2 = op2;
    if (sym != nullptr)
        e->value.symbol = sym;
    return e;
}

llnd *Parser::elist(const std::vector<llnd *> &items, data_type *type)
{
    llnd *head = nullptr, *last = nullptr;
    for (llnd *item : items) {
        llnd *cell = expr(EXPR_LIST, nullptr, item);
        if (head == nullptr) {
            head = cell;
            cell->type = type;
        } else {
            last->operand2 = cell;
        }
        last = cell;
    }
    return head;
}

llnd *Parser::text_const(int variant, const std::string &text, data_type *type)
{
    llnd *e = expr(variant, type);
    e->value.text = copys(text.c_str());
    return e;
}

llnd *Parser::int_const(int variant, int value, data_type *type)
{
    llnd *e = expr(variant, type);
    e->value.ival = value;
    return e;
}

symb *Parser::symbol(int variant, const std::string &name, data_type *type, bfnd *scope)
{
    symb *s = newSymbol(variant, name.c_str(), type);
    s->scope = scope;
    return s;
}

} // namespace c2pdb
