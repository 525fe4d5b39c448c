#pragma once

#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <ostream>

// A scratch folder for one test, with helpers to lay out files in it.
class TempFolder {
public:
    // The folder's path, ending in the platform's separator.
    QString path() const { return withTrailingSeparator(QDir::toNativeSeparators(m_dir.path())); }

    QString write(const QString& name, const QByteArray& bytes) const
    {
        const QString file = path() + name;
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(bytes);
        return file;
    }

    QString mkdir(const QString& name) const
    {
        QDir().mkpath(path() + name);
        return withTrailingSeparator(path() + name);
    }

    static QByteArray read(const QString& file)
    {
        QFile in(file);
        in.open(QIODevice::ReadOnly);
        return in.readAll();
    }

private:
    QTemporaryDir m_dir;
};

// GoogleTest shows a QString that differs as its text, not as its code units.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// Lines of text as one string, so a failing comparison shows them readably.
inline std::string lines(const QStringList& list)
{
    return list.join(u'\n').toStdString();
}

// Text as Notepad saves a "Unicode" file: the UTF-16LE mark, then UTF-16LE.
inline QByteArray utf16le(const QString& text)
{
    QByteArray bytes("\xFF\xFE");
    for (const QChar c : text)
        bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return bytes;
}
