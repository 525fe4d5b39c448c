/*
 * Counts the rows that a delete of this schedule's fee rows would reach through foreign keys, and
 * words them for the user. referringRowsOf() builds the join and its conditions, branch() counts
 * over it by code, and referringRows() unites the branches and sums them up into lines.
 */
#include "update/schedule/ReferringRows.h"

#include "Edition.h"
#include "firebird/FbQuery.h"
#include "firebird/SqlLiterals.h"
#include "update/schedule/FeeScheduleScript.h"
#include "update/texts/ScreenTexts.h"

#include <QMap>

using SqlLiterals::identifier;
using SqlLiterals::quoted;

namespace {
// The referring rows of one reference, by the code they refer to.
QString branch(const ActingReference& reference)
{
    // The casts give all branches the same column types, whatever type a table's code has. The
    // longest rule, SET DEFAULT, has 11 characters.
    return QStringLiteral("SELECT CAST(%1 AS VARCHAR(252)), CAST(%2 AS VARCHAR(252)), CAST(%3 AS VARCHAR(11)), "
                          "CAST(t.%4 AS VARCHAR(8191)), COUNT(*) FROM %5 GROUP BY t.%4")
        .arg(quoted(reference.table), quoted(reference.feeTable), quoted(reference.deleteRule),
             identifier(FeeSchedule::codeColumn(reference.feeTable)), referringRowsOf(reference, identifier));
}
} // namespace

QString referringRowsOf(const ActingReference& reference, QString (*named)(const QString&))
{
    const QString date = quoted(Edition::scheduleDate);
    QStringList on;
    // A key of several columns must match in all of them: A, B referring to X, Y gives r.A = t.X
    // AND r.B = t.Y.
    for (qsizetype column = 0; column < reference.columns.size(); ++column)
        on << QStringLiteral("r.%1 = t.%2").arg(named(reference.columns[column]), named(reference.feeColumns[column]));
    QString where = QStringLiteral("t.%1 = %2").arg(named(FeeSchedule::dateColumn), date);
    if (FeeSchedule::scheduleTableNames().contains(reference.table))
        where += QStringLiteral(" AND r.%1 <> %2").arg(named(FeeSchedule::dateColumn), date);
    return QStringLiteral("%1 r JOIN %2 t ON %3 WHERE %4")
        .arg(named(reference.table), named(reference.feeTable), on.join(QStringLiteral(" AND ")), where);
}

QStringList referringRows(FbConnection& connection, const FeeTablesShape& shape)
{
    if (shape.actingReferences.empty())
        return {};
    QStringList branches;
    for (const ActingReference& reference : shape.actingReferences)
        branches << branch(reference);
    FbQuery query(connection);
    query.SQL = branches.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 1, 2, 3, 4");
    query.KeepRows = true;
    query.Open();
    struct Referring {
        int rows = 0;
        QStringList codes;
    };
    // Two references alike in all three share an entry, so counts of 2 and 3 are shown as 5. The
    // map's sorted keys fix the order of the lines.
    QMap<QStringList, Referring> found; // by table, fee table and rule
    for (const std::vector<QVariant>& row : query.rows()) {
        Referring& referring = found[{row[0].toString(), row[1].toString(), row[2].toString()}];
        referring.rows += row[4].toInt();
        referring.codes << row[3].toString();
    }
    QStringList lines;
    for (auto each = found.cbegin(); each != found.cend(); ++each)
        lines << ScreenTexts::referringRows(each.key()[0], each.value().rows, each.key()[1], each.value().codes,
                                             each.key()[2]);
    return lines;
}
