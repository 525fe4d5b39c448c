#pragma once

#include <QString>
#include <QVariant>

struct FbFieldType;

// Values read from the database written back as SQL that gives them again
// exactly, whatever the engine version that reads it.
namespace SqlLiterals {
// A value as FbQuery reads it from a column of `type`, as a literal: NULL,
// a number, a quoted text, a typed date, a blob cast from text or bytes. Throws
// for a value no literal can give (an array, a number that is not one).
QString literal(const QVariant& value, const FbFieldType& type);
// The literal cast to the column's own type, so that it fixes the type of a
// derived table's column, NULL included.
QString typedLiteral(const QVariant& value, const FbFieldType& type);
// A quoted text: its apostrophes doubled.
QString quoted(const QString& text);
// A column or table name as a statement names it: bare where it can be, in double quotes otherwise.
QString name(const QString& stored);
} // namespace SqlLiterals
