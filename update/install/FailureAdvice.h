#pragma once

#include <QString>

class Failure;

// What the user can do about a failure that stopped an install. Applying the
// script copy by hand in Tarlow helps only where the program itself could not
// do what Tarlow can: load or use its Firebird client library, or log in with
// the local administrator password of its own setting. Elsewhere the copy
// would fail the same way, or worse (another copy installing, the fee tables
// held, a read-only or shut-down database, a server out of reach, a schema or
// a trigger that refuses the schedule), so the box says what to do instead.
struct FailureAdvice {
    bool scriptCopyMayHelp = false;
    QString instead; // empty where the failure's own text says what to do

    static FailureAdvice of(const Failure& failure, bool passwordTyped);
};
