#include "update/install/FeeScheduleInstall.h"

#include "db/ConnectionSettings.h"
#include "db/InstallerCopies.h"
#include "db/PracticeDatabase.h"
#include "firebird/FatalFailures.h"
#include "platform/Failure.h"
#include "update/install/FeeTablesReservation.h"
#include "update/install/InstallLog.h"
#include "update/install/LostCommit.h"
#include "update/install/ScheduleFound.h"
#include "update/install/WayBackKeeping.h"
#include "update/schedule/FeeScheduleScript.h"
#include "update/schedule/ReferringRows.h"
#include "update/texts/ScreenTexts.h"

#include <QScopeGuard>
#include <ibase.h>

FeeScheduleInstall::FeeScheduleInstall(ScriptRunEvents& events)
    : Script(Connection, FeeSchedule::scriptLines()), m_events(events)
{
    Script.BeforeExecute = [this] { m_events.ScriptBeforeExecute(); };
    Script.AfterExecute = [this] { m_events.ScriptAfterExecute(); };
}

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
    const ScheduleFound found = readScheduleFound(m_readBefore, m_shape, Connection);
    if (found.alreadyInstalled())
        return {Outcome::AlreadyInstalled{}, columnAdded};
    // Nothing outside the fee tables changes: not through a reference whose
    // delete rule would take the practice's records along.
    const ScheduleDifferences inPlace = found.inPlace();
    const QStringList referring = referringRows(Connection, m_shape);
    if (!referring.isEmpty()) {
        const Outcome::Referred referred{referring, inPlace};
        return {referred, columnAdded, saveInstallLog(referred, inPlace, ErrorLog(), place.errorLogPath)};
    }
    const KeptBefore kept = keepBefore(Connection, m_shapeRead, m_shape);
    // Where the schedule is in place, its delete fails on the rows invoices
    // refer to; after that no statement's work could be kept, so the run
    // stops there and the schedule stays as it is.
    const ScriptRun run = runScript(inPlace.empty() ? FbScript::OnFailure::GoOn : FbScript::OnFailure::Stop);
    const Outcome::Kind kind = afterTheRun(run, found, inPlace, kept, place);
    return {kind, columnAdded, saveInstallLog(kind, inPlace, run.failures, place.errorLogPath)};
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
                                             const ScheduleDifferences& inPlace, const KeptBefore& kept,
                                             const InstallPlace& place)
{
    if (run.stopped)
        return *run.stopped;
    if (run.failed == 0)
        return keepAndCommit(found, Outcome::Installed{run.statements, inPlace, {}, {}}, kept, place);
    if (inPlace.empty())
        return Outcome::NotInstalled{run.failed, run.statements};
    // The run stopped at the one that failed.
    return Outcome::InPlaceNotInstalledAgain{inPlace, Script.finishedCount(), run.statements, run.lastFailure};
}

// A run that succeeded is committed once what it replaced is kept. What the
// box says is what the database holds: the database may hold a value
// otherwise than it was sent (a column that rounds, a trigger). The read after
// the run tells, as the commit keeps it.
Outcome::Kind FeeScheduleInstall::keepAndCommit(const ScheduleFound& found, Outcome::Installed installed,
                                               const KeptBefore& kept, const InstallPlace& place)
{
    try {
        installed.readBack = readAfterTheRun();
        installed.wayBack = keepWayBack(Connection, m_shape, kept, place.sqlDir);
    } catch (const std::exception& e) {
        return stopped(e); // only a lost connection gets here
    }
    if (const auto* missing = std::get_if<Outcome::WayBackMissing>(&installed.wayBack);
        missing && needsTheWayBack(*missing, found.scheduleDateRows))
        return Outcome::WayBackNotWritten{missing->failure, missing->practiceRowsReplaced};
    return commit(found, installed);
}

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

Outcome::Kind FeeScheduleInstall::findOutAfterLostCommit(const ScheduleFound& found, Outcome::Installed installed,
                                                        const Failure& lost)
{
    const std::optional<ScheduleDifferences> now = reattachAndReadBack(Connection);
    switch (whatTheCommitDid(found.differences, now)) {
    case LostCommit::NotCommitted:
        return stopped(lost);
    case LostCommit::Committed:
        // Where it reads clean, the read after the run tells as much.
        if (!now->empty())
            installed.readBack = *now;
        return installed;
    case LostCommit::Unknown:
        break;
    }
    return Outcome::Unknown{messageOf(lost), installed.wayBack};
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
