#include "update/install/FeeScheduleInstall.h"

#include "db/ConnectionSettings.h"
#include "db/InstallerCopies.h"
#include "db/PracticeDatabase.h"
#include "firebird/FatalFailures.h"
#include "platform/Failure.h"
#include "platform/SystemTextFile.h"
#include "update/install/FeeTablesReservation.h"
#include "update/install/InstallLog.h"
#include "update/schedule/FeeScheduleScript.h"
#include "update/schedule/ReferringRows.h"
#include "update/texts/ScreenTexts.h"
#include "update/texts/WayBackTexts.h"
#include "update/wayback/KeptRows.h"
#include "update/wayback/WayBack.h"

#include <QDateTime>
#include <QFile>
#include <QScopeGuard>
#include <QSysInfo>
#include <QUuid>
#include <chrono>
#include <ibase.h>
#include <thread>

FeeScheduleInstall::FeeScheduleInstall(ScriptRunEvents& events)
    : Script(Connection, FeeSchedule::scriptLines()), m_events(events)
{
    Script.BeforeExecute = [this] { m_events.ScriptBeforeExecute(); };
    Script.AfterExecute = [this] { m_events.ScriptAfterExecute(); };
}

// What the read before the run found, while the reservation keeps every other
// writer out: whether the schedule is there already, and how many rows of its
// date the run replaces.
struct FeeScheduleInstall::ScheduleFound {
    std::optional<ScheduleDifferences> differences; // nothing where they could not be read
    std::optional<int> scheduleDateRows;            // nothing where they could not be counted

    bool alreadyInstalled() const { return differences && differences->empty(); }
    // A schedule installed before has rows that invoices may refer to: how it
    // differs, where it is in place (and not already installed); else empty.
    ScheduleDifferences inPlace() const
    {
        return differences && scheduleInPlace(*differences) ? *differences : ScheduleDifferences();
    }
};

// What keepBefore kept under a new install, or why it could not.
struct FeeScheduleInstall::KeptBefore {
    std::optional<KeptRows::Install> install;
    QString failure;
};

// What the script's run came to: its failures, each logged, and the failure
// that stopped it, if one did.
struct FeeScheduleInstall::ScriptRun {
    int statements = 0;
    int failed = 0;
    QString lastFailure;
    ErrorLog failures;
    std::optional<Outcome::Stopped> stopped;
};

InstallOutcome FeeScheduleInstall::run(const InstallPlace& place, const std::optional<QString>& typedPassword)
{
    if (!settingsFileExists(place.programFolder))
        return {Outcome::Refused{ScreenTexts::settingsMissing}};
    if (typedPassword) {
        if (typedPassword->isEmpty())
            return {Outcome::Refused{ScreenTexts::passwordMissing}};
        Connection.Params().setValue(QStringLiteral("Password"), *typedPassword);
    }
    m_passwordTyped = typedPassword.has_value();
    return install(place);
}

InstallOutcome FeeScheduleInstall::install(const InstallPlace& place)
{
    Q_ASSERT(m_stage == InstallStage::Ready);
    m_stage = InstallStage::Installing;
    try {
        Connection.setConnected(true);
        // Cleared on every way out but the last: disconnecting takes it along.
        InstallMark mark(Connection);
        InstallOutcome outcome = installConnected(mark, place);
        disconnect();
        m_stage = InstallStage::Finished;
        return outcome;
    } catch (const std::exception& e) {
        const auto* failure = dynamic_cast<const Failure*>(&e);
        if (failure && failure->hasCode(isc_login) && m_passwordTyped) {
            // A mistyped password changed nothing: the window asks for it again.
            m_stage = InstallStage::Ready;
            return {Outcome::PasswordNotAccepted{}};
        }
        // Before the run: the connection stays as the failure left it until the window closes.
        m_stage = InstallStage::Ended;
        return {stopped(e)};
    }
}

void FeeScheduleInstall::disconnect()
{
    try {
        Connection.setConnected(false);
    } catch (const std::exception&) {
        // The transaction has ended, so the database holds what the outcome says;
        // a connection that cannot even detach is gone already.
    }
}

namespace {
// A commit whose answer was lost is read back over a new attachment: a few
// tries, a few seconds apart, while a link that dropped comes back.
constexpr int reattachAttempts = 3;
constexpr std::chrono::seconds reattachPause{2};
} // namespace

// The statements join one transaction that reserves the fee tables and is
// committed only when every statement succeeded: a failure, a lost
// connection or a killed program leaves the tables as they were.
InstallOutcome FeeScheduleInstall::installConnected(InstallMark& mark, const InstallPlace& place)
{
    if (!mark.claim())
        throw Failure(ScreenTexts::anotherCopyInstalling(mark.otherCopy()));
    reserveFeeTables(Connection);
    const FbTransaction::RollbackUnlessCommitted transaction(FDTransaction);
    m_shape = readFeeTablesShape(m_shapeRead, KeptRows::tables());
    const bool columnAdded = probeAndUpgrade();
    Script.ValidateAll();
    const ScheduleFound found = readBefore();
    if (found.alreadyInstalled())
        return {Outcome::AlreadyInstalled{}, columnAdded};
    // Nothing outside the fee tables changes: not through a reference whose
    // delete rule would take the practice's records along.
    const QStringList referring = referringRows(Connection, m_shape);
    if (!referring.isEmpty()) {
        const Outcome::Referred referred{referring, found.inPlace()};
        return {referred, columnAdded, saveInstallLog(referred, referred.inPlace, ErrorLog(), place.errorLogPath)};
    }
    const KeptBefore kept = keepBefore();
    // Where the schedule is in place, its delete fails on the rows invoices
    // refer to; after that no statement's work could be kept, so the run
    // stops there and the schedule stays as it is.
    const ScriptRun run = runScript(found.inPlace().empty() ? FbScript::OnFailure::GoOn : FbScript::OnFailure::Stop);
    const Outcome::Kind kind = afterTheRun(run, found, kept, place);
    return {kind, columnAdded, saveInstallLog(kind, found.inPlace(), run.failures, place.errorLogPath)};
}

// Read while the reservation keeps every other writer out.
FeeScheduleInstall::ScheduleFound FeeScheduleInstall::readBefore()
{
    try {
        const std::vector<FeeTableRead> read = readFeeTables(m_readBefore, m_shape);
        int scheduleDateRows = 0;
        for (const FeeTableRead& table : read)
            scheduleDateRows += int(table.scheduleDateRows.rows.size());
        return {compareWithSchedule(m_shape, read), scheduleDateRows};
    } catch (const std::exception&) {
    }
    // Read on its own where the install's one read could not be made, or
    // nothing where it cannot be read back either: the run then tells why it
    // fails, where it fails for the same reason.
    try {
        return {readBackSchedule(Connection), std::nullopt};
    } catch (const std::exception&) {
        return {};
    }
}

// A run that fails or stops is rolled back whole, so its statement failures
// are the practice's to fix before the next try, all of them in the log.
// The statements go together in one round trip, and one by one where that
// fails, unless a trigger of the practice's fires on the fee tables: what it
// does beyond the transaction would be done twice.
FeeScheduleInstall::ScriptRun FeeScheduleInstall::runScript(FbScript::OnFailure onFailure)
{
    ScriptRun run;
    Script.OnError = [&](const StatementFailure& failure) {
        run.failures.addFailure(failure.failure.message());
        run.lastFailure = failure.failure.message();
        m_events.ScriptError(failure);
    };
    const auto forget = qScopeGuard([this] { Script.OnError = nullptr; });
    try {
        Script.ExecuteAll(onFailure, m_shape.practiceTriggers ? FbScript::Sending::OneByOne
                                                              : FbScript::Sending::TogetherFirst);
    } catch (const std::exception& e) {
        if (Script.stoppedTogether())
            run.stopped = stopped(e, Outcome::AmongThoseSentTogether{Script.statementCount()});
        else if (Script.finishedCount() > 0)
            run.stopped = stopped(e, Outcome::AtStatement{Script.finishedCount(), Script.statementCount(),
                                                          Script.TotalErrors()});
        else
            run.stopped = stopped(e);
    }
    run.statements = Script.statementCount();
    run.failed = Script.TotalErrors();
    return run;
}

Outcome::Kind FeeScheduleInstall::afterTheRun(const ScriptRun& run, const ScheduleFound& found,
                                             const KeptBefore& kept, const InstallPlace& place)
{
    if (run.stopped)
        return *run.stopped;
    if (run.failed == 0)
        return keepAndCommit(found, kept, run.statements, place);
    if (found.inPlace().empty())
        return Outcome::NotInstalled{run.failed, run.statements};
    // The run stopped at the one that failed.
    return Outcome::InPlaceNotInstalledAgain{found.inPlace(), Script.finishedCount(), run.statements,
                                             run.lastFailure};
}

namespace {
// Whether the install must not be committed without the way back: where it
// replaces rows of the practice's, or where what it replaces could not be kept
// at all and the schedule date had rows (or they could not be counted). One
// that replaces none goes on without it.
bool needsTheWayBack(const Outcome::WayBackMissing& missing, const std::optional<int>& scheduleDateRows)
{
    if (missing.practiceRowsReplaced)
        return *missing.practiceRowsReplaced > 0;
    return scheduleDateRows != 0;
}
} // namespace

// A run that succeeded is committed once what it replaced is kept. What the
// box says is what the database holds: the database may hold a value
// otherwise than it was sent (a column that rounds, a trigger). The read after
// the run tells, as the commit keeps it.
Outcome::Kind FeeScheduleInstall::keepAndCommit(const ScheduleFound& found, const KeptBefore& kept, int statements,
                                               const InstallPlace& place)
{
    Outcome::ReadBack readBack;
    Outcome::WayBack wayBack;
    try {
        readBack = readAfterTheRun();
        wayBack = keepWayBack(kept, place.sqlDir);
    } catch (const std::exception& e) {
        return stopped(e); // only a lost connection gets here
    }
    if (const auto* missing = std::get_if<Outcome::WayBackMissing>(&wayBack);
        missing && needsTheWayBack(*missing, found.scheduleDateRows))
        return Outcome::WayBackNotWritten{missing->failure, missing->practiceRowsReplaced};
    return commit(found, Outcome::Installed{statements, found.inPlace(), readBack, wayBack});
}

namespace {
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

// The fee tables as the run left them, before the commit, compared with the
// schedule. A connection lost meanwhile is thrown: it stops the install as any
// lost connection does.
Outcome::ReadBack FeeScheduleInstall::readAfterTheRun()
{
    try {
        return compareWithSchedule(m_shape, readFeeTables(m_readAfter, m_shape));
    } catch (const std::exception& e) {
        if (losesTheConnection(e))
            throw;
        return Outcome::ReadBackFailed{messageOf(e)};
    }
}

namespace {
// A dialect 1 database refuses definitions of its types made in dialect 3 (SQLCODE -817).
constexpr int notInThisDialect = -817;
} // namespace

void FeeScheduleInstall::define(const QString& definition)
{
    try {
        Connection.executeImmediate(FDTransaction, definition);
    } catch (const Failure& failure) {
        if (failure.sqlCode() != notInThisDialect)
            throw;
        Connection.executeImmediate(FDTransaction, definition, 1);
    }
}

// What the statements replace, kept in the database before they run, in the
// program's tables made to fit the fee tables first (committed on their own,
// as the column is). Where that cannot be done the install may still go on
// without a way back (keepAndCommit); a lost connection stops it.
FeeScheduleInstall::KeptBefore FeeScheduleInstall::keepBefore()
{
    try {
        const QStringList definitions = KeptRows::definitions(m_shape);
        if (!definitions.isEmpty()) {
            for (const QString& definition : definitions)
                define(definition);
            FDTransaction.commitRetaining();
            m_shape = readFeeTablesShape(m_shapeRead, KeptRows::tables());
        }
        const KeptRows::Install install{QUuid::createUuid().toString(QUuid::WithoutBraces), QDateTime::currentDateTime()};
        KeptRows::keepBefore(Connection, m_shape, install);
        return {install, QString()};
    } catch (const std::exception& e) {
        if (losesTheConnection(e))
            throw;
        return {std::nullopt, messageOf(e)};
    }
}

// Written before the commit, so that an install that could not keep it is
// not committed where it needs it (keepAndCommit). A lost connection is thrown.
Outcome::WayBack FeeScheduleInstall::keepWayBack(const KeptBefore& kept, const QString& sqlDir)
{
    if (!kept.install)
        return Outcome::WayBackMissing{kept.failure, std::nullopt};
    std::optional<int> practiceRowsReplaced;
    try {
        const KeptRows::Kept found = KeptRows::keepAfter(Connection, m_shape, *kept.install);
        practiceRowsReplaced = found.practiceRowsReplaced;
        const InstallFacts facts{kept.install->when, Connection.attachString(), QSysInfo::machineHostName(), userName()};
        const QString path = sqlDir + WayBack::fileName(facts.when, kept.install->key);
        // In the system code page, but without the mark a UTF-8 one gets: isql reads it as a token.
        replaceFileWhole(path, WayBack::script(m_shape, *kept.install, found, facts).toLocal8Bit());
        return Outcome::WayBackWritten{path, found.practiceRowsReplaced};
    } catch (const std::exception& e) {
        if (losesTheConnection(e))
            throw;
        return Outcome::WayBackMissing{messageOf(e), practiceRowsReplaced};
    }
}

namespace {
// Nothing to go back from.
void dropWayBack(const Outcome::WayBack& wayBack)
{
    if (const auto* written = std::get_if<Outcome::WayBackWritten>(&wayBack))
        QFile::remove(written->path);
}
} // namespace

// Refused, it was not committed: the engine undoes it. Lost, it may have been.
Outcome::Kind FeeScheduleInstall::commit(const ScheduleFound& found, Outcome::Installed installed)
{
    try {
        FDTransaction.commit();
        return installed;
    } catch (const Failure& failure) {
        Outcome::Kind kind = losesTheConnection(failure) ? findOutAfterLostCommit(found, installed, failure)
                                                         : Outcome::Kind(stopped(failure));
        if (std::holds_alternative<Outcome::Stopped>(kind))
            dropWayBack(installed.wayBack);
        return kind;
    }
}

// The commit's answer was lost with the connection: the server may have
// committed or not, and only what the database holds now can tell.
Outcome::Kind FeeScheduleInstall::findOutAfterLostCommit(const ScheduleFound& found, Outcome::Installed installed,
                                                        const Failure& lost)
{
    const std::optional<ScheduleDifferences> now = reattachAndReadBack();
    const std::optional<ScheduleDifferences>& before = found.differences;
    if (now && before && *now == *before && !scheduleInPlaceAndActive(*before))
        return stopped(lost); // as before the run, which would have put the schedule in place: not committed
    if (now && scheduleInPlaceAndActive(*now) && (!before || *now != *before)) {
        // Only the install put it there; where it reads clean, the read after the run tells as much.
        if (!now->empty())
            installed.readBack = *now;
        return installed;
    }
    return Outcome::Unknown{messageOf(lost), installed.wayBack};
}

std::optional<ScheduleDifferences> FeeScheduleInstall::reattachAndReadBack()
{
    Connection.abandon();
    for (int attempt = 1; attempt <= reattachAttempts; ++attempt) {
        if (attempt > 1)
            std::this_thread::sleep_for(reattachPause);
        try {
            Connection.setConnected(true);
            return readBackSchedule(Connection);
        } catch (const std::exception&) {
            Connection.abandon();
        }
    }
    return std::nullopt;
}

Outcome::Stopped FeeScheduleInstall::stopped(const std::exception& e, Outcome::StopPoint point) const
{
    const QString reason = messageOf(e);
    const auto* failure = dynamic_cast<const Failure*>(&e);
    return {reason, FailureAdvice::of(failure ? *failure : Failure(reason), m_passwordTyped), point};
}

// The column is committed at once, so that the script's statements can write
// it, and stays whatever follows. Where the tables' make-up shows it, nothing is sent.
bool FeeScheduleInstall::probeAndUpgrade()
{
    // The probe query goes whether the probe succeeds or not: it is never needed again.
    const std::unique_ptr<FbQuery> probe = std::move(Qry);
    if (m_shape.columns.value(PracticeDatabase::upgradedTable).contains(PracticeDatabase::nonFollowUpColumn)
        || !PracticeDatabase::ensureNonFollowUpColumn(Connection, *probe))
        return false;
    FDTransaction.commitRetaining();
    m_shape = readFeeTablesShape(m_shapeRead);
    return true;
}
