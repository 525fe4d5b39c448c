#pragma once

#include <QByteArray>
#include <QString>

// Text as files written for the practice's other tools must carry it: the
// system's ANSI code page (the locale's character set elsewhere), characters it
// cannot hold replaced by its default character. Only Windows with the UTF-8
// code page gets a byte-order mark: Linux tools such as isql-fb reject one.
QByteArray encodeForSystem(const QString& text);

// Creates the file anew (an older one is replaced, never appended to), holds it
// unshared while writing, and writes the bytes. Failures carry the texts
// "Cannot create file "<path>". <reason>" and "Stream write error".
void writeFileUnshared(const QString& path, const QByteArray& bytes);

inline void writeSystemTextFile(const QString& path, const QString& text)
{
    writeFileUnshared(path, encodeForSystem(text));
}

// Message texts shared by both OS implementations.
QString cannotCreateFileMessage(const QString& path, const QString& reason);
QString streamWriteErrorMessage(const QString& reason);
