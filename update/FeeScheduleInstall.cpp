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
    } catch (const std::exception& e) {
        // Before the run: the connection stays as the failure left it until the window closes.
        outcome.kind = InstallOutcome::Kind::Stopped;
        outcome.reason = messageOf(e);
        m_stage = InstallStage::Ended;
        return outcome;
    }
    try {
        Connection.setConnected(false);
    } catch (const std::exception&) {
        // The transaction has ended, so the database holds what the outcome says;
        // a connection that cannot even detach is gone already.
    }
    m_stage = InstallStage::Finished;
    return outcome;
}

// The statements join one transaction that reserves the fee tables and is
// committed only when every statement succeeded: a failure, a lost
// connection or a killed program leaves the tables as they were, and other
// users see the earlier schedule until the commit, then the new one.
void FeeScheduleInstall::installConnected(InstallMark& mark, InstallOutcome& outcome)
{
    if (!mark.claim())
        throw Failure(InstallTexts::anotherCopyInstalling(mark.otherCopy()));
    reserveFeeTables(Connection);
    const FbTransaction::RollbackUnlessCommitted transaction(FDTransaction);
    outcome.columnAdded = probeAndUpgrade();
    Script.ValidateAll();
    if (alreadyInstalled()) {
        outcome.kind = InstallOutcome::Kind::AlreadyInstalled;
        return;
    }
    execute(outcome);
    if (outcome.kind != InstallOutcome::Kind::Installed)
        return; // rolled back as the scope ends
    commit(outcome);
    if (outcome.kind == InstallOutcome::Kind::Installed)
        readBack(outcome);
}

// A schedule installed before has rows that invoices may refer to, which
// deleting them again would fail on; one that is exactly there needs nothing.
bool FeeScheduleInstall::alreadyInstalled()
{
    try {
        return readBackSchedule(Connection).empty();
    } catch (const std::exception&) {
        return false; // a schedule that cannot be read back is not there as published: the run tells why
    }
}

// A run that fails or stops is rolled back whole, so its statement failures
// are the practice's to fix before the next try, all of them in the log.
void FeeScheduleInstall::execute(InstallOutcome& outcome)
{
    try {
        Script.ExecuteAll();
    } catch (const std::exception& e) {
        outcome.kind = InstallOutcome::Kind::Stopped;
        outcome.reason = messageOf(e);
        outcome.stoppedAt = Script.finishedCount();
    }
    outcome.statements = Script.statementCount();
    outcome.failed = Script.TotalErrors();
    if (!m_lastRunLog.lines().isEmpty())
        saveLog(m_lastRunLog, outcome);
    if (outcome.kind == InstallOutcome::Kind::Installed && outcome.failed > 0)
        outcome.kind = InstallOutcome::Kind::NotInstalled;
}

void FeeScheduleInstall::commit(InstallOutcome& outcome)
{
    try {
        FDTransaction.commit();
    } catch (const std::exception& e) {
        // Not committed: the engine undoes it, here or when the connection is gone.
        outcome.kind = InstallOutcome::Kind::Stopped;
        outcome.reason = messageOf(e);
    }
}

// What the box says is what the database holds: the database may hold a value
// otherwise than it was sent (a column that rounds, a trigger).
void FeeScheduleInstall::readBack(InstallOutcome& outcome)
{
    try {
        outcome.differences = readBackSchedule(Connection);
    } catch (const std::exception& e) {
        outcome.readBackFailure = messageOf(e);
        return;
    }
    if (outcome.differences.empty())
        return;
    ErrorLog log;
    for (const ScheduleDifference& difference : outcome.differences)
        log.addDifference(difference.text());
    saveLog(log, outcome);
}

void FeeScheduleInstall::saveLog(const ErrorLog& log, InstallOutcome& outcome)
{
    try {
        log.saveTo(m_errorLogPath);
        outcome.logged = true;
    } catch (const std::exception& e) {
        outcome.logFailure = messageOf(e);
    }
}

// The column is committed at once, so that the script's statements can write
// it, and stays whatever follows.
bool FeeScheduleInstall::probeAndUpgrade()
{
    // The probe query goes whether the probe succeeds or not: it is never needed again.
    const std::unique_ptr<FbQuery> probe = std::move(Qry);
    if (!PracticeDatabase::ensureNonFollowUpColumn(Connection, *probe))
        return false;
    FDTransaction.commitRetaining();
    return true;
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
}
