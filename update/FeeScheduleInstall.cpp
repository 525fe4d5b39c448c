#include "FeeScheduleInstall.h"

#include "FeeScheduleScript.h"
#include "FeeTablesReservation.h"
#include "InstallTexts.h"
#include "db/ConnectionSettings.h"
#include "db/InstallerCopies.h"
#include "db/PracticeDatabase.h"
#include "platform/Failure.h"

FeeScheduleInstall::FeeScheduleInstall(ScriptRunEvents& events)
    : Script(Connection, FeeSchedule::scriptLines()), m_events(events)
{
    Script.BeforeExecute = [this] { runStarting(); };
    Script.OnError = [this](const StatementFailure& failure) { statementFailed(failure); };
    Script.AfterExecute = [this] { runEnded(); };
}

namespace {
InstallOutcome refused(const QString& reason)
{
    InstallOutcome outcome;
    outcome.kind = InstallOutcome::Kind::Refused;
    outcome.reason = reason;
    return outcome;
}
} // namespace

InstallOutcome FeeScheduleInstall::run(const InstallPlace& place, const std::optional<QString>& typedPassword)
{
    if (!settingsFileExists(place.programFolder))
        return refused(InstallTexts::settingsMissing);
    if (typedPassword) {
        if (typedPassword->isEmpty())
            return refused(InstallTexts::passwordMissing);
        Connection.Params().setValue(QStringLiteral("Password"), *typedPassword);
    }
    return install(place);
}

InstallOutcome FeeScheduleInstall::install(const InstallPlace& place)
{
    Q_ASSERT(m_stage == InstallStage::Ready);
    m_stage = InstallStage::Installing;
    m_errorLogPath = place.errorLogPath;
    InstallOutcome outcome;
    try {
        Connection.setConnected(true);
        // Cleared on every way out but the last: disconnecting takes it along.
        InstallMark mark(Connection);
        installConnected(mark, outcome);
        Connection.setConnected(false);
        m_stage = InstallStage::Finished;
    } catch (const std::exception& e) {
        outcome.kind = InstallOutcome::Kind::Failed;
        outcome.reason = messageOf(e);
        m_stage = InstallStage::Ended;
    }
    return outcome;
}

// Every statement joins one auto-commit transaction: one call each, and the
// engine commits each on success. It keeps other writers out of the fee
// tables until it ends, before disconnecting.
void FeeScheduleInstall::installConnected(InstallMark& mark, InstallOutcome& outcome)
{
    if (!mark.claim())
        throw Failure(InstallTexts::anotherCopyInstalling(mark.otherCopy()));
    reserveFeeTables();
    const FbTransaction::RollbackUnlessCommitted transaction(FDTransaction);
    probeAndUpgrade();
    Script.ValidateAll();
    execute(outcome);
    // After a run that stopped there may be no transaction left to commit;
    // rolling back loses nothing, as every statement that succeeded is committed.
    if (outcome.stopped)
        FDTransaction.rollback();
    else
        FDTransaction.commit();
    readBack(outcome);
}

// What the boxes say is what the database holds: a statement that succeeded
// may still be lost (a transaction the engine gave up on), and the database
// may hold a value otherwise than it was sent (a column that rounds).
void FeeScheduleInstall::readBack(InstallOutcome& outcome)
{
    try {
        outcome.differences = readBackSchedule(Connection);
    } catch (const std::exception&) {
        return; // the connection is gone: the run's counts are all there is to tell
    }
    outcome.readBack = true;
    if (outcome.differences.empty())
        return;
    if (outcome.kind == InstallOutcome::Kind::Complete)
        outcome.kind = InstallOutcome::Kind::PartlyInstalled;
    ErrorLog log = m_lastRunLog;
    for (const ScheduleDifference& difference : outcome.differences)
        log.addDifference(difference.text());
    try {
        log.saveTo(m_errorLogPath);
        outcome.differencesLogged = true;
    } catch (const std::exception&) {
        // The box still tells how many differences there are.
    }
}

// A row another user adds or changes while the install runs would slip past
// it, an older item left active beside the new schedule; so the install starts
// only when it can keep the three tables to itself, on every engine version.
void FeeScheduleInstall::reserveFeeTables()
{
    ::reserveFeeTables(Connection);
}

void FeeScheduleInstall::probeAndUpgrade()
{
    // The probe query goes whether the probe succeeds or not: it is never needed again.
    const std::unique_ptr<FbQuery> probe = std::move(Qry);
    if (PracticeDatabase::ensureNonFollowUpColumn(Connection, *probe))
        FDTransaction.commitRetaining();
}

// Statements that succeeded stay, so a run that stopped partway, or whose log
// could not be written, is a partial install, not a failed one.
void FeeScheduleInstall::execute(InstallOutcome& outcome)
{
    try {
        Script.ExecuteAll();
    } catch (const std::exception& e) {
        outcome.runFailure = messageOf(e);
    }
    outcome.statements = Script.statementCount();
    outcome.finished = Script.finishedCount();
    outcome.failed = Script.TotalErrors();
    outcome.goneIn = outcome.finished - outcome.failed;
    outcome.stopped = Script.stopped();
    if (outcome.failed > 0 || outcome.stopped)
        outcome.kind = InstallOutcome::Kind::PartlyInstalled;
}

void FeeScheduleInstall::runStarting()
{
    m_errorLog.emplace();
    m_events.ScriptBeforeExecute();
}

void FeeScheduleInstall::statementFailed(const StatementFailure& failure)
{
    m_errorLog->addFailure(failure.failure.message());
    m_events.ScriptError(failure);
}

void FeeScheduleInstall::runEnded()
{
    m_lastRunLog = std::move(*m_errorLog);
    m_errorLog.reset();
    m_events.ScriptAfterExecute();
    if (!m_lastRunLog.lines().isEmpty())
        m_lastRunLog.saveTo(m_errorLogPath);
}
