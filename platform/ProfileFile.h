#pragma once

#include <QHash>
#include "TextIndex.h"

#include <QString>

// Reads a settings file the way the Windows profile functions do, so that a
// practice's existing Firebird.ini means here what it means to its own tools:
// section and key names match regardless of case, blanks around names and
// values are dropped, one pair of enclosing quotes is removed, values are cut
// at 2047 characters, and the first of duplicate sections or keys wins.
// Opening never fails; a missing file simply yields the defaults. Read-only once
// opened, so any thread may read it.
class ProfileFile {
public:
    static constexpr TextIndex maxValueLength = 2047;

    explicit ProfileFile(const QString& path);

    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;

private:
    void parse(const QString& text);

    QHash<QString, QHash<QString, QString>> m_sections; // keys folded to lower case
};
