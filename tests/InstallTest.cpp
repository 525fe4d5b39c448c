#include "HostProcess.h"
#include "PracticeDb.h"
#include "RecordingMessageBoxes.h"
#include "SystemReasons.h"
#include "TestServer.h"
#include "app/uTallowmark.h"
#include "platform/Failure.h"
#include "firebird/FbQuery.h"
#include "db/PracticeDatabase.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {
const QString separator(100, u'-');

// The program installed beside a practice database: LOCAL mode on the embedded
// engine, or the private server with the password typed in.
struct Install {
    explicit Install(Engine engine, const QString& extraSql = QString()) : db(engine, extraSql) { layOut(); }
    Install(const TestServer& server, const QString& extraSql) : db(server, extraSql) { layOut(); }

    void layOut()
    {
        db.folder().mkdir(QStringLiteral("Reports/SQL"));
        db.folder().mkdir(QStringLiteral("Tables"));
        writeSettings();
        start();
    }

    void writeSettings() const
    {
        const QString server = db.engine() == Engine::Embedded ? QStringLiteral("LOCAL") : db.server();
        db.folder().write(QStringLiteral("Firebird.ini"),
                          QStringLiteral("[Connection]\r\nServerName=%1\r\nDatabase=%2\r\nReportDir=%3Reports\r\n"
                                         "TableSQLDir=%3Tables\r\n")
                              .arg(server, db.path(), db.folder().path())
                              .toLocal8Bit());
    }

    void start()
    {
        form = std::make_unique<TMainForm>(MainFormContext{db.folder().path(), QString()}, boxes);
        form->show();
        if (!form->mdPassword->isHidden())
            form->mdPassword->setText(db.password());
    }

    void click() { form->Button1->click(); }
    QString caption() const { return form->Button1->text(); }
    QString logPath() const { return form->tableDir() + QStringLiteral("Tallowmark 2026 Errors.log"); }
    int loggedFailures() const { return int(TempFolder::read(logPath()).count(separator.toLatin1())); }

    PracticeDb db;
    RecordingMessageBoxes boxes;
    std::unique_ptr<TMainForm> form;
};

class InstallAction : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        if (!PracticeDb::available(GetParam()))
            GTEST_SKIP() << PracticeDb::skipReason(GetParam()).toStdString();
    }
};

TEST_P(InstallAction, AllStatementsSucceedQuietlyAndFinishCloses)
{
    Install install(GetParam());
    const QString oldLog = install.db.folder().write(QStringLiteral("Tables/Tallowmark 2026 Errors.log"), "earlier");
    install.click();
    EXPECT_EQ(install.boxes.shown, QStringList());
    EXPECT_EQ(install.caption(), QStringLiteral("Finish"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(TempFolder::read(oldLog), QByteArray("earlier")); // left as it was
    EXPECT_EQ(install.db.rows(QStringLiteral("SELECT CAST(COUNT(*) AS VARCHAR(9)) FROM ITEMS WHERE IS_ACTIVE = 'T'")),
              QStringList({"49"}));
    EXPECT_EQ(install.db.rows(QStringLiteral("SELECT DISTINCT NON_FOLLOW_UP_ITEM FROM ITEMS WHERE SCHEDULE_DATE < '2026-01-01'")),
              QStringList({"F"}));

    QFile::remove(install.db.folder().path() + QStringLiteral("Firebird.ini")); // "Finish" checks nothing
    install.click();
    EXPECT_FALSE(install.form->isVisible());
    EXPECT_EQ(install.boxes.shown, QStringList());
}

TEST_P(InstallAction, FailedStatementsAreLoggedExactlyAndReported)
{
    Install install(GetParam(), QStringLiteral("ALTER TABLE TIERS DROP TIER_TAX;\n"
                                               "ALTER TABLE HSP_FEES ADD CONSTRAINT FEE_LIMIT CHECK (FEE_AMOUNT < 52);"));
    // The SQL-wait cursor shows while a statement fails; both passes open and close a run.
    int runs = 0;
    bool waitCursorOnFailure = true;
    const auto onError = install.form->Script.OnError;
    install.form->Script.OnError = [&](const Failure& failure) {
        waitCursorOnFailure = waitCursorOnFailure && QApplication::overrideCursor() != nullptr;
        onError(failure);
    };
    const auto afterExecute = install.form->Script.AfterExecute;
    install.form->Script.AfterExecute = [&] {
        ++runs;
        afterExecute();
    };
    install.click();
    EXPECT_TRUE(waitCursorOnFailure);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(install.caption(), QStringLiteral("Finish"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(lines(install.boxes.shown),
              lines({QStringLiteral("warning: The fee schedule was only partly installed: 6 of 64 statements failed.\r"
                                    "The reasons are in %1.").arg(install.logPath())}));

    const QString tierEntry = separator + QStringLiteral(
        "\r\nError in statement:\r\r[FireDAC][Phys][FB]Dynamic SQL Error\r\nSQL error code = -206\r\n"
        "Column unknown\r\nTIER_TAX\r\nAt line 1, column 67\r\n");
    const QString feeEntry = separator + QStringLiteral(
        "\r\nError in statement:\r\r[FireDAC][Phys][FB]Operation violates CHECK constraint FEE_LIMIT on view or "
        "table HSP_FEES\r\nAt trigger 'CHECK_\\d+'\r\n");
    const QRegularExpression logForm(QStringLiteral("^(%1){4}(%2){2}$")
                                         .arg(QRegularExpression::escape(tierEntry),
                                              QRegularExpression::escape(feeEntry).replace(QStringLiteral("\\\\d\\+"),
                                                                                           QStringLiteral("\\d+"))));
    const QByteArray log = TempFolder::read(install.logPath());
    EXPECT_TRUE(logForm.match(QString::fromLatin1(log)).hasMatch()) << log.toStdString();

    // The other statements took effect.
    EXPECT_EQ(install.db.rows(QStringLiteral("SELECT CAST(COUNT(*) AS VARCHAR(9)) FROM ITEMS WHERE IS_ACTIVE = 'T'")),
              QStringList({"49"}));
    EXPECT_EQ(install.db.rows(QStringLiteral("SELECT FEE FROM HSP_FEES WHERE IS_ACTIVE = 'T' ORDER BY FEE")),
              QStringList({"DISPENSING_FEE", "FEE_DVA_TOPUP", "REPLACEMENT_FEE"}));

    // A later start replaces the log with the new run's failures only.
    install.start();
    install.click();
    EXPECT_EQ(TempFolder::read(install.logPath()).size(), log.size());
    EXPECT_EQ(install.db.rows(QStringLiteral("SELECT CAST(COUNT(*) AS VARCHAR(9)) FROM ITEMS")), QStringList({"52"}));
}

TEST_P(InstallAction, ALockedRowFailsItsStatementAtOnceAndTheRunGoesOn)
{
    // The practice program in use: its database has the column already.
    Install install(GetParam(), PracticeDatabase::upgradeStatement + u';');
    DataComponents other(install.db);
    other.connection.setConnected(true);
    other.transaction.start();
    other.connection.executeImmediate(other.transaction.handle(),
                                      QStringLiteral("UPDATE ITEMS SET DESCRIPTION = 'in use' WHERE ITEM = '600'"));
    install.click();
    other.transaction.rollback();
    other.connection.setConnected(false);

    EXPECT_EQ(install.caption(), QStringLiteral("Finish"));
    ASSERT_EQ(install.boxes.shown.size(), 1);
    EXPECT_TRUE(install.boxes.shown[0].contains(QStringLiteral(": 1 of 64 statements failed.")));
    const QString log = QString::fromLatin1(TempFolder::read(install.logPath()));
    EXPECT_TRUE(log.startsWith(separator + QStringLiteral("\r\nError in statement:\r\r[FireDAC][Phys][FB]deadlock\r\n"
                                                          "update conflicts with concurrent update\r\n")))
        << log.toStdString();
    EXPECT_EQ(install.db.rows(QStringLiteral("SELECT CAST(COUNT(*) AS VARCHAR(9)) FROM ITEMS WHERE SCHEDULE_DATE = '2026-07-01'")),
              QStringList({"49"}));
}

TEST_P(InstallAction, RefusedChecksChangeNothing)
{
    Install install(GetParam());
    const QString settings = install.db.folder().path() + QStringLiteral("Firebird.ini");
    QFile::remove(settings);
    install.click();
    EXPECT_EQ(lines(install.boxes.shown),
              lines({QStringLiteral("error: Cannot find Firebird.ini in the current folder!\r\rThis program must be run "
                                    "from the \\Quenby\\Tarlow folder...")}));
    EXPECT_EQ(install.caption(), QStringLiteral("Install Update"));
    EXPECT_TRUE(install.form->isVisible());

    install.writeSettings();
    install.boxes.shown.clear();
    if (GetParam() == Engine::Server) {
        install.form->mdPassword->clear();
        install.click();
        EXPECT_EQ(lines(install.boxes.shown), lines({QStringLiteral("error: You must enter the SYSDBA password!")}));
        install.boxes.shown.clear();
        install.form->mdPassword->setText(install.db.password());
    }
    EXPECT_EQ(install.db.rows(QStringLiteral("SELECT CAST(COUNT(*) AS VARCHAR(9)) FROM ITEMS")), QStringList({"3"}));
    install.click(); // once the file is back, the install proceeds
    EXPECT_EQ(install.boxes.shown, QStringList());
    EXPECT_EQ(install.caption(), QStringLiteral("Finish"));
}

TEST_P(InstallAction, ConnectionFailureEndsTheProgramWithTheWarning)
{
    Install install(GetParam());
    if (GetParam() == Engine::Server)
        install.form->mdPassword->setText(QStringLiteral("wrong"));
    else
        QFile::remove(install.db.path());
    install.click();
    ASSERT_EQ(install.boxes.shown.size(), 1);
    const QString message = install.boxes.shown[0];
    EXPECT_TRUE(message.startsWith(QStringLiteral("warning: Updating could not be completed for this reason:\r"
                                                  "[FireDAC][Phys][FB]")))
        << message.toStdString();
    EXPECT_TRUE(message.endsWith(QStringLiteral("\rUse the HSPFEE26.sql script in %1 to update in Tarlow!")
                                     .arg(install.form->sqlDir())));
    EXPECT_FALSE(install.form->isVisible());
    EXPECT_EQ(install.caption(), QStringLiteral("Install Update"));
}

TEST_P(InstallAction, AnUnwritableLogIsReportedAndTheInstallStillFinishes)
{
    const struct {
        const char* blocker;
        void (*block)(const Install&);
        QString (*reason)();
    } cases[] = {
        {"no table folder", [](const Install& i) { QDir(i.form->tableDir()).removeRecursively(); },
         missingFolderReason},
        {"a folder at the log's name", [](const Install& i) { QDir().mkpath(i.logPath()); }, folderAtNameReason},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocker);
        Install install(GetParam(), QStringLiteral("ALTER TABLE TIERS DROP TIER_TAX;"));
        c.block(install);
        install.click();
        EXPECT_EQ(lines(install.boxes.shown),
                  lines({QStringLiteral("message: Updating fees failed: Cannot create file \"%1\". %2")
                             .arg(install.logPath(), c.reason()),
                         QStringLiteral("warning: The fee schedule was only partly installed: 4 of 64 statements failed.")}));
        EXPECT_EQ(install.caption(), QStringLiteral("Finish"));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(install.db.rows(QStringLiteral("SELECT CAST(COUNT(*) AS VARCHAR(9)) FROM ITEMS WHERE IS_ACTIVE = 'T'")),
                  QStringList({"49"}));
    }
}

TEST(InstallActionServer, AClosedPortEndsTheProgramWithTheWarning)
{
    if (!PracticeDb::available(Engine::Server))
        GTEST_SKIP() << PracticeDb::skipReason(Engine::Server).toStdString();
    Install install(Engine::Server);
    install.db.folder().write(QStringLiteral("Firebird.ini"),
                              QStringLiteral("[Connection]\nServerName=127.0.0.1/1\nDatabase=%1\nReportDir=%2Reports\n")
                                  .arg(install.db.path(), install.db.folder().path())
                                  .toLocal8Bit());
    install.start();
    install.click();
    ASSERT_EQ(install.boxes.shown.size(), 1);
    EXPECT_TRUE(install.boxes.shown[0].contains(QStringLiteral("\r[FireDAC][Phys][FB]Unable to complete network request to host \"127.0.0.1\".\r\n")))
        << install.boxes.shown[0].toStdString();
    EXPECT_FALSE(install.form->isVisible());
}

#ifndef _WIN32 // kills a server of its own: Linux processes, which Wine cannot give the tests
TEST(InstallActionServer, AServerKilledMidwayIsReportedAsAPartialInstall)
{
    TestServer server;
    ASSERT_TRUE(server.running());
    Install install(server, slowInserts(QStringLiteral("ITEMS"), 3000000));
    std::atomic<bool> clicked{false};
    std::thread killer([&] {
        DataComponents watcher(install.db);
        watcher.connection.setConnected(true);
        FbQuery newRows(watcher.connection);
        newRows.SQL = QStringLiteral("SELECT COUNT(*) AS NEW_ROWS FROM ITEMS WHERE SCHEDULE_DATE = '2026-07-01'");
        do {
            QThread::msleep(20);
            newRows.Open();
        } while (newRows.integerField(QStringLiteral("NEW_ROWS")) < 5 && !clicked);
        server.kill();
    });
    install.click();
    clicked = true;
    killer.join();

    ASSERT_EQ(install.boxes.shown.size(), 2) << lines(install.boxes.shown);
    EXPECT_TRUE(install.boxes.shown[0].startsWith(QStringLiteral("message: Updating fees failed: [FireDAC][Phys][FB]")))
        << install.boxes.shown[0].toStdString();
    const QRegularExpressionMatch stopped =
        QRegularExpression(QStringLiteral("^warning: The fee schedule was only partly installed: the run stopped after "
                                          "(\\d+) of 64 statements\\.\rUse the HSPFEE26\\.sql script in (.*) to "
                                          "update in Tarlow!$"))
            .match(install.boxes.shown[1]);
    ASSERT_TRUE(stopped.hasMatch()) << install.boxes.shown[1].toStdString();
    EXPECT_EQ(stopped.captured(2), install.form->sqlDir());
    EXPECT_EQ(install.caption(), QStringLiteral("Finish"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // What the count says is what the database holds: the ITEMS rows that went in
    // before the server died, and nothing of TIERS or HSP_FEES.
    const int finished = stopped.captured(1).toInt();
    EXPECT_GE(finished, 2 + 5);
    EXPECT_LT(finished, 2 + 49);
    install.db.openWithoutServer();
    EXPECT_EQ(install.db.rows(QStringLiteral("SELECT CAST(COUNT(*) AS VARCHAR(9)) FROM ITEMS WHERE SCHEDULE_DATE = '2026-07-01'")),
              QStringList({QString::number(finished - 2 - install.loggedFailures())}));
    EXPECT_EQ(install.db.rows(QStringLiteral("SELECT TIER || IS_ACTIVE FROM TIERS ORDER BY TIER")), QStringList({"C1T", "C2T"}));
}
#endif

// Another program attached to the database under an executable name of the
// test's choosing: a copy of isql-fb, attached while its input stays open.
class NamedAttachment {
public:
    NamedAttachment(const PracticeDb& db, const QString& fileName) : m_file(m_folder.path() + fileName)
    {
        QFile::copy(QStandardPaths::findExecutable(QStringLiteral("isql-fb")), m_file);
        QFile::setPermissions(m_file, QFile::ReadOwner | QFile::ExeOwner);
        m_isql.start(m_file, {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                              QStringLiteral("-password"), db.password(), db.hostAttachString()});
        m_isql.write("SELECT 'attached' FROM RDB$DATABASE;\n");
        while (!m_isql.readAllStandardOutput().contains("attached") && m_isql.waitForReadyRead(10000)) {
        }
    }
    ~NamedAttachment()
    {
        m_isql.closeWriteChannel();
        m_isql.waitForFinished(10000);
    }

private:
    TempFolder m_folder;
    QString m_file;
    QProcess m_isql;
};

TEST(InstallActionServer, AnotherCopyAttachedFirstMakesTheInstallRefuseAndChangeNothing)
{
#ifdef _WIN32
    GTEST_SKIP() << ownProcessesSkipReason;
#endif
    if (!PracticeDb::available(Engine::Server))
        GTEST_SKIP() << PracticeDb::skipReason(Engine::Server).toStdString();
    // The remote process is the client's executable path; only its file name counts.
    const std::pair<const char*, bool> cases[] = {
        {"Tallowmark26", true},
        {"TALLOWMARK26.EXE", true},
        {"C:\\Quenby\\Tarlow\\tallowmark26.exe", true}, // a Windows client's path, as one file name here
        {"Tallowmark26-old", false},
        {"C:\\Tallowmark26\\Tarlow.exe", false},
    };
    for (const auto& [fileName, refused] : cases) {
        SCOPED_TRACE(fileName);
        Install install(Engine::Server);
        const NamedAttachment other(install.db, QString::fromLatin1(fileName));
        install.click();
        if (!refused) {
            EXPECT_EQ(install.boxes.shown, QStringList());
            EXPECT_EQ(install.caption(), QStringLiteral("Finish"));
            continue;
        }
        EXPECT_EQ(lines(install.boxes.shown),
                  lines({QStringLiteral("warning: Updating could not be completed for this reason:\rAnother copy of "
                                        "Tallowmark26 is installing the fee schedule into this database. Wait until it "
                                        "has finished, then try again.\rUse the HSPFEE26.sql script in %1 to update in "
                                        "Tarlow!")
                             .arg(install.form->sqlDir())}));
        EXPECT_FALSE(install.form->isVisible());
        EXPECT_EQ(install.db.rows(QStringLiteral("SELECT CAST(COUNT(*) AS VARCHAR(9)) FROM RDB$RELATION_FIELDS "
                                                 "WHERE RDB$FIELD_NAME = 'NON_FOLLOW_UP_ITEM'")),
                  QStringList({"0"}));
        EXPECT_EQ(install.db.rows(QStringLiteral("SELECT CAST(COUNT(*) AS VARCHAR(9)) FROM ITEMS WHERE IS_ACTIVE = 'T'")),
                  QStringList({"3"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, InstallAction, ::testing::Values(Engine::Embedded, Engine::Server),
                         [](const ::testing::TestParamInfo<Engine>& info) { return std::string(engineName(info.param)); });
} // namespace
