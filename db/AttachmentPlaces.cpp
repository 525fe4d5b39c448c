/*
 * Finds out where attachments run by matching column names to row positions. The column list is
 * built for the server at hand, a query selects exactly that list first, and each row is then read
 * through the same list. List and row must therefore agree from index 0 on; a query with columns
 * of its own appends them after these.
 */
#include "AttachmentPlaces.h"

#include "firebird/FbConnection.h"
#include "firebird/FbQuery.h"

#include <QRegularExpression>

// The client's host name and user on its computer came with Firebird 3.
QStringList placeColumns(FbConnection& connection)
{
    FbQuery hostColumns(connection);
    hostColumns.SQL = QStringLiteral("SELECT COUNT(*) AS HOST_COLUMNS FROM RDB$RELATION_FIELDS WHERE "
                                     "RDB$RELATION_NAME = 'MON$ATTACHMENTS' AND RDB$FIELD_NAME = 'MON$REMOTE_HOST'");
    hostColumns.Open();
    QStringList columns{QStringLiteral("MON$USER"), QStringLiteral("MON$REMOTE_ADDRESS"),
                        QStringLiteral("MON$REMOTE_PROCESS"), QStringLiteral("MON$REMOTE_PID")};
    if (hostColumns.integerField(QStringLiteral("HOST_COLUMNS")) > 0)
        columns << QStringLiteral("MON$REMOTE_HOST") << QStringLiteral("MON$REMOTE_OS_USER");
    return columns;
}

CopyPlace placeOf(const QStringList& placeColumns, const std::vector<QVariant>& row)
{
    const auto value = [&](const char* column) {
        const qsizetype index = placeColumns.indexOf(QString::fromLatin1(column));
        // A column this server lacks gives a null value, which becomes an empty string or 0, so
        // older servers need no branch of their own.
        return index < 0 ? QVariant() : row[size_t(index)];
    };
    // From Firebird 3 on the address ends in the client's port, which changes with every connection.
    static const QRegularExpression port(QStringLiteral("/[0-9]+$"));
    CopyPlace place;
    place.computer = value("MON$REMOTE_HOST").toString();
    // An address ending in "/50412" loses those six characters; one without such an ending stays
    // whole.
    place.address = value("MON$REMOTE_ADDRESS").toString().remove(port);
    place.program = value("MON$REMOTE_PROCESS").toString();
    place.processId = value("MON$REMOTE_PID").toLongLong();
    place.osUser = value("MON$REMOTE_OS_USER").toString();
    place.databaseUser = value("MON$USER").toString();
    return place;
}

std::vector<CopyPlace> attachmentPlaces(FbConnection& connection, const QString& condition)
{
    const QStringList columns = placeColumns(connection);
    FbQuery query(connection);
    // The condition goes into the statement as it stands, so its values must already be quoted.
    query.SQL = QStringLiteral("SELECT %1 FROM MON$ATTACHMENTS WHERE %2 ORDER BY MON$ATTACHMENT_ID")
                    .arg(columns.join(QStringLiteral(", ")), condition);
    query.KeepRows = true;
    query.Open();
    std::vector<CopyPlace> places;
    for (const std::vector<QVariant>& row : query.rows())
        places.push_back(placeOf(columns, row));
    return places;
}
