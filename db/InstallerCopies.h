#pragma once

#include <QString>

class FbQuery;

// Two copies of the program installing into one database at once break the
// schedule. The server lists every attachment (MON$ATTACHMENTS, Firebird 2.1
// on, all of them visible to SYSDBA) with the full path of its client's
// executable, and numbers them in the order they attached: of the copies
// attached at the same time, only the one that attached first goes on.
namespace InstallerCopies {
// True when another copy of the program attached to the database before this
// connection: an older attachment whose executable's file name is the
// program's, with or without ".exe", in any letter case, whichever separator
// its client machine's paths use.
bool olderCopyAttached(FbQuery& query, const QString& programName);
} // namespace InstallerCopies
