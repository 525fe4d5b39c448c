#pragma once

#include <QString>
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
