/*
 * Reads a settings file once, in the constructor, into a table of sections and keys that
 * readString() searches. The bytes are decoded by their leading mark, split into lines and parsed.
 * Names are trimmed and folded to lower case both when stored and when looked up, or they would
 * not match. A file that cannot be opened leaves the table empty, so each lookup gives its
 * default.
 */
#include "ProfileFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {
QString trimBlanks(QString s)
{
    TextIndex begin = 0;
    TextIndex end = s.size();
    auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (begin < end && isBlank(s[begin]))
        ++begin;
    while (end > begin && isBlank(s[end - 1]))
        --end;
    return s.mid(begin, end - begin);
}

QString unquote(const QString& value)
{
    // A lone quote is no pair and stays.
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

// As Windows reads a profile file: one that begins with the UTF-16LE mark (a
// "Unicode" file from Notepad) is UTF-16, one with the UTF-8 mark is UTF-8,
// and any other is in the system's code page.
QString decodeProfileText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (!bytes.startsWith("\xFF\xFE"))
        return QString::fromLocal8Bit(bytes);
    QString text;
    // Low byte first: 41 00 gives A. An odd last byte is dropped.
    for (TextIndex i = 2; i + 1 < bytes.size(); i += 2)
        text += QChar(char16_t(uchar(bytes[i]) | uchar(bytes[i + 1]) << 8));
    return text;
}
} // namespace

ProfileFile::ProfileFile(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        parse(decodeProfileText(file.readAll()));
}

void ProfileFile::parse(const QString& text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QSet<QString> seenSections;
    // Null ahead of the first section and inside a repeated one, whose lines are skipped. It
    // points into m_sections, which grows only where this pointer is set anew, so a rehash cannot
    // leave it dangling.
    QHash<QString, QString>* current = nullptr;
    for (const QString& rawLine : text.split(lineBreak)) {
        const QString line = trimBlanks(rawLine);
        if (line.startsWith(u'[')) {
            const TextIndex close = line.indexOf(u']');
            // Without a closing bracket the name runs to the line's end, as a length of -1 means
            // the rest.
            const QString name = trimBlanks(line.mid(1, close < 0 ? -1 : close - 1)).toLower();
            // A repeated section is ignored: its keys never override the first one's.
            current = seenSections.contains(name) ? nullptr : &m_sections[name];
            seenSections.insert(name);
            continue;
        }
        const TextIndex eq = line.indexOf(u'=');
        if (!current || eq < 0)
            continue;
        const QString key = trimBlanks(line.left(eq)).toLower();
        // The first key wins even when its value is empty. Blanks go before the quotes do, so
        // blanks inside the quotes are kept.
        if (!current->contains(key))
            current->insert(key, unquote(trimBlanks(line.mid(eq + 1))).left(maxValueLength));
    }
}

QString ProfileFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const auto sectionIt = m_sections.constFind(trimBlanks(section).toLower());
    if (sectionIt == m_sections.constEnd())
        return defaultValue;
    const auto keyIt = sectionIt->constFind(trimBlanks(key).toLower());
    return keyIt == sectionIt->constEnd() ? defaultValue : *keyIt;
}
