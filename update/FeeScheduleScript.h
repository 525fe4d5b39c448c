#pragma once

#include <QString>
#include <QStringList>

namespace FeeSchedule {
// The update script's 76 lines: for ITEMS, TIERS and HSP_FEES in turn, delete
// the rows of this schedule date, mark every row inactive, insert the schedule.
QStringList scriptLines();

inline constexpr int statementCount = 64;

// The copy on disk that practices can apply by hand from inside Tarlow.
inline const QString scriptCopyFileName = QStringLiteral("HSPFEE26.sql");

// Writes the script text, created anew, into the SQL folder.
void writeScriptCopy(const QString& sqlDir, const QString& scriptText);
} // namespace FeeSchedule
