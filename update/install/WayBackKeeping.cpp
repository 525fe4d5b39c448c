/*
 * Keeps in the database what an install replaces and what it leaves, and writes the script that
 * puts the old rows back. keepBefore comes before the statements and makes the key under which
 * keepWayBack, after them and before the commit, keeps the rest and names the file. Both rethrow a
 * failure that loses the connection and return any other as text, from which needsTheWayBack
 * judges whether the commit may go ahead.
 */
#include "update/install/WayBackKeeping.h"

#include "firebird/FatalFailures.h"
#include "firebird/FbConnection.h"
#include "platform/Failure.h"
#include "platform/SystemTextFile.h"
#include "update/texts/WayBackTexts.h"
#include "update/wayback/WayBack.h"

#include <QDateTime>
#include <QFile>
#include <QSysInfo>
#include <QUuid>

namespace {
// A dialect 1 database refuses definitions of its types made in dialect 3 (SQLCODE -817).
constexpr int notInThisDialect = -817;

void define(FbConnection& connection, const QString& definition)
{
    try {
        connection.executeImmediate(connection.transaction(), definition);
    } catch (const Failure& failure) {
        // Only this one refusal leads to a second try, with dialect 1; any other failure goes up
        // to keepBefore.
        if (failure.sqlCode() != notInThisDialect)
            throw;
        connection.executeImmediate(connection.transaction(), definition, 1);
    }
}

// Who runs the program, as the system names them (Windows, then POSIX shells).
QString userName()
{
    for (const char* variable : {"USERNAME", "USER", "LOGNAME"}) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            return name;
    }
    return WayBackTexts::unnamedUser;
}
} // namespace

KeptBefore keepBefore(FbConnection& connection, FbQuery& shapeRead, FeeTablesShape& shape)
{
    try {
        const QStringList definitions = KeptRows::definitions(shape);
        if (!definitions.isEmpty()) {
            for (const QString& definition : definitions)
                define(connection, definition);
            // Firebird lets rows into a new table only once its definition is committed. The
            // retaining commit does that and keeps the transaction's context for the run that
            // follows.
            connection.transaction().commitRetaining();
            shape = readFeeTablesShape(shapeRead, KeptRows::tables());
        }
        const KeptRows::Install install{QUuid::createUuid().toString(QUuid::WithoutBraces), QDateTime::currentDateTime()};
        KeptRows::keepBefore(connection, shape, install);
        return {install, QString()};
    } catch (const std::exception& e) {
        if (losesTheConnection(e))
            throw;
        return {std::nullopt, messageOf(e)};
    }
}

Outcome::WayBack keepWayBack(FbConnection& connection, const FeeTablesShape& shape, const KeptBefore& kept,
                             const QString& sqlDir)
{
    if (!kept.install)
        return Outcome::WayBackMissing{kept.failure, std::nullopt};
    // Declared outside the try so that the count survives a failure to write the file: with 4
    // practice rows kept and a full disk, the result still carries 4, and needsTheWayBack answers
    // true.
    std::optional<int> practiceRowsReplaced;
    try {
        const KeptRows::Kept found = KeptRows::keepAfter(connection, shape, *kept.install);
        practiceRowsReplaced = found.practiceRowsReplaced;
        const InstallFacts facts{kept.install->when, connection.attachString(), QSysInfo::machineHostName(), userName()};
        const QString path = sqlDir + WayBack::fileName(facts.when, kept.install->key);
        // In the system code page, but without the mark a UTF-8 one gets: isql reads it as a token.
        replaceFileWhole(path, WayBack::script(shape, *kept.install, found, facts).toLocal8Bit());
        return Outcome::WayBackWritten{path, found.practiceRowsReplaced};
    } catch (const std::exception& e) {
        if (losesTheConnection(e))
            throw;
        return Outcome::WayBackMissing{messageOf(e), practiceRowsReplaced};
    }
}

bool needsTheWayBack(const Outcome::WayBackMissing& missing, const std::optional<int>& scheduleDateRows)
{
    if (missing.practiceRowsReplaced)
        return *missing.practiceRowsReplaced > 0;
    // An optional without a value also differs from 0, so rows that could not be counted are
    // treated like rows that exist.
    return scheduleDateRows != 0;
}

void dropWayBack(const Outcome::WayBack& wayBack)
{
    if (const auto* written = std::get_if<Outcome::WayBackWritten>(&wayBack))
        QFile::remove(written->path);
}
