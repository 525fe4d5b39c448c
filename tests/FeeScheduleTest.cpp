#include "FailureOf.h"
#include "HeldFile.h"
#include "SystemReasons.h"
#include "TempFolder.h"
#include "platform/Failure.h"
#include "firebird/ScriptSplitter.h"
#include "platform/TextIndex.h"
#include "update/FeeScheduleData.h"
#include "update/FeeScheduleScript.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {
using namespace FeeSchedule;

// An amount in units of 10^-5, exactly, from its decimal literal.
long long units(const char* literal)
{
    const QString text = QString::fromLatin1(literal);
    const TextIndex point = text.indexOf(u'.');
    const QString whole = point < 0 ? text : text.left(point);
    const QString fraction = (point < 0 ? QString() : text.mid(point + 1)).leftJustified(5, u'0');
    return whole.toLongLong() * 100000 + fraction.toLongLong();
}

bool isNumberLiteral(const char* literal, int maxDecimals)
{
    static const QRegularExpression form(QStringLiteral("^(0|[1-9][0-9]*)(\\.[0-9]*[1-9])?$"));
    const QString text = QString::fromLatin1(literal);
    const TextIndex point = text.indexOf(u'.');
    return form.match(text).hasMatch() && (point < 0 || text.size() - point - 1 <= maxDecimals);
}

TEST(FeeScheduleData, ItemsHoldTheirOwnRelations)
{
    QSet<QString> codes;
    int binaural = 0;
    for (const ItemRow& row : items) {
        SCOPED_TRACE(row.item);
        EXPECT_FALSE(codes.contains(QString::fromLatin1(row.item)));
        codes.insert(QString::fromLatin1(row.item));
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]{1,3}$")).match(QString::fromLatin1(row.item)).hasMatch());
        EXPECT_LE(qstrlen(row.description), 96u);
        for (const char* amount : {row.amount, row.taxableAmount, row.tax, row.total})
            EXPECT_TRUE(isNumberLiteral(amount, 2)) << amount;

        EXPECT_EQ(units(row.total), units(row.amount) + units(row.tax));
        EXPECT_EQ(units(row.tax) * 10, units(row.taxableAmount));
        EXPECT_LE(units(row.taxableAmount), units(row.amount));

        const long long amount = units(row.amount);
        if (amount == 0) {
            EXPECT_EQ(row.taxRate, nullptr);
        } else {
            ASSERT_NE(row.taxRate, nullptr);
            EXPECT_TRUE(isNumberLiteral(row.taxRate, 5)) << row.taxRate;
            // tax / amount * 100, rounded half up to five decimals, in units of 10^-5.
            const long long rate = (units(row.tax) * 100 * 100000 * 2 + amount) / (amount * 2);
            EXPECT_EQ(units(row.taxRate), rate);
        }
        const bool saysBinaural = QString::fromLatin1(row.description).contains(QStringLiteral("Binaural"));
        EXPECT_EQ(bool(row.flags & BinauralItem), saysBinaural);
        binaural += saysBinaural;
        EXPECT_FALSE(row.flags & ReturnItem);
    }
    EXPECT_EQ(binaural, 12);
}

TEST(FeeScheduleData, FlagCountsMatchTheSchedule)
{
    const std::pair<ItemFlag, int> expected[] = {
        {FittingItem, 27}, {BinauralItem, 12}, {MaintenanceItem, 12}, {NonFollowUpItem, 9},
        {ResetMaintenanceItem, 6}, {ManualItem, 5}, {RehabItem, 3}, {TestItem, 3}, {RelocationItem, 2},
        {ReplacementItem, 2}, {ReprogramItem, 2}, {SpareItem, 1}, {ReturnItem, 0}};
    for (const auto& [flag, count] : expected) {
        EXPECT_EQ(std::count_if(items.begin(), items.end(), [flag = flag](const ItemRow& r) { return r.flags & flag; }),
                  count)
            << flag;
    }
    QStringList flagless;
    for (const ItemRow& row : items) {
        if (row.flags == None)
            flagless << QString::fromLatin1(row.item);
    }
    EXPECT_EQ(flagless, QStringList({"555", "888", "610", "810", "777"}));
}

TEST(FeeScheduleData, TiersAndFeesHoldTheirOwnRelations)
{
    EXPECT_EQ(QString::fromLatin1(tiers[0].tier) + tiers[1].tier + tiers[2].tier + tiers[3].tier,
              QStringLiteral("C1C2C3NS"));
    for (const TierRow& row : tiers) {
        EXPECT_EQ(units(row.tax), 0);
        EXPECT_TRUE(isNumberLiteral(row.amount, 2));
    }
    for (const FeeRow& row : fees) {
        SCOPED_TRACE(row.fee);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z]+(_[A-Z]+)*$")).match(QString::fromLatin1(row.fee)).hasMatch());
        EXPECT_EQ(units(row.total), units(row.amount) + units(row.tax));
        EXPECT_EQ(units(row.tax) * 10, units(row.taxableAmount));
    }
    // Amounts repeated from ITEMS on purpose.
    EXPECT_EQ(units(fees[0].amount), units(items[2].amount));
    EXPECT_EQ(units(fees[2].amount), units(items[5].amount));
}

// The script copy as a practice applies it by hand, checked in byte for byte.
QByteArray golden()
{
    return TempFolder::read(QStringLiteral(TALLOWMARK_SOURCE_DIR "/tests/golden/") + scriptCopyFileName);
}

TEST(FeeScheduleScript, IsTheGoldenCopyLineForLine)
{
    const QStringList lines = scriptLines();
    EXPECT_EQ(lines.size(), scriptLineCount);
    EXPECT_EQ(lines.join(QStringLiteral("\r\n")).toLatin1(), golden());
    EXPECT_EQ(golden().size(), scriptTextLength);
    for (const QString& line : lines) {
        for (QChar c : line)
            EXPECT_TRUE(c.unicode() >= 32 && c.unicode() <= 126) << line.toStdString();
    }
}

TEST(FeeScheduleScript, DividesIntoSixtyFourStatements)
{
    const QStringList statements = splitStatements(scriptLines().join(QStringLiteral("\r\n")));
    ASSERT_EQ(statements.size(), statementCount);
    EXPECT_TRUE(statements[0].startsWith(QStringLiteral("/*\r\n\r\n  DISCLAIMER")));
    EXPECT_TRUE(statements[0].endsWith(QStringLiteral("*/\r\n\r\nDELETE FROM ITEMS WHERE SCHEDULE_DATE = '2026-07-01'")));
    EXPECT_EQ(statements[1], QStringLiteral("UPDATE ITEMS SET IS_ACTIVE = 'F'"));
    EXPECT_TRUE(statements[5].contains(QStringLiteral("'Remote Control (Manufacturer''s Invoice Amount Only < 200)'")));
    EXPECT_TRUE(statements[5].endsWith(QStringLiteral("'T', Null)")));
    EXPECT_EQ(statements[51], QStringLiteral("\r\nDELETE FROM TIERS WHERE SCHEDULE_DATE = '2026-07-01'"));
    EXPECT_EQ(statements[57], QStringLiteral("\r\nDELETE FROM HSP_FEES WHERE SCHEDULE_DATE = '2026-07-01'"));
    for (int i = 2; i <= 50; ++i)
        EXPECT_TRUE(statements[i].startsWith(QStringLiteral("INSERT INTO ITEMS "))) << i;
}

TEST(ScriptCopy, IsTheScriptTextCreatedAnew)
{
    TempFolder folder;
    const QString path = folder.write(scriptCopyFileName, QByteArray(40000, 'x'));
    writeScriptCopy(folder.path(), scriptLines().join(QStringLiteral("\r\n")));
    EXPECT_EQ(TempFolder::read(path), golden()); // no byte-order mark on this platform, nothing left of the old file
}

TEST(ScriptCopy, FailuresNameTheFileAndTheReason)
{
    TempFolder folder;
    const QString missing = folder.path() + "Reports/SQL/";
    EXPECT_EQ(failureOf([&] { writeScriptCopy(missing, QStringLiteral("x")); }).message(),
              QStringLiteral("Cannot create file \"%1%2\". %3").arg(missing, scriptCopyFileName, missingFolderReason()));

    // A copy another program holds open for writing stays as it is.
    const QString held = folder.write(scriptCopyFileName, "in use");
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
    const QString path = folder.write(scriptCopyFileName, "last year's");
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
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{scriptCopyFileName});
}
} // namespace
