#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class FbConnection;

// Where a program attached to the database runs, as the server knows its
// attachment, so that the practice can find it and close it; what the server
// does not know stays empty.
struct CopyPlace {
    QString computer;     // the client's host name (Firebird 3 on)
    QString address;      // its network address, without the port
    QString program;      // the program file
    qint64 processId = 0; // 0 when not known
    QString osUser;       // who runs it on that computer (Firebird 3 on)
    QString databaseUser;
};

// The places of the attachments that `condition`, on MON$ATTACHMENTS, selects,
// in the order they attached. Every value is read as the server holds it,
// whatever its length or characters; a null one stays empty.
std::vector<CopyPlace> attachmentPlaces(FbConnection& connection, const QString& condition);

// The columns of MON$ATTACHMENTS that give a place on this server, for a
// query of its own to select first, and the place in a row of that query.
QStringList placeColumns(FbConnection& connection);
CopyPlace placeOf(const QStringList& placeColumns, const std::vector<QVariant>& row);
