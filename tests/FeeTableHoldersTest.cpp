/*
 * Checks the text that tells a practice which open transactions may be holding the fee tables.
 * Small helpers build three sorts of transaction: one that changed tables, one that did nothing
 * and one with the table stability flag set. The tests feed lists of them to feeTableHolders() and
 * compare the result with text built through InstallTexts, so the wording can change there without
 * touching the expectations here. The last test puts the finished refusal into a message box and
 * measures it on the screen.
 */
#include "OpenBox.h"
#include "app/QtMessageBoxes.h"
#include "update/FeeTableHolders.h"
#include "update/InstallTexts.h"

#include <gtest/gtest.h>

namespace {
CopyPlace placeOn(const QString& computer, const QString& program, qint64 processId)
{
    // The address ends in the length of the computer's name, so ROOM0 and ROOM1 share one. Places
    // must therefore be told apart by name.
    return {computer, QStringLiteral("10.0.0.%1").arg(computer.size()), program, processId, QStringLiteral("frontdesk"),
            QStringLiteral("SYSDBA")};
}

OpenTransaction changing(const CopyPlace& place, const QStringList& tables)
{
    return {place, false, tables, true, true};
}

OpenTransaction idle(const CopyPlace& place)
{
    return {place, false, {}, true, false};
}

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
    std::vector<OpenTransaction> transactions;
    for (int i = 0; i < 20; ++i)
        transactions.push_back(idle(placeOn(QStringLiteral("ROOM%1").arg(i), QStringLiteral("Tarlow.exe"), i)));
    // Added ahead of the transactions that changed tables, so that the order of the list alone
    // would wrongly put it first.
    transactions.push_back(ofTableStability(isql));
    transactions.push_back(changing(office, {"ITEMS"}));
    transactions.push_back(changing(reception, {"TIERS"}));
    transactions.push_back(changing(reception2, {"HSP_FEES", "TIERS"}));
    transactions.push_back(changing(lab, {"ITEMS"}));
    transactions.push_back(idle(reception));

    // Two processes of one program on one computer are one line, without the process.
    CopyPlace receptionProgram = reception;
    receptionProgram.processId = 0;
    // Reception leads with two transactions, its tables merged so that TIERS appears once. Office
    // and lab, with one each, keep the order they were added in. The 1 is the isql transaction,
    // likely but past the three lines; the 21 are the twenty idle rooms and reception's own idle
    // transaction.
    EXPECT_EQ(feeTableHolders(transactions),
              InstallTexts::holdersAt({InstallTexts::holderChanged(receptionProgram, 2, {"TIERS", "HSP_FEES"}),
                                       InstallTexts::holderChanged(office, 1, {"ITEMS"}),
                                       InstallTexts::holderChanged(lab, 1, {"ITEMS"})},
                                      1, 21, true));
}

TEST(FeeTableHolders, WithoutALikelyOneTheOthersAreNamedSinceOneMayHaveReservedThem)
{
    std::vector<OpenTransaction> transactions;
    for (int i = 0; i < 5; ++i)
        transactions.push_back(idle(placeOn(QStringLiteral("ROOM%1").arg(i), QStringLiteral("Tarlow.exe"), i)));
    // A second idle transaction of the same process lifts ROOM3 above the rooms added before it.
    // As both come from one process, the line keeps the process number. ROOM2 and ROOM4 are the 2
    // left unnamed.
    transactions.push_back(idle(placeOn(QStringLiteral("ROOM3"), QStringLiteral("Tarlow.exe"), 3)));
    CopyPlace room3 = placeOn(QStringLiteral("ROOM3"), QStringLiteral("Tarlow.exe"), 3);
    EXPECT_EQ(feeTableHolders(transactions),
              InstallTexts::holdersUnknown({InstallTexts::holderUnknown(room3, 2),
                                            InstallTexts::holderUnknown(placeOn(QStringLiteral("ROOM0"), QStringLiteral("Tarlow.exe"), 0), 1),
                                            InstallTexts::holderUnknown(placeOn(QStringLiteral("ROOM1"), QStringLiteral("Tarlow.exe"), 1), 1)},
                                           2, true));
    EXPECT_EQ(feeTableHolders({}), InstallTexts::holdersNotFound());
}

TEST(FeeTableHolders, TheRefusalsBoxFitsA1024x768ScreenWithTheLongestPlacesTheServerGives)
{
    // Program paths as long as the monitoring tables hold, on computers with long names.
    std::vector<OpenTransaction> transactions;
    for (int i = 0; i < 200; ++i) {
        // The number at the end keeps the 200 computers distinct, so they cannot be merged into
        // fewer lines. The path is 3 + 251 + 1 = 255 characters long.
        const CopyPlace place = placeOn(QString(60, QChar(u'A' + i % 26)) + QString::number(i),
                                        QStringLiteral("C:\\") + QString(251, u'p') + QString::number(i % 10), i);
        transactions.push_back(i % 2 ? changing(place, {"ITEMS", "TIERS", "HSP_FEES"}) : idle(place));
    }
    const QString refusal = InstallTexts::installFailure(
        InstallTexts::feeTablesHeld(feeTableHolders(transactions),
                                    QStringLiteral("[FireDAC][Phys][FB]lock time-out on wait transaction\nobject TIERS is in use")),
        false, {}, {}, {}); // the refusal says what to do: no other line follows
    QtMessageBoxes boxes(programName);
    const SeenBox box = whileOpen([&] { boxes.showWarning(refusal); });
    // A smaller screen lowers the limit, but a larger one does not raise it.
    const QSize room = box.screen.intersected(QRect(0, 0, 1024, 768)).size();
    EXPECT_TRUE(box.size.width() <= room.width() && box.size.height() <= room.height())
        << box.size.width() << "x" << box.size.height() << " on " << room.width() << "x" << room.height();
    // The box may not be made to fit by dropping the server's second line.
    EXPECT_TRUE(box.text.contains(QStringLiteral("\nobject TIERS is in use\n"))) << box.text.toStdString();
}
} // namespace
