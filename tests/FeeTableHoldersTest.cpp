/*
 * Checks the text that tells a practice which open transactions may be holding the fee tables.
 * Small helpers build transactions of three kinds, feeTableHolders() ranks, groups and counts
 * them, and the whole text is compared. The last test puts such a text into a real message box and
 * measures it.
 */
#include "OpenBox.h"
#include "app/QtMessageBoxes.h"
#include "update/install/FeeTableHolders.h"
#include "update/texts/ScreenTexts.h"

#include <gtest/gtest.h>

namespace {
CopyPlace placeOn(const QString& computer, const QString& program, qint64 processId)
{
    return {computer, QStringLiteral("10.0.0.%1").arg(computer.size()), program, processId, QStringLiteral("frontdesk"),
            QStringLiteral("SYSDBA")};
}

// Sets the last flag, which the other two helpers leave false, and names the tables changed. Such
// transactions rank as the likeliest holders.
OpenTransaction changing(const CopyPlace& place, const QStringList& tables)
{
    return {place, false, tables, true, true};
}

// Neither changed a table nor reads with table stability, so it is named only when no likelier
// transaction exists, and otherwise just counted.
OpenTransaction idle(const CopyPlace& place)
{
    return {place, false, {}, true, false};
}

// Names no table, yet counts as a likely holder because of the second member.
OpenTransaction ofTableStability(const CopyPlace& place)
{
    return {place, true, {}, true, false};
}

TEST(FeeTableHolders, TheLikeliestComeFirstGroupedByComputerAndProgramInAFewLines)
{
    const CopyPlace reception = placeOn(QStringLiteral("RECEPTION"), QStringLiteral("C:\\Quenby\\Tarlow\\Tarlow.exe"), 40);
    const CopyPlace reception2 = placeOn(QStringLiteral("RECEPTION"), QStringLiteral("C:\\Quenby\\Tarlow\\Tarlow.exe"), 41);
    const CopyPlace office = placeOn(QStringLiteral("OFFICE"), QStringLiteral("C:\\Quenby\\Tarlow\\Tarlow.exe"), 7);
    const CopyPlace isql = placeOn(QStringLiteral("OFFICE"), QStringLiteral("C:\\Firebird\\isql.exe"), 8);
    const CopyPlace lab = placeOn(QStringLiteral("LAB"), QStringLiteral("C:\\Quenby\\Tarlow\\Tarlow.exe"), 9);
    // Twenty idle transactions go in first, so the order of the text must come from the ranking
    // and not from the input.
    std::vector<OpenTransaction> transactions;
    for (int i = 0; i < 20; ++i)
        transactions.push_back(idle(placeOn(QStringLiteral("ROOM%1").arg(i), QStringLiteral("Tarlow.exe"), i)));
    // Ranks below those that changed a table, although it was added before them. With three lines
    // taken, it is the "1 more open transaction like these".
    transactions.push_back(ofTableStability(isql));
    transactions.push_back(changing(office, {"ITEMS"}));
    transactions.push_back(changing(reception, {"TIERS"}));
    // TIERS was changed by both RECEPTION processes but is listed once in their common line.
    transactions.push_back(changing(reception2, {"HSP_FEES", "TIERS"}));
    transactions.push_back(changing(lab, {"ITEMS"}));
    // Counted with the 20 rooms, which makes 21, and not added to the RECEPTION line, as it
    // changed nothing.
    transactions.push_back(idle(reception));

    // Two processes of one program on one computer are one line, without the process.
    EXPECT_EQ(feeTableHolders(transactions),
              "Open transactions that hold them, likeliest first:\r"
              "- Tarlow.exe on the computer RECEPTION (10.0.0.9), run by frontdesk as database user SYSDBA: 2 open "
              "transactions that changed TIERS, HSP_FEES\r"
              "- Tarlow.exe (process 7) on the computer OFFICE (10.0.0.6), run by frontdesk as database user SYSDBA: an "
              "open transaction that changed ITEMS\r"
              "- Tarlow.exe (process 9) on the computer LAB (10.0.0.3), run by frontdesk as database user SYSDBA: an "
              "open transaction that changed ITEMS\r"
              "and 1 more open transaction like these\r"
              "and 21 other open transactions that changed no fee table.");
}

TEST(FeeTableHolders, WithoutALikelyOneTheOthersAreNamedSinceOneMayHaveReservedThem)
{
    std::vector<OpenTransaction> transactions;
    for (int i = 0; i < 5; ++i)
        transactions.push_back(idle(placeOn(QStringLiteral("ROOM%1").arg(i), QStringLiteral("Tarlow.exe"), i)));
    // A second transaction of the same process: ROOM3 moves to the front with 2, and its line
    // keeps the process number. ROOM0 has process 0, which is left out of the text. Two of the six
    // transactions remain for the closing count.
    transactions.push_back(idle(placeOn(QStringLiteral("ROOM3"), QStringLiteral("Tarlow.exe"), 3)));
    EXPECT_EQ(feeTableHolders(transactions),
              "No open transaction changed a fee table or read with table stability, so one of these may hold them "
              "reserved:\r"
              "- Tarlow.exe (process 3) on the computer ROOM3 (10.0.0.5), run by frontdesk as database user SYSDBA: 2 "
              "open transactions\r"
              "- Tarlow.exe on the computer ROOM0 (10.0.0.5), run by frontdesk as database user SYSDBA: an open "
              "transaction\r"
              "- Tarlow.exe (process 1) on the computer ROOM1 (10.0.0.5), run by frontdesk as database user SYSDBA: an "
              "open transaction\r"
              "and 2 other open transactions.");
    EXPECT_EQ(feeTableHolders({}), "No other open transaction was left to name: the one that held them may have ended since.");
}

TEST(FeeTableHolders, TheRefusalsBoxFitsA1024x768ScreenWithTheLongestPlacesTheServerGives)
{
    // Program paths as long as the monitoring tables hold, on computers with long names.
    std::vector<OpenTransaction> transactions;
    for (int i = 0; i < 200; ++i) {
        // Computer names run to 63 characters and program paths are 3 + 251 + 1 = 255 long. Odd
        // numbers changed tables, even ones are idle, so both kinds come 100 times.
        const CopyPlace place = placeOn(QString(60, QChar(u'A' + i % 26)) + QString::number(i),
                                        QStringLiteral("C:\\") + QString(251, u'p') + QString::number(i % 10), i);
        transactions.push_back(i % 2 ? changing(place, {"ITEMS", "TIERS", "HSP_FEES"}) : idle(place));
    }
    const QString refusal = ScreenTexts::installFailure(
        ScreenTexts::feeTablesHeld(feeTableHolders(transactions),
                                    QStringLiteral("[FireDAC][Phys][FB]lock time-out on wait transaction\nobject TIERS is in use")),
        false, {}, {}, {}); // the refusal says what to do: no other line follows
    QtMessageBoxes boxes(programName);
    const SeenBox box = whileOpen([&] { boxes.showWarning(refusal); });
    // The smaller of the real screen and 1024x768 in each direction, so a large screen does not
    // loosen the limit.
    const QSize room = box.screen.intersected(QRect(0, 0, 1024, 768)).size();
    EXPECT_TRUE(box.size.width() <= room.width() && box.size.height() <= room.height())
        << box.size.width() << "x" << box.size.height() << " on " << room.width() << "x" << room.height();
    // The server's last line must still be there, so the box may not be made to fit by cutting it
    // off.
    EXPECT_TRUE(box.text.contains(QStringLiteral("\nobject TIERS is in use\n"))) << box.text.toStdString();
}
} // namespace
