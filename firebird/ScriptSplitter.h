#pragma once

#include <QString>
#include <QStringList>

// Divides an SQL script into statements at semicolons that stand outside
// quoted literals, double-quoted names, comments and parentheses. Comments and
// blank lines ahead of a statement stay part of its text; a last statement
// without a semicolon still counts, white space alone never does.
QStringList splitStatements(const QString& script);
