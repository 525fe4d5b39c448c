#pragma once

#include "platform/SharedLibrary.h"

#include <QList>
#include <QString>

#include <ibase.h>

// The Firebird client functions we use, resolved at run time from the library
// a practice has (Firebird 2.5 to 5 all export this C API), so nothing links
// against a particular client at build time. Any thread may use it: a loaded
// table never changes, and loading is locked.
struct FbClientApi {
    decltype(&isc_attach_database) attachDatabase;
    decltype(&isc_detach_database) detachDatabase;
    decltype(&isc_start_transaction) startTransaction;
    decltype(&isc_commit_transaction) commitTransaction;
    decltype(&isc_commit_retaining) commitRetaining;
    decltype(&isc_rollback_transaction) rollbackTransaction;
    decltype(&isc_transaction_info) transactionInfo;
    decltype(&isc_dsql_execute_immediate) executeImmediate;
    decltype(&isc_dsql_exec_immed2) executeImmediateWithRow;
    decltype(&isc_dsql_allocate_statement) allocateStatement;
    decltype(&isc_dsql_prepare) prepare;
    decltype(&isc_dsql_describe) describe;
    decltype(&isc_dsql_execute) execute;
    decltype(&isc_dsql_fetch) fetch;
    decltype(&isc_dsql_free_statement) freeStatement;
    decltype(&isc_open_blob2) openBlob;
    decltype(&isc_get_segment) getSegment;
    decltype(&isc_close_blob) closeBlob;
    decltype(&fb_interpret) interpret;
    decltype(&isc_sqlcode) sqlcode;

    // Loads the client library: the file at vendorLib, or when that is empty
    // the platform's names in turn. Failures name the file and the reason.
    static const FbClientApi& load(const QString& vendorLib);
};

// The Firebird driver's ID, and the data-access layer's tag, which names it,
// in front of every failure the layer reports.
inline const QString fbDriverId = QStringLiteral("FB");
inline const QString fbFailureTag = QStringLiteral("[FireDAC][Phys][") + fbDriverId + u']';

// The failure held in a status vector: every part fb_interpret gives, without
// its leading "-", joined by CR LF behind the tag.
QString statusMessage(const FbClientApi& api, const ISC_STATUS* status);

// The failure of a load, each file tried with its reason in one sentence:
// the system's reasons end with a full stop on Windows, which would stand
// before the separator.
QString libraryLoadFailure(const QList<LibraryLoadError>& errors);

// Throws a Failure with statusMessage(), the first error code and the SQLCODE
// when the status holds an error.
void checkStatus(const FbClientApi& api, const ISC_STATUS* status);
