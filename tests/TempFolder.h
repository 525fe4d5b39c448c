#pragma once

#include "platform/ProgramFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <ostream>

// A scratch folder for one test, with helpers to lay out files in it.
class TempFolder {
public:
    TempFolder() = default;
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() { keepLibrariesAside(); }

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
    // Windows keeps the file of a library it loaded until the process ends.
    // Wine lets it be deleted, the disk hands its inode to the next new file,
    // and Wine then takes that file for the library it loaded (a 32-bit
    // library copied there loaded as the Firebird client). So libraries are
    // moved aside, to a folder of the process's, not deleted.
    void keepLibrariesAside() const
    {
#ifdef _WIN32
        static QTemporaryDir keptLibraries;
        static int kept = 0;
        QDirIterator it(m_dir.path(), {QStringLiteral("*.dll")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            QFile::rename(it.next(), keptLibraries.path() + QStringLiteral("/%1.dll").arg(++kept));
#endif
    }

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
