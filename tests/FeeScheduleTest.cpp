#include "FailureOf.h"
#include "HeldFile.h"
#include "ScheduleRowsOf.h"
#include "SystemReasons.h"
#include "TempFolder.h"
#include "platform/Failure.h"
#include "firebird/ScriptSplitter.h"
#include "platform/TextIndex.h"
#include "Edition.h"
#include "update/schedule/FeeScheduleData.h"
#include "update/schedule/FeeScheduleScript.h"
#include "update/schedule/ScheduleComparison.h"

#include <QDir>
#include <QRegularExpression>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {
using namespace FeeSchedule;

// An amount in units of 10^-5, exactly, from its decimal literal.
long long units(const QString& text)
{
    const TextIndex point = text.indexOf(u'.');
    const QString whole = point < 0 ? text : text.left(point);
    const QString fraction = (point < 0 ? QString() : text.mid(point + 1)).leftJustified(5, u'0');
    return whole.toLongLong() * 100000 + fraction.toLongLong();
}

// Every edition's schedule keeps these: GST is a tenth of the taxable part,
// the total is the amount and its GST, the rate is the GST in per cent of the
// amount. The build has checked each value's form already.
TEST(FeeScheduleData, ItemsHoldTheirOwnRelations)
{
    for (const ScheduleRow& row : rowsOf("ITEMS")) {
        SCOPED_TRACE(row["ITEM"].toStdString());
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]{1,3}$")).match(row["ITEM"]).hasMatch());
        EXPECT_EQ(units(row["ITEM_TOTAL"]), units(row["ITEM_AMOUNT"]) + units(row["ITEM_TAX"]));
        EXPECT_EQ(units(row["ITEM_TAX"]) * 10, units(row["ITEM_TAXABLE_AMOUNT"]));
        EXPECT_LE(units(row["ITEM_TAXABLE_AMOUNT"]), units(row["ITEM_AMOUNT"]));

        const long long amount = units(row["ITEM_AMOUNT"]);
        if (amount == 0) {
            EXPECT_EQ(row["TAX_RATE"], QStringLiteral("Null"));
        } else {
            // tax / amount * 100, rounded half up to five decimals, in units of 10^-5.
            const long long rate = (units(row["ITEM_TAX"]) * 100 * 100000 * 2 + amount) / (amount * 2);
            EXPECT_EQ(units(row["TAX_RATE"]), rate);
        }
        const bool saysBinaural = row["DESCRIPTION"].contains(QStringLiteral("Binaural"));
        EXPECT_EQ(row["BINAURAL_ITEM"], saysBinaural ? QStringLiteral("T") : QStringLiteral("F"));
        EXPECT_EQ(row["RETURN_ITEM"], QStringLiteral("F"));
    }
}

TEST(FeeScheduleData, TiersAndFeesHoldTheirOwnRelations)
{
    for (const ScheduleRow& row : rowsOf("TIERS"))
        EXPECT_EQ(units(row["TIER_TAX"]), 0) << row["TIER"].toStdString();
    for (const ScheduleRow& row : rowsOf("HSP_FEES")) {
        SCOPED_TRACE(row["FEE"].toStdString());
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z]+(_[A-Z]+)*$")).match(row["FEE"]).hasMatch());
        EXPECT_EQ(units(row["FEE_TOTAL"]), units(row["FEE_AMOUNT"]) + units(row["FEE_TAX"]));
        EXPECT_EQ(units(row["FEE_TAX"]) * 10, units(row["FEE_TAXABLE_AMOUNT"]));
    }
}

// The script copy as a practice applies it by hand, checked in byte for byte.
QByteArray golden()
{
    return TempFolder::read(QStringLiteral(TALLOWMARK_SOURCE_DIR "/tests/golden/") + Edition::scriptCopy);
}

TEST(FeeScheduleScript, IsTheGoldenCopyLineForLine)
{
    const QStringList lines = scriptLines();
    ASSERT_FALSE(golden().isEmpty());
    EXPECT_EQ(lines.join(QStringLiteral("\r\n")).toLatin1(), golden());
    for (const QString& line : lines) {
        for (QChar c : line)
            EXPECT_TRUE(c.unicode() >= 32 && c.unicode() <= 126) << line.toStdString();
    }
}

// The comment rides on the first statement; each table's DELETE after the
// first begins with the blank line between the sections.
TEST(FeeScheduleScript, DividesIntoATableSectionAfterAnother)
{
    const QStringList statements = splitStatements(scriptLines().join(QStringLiteral("\r\n")));
    ASSERT_EQ(statements.size(), statementCount());
    EXPECT_TRUE(statements[0].startsWith(QStringLiteral("/*\r\n\r\n  ") + Edition::disclaimer + "\r\n\r\n  "
                                         + Edition::note + "\r\n\r\n  " + Edition::signature + "\r\n\r\n*/\r\n\r\n"));
    qsizetype next = 0;
    for (const ScheduleRows& rows : scheduleRows) {
        const QString table = latin1(rows.table);
        const QString deletion = QStringLiteral("DELETE FROM %1 WHERE SCHEDULE_DATE = '%2'").arg(table, Edition::scheduleDate);
        EXPECT_TRUE(next == 0 ? statements[0].endsWith(QStringLiteral("*/\r\n\r\n") + deletion)
                              : statements[next] == QStringLiteral("\r\n") + deletion)
            << statements[next].toStdString();
        EXPECT_EQ(statements[next + 1],
                  QStringLiteral("UPDATE %1 SET IS_ACTIVE = 'F' WHERE SCHEDULE_DATE <> '%2'").arg(table, Edition::scheduleDate));
        for (std::size_t i = 0; i < rows.rowCount(); ++i) {
            const QString insert = statements[next + 2 + qsizetype(i)];
            EXPECT_TRUE(insert.startsWith(QStringLiteral("INSERT INTO %1 (SCHEDULE_DATE, ").arg(table))) << insert.toStdString();
            EXPECT_TRUE(insert.contains(QStringLiteral(") VALUES ('%1', %2, ").arg(Edition::scheduleDate, latin1(rows.row(i)[0]))));
            EXPECT_TRUE(insert.endsWith(QStringLiteral(", 'T', Null)"))) << insert.toStdString();
        }
        next += 2 + qsizetype(rows.rowCount());
    }
}

TEST(ScriptCopy, IsTheScriptTextCreatedAnew)
{
    TempFolder folder;
    const QString path = folder.write(Edition::scriptCopy, QByteArray(40000, 'x'));
    writeScriptCopy(folder.path(), scriptLines().join(QStringLiteral("\r\n")));
    EXPECT_EQ(TempFolder::read(path), golden()); // no byte-order mark on this platform, nothing left of the old file
}

TEST(ScriptCopy, FailuresNameTheFileAndTheReason)
{
    TempFolder folder;
    const QString missing = folder.path() + "Reports/SQL/";
    EXPECT_EQ(failureOf([&] { writeScriptCopy(missing, QStringLiteral("x")); }).message(),
              QStringLiteral("Cannot create file \"%1%2\". %3").arg(missing, Edition::scriptCopy, missingFolderReason()));

    // A copy another program holds open for writing stays as it is.
    const QString held = folder.write(Edition::scriptCopy, "in use");
    {
        const HeldFile holder(held);
        ASSERT_TRUE(holder.held());
        const QString message = failureOf([&] { writeScriptCopy(folder.path(), QStringLiteral("new")); }).message();
        EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(held))) << message.toStdString();
    }
    EXPECT_EQ(TempFolder::read(held), QByteArray("in use"));
}

// Two copies started together write the copy at the same moment; the one that
// comes second must not take the first's replacement for a file in use.
TEST(ScriptCopy, TwoCopiesWritingItAtOnceBothSucceed)
{
    TempFolder folder;
    const QString path = folder.write(Edition::scriptCopy, "last year's");
    const QString text = scriptLines().join(QStringLiteral("\r\n"));
    for (int round = 0; round < 10; ++round) {
        std::atomic<int> ready = 0;
        QStringList failures[2];
        const auto copy = [&](QStringList& failed) {
            ++ready;
            while (ready < 2) {
            }
            try {
                writeScriptCopy(folder.path(), text);
            } catch (const Failure& failure) {
                failed << failure.message();
            }
        };
        std::thread first(copy, std::ref(failures[0]));
        std::thread second(copy, std::ref(failures[1]));
        first.join();
        second.join();
        ASSERT_EQ(lines(failures[0] + failures[1]), "") << "round " << round;
    }
    EXPECT_EQ(TempFolder::read(path), golden());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{Edition::scriptCopy});
}
} // namespace

