#pragma once

#include "Edition.h"

#include <QString>

class FbConnection;

// Where another copy of the program runs, as the server knows its attachment,
// so that the practice can find it and close it; what the server does not
// know stays empty.
struct CopyPlace {
    QString computer;     // the client's host name (Firebird 3 on)
    QString address;      // its network address, without the port
    QString program;      // the program file
    qint64 processId = 0; // 0 when not known
    QString osUser;       // who runs it on that computer (Firebird 3 on)
    QString databaseUser;
};

// Two copies of the program installing into one database at once break the
// schedule. While an install runs, its attachment carries a session context
// variable of its own, and the server lists every attachment's variables
// (MON$CONTEXT_VARIABLES, Firebird 2.5 on, all of them visible to SYSDBA). The
// mark says what the install is doing, never which program file runs it, and
// it ends with its attachment: a copy that crashed blocks nothing. A copy that
// hangs with its attachment open does, so a refused copy learns where it runs.
class InstallMark {
public:
    explicit InstallMark(FbConnection& connection) : m_connection(connection) {}
    ~InstallMark() { clear(); }
    InstallMark(const InstallMark&) = delete;
    InstallMark& operator=(const InstallMark&) = delete;

    // Marks this attachment as claiming the database and decides, with any
    // other copy claiming it at the same time, which one goes on: true when this
    // one installs (its mark now says so), false when another copy is
    // installing or goes on instead (the mark is cleared again).
    bool claim();
    // After a refused claim: where the copy that holds the database runs.
    const CopyPlace& otherCopy() const { return m_otherCopy; }
    // Removes the mark while the connection is open (a closed one took it along).
    void clear() noexcept;

    // The mark's name and its two values.
    static inline const QString& name = Edition::installMark;
    static inline const QString claiming = QStringLiteral("CLAIMING");
    static inline const QString installing = QStringLiteral("INSTALLING");

private:
    FbConnection& m_connection;
    bool m_marked = false;
    CopyPlace m_otherCopy;
};
