#pragma once

#include "Edition.h"
#include "PracticeDb.h"
#include "db/PracticeDatabase.h"
#include "platform/Failure.h"
#include "update/install/ErrorLog.h"
#include "update/install/FeeScheduleInstall.h"
#include "update/schedule/FeeScheduleScript.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// What the window would hear of the runs, and the failed statements' facts.
struct RecordingEvents : ScriptRunEvents {
    struct Failed {
        int number;
        QString statement;
        int errorCode;
        int sqlCode;
    };
    void ScriptBeforeExecute() override
    {
        events << QStringLiteral("before");
        if (onBeforeExecute && events.count(QStringLiteral("before")) == 2) // the execution pass
            onBeforeExecute();
    }
    void ScriptError(const StatementFailure& f) override
    {
        events << QStringLiteral("error");
        failed.push_back({f.number, f.statement, f.failure.errorCode(), f.failure.sqlCode()});
    }
    void ScriptAfterExecute() override
    {
        events << QStringLiteral("after");
        if (onAfterExecute && events.count(QStringLiteral("after")) == 2) // the execution pass, before its commit
            onAfterExecute();
    }

    QStringList events;
    std::vector<Failed> failed;
    std::function<void()> onBeforeExecute;
    std::function<void()> onAfterExecute;
};

// A practice: the program folder with Firebird.ini beside the database, and an
// install of the program that is ready to run there.
struct Practice {
    explicit Practice(Engine engine, const QString& extraSql = QString(),
                      PracticeDb::Dialect dialect = PracticeDb::Dialect::Three)
        : db(engine, extraSql, PracticeDb::Rows::LastYear, dialect)
    {
        layOut();
    }
    Practice(const TestServer& server, const QString& extraSql) : db(server, extraSql) { layOut(); }

    void layOut()
    {
        db.folder().mkdir(QStringLiteral("Tables"));
        db.folder().mkdir(QStringLiteral("SQL"));
        db.folder().write(QStringLiteral("Firebird.ini"), "[Connection]\r\n");
        restart();
    }

    // As the program's next start: a new install, with the password left to the box.
    void restart()
    {
        events = RecordingEvents();
        install = std::make_unique<FeeScheduleInstall>(events);
        applyConnectionSettings(db.settings(), db.engine() == Engine::Embedded ? db.password() : QString(),
                                install->Connection, install->FBDriverLink);
    }

    // Where the box shows, the server's password is typed in; the embedded engine runs in LOCAL mode.
    InstallOutcome run()
    {
        return runTyping(db.engine() == Engine::Server ? std::optional<QString>(db.password()) : std::nullopt);
    }
    InstallOutcome runTyping(const std::optional<QString>& typed)
    {
        return install->run({db.folder().path(), logPath(), sqlDir}, typed);
    }

    QString logPath() const { return db.folder().path() + QStringLiteral("Tables/") + ErrorLog::fileName; }
    int activeItems() const { return db.count(QStringLiteral("SELECT COUNT(*) FROM ITEMS WHERE IS_ACTIVE = 'T'")); }

    PracticeDb db;
    QString sqlDir = db.folder().path() + QStringLiteral("SQL/"); // where the way back goes
    RecordingEvents events;
    std::unique_ptr<FeeScheduleInstall> install;
};

// Every row of the three fee tables, every column but leftOut, a line each:
// what "as they were" means.
inline std::string feeTables(const PracticeDb& db, const QString& leftOut = QString())
{
    QStringList rows;
    for (const QString& table : FeeSchedule::scheduleTableNames()) {
        for (const QString& row : db.dump(table, QString(), leftOut))
            rows << table + u'|' + row;
    }
    return rows.join(u'\n').toStdString();
}

// The practice database as the earlier run of this program left it: the column added.
inline const QString upgraded = PracticeDatabase::upgradeStatement + u';';

inline const QString invoiceLines = QStringLiteral("CREATE TABLE INVOICE_LINES (LINE INTEGER NOT NULL PRIMARY KEY, "
                                            "SCHEDULE_DATE DATE NOT NULL, ITEM VARCHAR(15) NOT NULL, "
                                            "FOREIGN KEY (SCHEDULE_DATE, ITEM) REFERENCES ITEMS);");

// A file the program wrote in the system code page (the way back), as text.
inline QString systemText(const QString& path)
{
    return QString::fromLocal8Bit(TempFolder::read(path));
}

inline void invoice(const PracticeDb& db, const QString& item)
{
    db.isql(QStringLiteral("INSERT INTO INVOICE_LINES VALUES (1, '%1', '%2');\nCOMMIT;").arg(Edition::scheduleDate, item));
}
