#pragma once

#include "Edition.h"

#include <QString>
#include <QStringList>

// The failures of one script run: two lines per failing statement, saved as
// the edition's error log (Edition::errorLog) in the table-script folder when there are any.
// Used by one install on its thread.
class ErrorLog {
public:
    static inline const QString& fileName = Edition::errorLog;
    static QString pathIn(const QString& tableDir) { return tableDir + fileName; }

    void addFailure(const QString& message);
    // A way the database differs from the schedule after the run, in an entry of the same form.
    void addDifference(const QString& text);
    // A way the database differed from the schedule before the run, which the run replaced.
    void addReplaced(const QString& text);
    void add(const ErrorLog& other) { m_lines << other.m_lines; }
    const QStringList& lines() const { return m_lines; }

    // Every line ends with CR LF in the file, the last one too; the line breaks
    // inside a line (the entry's bare CRs, the server's CR LF pairs) stay as they are.
    void saveTo(const QString& path) const;

private:
    // The separator, then the heading, two bare CRs and the text.
    void addEntry(const QString& heading, const QString& text);

    QStringList m_lines;
};
