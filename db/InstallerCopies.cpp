#include "InstallerCopies.h"

#include "firebird/FbQuery.h"

namespace {
QString quoted(const QString& text)
{
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// The remote process is that file, alone or at the end of a path.
QString runsFile(const QString& process, const QString& fileName)
{
    return QStringLiteral("%1 = %2 OR RIGHT(%1, %3) IN (%4, %5)")
        .arg(process, quoted(fileName))
        .arg(fileName.size() + 1)
        .arg(quoted(u'/' + fileName), quoted(u'\\' + fileName));
}

QString olderCopiesStatement(const QString& programName)
{
    const QString process = QStringLiteral("UPPER(MON$REMOTE_PROCESS)");
    const QString name = programName.toUpper();
    return QStringLiteral("SELECT COUNT(*) AS COPIES FROM MON$ATTACHMENTS "
                          "WHERE MON$ATTACHMENT_ID < CURRENT_CONNECTION AND (%1 OR %2)")
        .arg(runsFile(process, name), runsFile(process, name + QStringLiteral(".EXE")));
}
} // namespace

bool InstallerCopies::olderCopyAttached(FbQuery& query, const QString& programName)
{
    query.SQL = olderCopiesStatement(programName);
    query.Open();
    return query.integerField(QStringLiteral("COPIES")) > 0;
}
