// The error text of the project functions, shared by their sources.
#ifndef TAVO_PDB_DB_DB_ERROR_H
#define TAVO_PDB_DB_DB_ERROR_H

// Formats the text into db_err_msg; the previous text set this way is
// freed. Without memory the text is "No more space".
void db_set_err(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

#endif
