#pragma once

#include "ErrorLog.h"
#include "KeptRows.h"
#include "FailureAdvice.h"
#include "ScheduleReadBack.h"
#include "firebird/FbConnection.h"
#include "firebird/FbQuery.h"
#include "firebird/FbScript.h"

#include <QString>
#include <memory>
#include <optional>

class InstallMark;

// What the window hears of the install's two script runs, on the install's thread.
class ScriptRunEvents {
public:
    virtual ~ScriptRunEvents() = default;
    virtual void ScriptBeforeExecute() = 0;
    // A failed statement shows nothing: the install logs it.
    virtual void ScriptError(const StatementFailure&) {}
    // Called before the run's failures are saved, so it happens also when saving fails.
    virtual void ScriptAfterExecute() = 0;
};

enum class InstallStage {
    Ready,      // nothing installed; a click installs (again, after a refused check)
    Installing, // connected, between the checks and the end of the run
    Finished,   // the install came to its end, whatever it came to
    Ended,      // a failure before the run: the program ends
};

// What one click on "Install Update" came to. The script's statements are one
// unit of work, so the fee tables hold either the new schedule or exactly what
// they held before; only the column upgrade is committed on its own.
struct InstallOutcome {
    enum class Kind {
        Refused,          // a check failed; nothing changed
        Installed,        // every statement succeeded and was committed
        AlreadyInstalled, // the database held exactly this schedule; nothing changed
        NotInstalled,     // statements failed: none was kept
        Stopped,          // a failure before the run, or one the run could not go on from; nothing kept
        InstalledDiffering, // the schedule was in place but differed, and could not be installed again: nothing changed
        Unknown,          // the commit's answer was lost, and the database could not tell whether it went in
        PasswordNotAccepted, // the typed password was refused: nothing changed, and it may be typed again
        WayBackNotWritten, // it would replace rows of the practice's, and what they held could not be kept: nothing changed
        Referred, // rows of other tables refer to the rows it would replace, and would change with them: nothing changed
    };
    Kind kind = Kind::Installed;
    QString reason; // Refused, Stopped and Unknown: why; InstalledDiffering: why the run stopped
    FailureAdvice advice; // Stopped: what the user can do about it

    bool columnAdded = false; // the upgrade was committed by this install, and stays
    int statements = 0;
    int failed = 0;    // of them, failed and logged
    int stoppedAt = 0; // Stopped, InstalledDiffering: the statement the run stopped at, counted from 1; 0 when none
    // Stopped while the statements ran together (a lost connection, a dead
    // transaction): at one of statements stoppedAt (the first) to `statements`.
    bool stoppedTogether = false;

    // The error log, when this install had anything to write to it.
    bool logged = false;
    QString logFailure; // why it could not be written

    // Installed: the schedule read back, or why that could not be done.
    std::vector<ScheduleDifference> differences;
    QString readBackFailure;

    // Where the schedule was in place before the run but differed: what the
    // run replaced (Installed) or left as it was (InstalledDiffering).
    std::vector<ScheduleDifference> foundBefore;

    // Referred: which rows of other tables refer to the fee rows it would
    // replace (with foundBefore where the schedule is in place).
    QStringList referring;

    // The way back: where it was written (Installed, Unknown), or why it could
    // not be; how many rows of the schedule date the install replaced (or would
    // have) that were not the published schedule's, -1 where what it replaces could not be kept.
    QString wayBackPath;
    QString wayBackFailure;
    int practiceRowsReplaced = 0;
};

// Where one install finds its settings and writes its log.
struct InstallPlace {
    QString programFolder; // where Firebird.ini must still be
    QString errorLogPath;
    QString sqlDir; // where the way back goes, beside the script copy; ends in a separator
};

// The fee schedule install as a unit: it owns the data components and the
// error log of one install, and runs it: check the settings file and the
// password, connect, refuse while another copy of the program is installing
// into the same database, reserve the fee tables, make sure ITEMS has its new
// column, validate, leave a schedule that is already there alone, refuse
// where rows of other tables would change with the fee rows it replaces, keep
// what it replaces in the database, run the script as one unit of work, write
// the way back, read it back, commit, disconnect. One thread at a time: the
// one that runs it.
class FeeScheduleInstall {
public:
    explicit FeeScheduleInstall(ScriptRunEvents& events);
    FeeScheduleInstall(const FeeScheduleInstall&) = delete;
    FeeScheduleInstall& operator=(const FeeScheduleInstall&) = delete;

    // The data components, by the names the window's layout gives them.
    FbDriverLink FBDriverLink;
    FbConnection Connection{FBDriverLink};
    FbTransaction& FDTransaction = Connection.transaction();
    std::unique_ptr<FbQuery> Qry = std::make_unique<FbQuery>(Connection); // released once the probe is done
    FbScript Script;

    InstallStage stage() const { return m_stage; }

    // typedPassword: the password box's text, or nothing where the box is hidden
    // (the connection has its password already).
    InstallOutcome run(const InstallPlace& place, const std::optional<QString>& typedPassword);
    // The install without the checks, once they passed: from connecting to disconnecting.
    InstallOutcome install(const InstallPlace& place);

private:
    using Differences = std::vector<ScheduleDifference>;
    void installConnected(InstallMark& mark, InstallOutcome& outcome);
    void disconnect();
    bool probeAndUpgrade();
    std::optional<Differences> scheduleFound();
    void execute(InstallOutcome& outcome, FbScript::OnFailure onFailure);
    // What a read found, or why it could not be made.
    template <typename Found>
    struct Read {
        std::optional<Found> found;
        QString failure;
    };
    Read<KeptRows::Install> keepBefore();
    void define(const QString& definition);
    void keepWayBack(InstallOutcome& outcome, const Read<KeptRows::Install>& kept, int scheduleDateRows);
    static void dropWayBack(InstallOutcome& outcome);
    void commit(InstallOutcome& outcome, const std::optional<Differences>& before);
    void readAfterLostCommit(InstallOutcome& outcome, const std::optional<Differences>& before);
    Read<std::vector<FeeTableRead>> readAfterTheRun(InstallOutcome& outcome);
    void commitWithWayBack(InstallOutcome& outcome, const std::optional<Differences>& before,
                           const Read<KeptRows::Install>& kept, int scheduleDateRows);
    void saveLog(InstallOutcome& outcome);
    void stop(InstallOutcome& outcome, const std::exception& e) const;
    void runStarting();
    void statementFailed(const StatementFailure& failure);
    void runEnded();

    ScriptRunEvents& m_events;
    InstallStage m_stage = InstallStage::Ready;
    bool m_passwordTyped = false; // else the setting's, in LOCAL mode
    QString m_errorLogPath;
    QString m_sqlDir;
    // The install's reads, kept until it disconnects, which frees them with
    // its attachment: freeing each on its own would cost a round trip.
    FbQuery m_shapeRead{Connection};
    FbQuery m_readBefore{Connection};
    FbQuery m_readAfter{Connection};
    FeeTablesShape m_shape; // of the tables the install reads
    std::optional<ErrorLog> m_errorLog; // during a run only
    ErrorLog m_lastRunLog;               // what the last run found, saved once it is over
    QString m_lastFailure;               // the message of the last statement that failed
};
