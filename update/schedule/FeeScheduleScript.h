#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace FeeSchedule {
// The flag of every fee table's rows: 'T' on the rows in force, 'F' on the others.
inline const QString activeColumn = QStringLiteral("IS_ACTIVE");
// The date every fee table's rows carry: the schedule's own, or an older one.
inline const QString dateColumn = QStringLiteral("SCHEDULE_DATE");

// The update script's lines: for ITEMS, TIERS and HSP_FEES in turn, delete the
// rows of this schedule date, mark every other date's row inactive, insert the schedule.
QStringList scriptLines();

// The statements the lines divide into: a DELETE, an UPDATE and the rows' INSERTs per table.
int statementCount();

// A table the schedule fills, with every column its rows are inserted with, in
// order, and its rows: the values of the columns between SCHEDULE_DATE and
// IS_ACTIVE (the row's code first) as the script's SQL literals.
struct ScheduleTable {
    QString name;
    QStringList columns;
    std::vector<QStringList> rows;
};
const std::array<ScheduleTable, 3>& scheduleTables(); // ITEMS, TIERS, HSP_FEES
QStringList scheduleTableNames();
// The column of a fee table's code (ITEM, TIER, FEE): with SCHEDULE_DATE, what tells its rows apart.
QString codeColumn(const QString& table);

// Writes the script text, created anew, into the SQL folder as the edition's
// copy, which practices can apply by hand from inside Tarlow.
void writeScriptCopy(const QString& sqlDir, const QString& scriptText);
QString scriptCopyPath(const QString& sqlDir);
} // namespace FeeSchedule
