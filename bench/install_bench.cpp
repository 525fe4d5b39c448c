// The install without its window: connect, probe (and upgrade), validate,
// execute the 64 statements each in its own committed transaction, disconnect.
//   install_bench <client library path or -> <server or -> <database> [password]
#include "db/PracticeDatabase.h"
#include "platform/Failure.h"
#include "firebird/FbConnection.h"
#include "firebird/FbQuery.h"
#include "firebird/FbScript.h"
#include "firebird/FbTransaction.h"
#include "update/FeeScheduleScript.h"

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: install_bench <library|-> <server|-> <database> [password]\n");
        return 2;
    }
    auto arg = [&](int i) { return QString::fromLocal8Bit(argv[i]) == QStringLiteral("-") ? QString() : QString::fromLocal8Bit(argv[i]); };

    FbConnection connection;
    FbDriverLink link;
    FbTransaction transaction;
    connection.useComponents(link, transaction);
    link.VendorLib = arg(1);
    connection.LoginPrompt = false;
    connection.setDriverName(QStringLiteral("FB"));
    connection.Params().setValue(QStringLiteral("Server"), arg(2));
    connection.Params().setValue(QStringLiteral("Database"), arg(3));
    connection.Params().setValue(QStringLiteral("User_Name"), QStringLiteral("SYSDBA"));
    connection.Params().setValue(QStringLiteral("Password"), argc > 4 ? arg(4) : QString());

    FbScript script(connection);
    script.SQL = FeeSchedule::scriptLines();
    script.OnError = [](const Failure& failure) { std::fprintf(stderr, "%s\n", failure.what()); };
    try {
        connection.setConnected(true);
        FbQuery probe(connection);
        PracticeDatabase::ensureNonFollowUpColumn(connection, probe);
        script.ValidateAll();
        script.ExecuteAll();
        connection.setConnected(false);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return script.TotalErrors() == 0 ? 0 : 1;
}
