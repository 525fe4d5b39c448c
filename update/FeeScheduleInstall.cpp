#include "FeeScheduleInstall.h"

#include "FeeScheduleScript.h"
#include "FeeTablesReservation.h"
#include "InstallTexts.h"
#include "ReferringRows.h"
#include "WayBack.h"
#include "db/ConnectionSettings.h"
#include "db/InstallerCopies.h"
#include "db/PracticeDatabase.h"
#include "firebird/FatalFailures.h"
#include "platform/Failure.h"
#include "platform/SystemTextFile.h"

#include <QDateTime>
#include <QFile>
#include <QSysInfo>
#include <QUuid>
#include <chrono>
#include <ibase.h>
#include <thread>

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
    m_passwordTyped = typedPassword.has_value();
    return install(place);
}

InstallOutcome FeeScheduleInstall::install(const InstallPlace& place)
{
    Q_ASSERT(m_stage == InstallStage::Ready);
    m_stage = InstallStage::Installing;
    m_errorLogPath = place.errorLogPath;
    m_sqlDir = place.sqlDir;
    InstallOutcome outcome;
    try {
        Connection.setConnected(true);
        // Cleared on every way out but the last: disconnecting takes it along.
        InstallMark mark(Connection);
        installConnected(mark, outcome);
        disconnect();
    } catch (const std::exception& e) {
        const auto* failure = dynamic_cast<const Failure*>(&e);
        if (failure && failure->hasCode(isc_login) && m_passwordTyped) {
            // A mistyped password changed nothing: the window asks for it again.
            outcome.kind = InstallOutcome::Kind::PasswordNotAccepted;
            m_stage = InstallStage::Ready;
            return outcome;
        }
        // Before the run: the connection stays as the failure left it until the window closes.
        stop(outcome, e);
        m_stage = InstallStage::Ended;
        return outcome;
    }
    m_stage = InstallStage::Finished;
    return outcome;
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
void FeeScheduleInstall::installConnected(InstallMark& mark, InstallOutcome& outcome)
{
    if (!mark.claim())
        throw Failure(InstallTexts::anotherCopyInstalling(mark.otherCopy()));
    reserveFeeTables(Connection);
    const FbTransaction::RollbackUnlessCommitted transaction(FDTransaction);
    m_shape = readFeeTablesShape(m_shapeRead, KeptRows::tables());
    outcome.columnAdded = probeAndUpgrade();
    Script.ValidateAll();
    // Read while the reservation keeps every other writer out: whether the
    // schedule is there already, and how many rows of its date the run replaces.
    std::optional<Differences> before;
    int scheduleDateRows = -1; // unknown
    try {
        const std::vector<FeeTableRead> read = readFeeTables(m_readBefore, m_shape);
        before = compareWithSchedule(m_shape, read);
        scheduleDateRows = 0;
        for (const FeeTableRead& table : read)
            scheduleDateRows += int(table.scheduleDateRows.rows.size());
    } catch (const std::exception&) {
        before = scheduleFound(); // the run tells why, where it fails for the same reason
    }
    if (before && before->empty()) {
        outcome.kind = InstallOutcome::Kind::AlreadyInstalled;
        return;
    }
    // A schedule installed before has rows that invoices may refer to, which
    // its delete fails on; after that no statement's work could be kept, so
    // the run stops there and the schedule stays as it is.
    const bool inPlace = before && scheduleInPlace(*before);
    if (inPlace)
        outcome.foundBefore = *before;
    // Nothing outside the fee tables changes: not through a reference whose
    // delete rule would take the practice's records along.
    outcome.referring = referringRows(Connection, m_shape);
    if (!outcome.referring.isEmpty()) {
        outcome.kind = InstallOutcome::Kind::Referred;
        saveLog(outcome);
        return;
    }
    const Read<KeptRows::Install> kept = keepBefore();
    execute(outcome, inPlace ? FbScript::OnFailure::Stop : FbScript::OnFailure::GoOn);
    if (inPlace && outcome.kind == InstallOutcome::Kind::NotInstalled) {
        outcome.kind = InstallOutcome::Kind::InstalledDiffering;
        outcome.stoppedAt = Script.finishedCount(); // the one that failed
        outcome.reason = m_lastFailure;
    }
    if (outcome.kind == InstallOutcome::Kind::Installed)
        commitWithWayBack(outcome, before, kept, scheduleDateRows);
    saveLog(outcome);
}

// A run that succeeded is committed once what it replaced is kept.
void FeeScheduleInstall::commitWithWayBack(InstallOutcome& outcome, const std::optional<Differences>& before,
                                           const Read<KeptRows::Install>& kept, int scheduleDateRows)
{
    const Read<std::vector<FeeTableRead>> after = readAfterTheRun(outcome);
    if (outcome.kind == InstallOutcome::Kind::Installed)
        keepWayBack(outcome, kept, scheduleDateRows);
    if (outcome.kind == InstallOutcome::Kind::Installed) {
        commit(outcome, before);
        if (outcome.kind != InstallOutcome::Kind::Installed && outcome.kind != InstallOutcome::Kind::Unknown)
            dropWayBack(outcome); // nothing to go back from
    }
    // What the box says is what the database holds: the database may hold a
    // value otherwise than it was sent (a column that rounds, a trigger). The
    // read after the run tells, as the commit keeps it.
    if (outcome.kind == InstallOutcome::Kind::Installed && outcome.differences.empty()) {
        if (after.found)
            outcome.differences = compareWithSchedule(m_shape, *after.found);
        else
            outcome.readBackFailure = after.failure;
    }
}

// The schedule as the database holds it before the run, read on its own where
// the install's one read could not be made, or nothing where it cannot be read
// back either: the run then tells why it fails.
std::optional<FeeScheduleInstall::Differences> FeeScheduleInstall::scheduleFound()
{
    try {
        return readBackSchedule(Connection);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A run that fails or stops is rolled back whole, so its statement failures
// are the practice's to fix before the next try, all of them in the log.
// The statements go together in one round trip, and one by one where that
// fails, unless a trigger of the practice's fires on the fee tables: what it
// does beyond the transaction would be done twice.
void FeeScheduleInstall::execute(InstallOutcome& outcome, FbScript::OnFailure onFailure)
{
    try {
        Script.ExecuteAll(onFailure, m_shape.practiceTriggers ? FbScript::Sending::OneByOne
                                                              : FbScript::Sending::TogetherFirst);
    } catch (const std::exception& e) {
        stop(outcome, e);
        outcome.stoppedTogether = Script.stoppedTogether();
        outcome.stoppedAt = outcome.stoppedTogether ? 1 : Script.finishedCount();
    }
    outcome.statements = Script.statementCount();
    outcome.failed = Script.TotalErrors();
    if (outcome.kind == InstallOutcome::Kind::Installed && outcome.failed > 0)
        outcome.kind = InstallOutcome::Kind::NotInstalled;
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
    return QStringLiteral("an unnamed user");
}
} // namespace

// The fee tables as the run left them, before the commit, to tell what the
// database holds. A connection lost meanwhile stops the install as any lost
// connection does.
FeeScheduleInstall::Read<std::vector<FeeTableRead>> FeeScheduleInstall::readAfterTheRun(InstallOutcome& outcome)
{
    Read<std::vector<FeeTableRead>> after;
    try {
        after.found = readFeeTables(m_readAfter, m_shape);
    } catch (const std::exception& e) {
        after.failure = messageOf(e);
        if (losesTheConnection(e))
            stop(outcome, e);
    }
    return after;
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
// without a way back (keepWayBack); a lost connection stops it.
FeeScheduleInstall::Read<KeptRows::Install> FeeScheduleInstall::keepBefore()
{
    Read<KeptRows::Install> kept;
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
        kept.found = install;
    } catch (const std::exception& e) {
        if (losesTheConnection(e))
            throw;
        kept.failure = messageOf(e);
    }
    return kept;
}

// Written before the commit, so that an install that could not keep it is not
// committed where it replaces rows of the practice's, or where what it
// replaces could not be kept at all and the schedule date had rows; one that
// replaces none goes on without it.
void FeeScheduleInstall::keepWayBack(InstallOutcome& outcome, const Read<KeptRows::Install>& kept, int scheduleDateRows)
{
    outcome.practiceRowsReplaced = -1;
    try {
        if (!kept.found)
            throw Failure(kept.failure);
        const KeptRows::Kept found = KeptRows::keepAfter(Connection, m_shape, *kept.found);
        outcome.practiceRowsReplaced = found.practiceRowsReplaced;
        const InstallFacts facts{kept.found->when, Connection.attachString(), QSysInfo::machineHostName(), userName()};
        const QString path = m_sqlDir + WayBack::fileName(facts.when, kept.found->key);
        // In the system code page, but without the mark a UTF-8 one gets: isql reads it as a token.
        replaceFileWhole(path, WayBack::script(m_shape, *kept.found, found, facts).toLocal8Bit());
        outcome.wayBackPath = path;
    } catch (const std::exception& e) {
        if (losesTheConnection(e)) {
            stop(outcome, e);
            return;
        }
        outcome.wayBackFailure = messageOf(e);
        if (outcome.practiceRowsReplaced > 0 || (outcome.practiceRowsReplaced < 0 && scheduleDateRows != 0))
            outcome.kind = InstallOutcome::Kind::WayBackNotWritten;
    }
}

void FeeScheduleInstall::dropWayBack(InstallOutcome& outcome)
{
    if (!outcome.wayBackPath.isEmpty())
        QFile::remove(outcome.wayBackPath);
    outcome.wayBackPath.clear();
}

void FeeScheduleInstall::commit(InstallOutcome& outcome, const std::optional<Differences>& before)
{
    try {
        FDTransaction.commit();
    } catch (const Failure& failure) {
        // Refused, it was not committed: the engine undoes it. Lost, it may have been.
        stop(outcome, failure);
        if (losesTheConnection(failure))
            readAfterLostCommit(outcome, before);
    }
}

// The commit's answer was lost with the connection: the server may have
// committed or not, and only what the database holds now can tell.
void FeeScheduleInstall::readAfterLostCommit(InstallOutcome& outcome, const std::optional<Differences>& before)
{
    Connection.abandon();
    std::optional<Differences> now;
    for (int attempt = 1; !now && attempt <= reattachAttempts; ++attempt) {
        if (attempt > 1)
            std::this_thread::sleep_for(reattachPause);
        try {
            Connection.setConnected(true);
            now = readBackSchedule(Connection);
        } catch (const std::exception&) {
            Connection.abandon();
        }
    }
    if (now && before && *now == *before && !scheduleInPlaceAndActive(*before))
        return; // as before the run, which would have put the schedule in place: not committed
    if (now && scheduleInPlaceAndActive(*now) && (!before || *now != *before)) {
        outcome.kind = InstallOutcome::Kind::Installed; // only the install put it there
        outcome.reason.clear();
        outcome.advice = {};
        outcome.differences = *now;
        return;
    }
    outcome.kind = InstallOutcome::Kind::Unknown;
}

// One log for the install, when it has anything to tell: what a schedule in
// place differed in, the run's failures, where the database differs after it.
void FeeScheduleInstall::saveLog(InstallOutcome& outcome)
{
    ErrorLog log;
    for (const ScheduleDifference& difference : outcome.foundBefore) {
        if (outcome.kind == InstallOutcome::Kind::Installed)
            log.addReplaced(difference.text());
        else
            log.addDifference(difference.text());
    }
    if (outcome.kind != InstallOutcome::Kind::Installed)
        log.add(m_lastRunLog);
    for (const ScheduleDifference& difference : outcome.differences)
        log.addDifference(difference.text());
    if (log.lines().isEmpty())
        return;
    try {
        log.saveTo(m_errorLogPath);
        outcome.logged = true;
    } catch (const std::exception& e) {
        outcome.logFailure = messageOf(e);
    }
}

void FeeScheduleInstall::stop(InstallOutcome& outcome, const std::exception& e) const
{
    outcome.kind = InstallOutcome::Kind::Stopped;
    outcome.reason = messageOf(e);
    const auto* failure = dynamic_cast<const Failure*>(&e);
    outcome.advice = FailureAdvice::of(failure ? *failure : Failure(outcome.reason), m_passwordTyped);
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

void FeeScheduleInstall::runStarting()
{
    m_errorLog.emplace();
    m_events.ScriptBeforeExecute();
}

void FeeScheduleInstall::statementFailed(const StatementFailure& failure)
{
    m_errorLog->addFailure(failure.failure.message());
    m_lastFailure = failure.failure.message();
    m_events.ScriptError(failure);
}

void FeeScheduleInstall::runEnded()
{
    m_lastRunLog = std::move(*m_errorLog);
    m_errorLog.reset();
    m_events.ScriptAfterExecute();
}
