#pragma once

#include "AttachmentPlaces.h"
#include "Edition.h"

#include <QString>

// Two copies of the program installing into one database at once break the
// schedule. While an install runs, its attachment carries a session context
// variable of its own, and the server lists every attachment's variables
// (MON$CONTEXT_VARIABLES, Firebird 2.5 on, all of them visible to SYSDBA). The
// mark says what the install is doing, never which program file runs it, and
// it ends with its attachment: a copy that crashed blocks nothing. A copy that
// hangs with its attachment open does, so a refused copy learns where it runs.
// Where the engine cannot read its monitoring tables at all (Firebird 3, while
// any attachment's program path is longer than they hold), no copy can see
// another: the claim then goes on, and the fee tables' reservation that
// follows still keeps a second copy out.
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
