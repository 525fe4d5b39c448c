/*
 * Writes the SQL that copies fee rows into the program's own tables around an install, and the row
 * conditions the way back shares with it. The order is definitions, then keepBefore, then the
 * schedule's statements, then keepAfter. keepBefore stores the install's key with a new number;
 * keepAfter finds that number again by the key, so both need the same Install and see one
 * transaction's work. sameRow and otherDatesNotInactive take the function that writes names, so
 * that the script in WayBack.cpp tests rows by the very conditions used here.
 */
#include "update/wayback/KeptRows.h"

#include "Edition.h"
#include "firebird/FbConnection.h"
#include "firebird/SqlLiterals.h"
#include "platform/Failure.h"
#include "update/schedule/FeeScheduleScript.h"
#include "update/texts/ScreenTexts.h"

using SqlLiterals::identifier;
using SqlLiterals::quoted;

namespace KeptRows {
namespace {
using FeeSchedule::dateColumn;

// An empty list gives empty text, which would leave a dangling comma in keep's INSERT: the shape
// must know stored columns for the table.
QString columnList(const QStringList& columns)
{
    QStringList names;
    for (const QString& column : columns)
        names << identifier(column);
    return names.join(QStringLiteral(", "));
}

QString scheduleDate()
{
    return quoted(Edition::scheduleDate);
}

// The rows of one fee table of one kind, copied into its kept table under the install number `number`.
QString keep(const FeeTablesShape& shape, const QString& feeTable, const QString& keptAs, const QString& number)
{
    // The same list is written on both sides of the INSERT, so values go by name and not by
    // position; a column added to the kept table later may stand in another place there.
    const QStringList columns = keptColumns(shape, feeTable);
    // One condition serves two kinds, told apart by when it runs: before the schedule's statements
    // it finds the rows to be replaced ('B'), after them the rows they left ('A'). 'O' and 'K'
    // share the other condition in the same way.
    const QString where = keptAs == replaced || keptAs == left
                              ? QStringLiteral("%1 = %2").arg(identifier(dateColumn), scheduleDate())
                              : otherDatesNotInactive(identifier);
    return QStringLiteral("INSERT INTO %1 (%2, %3, %4) SELECT %5, %6, %4 FROM %7 WHERE %8;")
        .arg(identifier(keptTable(feeTable)), identifier(installColumn), identifier(keptAsColumn), columnList(columns),
             number, quoted(keptAs), identifier(feeTable), where);
}

// Goes after FROM and ends inside its WHERE clause, so a caller can append " AND ..." to narrow
// it.
QString keptOf(const QString& feeTable, const QString& alias, const QString& keptAs, const QString& number)
{
    return QStringLiteral("%1 %2 WHERE %2.%3 = %4 AND %2.%5 = %6")
        .arg(identifier(keptTable(feeTable)), alias, identifier(installColumn), number, identifier(keptAsColumn),
             quoted(keptAs));
}
} // namespace

// In capitals, as the engine stores a name written without quotes; definitions looks it up in the
// shape by this spelling.
QString installsTable()
{
    return Edition::program.toUpper() + QStringLiteral("_INSTALLS");
}

QString keptTable(const QString& feeTable)
{
    return Edition::program.toUpper() + QStringLiteral("_KEPT_") + feeTable;
}

QStringList tables()
{
    QStringList names{installsTable()};
    for (const QString& table : FeeSchedule::scheduleTableNames())
        names << keptTable(table);
    return names;
}

// A table the shape does not know gives an empty list, not an error.
QStringList keptColumns(const FeeTablesShape& shape, const QString& feeTable)
{
    return shape.stored.value(feeTable);
}

// Only returns the statements; running them is up to the caller. A Failure for any table leaves
// the caller with none of them. The shape must show the database as it is now, since the CREATE
// and ALTER statements do not check for themselves what exists.
QStringList definitions(const FeeTablesShape& shape)
{
    QStringList statements;
    if (!shape.columns.contains(installsTable()))
        statements << QStringLiteral("CREATE TABLE %1 (INSTALL_NO INTEGER NOT NULL PRIMARY KEY, "
                                     "INSTALL_KEY VARCHAR(36) NOT NULL, SCRIPT VARCHAR(255), "
                                     "INSTALLED_AT TIMESTAMP NOT NULL, UNDONE_AT TIMESTAMP)")
                          .arg(SqlLiterals::name(installsTable()));
    for (const FeeSchedule::ScheduleTable& table : FeeSchedule::scheduleTables()) {
        const QStringList columns = shape.columns.value(table.name);
        // The copies and comparisons name these columns, so a fee table without them is refused
        // here rather than in the middle of an install.
        if (!columns.contains(dateColumn) || !columns.contains(table.columns[1])
            || !columns.contains(FeeSchedule::activeColumn))
            throw Failure(ScreenTexts::cannotBeKeptWithoutKey(table.name, table.columns[1]));
        const QString kept = keptTable(table.name);
        const QHash<QString, QString> types = shape.types.value(table.name);
        // Empty when the kept table does not exist yet; every column then counts as missing, and
        // the CREATE TABLE below lists them all.
        const QHash<QString, QString> keptTypes = shape.types.value(kept);
        QStringList missing;
        for (const QString& column : keptColumns(shape, table.name)) {
            const QString& type = types[column];
            if (type.isEmpty())
                throw Failure(ScreenTexts::cannotBeKeptOfItsType(column, table.name));
            // With C1 and C2 kept already and C3 new in the fee table, only C3 is added. A column
            // the fee table has lost stays in the kept table, for the rows of earlier installs.
            if (!keptTypes.contains(column))
                missing << SqlLiterals::name(column) + u' ' + type;
            else if (keptTypes[column] != type)
                throw Failure(ScreenTexts::keptAsAnotherType(kept, column, keptTypes[column], table.name, type));
        }
        if (!shape.columns.contains(kept))
            statements << QStringLiteral("CREATE TABLE %1 (%2 INTEGER NOT NULL, %3 CHAR(1) NOT NULL, %4)")
                              .arg(SqlLiterals::name(kept), SqlLiterals::name(installColumn), SqlLiterals::name(keptAsColumn),
                                   missing.join(QStringLiteral(", ")));
        else
            for (const QString& column : missing)
                statements << QStringLiteral("ALTER TABLE %1 ADD %2").arg(SqlLiterals::name(kept), column);
    }
    return statements;
}

// Must run before the schedule's statements, while the rows they replace are still there.
void keepBefore(FbConnection& connection, const FeeTablesShape& shape, const Install& install)
{
    // MAX + 1 gives 1 in an empty table and 5 after install 4. Should two transactions arrive at
    // the same number, the primary key lets only one of them keep it.
    QStringList lines{QStringLiteral("EXECUTE BLOCK AS DECLARE n INTEGER; BEGIN"),
                      QStringLiteral("SELECT COALESCE(MAX(INSTALL_NO), 0) + 1 FROM %1 INTO :n;").arg(identifier(installsTable())),
                      QStringLiteral("INSERT INTO %1 (INSTALL_NO, INSTALL_KEY, SCRIPT, INSTALLED_AT) VALUES (:n, %2, %3, "
                                     "TIMESTAMP %4);")
                          .arg(identifier(installsTable()), quoted(install.key), quoted(Edition::scriptCopy),
                               quoted(install.when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))))};
    for (const QString& table : FeeSchedule::scheduleTableNames())
        lines << keep(shape, table, replaced, QStringLiteral(":n")) << keep(shape, table, madeInactive, QStringLiteral(":n"));
    lines << QStringLiteral("END");
    connection.executeImmediate(connection.transaction(), lines.join(u'\n'));
}

// Needs keepBefore to have run with the same key: N is looked up by it, and stays null where the
// key is not found.
Kept keepAfter(FbConnection& connection, const FeeTablesShape& shape, const Install& install)
{
    const QStringList feeTables = FeeSchedule::scheduleTableNames();
    QStringList counts;
    for (qsizetype table = 1; table <= feeTables.size(); ++table)
        counts << QStringLiteral("B%1 INTEGER, O%1 INTEGER").arg(table);
    QStringList lines{QStringLiteral("EXECUTE BLOCK RETURNS (N INTEGER, R INTEGER, %1) AS DECLARE c INTEGER; BEGIN")
                          .arg(counts.join(QStringLiteral(", "))),
                      QStringLiteral("SELECT INSTALL_NO FROM %1 WHERE INSTALL_KEY = %2 INTO :N;")
                          .arg(identifier(installsTable()), quoted(install.key)),
                      QStringLiteral("R = 0;")};
    // Per table: keep what is there now, then count the 'B' rows that have no identical row in the
    // fee table any more (added up in R), then all 'B' and all 'O' rows.
    for (qsizetype index = 0; index < feeTables.size(); ++index) {
        const QString& table = feeTables[index];
        lines << keep(shape, table, left, QStringLiteral(":N")) << keep(shape, table, leftActive, QStringLiteral(":N"))
              << QStringLiteral("SELECT COUNT(*) FROM %1 AND NOT EXISTS (SELECT 1 FROM %2 t WHERE %3) INTO :c;")
                     .arg(keptOf(table, QStringLiteral("b"), replaced, QStringLiteral(":N")), identifier(table),
                          sameRow(shape, table, QStringLiteral("t"), QStringLiteral("b"), identifier))
              << QStringLiteral("R = R + c;")
              << QStringLiteral("SELECT COUNT(*) FROM %1 INTO :B%2;").arg(keptOf(table, QStringLiteral("b"), replaced, QStringLiteral(":N"))).arg(index + 1)
              << QStringLiteral("SELECT COUNT(*) FROM %1 INTO :O%2;").arg(keptOf(table, QStringLiteral("o"), madeInactive, QStringLiteral(":N"))).arg(index + 1);
    }
    // Without SUSPEND the block would return no row to fetch.
    lines << QStringLiteral("SUSPEND;") << QStringLiteral("END");
    // N and R, then two counts per table: 8 columns for three tables.
    const std::vector<std::optional<qint64>> row =
        connection.executeForRow(connection.transaction(), lines.join(u'\n'), short(2 + 2 * feeTables.size()));
    const auto at = [&row](size_t column) { return int(row.at(column).value_or(0)); };
    Kept kept{at(0), at(1), {}, {}};
    // The columns run N, R, B1, O1, B2, O2 and so on, so the second table (index 1) has its counts
    // at 4 and 5.
    for (size_t table = 0; table < size_t(feeTables.size()); ++table) {
        kept.replacedRows.push_back(at(2 + 2 * table));
        kept.madeInactiveRows.push_back(at(3 + 2 * table));
    }
    return kept;
}

// IS DISTINCT FROM also takes rows whose active column is null, which <> 'F' would pass over. A
// row without a date is not selected, as <> is not true for null.
QString otherDatesNotInactive(QString (*named)(const QString&))
{
    return QStringLiteral("%1 <> %2 AND %3 IS DISTINCT FROM 'F'")
        .arg(named(dateColumn), scheduleDate(), named(FeeSchedule::activeColumn));
}

QString sameRow(const FeeTablesShape& shape, const QString& feeTable, const QString& a, const QString& b,
                QString (*named)(const QString&))
{
    const auto column = [&](const QString& alias, const QString& name) { return alias + u'.' + named(name); };
    QStringList same;
    // These plain comparisons are never true for null, so a row without a date or code matches
    // nothing, not even its own copy.
    for (const QString& key : {dateColumn, FeeSchedule::codeColumn(feeTable)})
        same << QStringLiteral("%1 = %2").arg(column(a, key), column(b, key));
    const QHash<QString, QString> types = shape.types.value(feeTable);
    for (const QString& name : keptColumns(shape, feeTable)) {
        // A DECFLOAT NaN traps in any comparison; its text does not, and tells 1.10 from 1.1 too.
        const QString format = types.value(name).startsWith(QStringLiteral("DECFLOAT"))
                                   ? QStringLiteral("CAST(%1 AS VARCHAR(64))")
                                   : QStringLiteral("%1");
        // Two nulls count as the same here; with "=" a row with any empty column would seem
        // changed.
        same << QStringLiteral("%1 IS NOT DISTINCT FROM %2").arg(format.arg(column(a, name)), format.arg(column(b, name)));
    }
    return same.join(QStringLiteral(" AND "));
}
} // namespace KeptRows
