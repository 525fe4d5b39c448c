/*
 * Turns a client library's name into a table of callable functions, and the status vectors those
 * functions fill into exceptions. load() looks the name up in a process-wide map; on a miss it
 * opens the library, resolves every function and stores the table, while a failure on the way
 * stores nothing, so a later call tries again. checkStatus() decides whether a vector holds an
 * error, and then statusMessage() and codesOf() each walk it from the start, for the text and for
 * the codes.
 */
#include "FbClientApi.h"

#include "platform/Failure.h"
#include "platform/SharedLibrary.h"
#include "platform/TextIndex.h"

#include <QMutex>
#include <map>
#include <vector>

namespace {
// Fn comes from the member's type, but the name is a plain string: a member paired with another
// function's name still compiles and goes wrong only when called.
template <typename Fn>
void resolve(const SharedLibrary& library, Fn& target, const char* name)
{
    target = reinterpret_cast<Fn>(library.symbol(name));
    if (!target) {
        throw Failure(fbFailureTag + QStringLiteral("Cannot use the Firebird client library \"%1\": it lacks the function %2")
                                          .arg(library.name(), QString::fromLatin1(name)));
    }
}

FbClientApi resolveAll(const SharedLibrary& library)
{
    FbClientApi api{};
    resolve(library, api.attachDatabase, "isc_attach_database");
    resolve(library, api.detachDatabase, "isc_detach_database");
    resolve(library, api.startTransaction, "isc_start_transaction");
    resolve(library, api.commitTransaction, "isc_commit_transaction");
    resolve(library, api.commitRetaining, "isc_commit_retaining");
    resolve(library, api.rollbackTransaction, "isc_rollback_transaction");
    resolve(library, api.transactionInfo, "isc_transaction_info");
    resolve(library, api.executeImmediate, "isc_dsql_execute_immediate");
    resolve(library, api.executeImmediateWithRow, "isc_dsql_exec_immed2");
    resolve(library, api.allocateStatement, "isc_dsql_allocate_statement");
    resolve(library, api.prepare, "isc_dsql_prepare");
    resolve(library, api.describe, "isc_dsql_describe");
    resolve(library, api.execute, "isc_dsql_execute");
    resolve(library, api.fetch, "isc_dsql_fetch");
    resolve(library, api.freeStatement, "isc_dsql_free_statement");
    resolve(library, api.openBlob, "isc_open_blob2");
    resolve(library, api.getSegment, "isc_get_segment");
    resolve(library, api.closeBlob, "isc_close_blob");
    resolve(library, api.interpret, "fb_interpret");
    resolve(library, api.sqlcode, "isc_sqlcode");
    return api;
}

} // namespace

QString libraryLoadFailure(const QList<LibraryLoadError>& errors)
{
    QStringList parts;
    for (const LibraryLoadError& e : errors) {
        QString reason = e.reason;
        while (reason.endsWith(u'.'))
            reason.chop(1);
        parts << QStringLiteral("\"%1\": %2").arg(e.file, reason);
    }
    return fbFailureTag + QStringLiteral("Cannot load the Firebird client library ") + parts.join(QStringLiteral("; "))
           + u'.';
}

namespace {

SharedLibrary loadLibrary(const QString& vendorLib)
{
    QList<LibraryLoadError> errors;
    // A chosen file is the only one tried: when it fails, its reason is reported and no other
    // client takes its place.
    if (!vendorLib.isEmpty()) {
        try {
            return SharedLibrary::loadFile(vendorLib);
        } catch (const LibraryLoadError& e) {
            errors << e;
        }
    } else {
        for (const QString& name : clientLibraryNames().searchByName) {
            try {
                return SharedLibrary::loadByName(name);
            } catch (const LibraryLoadError& e) {
                errors << e;
            }
        }
    }
    throw Failure(libraryLoadFailure(errors));
}
} // namespace

const FbClientApi& FbClientApi::load(const QString& vendorLib)
{
    // One function table per library file for the life of the process.
    static QMutex mutex;
    // A std::map leaves its elements where they are when others are added, so the references
    // load() has returned stay valid. The key is the text as given: two spellings of one path get
    // an entry each.
    static std::map<QString, FbClientApi> loaded;
    QMutexLocker lock(&mutex);
    auto it = loaded.find(vendorLib);
    if (it == loaded.end())
        it = loaded.emplace(vendorLib, resolveAll(loadLibrary(vendorLib))).first;
    return it->second;
}

QString statusMessage(const FbClientApi& api, const ISC_STATUS* status)
{
    // Firebird's own texts fit in 1 KiB; a part that fills it (a long string
    // argument) is read again with four times the room, up to 1 MiB.
    constexpr size_t firstBufferSize = 1024;
    constexpr size_t largestBufferSize = 1024 * 1024;
    QStringList parts;
    std::vector<char> buffer(firstBufferSize);
    const ISC_STATUS* cursor = status;
    for (;;) {
        const ISC_STATUS* before = cursor;
        buffer[0] = '\0';
        if (api.interpret(buffer.data(), unsigned(buffer.size()), &cursor) <= 0)
            break;
        const size_t length = qstrnlen(buffer.data(), buffer.size());
        // A text of 1023 bytes fills the 1024-byte buffer with its terminator, so it may be cut;
        // 1022 bytes cannot be. The buffer grows through 4096 up to 1048576 bytes, where the part
        // is taken as it is.
        if (length + 1 >= buffer.size() && buffer.size() < largestBufferSize) {
            // The part may have been cut: read it again with room to spare.
            cursor = before;
            // fb_interpret has already moved the cursor past this part, hence the step back before
            // reading again. The larger buffer stays for the parts that follow.
            buffer.resize(buffer.size() * 4);
            continue;
        }
        QString part = QString::fromLocal8Bit(buffer.data(), TextIndex(length));
        if (part.startsWith(u'-'))
            part.remove(0, 1);
        parts << part;
    }
    return fbFailureTag + parts.join(QStringLiteral("\r\n"));
}

namespace {
// Every error code in a status vector, in order.
std::vector<int> codesOf(const ISC_STATUS* status)
{
    std::vector<int> codes;
    for (const ISC_STATUS* argument = status; *argument != isc_arg_end;) {
        if (argument[0] == isc_arg_gds)
            codes.push_back(int(argument[1]));
        // For gds, code, cstring, length, pointer, end the steps are 2 and 3. A step of 2 at the
        // counted string would take its pointer for an argument type.
        argument += argument[0] == isc_arg_cstring ? 3 : 2; // a counted string has a length and a pointer
    }
    return codes;
}
} // namespace

// A success with warnings also opens with isc_arg_gds, but with code 0, so it throws nothing and
// its warnings are dropped.
void checkStatus(const FbClientApi& api, const ISC_STATUS* status)
{
    // An error: the vector opens with isc_arg_gds and a code other than 0.
    if (status[0] == isc_arg_gds && status[1] != 0)
        throw Failure(statusMessage(api, status), int(status[1]), int(api.sqlcode(status)), codesOf(status));
}
