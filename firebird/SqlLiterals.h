#pragma once

#include <QString>

// Names and texts as SQL statements carry them.
namespace SqlLiterals {
// A quoted text: its apostrophes doubled.
QString quoted(const QString& text);
// A column or table name as a statement names it: bare where every engine
// reads it so (dialect 1 has no quoted names), in double quotes otherwise: a
// reserved word of any version from 2.5 on, lower case, spaces, quotes.
QString name(const QString& stored);
// A name exactly as stored, whatever it is, always in double quotes: for
// statements of the program's own, which are all of dialect 3.
QString identifier(const QString& stored);
// Text that stays inside a comment, /* */ or to the line's end: no line
// break, and no end of a comment.
QString commentSafe(const QString& text);
} // namespace SqlLiterals
