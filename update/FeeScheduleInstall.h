#pragma once

#include "ErrorLog.h"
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
    Finished,   // the run went through, whether or not statements failed
    Ended,      // an install failure: the program ends
};

// What one click on "Install Update" came to.
struct InstallOutcome {
    enum class Kind {
        Refused,         // a check failed; nothing changed
        Failed,          // connecting, the probe, the upgrade, validating or disconnecting failed
        PartlyInstalled, // statements failed, or a failure outside them stopped the run
        Complete,        // every statement succeeded
    };
    Kind kind = Kind::Complete;
    QString reason; // Refused and Failed: why

    // The execution pass, when it ran.
    QString runFailure; // the failure that stopped it, or AfterExecute's; empty when it ran through
    bool stopped = false; // a failure ended it before it was through
    int statements = 0;
    int finished = 0; // of them, run to their end, the one a failure stopped the run at included
    int failed = 0;   // of them, failed (logged unless the run's failure was the log's)
    int goneIn = 0;   // of them, in the database after the run

    // The read-back after the run, when the database could still be read.
    bool readBack = false;
    std::vector<ScheduleDifference> differences;
    bool differencesLogged = false; // written to the error log
};

// Where one install finds its settings and writes its log.
struct InstallPlace {
    QString programFolder; // where Firebird.ini must still be
    QString errorLogPath;
};

// The fee schedule install as a unit: it owns the data components and the
// error log of one install, and runs it: check the settings file and the
// password, connect, refuse while another copy of the program is installing
// into the same database, make sure ITEMS has its new column, validate and run
// the script, disconnect. One thread at a time: the one that runs it.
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
    void installConnected(InstallMark& mark, InstallOutcome& outcome);
    void reserveFeeTables();
    void probeAndUpgrade();
    void execute(InstallOutcome& outcome);
    void readBack(InstallOutcome& outcome);
    void runStarting();
    void statementFailed(const StatementFailure& failure);
    void runEnded();

    ScriptRunEvents& m_events;
    InstallStage m_stage = InstallStage::Ready;
    QString m_errorLogPath;
    std::optional<ErrorLog> m_errorLog; // during a run only
    ErrorLog m_lastRunLog;               // what the last run wrote, for the read-back to add to
};
