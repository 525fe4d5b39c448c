#pragma once

#include <QByteArray>
#include <QString>

// Text as files written for the practice's other tools must carry it: the
// system's ANSI code page (the locale's character set elsewhere), characters it
// cannot hold replaced by its default character. Only Windows with the UTF-8
// code page gets a byte-order mark: Linux tools such as isql-fb reject one.
QByteArray encodeForSystem(const QString& text);

// Replaces the file whole or not at all: the bytes go to a new temporary file
// in the same folder, are flushed to the disk, and only then is that file
// moved over the name in one step. On any failure the temporary file is
// removed and an older file stays exactly as it was. A file another program
// holds open is refused; a link at the name is replaced, never followed.
// Copies of this program replacing the same file take turns: a copy waits
// briefly for another one's replacement instead of taking it for a file in use.
// Failures carry the texts "Cannot create file "<path>". <reason>" and
// "Stream write error in file "<path>": <reason>", the path always the target's.
void replaceFileWhole(const QString& path, const QByteArray& bytes);

// Removes the temporary files beside `path` that a copy of this program left
// when it was killed while replacing the file. A copy replacing it right now
// holds its turn, and its temporary file with it: then nothing is removed,
// and a later start removes what is still left.
void removeLeftoverTemporaryFiles(const QString& path) noexcept;

inline void writeSystemTextFile(const QString& path, const QString& text)
{
    replaceFileWhole(path, encodeForSystem(text));
}

// Shared by both OS implementations: the replacement itself, without taking
// turns; the message texts; and a name for the temporary file beside the
// target that no other run picks at the same time.
void replaceFileWholeNow(const QString& path, const QByteArray& bytes);
QString cannotCreateFileMessage(const QString& path, const QString& reason);
QString streamWriteErrorMessage(const QString& path, const QString& reason);
QString temporaryPathBeside(const QString& path);
