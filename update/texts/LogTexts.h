#pragma once

#include <QString>

struct ScheduleDifference;

// What the error log says, word for word: each entry the separator, then its
// heading, two bare CRs and the text.
namespace LogTexts {
inline const QString separator(100, u'-');
inline const QString statementFailed = QStringLiteral("Error in statement:");
inline const QString differsFromSchedule = QStringLiteral("Difference from the schedule:");
inline const QString replacedBySchedule = QStringLiteral("Replaced by the schedule:");

// How a difference of a whole row or column gives what the schedule has and
// what the database holds.
inline const QString present = QStringLiteral("present");
inline const QString missing = QStringLiteral("missing");
inline const QString inactive = QStringLiteral("inactive");
inline const QString absent = QStringLiteral("absent");
QString stillActiveOf(const QString& date);
QString presentOf(const QString& date);

// One way the database differs from the schedule, one line.
QString difference(const ScheduleDifference& difference);
} // namespace LogTexts
