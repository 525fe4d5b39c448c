#pragma once

#include "firebird/FbConnection.h"
#include "firebird/FbQuery.h"
#include "firebird/FbScript.h"
#include "update/install/InstallOutcome.h"
#include "update/schedule/FeeTablesShape.h"

#include <QString>
#include <memory>
#include <optional>

class Failure;
class InstallMark;
struct KeptBefore;
struct ScheduleFound;

// What the window hears of the install's two script runs, on the install's thread.
class ScriptRunEvents {
public:
    virtual ~ScriptRunEvents() = default;
    virtual void ScriptBeforeExecute() = 0;
    // A failed statement shows nothing: the install logs it.
    virtual void ScriptError(const StatementFailure&) {}
    // Called also when the run ends by a failure.
    virtual void ScriptAfterExecute() = 0;
};

enum class InstallStage {
    Ready,      // nothing installed; a click installs (again, after a refused check)
    Installing, // connected, between the checks and the end of the run
    Finished,   // the install came to its end, whatever it came to
    Ended,      // a failure before the run: the program ends
};

// Where one install finds its settings and writes its log.
struct InstallPlace {
    QString programFolder; // where Firebird.ini must still be
    QString errorLogPath;
    QString sqlDir; // where the way back goes, beside the script copy; ends in a separator
};

// The fee schedule install as a unit: it owns the data components of one
// install, and runs it: check the settings file and the password, connect,
// refuse while another copy of the program is installing into the same
// database, reserve the fee tables, make sure ITEMS has its new column,
// validate, leave a schedule that is already there alone, refuse where rows of
// other tables would change with the fee rows it replaces, keep what it
// replaces in the database, run the script as one unit of work, write the way
// back, read it back, commit (or find out what a commit whose answer was lost
// did), log what it found, disconnect. One thread at a time: the one that runs it.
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

private:
    struct ScriptRun;
    InstallOutcome install(const InstallPlace& place);
    InstallOutcome installConnected(InstallMark& mark, const InstallPlace& place);
    void disconnect();
    bool probeAndUpgrade();
    ScriptRun runScript(FbScript::OnFailure onFailure);
    Outcome::Kind afterTheRun(const ScriptRun& run, const ScheduleFound& found, const ScheduleDifferences& inPlace,
                              const KeptBefore& kept, const InstallPlace& place);
    Outcome::Kind keepAndCommit(const ScheduleFound& found, Outcome::Installed installed, const KeptBefore& kept,
                                const InstallPlace& place);
    Outcome::ReadBack readAfterTheRun();
    Outcome::Kind commit(const ScheduleFound& found, Outcome::Installed installed);
    Outcome::Kind findOutAfterLostCommit(const ScheduleFound& found, Outcome::Installed installed,
                                         const Failure& lost);
    Outcome::Stopped stopped(const std::exception& e, Outcome::StopPoint point = Outcome::OutsideTheStatements{}) const;

    ScriptRunEvents& m_events;
    InstallStage m_stage = InstallStage::Ready;
    bool m_passwordTyped = false; // else the setting's, in LOCAL mode
    // The install's reads, kept until it disconnects, which frees them with
    // its attachment: freeing each on its own would cost a round trip.
    FbQuery m_shapeRead{Connection};
    FbQuery m_readBefore{Connection};
    FbQuery m_readAfter{Connection};
    FeeTablesShape m_shape; // of the tables the install reads
};
