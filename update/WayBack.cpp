/*
 * Writes the SQL script that undoes an install, from the rows recorded before it and after it.
 * script() has Composer build one EXECUTE BLOCK, measures it against what the engine reads, and
 * sets a header and the statements for its exception around it. Inside the block the checks of all
 * tables come first, then the deletes, then the old rows and flags. A check that fails raises the
 * exception, which ends the block and undoes what it did. The recorded rows pass through
 * SqlLiterals into derived tables, which serve both the comparisons and the inserts.
 */
#include "WayBack.h"

#include "Edition.h"
#include "FeeScheduleScript.h"
#include "InstallTexts.h"
#include "SqlLiterals.h"
#include "db/PracticeDatabase.h"
#include "firebird/FbConnection.h"
#include "firebird/FbQuery.h"
#include "platform/Failure.h"
#include "platform/SystemTextFile.h"

#include <QFileInfo>
#include <QLocale>
#include <QMap>

using SqlLiterals::literal;
using SqlLiterals::quoted;

namespace {
const QString indent(2, u' ');

// A derived table of no more rows than this: an engine joins at most 255 tables in one query.
constexpr size_t rowsPerSelect = 200;
// Codes in one IN list: an engine takes at most 1,500.
constexpr qsizetype codesPerList = 1000;

QString dateLiteral()
{
    return quoted(Edition::scheduleDate);
}

// The message goes through quoted(), since the texts passed in may hold apostrophes. Raised in the
// block and not caught there, the exception takes back the whole statement's changes.
QString raise(const QString& message)
{
    return QStringLiteral("EXCEPTION %1 %2;").arg(WayBack::exceptionName(), quoted(message));
}

// The C locale keeps the month's name English, like the sentences around it, whatever the
// computer's language.
QString whenOf(const InstallFacts& facts)
{
    return QLocale::c().toString(facts.when, QStringLiteral("d MMMM yyyy 'at' hh:mm:ss"));
}

QString installNamed(const InstallFacts& facts)
{
    return QStringLiteral("the install of %1 on %2").arg(Edition::scriptCopy, whenOf(facts));
}

QString changedSince(const QString& table, const InstallFacts& facts)
{
    return QStringLiteral("Nothing was changed: the %1 rows dated %2 are not as %3 left them. Fees were changed "
                          "since, or another schedule was installed; the way back would undo that too.")
        .arg(table, Edition::scheduleDay, installNamed(facts));
}

QString otherRowsActive(const QString& table, const InstallFacts& facts)
{
    return QStringLiteral("Nothing was changed: other %1 rows are active than %2 left active. Another schedule "
                          "was installed since, or rows were made active by hand; the way back would undo that too.")
        .arg(table, installNamed(facts));
}

// date: the date's literal, its text between the apostrophes.
QString notLeftInactive(const QString& table, const QString& date, const InstallFacts& facts)
{
    // Takes the bare date out of its literal: section 1 between apostrophes of DATE 'x' is x.
    return QStringLiteral("Nothing was changed: the %1 rows dated %2 that %3 made inactive are not as it left them: "
                          "rows were added, deleted or made active since; the way back would undo that too.")
        .arg(table, date.section(u'\'', 1, 1), installNamed(facts));
}

QString referredTo(const InstallFacts& facts)
{
    return QStringLiteral("Nothing was changed: invoices or other records refer to fee rows dated %1 that the way "
                          "back would delete; they were entered after %2. The schedule stays.")
        .arg(Edition::scheduleDay, installNamed(facts));
}

// "SELECT CAST(v AS type) C1, ... FROM RDB$DATABASE UNION ALL SELECT v, ... FROM RDB$DATABASE ...":
// rows as a derived table, its first row fixing each column's type.
QString derivedTable(const WholeRows& rows, size_t from, size_t to)
{
    // RDB$DATABASE holds a single row, so each SELECT yields one row of values. Only the first
    // SELECT carries casts and column names; a UNION takes its names from there.
    QStringList selects;
    for (size_t row = from; row < to; ++row) {
        QStringList values;
        for (qsizetype column = 0; column < rows.columns.size(); ++column) {
            const QVariant& value = rows.rows[row][size_t(column)];
            const FbFieldType& type = rows.types[size_t(column)];
            values << (row == from ? SqlLiterals::typedLiteral(value, type) + u' ' + SqlLiterals::name(rows.columns[column])
                                   : literal(value, type));
        }
        selects << QStringLiteral("SELECT ") + values.join(QStringLiteral(", ")) + QStringLiteral(" FROM RDB$DATABASE");
    }
    return selects.join(QStringLiteral("\n") + indent + indent + QStringLiteral("UNION ALL "));
}

// Each part of the rows, no more than a derived table holds.
template <typename Part>
void inParts(const WholeRows& rows, Part&& part)
{
    // 450 rows make three derived tables, of 200, 200 and 50 rows, each with a cast first row of
    // its own. No rows make no call at all.
    for (size_t from = 0; from < rows.rows.size(); from += rowsPerSelect)
        part(derivedTable(rows, from, std::min(rows.rows.size(), from + rowsPerSelect)));
}

// The order is that of rows.columns, as in derivedTable(): the INSERT matches names and values by
// position alone.
QString namesOf(const WholeRows& rows)
{
    QStringList names;
    for (const QString& column : rows.columns)
        names << SqlLiterals::name(column);
    return names.join(QStringLiteral(", "));
}

// Builds the block line by line in m_lines. block() only appends, so a Composer serves for one
// call; script() uses a temporary one.
class Composer {
public:
    Composer(const std::vector<FeeTableBefore>& before, const std::vector<FeeTableAfter>& after,
             const InstallFacts& facts)
        : m_before(before), m_after(after), m_facts(facts)
    {
    }

    QString block()
    {
        m_lines << QStringLiteral("EXECUTE BLOCK AS") << indent + QStringLiteral("DECLARE n INTEGER;")
                << indent + QStringLiteral("DECLARE found INTEGER;") << QStringLiteral("BEGIN");
        // Every table is checked before any is touched, because the deletes would change what the
        // later checks count.
        for (const FeeTableAfter& table : m_after)
            checkLeft(table);
        // Runs against m_after's order, so that rows which refer to a table earlier in it are gone
        // before the rows they refer to.
        for (auto table = m_after.rbegin(); table != m_after.rend(); ++table)
            line(QStringLiteral("DELETE FROM %1 WHERE SCHEDULE_DATE = %2;").arg(SqlLiterals::name(table->table), dateLiteral()));
        for (const FeeTableBefore& table : m_before)
            putBack(table);
        // A WHEN must stand last in its block. It turns the engine's foreign key error, as when an
        // invoice refers to a row being deleted, into a message the user can act on.
        line(QStringLiteral("WHEN GDSCODE foreign_key DO"));
        line(indent + raise(referredTo(m_facts)));
        // Ends with ^, not a semicolon, to match the SET TERM that script() writes before the
        // block.
        m_lines << QStringLiteral("END^");
        return m_lines.join(u'\n');
    }

private:
    void line(const QString& text) { m_lines << indent + text; }

    // Compares the schedule date's rows twice, by number and by content, as neither is enough. If
    // the install left 3 rows and a fourth was added, all 3 are still found but n is 4; if a fee
    // was altered instead, n is still 3 but only 2 are found.
    void checkLeft(const FeeTableAfter& table)
    {
        const QString name = SqlLiterals::name(table.table);
        const WholeRows& rows = table.scheduleDateRows;
        line(QStringLiteral("-- %1: as the install left it").arg(table.table));
        line(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SCHEDULE_DATE = %2 INTO :n;").arg(name, dateLiteral()));
        // The number is filled in first and the message last, so that a percent sign in the
        // message is not taken for a place marker.
        line(QStringLiteral("IF (n <> %1) THEN %2").arg(rows.rows.size()).arg(raise(changedSince(table.table, m_facts))));
        // The block has one found for all tables, so it starts again from 0 for each.
        line(QStringLiteral("found = 0;"));
        QStringList same;
        for (const QString& column : rows.columns) {
            const QString c = SqlLiterals::name(column);
            // With a plain = a null would match nothing, and a row holding one would count as
            // changed.
            same << QStringLiteral("t.%1 IS NOT DISTINCT FROM v.%1").arg(c);
        }
        // Each part adds its matches: 450 unchanged rows give 200 + 200 + 50 = 450, the number the
        // IF after the parts expects.
        inParts(rows, [&](const QString& derived) {
            line(QStringLiteral("SELECT COUNT(*) FROM %1 t JOIN (%2) v\n%3%3ON %4 INTO :n;")
                     .arg(name, derived, indent, same.join(QStringLiteral(" AND "))));
            line(QStringLiteral("found = found + n;"));
        });
        line(QStringLiteral("IF (found <> %1) THEN %2").arg(rows.rows.size()).arg(raise(changedSince(table.table, m_facts))));
        // IS DISTINCT FROM 'F' also counts a row whose flag is null, which <> would pass over.
        line(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SCHEDULE_DATE <> %2 AND %3 IS DISTINCT FROM 'F' INTO :n;")
                 .arg(name, dateLiteral(), FeeSchedule::activeColumn));
        line(QStringLiteral("IF (n <> 0) THEN %1").arg(raise(otherRowsActive(table.table, m_facts))));
    }

    void putBack(const FeeTableBefore& table)
    {
        const QString name = SqlLiterals::name(table.table);
        line(QStringLiteral("-- %1: as it was before the install").arg(table.table));
        const WholeRows& rows = table.scheduleDateRows;
        // Where the date had no rows before the install, no INSERT is written and the date stays
        // empty after the delete.
        inParts(rows, [&](const QString& derived) {
            line(QStringLiteral("INSERT INTO %1 (%2)\n%3%3%4;").arg(name, namesOf(rows), indent, derived));
        });
        reactivate(table);
    }

    // The rows the install made inactive, active again as they were: a whole
    // date at once where every row of it was, else by code.
    void reactivate(const FeeTableBefore& table)
    {
        // Each row here is date, code and former flag, in that order; the indexes below rely on
        // it.
        const WholeRows& others = table.activeOthers;
        // By date and former IS_ACTIVE: the codes.
        QMap<std::pair<QString, QString>, QStringList> groups;
        // The former flag is part of the key, so each row gets back the value it had and not
        // simply 'T'. The keys are literals, ready to go into the statement.
        for (const std::vector<QVariant>& row : others.rows)
            groups[{literal(row[0], others.types[0]), literal(row[2], others.types[2])}] << literal(row[1], others.types[1]);
        for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
            const auto& [date, active] = group.key();
            // Touches only rows that are still 'F'. One made active since is left out, so the row
            // count falls short and the block is refused.
            const QString where = QStringLiteral("UPDATE %1 SET %2 = %3 WHERE SCHEDULE_DATE = %4 AND %2 = 'F'")
                                      .arg(SqlLiterals::name(table.table), FeeSchedule::activeColumn, active, date);
            const QStringList& codes = group.value();
            const QString refused = raise(notLeftInactive(table.table, date, m_facts));
            // rowsOfDate is looked up by the date's literal. If all 1,200 rows of a date were
            // active, one UPDATE names the date alone and expects 1,200. If only 1,150 were, the
            // others must stay inactive, so the codes are listed, in updates of 1,000 and 150. A
            // date whose active rows had two different flags also goes by code, as neither group
            // makes up the whole date.
            if (codes.size() == table.rowsOfDate.value(date)) {
                update(where, codes.size(), refused);
                continue;
            }
            for (qsizetype from = 0; from < codes.size(); from += codesPerList) {
                const QStringList part = codes.mid(from, codesPerList);
                update(where + QStringLiteral(" AND %1 IN (%2)").arg(SqlLiterals::name(table.codeColumn), part.join(QStringLiteral(", "))),
                       part.size(), refused);
            }
        }
    }

    // An update of `rows` rows, refused where it finds another number.
    void update(const QString& statement, qsizetype rows, const QString& refused)
    {
        line(statement + u';');
        // ROW_COUNT tells of the latest statement only, so this check must follow its update
        // directly.
        line(QStringLiteral("IF (ROW_COUNT <> %1) THEN %2").arg(rows).arg(refused));
    }

    // References, not copies: the caller's rows and facts must outlive the Composer.
    const std::vector<FeeTableBefore>& m_before;
    const std::vector<FeeTableAfter>& m_after;
    const InstallFacts& m_facts;
    QStringList m_lines;
};

// Opens the script with a comment for whoever applies it. The counts come from the same recorded
// rows the block is built from, so they agree with what it puts back.
QString header(const std::vector<FeeTableBefore>& before, const InstallFacts& facts)
{
    QStringList reactivated;
    QStringList putBack;
    for (const FeeTableBefore& table : before) {
        reactivated << QStringLiteral("%1 in %2").arg(table.activeOthers.rows.size()).arg(table.table);
        putBack << QStringLiteral("%1 in %2").arg(table.scheduleDateRows.rows.size()).arg(table.table);
    }
    const QStringList lines{
        QStringLiteral("/*"),
        QString(),
        QStringLiteral("The way back from the install of %1 by %2 %3").arg(Edition::scriptCopy, programName, Edition::version),
        QStringLiteral("on %1, into the database %2,").arg(whenOf(facts), facts.database),
        QStringLiteral("from the computer %1, run by %2.").arg(facts.computer, facts.user),
        QString(),
        QStringLiteral("Applied as the script copy is (with isql, or in Tarlow: Database|Query, Load SQL, Execute SQL,"),
        QStringLiteral("ignoring any error messages), it returns ITEMS, TIERS and HSP_FEES to exactly the rows"),
        QStringLiteral("they held before that install: it deletes the rows dated %1, puts back the rows of").arg(Edition::scheduleDate),
        QStringLiteral("that date that were there (%1), and makes active again the rows the install").arg(putBack.join(QStringLiteral(", "))),
        QStringLiteral("made inactive (%1). All of it, or nothing.").arg(reactivated.join(QStringLiteral(", "))),
        QString(),
        QStringLiteral("It first checks that the three tables still hold what the install left. Where they do not"),
        QStringLiteral("(fees changed since, a newer schedule installed, invoices that refer to a row it would"),
        QStringLiteral("delete), it changes nothing, and its error message says why."),
        QString(),
        QStringLiteral("It does not undo the column %1 the install added to ITEMS: it stays.").arg(PracticeDatabase::nonFollowUpColumn),
        QStringLiteral("For its message it creates the exception %1, and drops it again.").arg(WayBack::exceptionName()),
        QString(),
        QStringLiteral("*/"),
        QString()};
    QStringList indented;
    // The comment's marks and its empty lines stay at the margin, without trailing blanks.
    for (const QString& line : lines)
        indented << (line.isEmpty() || line.startsWith(QStringLiteral("/*")) || line.startsWith(QStringLiteral("*/")) ? line : indent + line);
    return indented.join(u'\n');
}
} // namespace

namespace WayBack {
namespace {
// Asks the server for its version and takes the number before the first dot: 3.0.7 gives 3 and the
// 10 MB limit, 2.5.9 gives 2 and the lower one. A version that is null or not a number reads as 0
// and so also gets the lower limit.
qsizetype longestStatement(FbConnection& connection)
{
    FbQuery query(connection);
    query.SQL = QStringLiteral("SELECT RDB$GET_CONTEXT('SYSTEM', 'ENGINE_VERSION') AS V FROM RDB$DATABASE");
    query.Open();
    const int major = query.textField(QStringLiteral("V")).value_or(QString()).section(u'.', 0, 0).toInt();
    return major >= 3 ? 10 * 1024 * 1024 : fbLongestStatementEveryEngineReads;
}
} // namespace

// The block's raises, the header and the CREATE and DROP all take the name from here, so they
// cannot differ. It is written bare in the SQL, where the engine reads it as upper case.
QString exceptionName()
{
    return Edition::program.toUpper() + QStringLiteral("_WAY_BACK");
}

QString fileName(const QDateTime& when)
{
    // Puts the time between base name and extension: a.b.sql becomes a.b-before-, the time, then
    // .sql. Year first, the names sort by time, and the time has no colons, which Windows file
    // names do not allow.
    return QFileInfo(Edition::scriptCopy).completeBaseName() + QStringLiteral("-before-")
           + when.toString(QStringLiteral("yyyy-MM-dd-hhmmss")) + u'.' + QFileInfo(Edition::scriptCopy).suffix();
}

QString script(const std::vector<FeeTableBefore>& before, const std::vector<FeeTableAfter>& after,
               const InstallFacts& facts, FbConnection& connection)
{
    const QString block = Composer(before, after, facts).block();
    // Measured in encoded bytes, not characters, because the engine's limit is in bytes. Only the
    // block is measured, since each statement of the script is sent by itself.
    const qsizetype length = encodeForSystem(block).size();
    // The server is asked for its version only when the block exceeds what every engine reads.
    const qsizetype longest =
        length <= fbLongestStatementEveryEngineReads ? fbLongestStatementEveryEngineReads : longestStatement(connection);
    if (length > longest)
        throw Failure(QStringLiteral("The way back would be one statement of %1 bytes, and the database's engine "
                                     "reads none longer than %2.")
                          .arg(length)
                          .arg(longest));
    // The exception must be created and committed before the block that names it can be compiled,
    // and is dropped only once the block has ended. CREATE OR ALTER copes with one left behind by
    // an earlier run. The SET TERM lines keep the semicolons inside the block from ending it
    // early.
    const QString name = exceptionName();
    return QStringList{header(before, facts),
                       QStringLiteral("CREATE OR ALTER EXCEPTION %1 'The way back changed nothing.';").arg(name),
                       QStringLiteral("COMMIT;"),
                       QStringLiteral("SET TERM ^ ;"),
                       block,
                       QStringLiteral("SET TERM ; ^"),
                       QStringLiteral("COMMIT;"),
                       QStringLiteral("DROP EXCEPTION %1;").arg(name),
                       QStringLiteral("COMMIT;"),
                       QString()}
        .join(u'\n')
        .replace(u'\n', QStringLiteral("\r\n")); // as the script copy's lines end
}
} // namespace WayBack
