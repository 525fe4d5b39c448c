/*
 * Composes the SQL file that returns the fee tables to what they held before one install. script()
 * puts a readable header in front of two blocks from Composer: a short one that refuses a database
 * without this install's key, and a long one that checks, deletes, puts back and marks the install
 * undone. The old rows are not in the file: its SQL finds them in the database's own kept tables
 * by the install's number. The functions at the top word the refusals, and raise() turns such a
 * wording into the exception that ends a block.
 */
#include "WayBack.h"

#include "Edition.h"
#include "FeeScheduleScript.h"
#include "InstallTexts.h"
#include "ReferringRows.h"
#include "db/PracticeDatabase.h"
#include "firebird/SqlLiterals.h"

#include <QFileInfo>
#include <QLocale>

using SqlLiterals::quoted;

namespace {
const QString indent(2, u' ');
using FeeSchedule::dateColumn;

QString whenOf(const InstallFacts& facts)
{
    return QLocale::c().toString(facts.when, QStringLiteral("d MMMM yyyy 'at' hh:mm:ss"));
}

QString installNamed(const InstallFacts& facts)
{
    return QStringLiteral("the install of %1 on %2").arg(Edition::scriptCopy, whenOf(facts));
}

// The refusals, word for word; each begins as the file's comment says.
QString otherDatabase(const InstallFacts& facts)
{
    return QStringLiteral("Nothing was changed: this is not the database %1 went into, or what that install kept is "
                          "no longer in it.")
        .arg(installNamed(facts));
}

QString undoneAlready(const InstallFacts& facts)
{
    return QStringLiteral("Nothing was changed: the way back from %1 was applied to this database already.")
        .arg(installNamed(facts));
}

QString laterInstall(const InstallFacts& facts)
{
    return QStringLiteral("Nothing was changed: another install was made into this database after %1. Apply the way "
                          "back from that one first (the newest such file), then this one.")
        .arg(installNamed(facts));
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

QString notLeftInactive(const QString& table, const InstallFacts& facts)
{
    return QStringLiteral("Nothing was changed: the %1 rows of other dates that %2 made inactive are not as it left "
                          "them: rows were deleted or made active since; the way back would undo that too.")
        .arg(table, installNamed(facts));
}

QString referredBy(const ActingReference& reference, const InstallFacts& facts)
{
    return QStringLiteral("Nothing was changed: rows of %1 refer to %2 rows dated %3 that the way back would delete, "
                          "and the database would change them with it (ON DELETE %4); they were entered after %5. "
                          "The schedule stays.")
        .arg(reference.table, reference.feeTable, Edition::scheduleDay, reference.deleteRule, installNamed(facts));
}

QString referredTo(const InstallFacts& facts)
{
    return QStringLiteral("Nothing was changed: invoices or other records refer to fee rows dated %1 that the way "
                          "back would delete; they were entered after %2. The schedule stays.")
        .arg(Edition::scheduleDay, installNamed(facts));
}

QString changedWhilePutBack(const QString& table, const InstallFacts& facts)
{
    return QStringLiteral("Nothing was changed: a trigger of the practice's on %1 changed the rows the way back put "
                          "back, so they would not be as they were before %2. The schedule stays.")
        .arg(table, installNamed(facts));
}

// The message ends up inside an SQL literal, so its apostrophes must be doubled: "the practice's
// on" is written as "the practice''s on". No handler in the blocks catches this exception, so
// raising it ends the block and the engine undoes what the block did.
QString raise(const QString& message)
{
    return QStringLiteral("EXCEPTION %1 %2;").arg(WayBack::exceptionName(), quoted(message));
}

// Writes the SQL of both blocks for one install. It holds references to its arguments, so it must
// not outlive them, and block() gathers its lines in m_lines, so a second call would add them all
// again.
class Composer {
public:
    Composer(const FeeTablesShape& shape, const KeptRows::Install& install, const InstallFacts& facts)
        : m_shape(shape), m_install(install), m_facts(facts)
    {
    }

    // Refuses in a database that has no such install, also where the tables
    // of kept rows are missing, which the next block could not even name.
    QString databaseCheck() const
    {
        // The count goes to EXECUTE STATEMENT as text, so the engine looks up the table only when
        // that line runs, after RDB$RELATIONS has shown that it exists. The key is then a literal
        // within a literal: 'k1' stands there as ''k1''. Without the table n keeps its 0, and
        // without the row it becomes 0.
        const QString count = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE INSTALL_KEY = %2")
                                  .arg(id(KeptRows::installsTable()), quoted(m_install.key));
        return QStringList{
            QStringLiteral("EXECUTE BLOCK AS"),
            indent + QStringLiteral("DECLARE n INTEGER = 0;"),
            QStringLiteral("BEGIN"),
            indent + QStringLiteral("IF (EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = %1)) THEN")
                         .arg(quoted(KeptRows::installsTable())),
            indent + indent + QStringLiteral("EXECUTE STATEMENT %1 INTO :n;").arg(quoted(count)),
            indent + QStringLiteral("IF (n = 0) THEN ") + raise(otherDatabase(m_facts)),
            QStringLiteral("END^")}
            .join(u'\n');
    }

    // The checks of what the install left come before the first DELETE, while the tables can still
    // show it. Old rows go in only once the schedule's rows of the same date are gone from each
    // table.
    QString block()
    {
        m_lines << QStringLiteral("EXECUTE BLOCK AS") << indent + QStringLiteral("DECLARE install_no INTEGER;")
                << indent + QStringLiteral("DECLARE undone TIMESTAMP;") << indent + QStringLiteral("DECLARE n INTEGER;")
                << indent + QStringLiteral("DECLARE kept INTEGER;") << indent + QStringLiteral("DECLARE same INTEGER;")
                << QStringLiteral("BEGIN");
        checkInstall();
        for (const QString& table : FeeSchedule::scheduleTableNames())
            checkLeft(table);
        for (const ActingReference& reference : m_shape.actingReferences)
            checkReference(reference);
        const QStringList tables = FeeSchedule::scheduleTableNames();
        // Tables are emptied last to first and filled first to last, so where a later table's rows
        // refer to an earlier one's, the referring rows leave first and return last.
        for (auto table = tables.crbegin(); table != tables.crend(); ++table)
            line(QStringLiteral("DELETE FROM %1 WHERE %2 = %3;").arg(id(*table), id(dateColumn), date()));
        for (const QString& table : tables)
            putBack(table);
        // The mark is part of the same statement as the work, so a failure takes both back. Once
        // it stands, checkInstall refuses a second run of the file, and this install no longer
        // blocks the way back from an earlier one.
        line(QStringLiteral("UPDATE %1 SET UNDONE_AT = CURRENT_TIMESTAMP WHERE INSTALL_NO = :install_no;")
                 .arg(id(KeptRows::installsTable())));
        // A WHEN handler stands after the block's other statements and covers them all. It turns
        // the engine's foreign key error, as when a DELETE meets a row that still refers to the
        // fee, into the program's own wording; other errors pass through unchanged.
        line(QStringLiteral("WHEN GDSCODE foreign_key DO"));
        line(indent + raise(referredTo(m_facts)));
        m_lines << QStringLiteral("END^");
        return m_lines.join(u'\n');
    }

private:
    static QString id(const QString& name) { return SqlLiterals::name(name); }
    static QString date() { return quoted(Edition::scheduleDate); }
    void line(const QString& text) { m_lines << indent + text; }

    // Gives what follows FROM, with its WHERE already begun, so callers can go on with AND. It
    // reads :install_no, which checkInstall must have filled first. keptAs is set between
    // apostrophes as it is, so it must hold none.
    QString kept(const QString& table, const QString& alias, const QString& keptAs) const
    {
        return QStringLiteral("%1 %2 WHERE %2.%3 = :install_no AND %2.%4 = '%5'")
            .arg(id(KeptRows::keptTable(table)), alias, id(KeptRows::installColumn), id(KeptRows::keptAsColumn), keptAs);
    }

    // The kept rows of one kind, each found in the table as it is now by `same`:
    // refused unless there are as many such rows in the table as kept, and every kept one is found.
    void expectKept(const QString& table, const QString& keptAs, const QString& same, const QString& inTable,
                    const QString& refusal)
    {
        // Both comparisons are needed. With 100 rows kept, a row added since gives n = 101 and
        // same = 100; a row changed gives n = 100 and same = 99; a row deleted gives 99 for both.
        // With none kept, the table must have none either.
        line(QStringLiteral("SELECT COUNT(*) FROM %1 INTO :kept;").arg(kept(table, QStringLiteral("k"), keptAs)));
        line(QStringLiteral("SELECT COUNT(*) FROM %1 AND EXISTS (SELECT 1 FROM %2 t WHERE %3) INTO :same;")
                 .arg(kept(table, QStringLiteral("k"), keptAs), id(table), same));
        line(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 INTO :n;").arg(id(table), inTable));
        line(QStringLiteral("IF (n <> kept OR same <> kept) THEN ") + raise(refusal));
    }

    QString sameRow(const QString& table) const
    {
        return KeptRows::sameRow(m_shape, table, QStringLiteral("t"), QStringLiteral("k"), SqlLiterals::name);
    }

    // The row of `table` (t) with the date and code of the kept row `alias`.
    QString sameKey(const QString& alias, const QString& table) const
    {
        return QStringLiteral("t.%1 = %3.%1 AND t.%2 = %3.%2").arg(id(dateColumn), id(FeeSchedule::codeColumn(table)), alias);
    }

    void checkInstall()
    {
        line(QStringLiteral("-- this database's install, the newest one not undone"));
        // Where no row has the key, SELECT INTO leaves install_no as it was, and a variable
        // declared without a value is NULL, so the next line can tell a missing install from a
        // found one.
        line(QStringLiteral("SELECT INSTALL_NO, UNDONE_AT FROM %1 WHERE INSTALL_KEY = %2 INTO :install_no, :undone;")
                 .arg(id(KeptRows::installsTable()), quoted(m_install.key)));
        line(QStringLiteral("IF (install_no IS NULL) THEN ") + raise(otherDatabase(m_facts)));
        line(QStringLiteral("IF (undone IS NOT NULL) THEN ") + raise(undoneAlready(m_facts)));
        // With installs 3 and 4 in place, the file of 3 is refused while 4 has no UNDONE_AT; once
        // the way back from 4 has set it, the file of 3 passes this test.
        line(QStringLiteral("IF (EXISTS (SELECT 1 FROM %1 WHERE INSTALL_NO > :install_no AND UNDONE_AT IS NULL)) THEN ")
                 .arg(id(KeptRows::installsTable()))
             + raise(laterInstall(m_facts)));
    }

    void checkLeft(const QString& table)
    {
        line(QStringLiteral("-- %1: as the install left it").arg(table));
        expectKept(table, KeptRows::left, sameRow(table), QStringLiteral("%1 = %2").arg(id(dateColumn), date()),
                   changedSince(table, m_facts));
        // Rows of other dates are compared by date, code and active flag alone, as the flag is all
        // that putBack changes in them. IS NOT DISTINCT FROM lets a NULL flag match a NULL one,
        // which = would not.
        expectKept(table, KeptRows::leftActive,
                   sameKey(QStringLiteral("k"), table)
                       + QStringLiteral(" AND t.%1 IS NOT DISTINCT FROM k.%1").arg(id(FeeSchedule::activeColumn)),
                   KeptRows::otherDatesNotInactive(SqlLiterals::name),
                   otherRowsActive(table, m_facts));
        // Each row it made inactive still so, or kept active by the practice's trigger as the install left it.
        line(QStringLiteral("SELECT COUNT(*) FROM %1 AND NOT EXISTS (SELECT 1 FROM %2 t WHERE %3 AND (t.%4 = 'F' OR "
                            "EXISTS (SELECT 1 FROM %5 AND %6))) INTO :n;")
                 .arg(kept(table, QStringLiteral("k"), KeptRows::madeInactive), id(table), sameKey(QStringLiteral("k"), table),
                      id(FeeSchedule::activeColumn), kept(table, QStringLiteral("a"), KeptRows::leftActive),
                      sameKey(QStringLiteral("a"), table)));
        // n counts the kept rows that fail the test, so a single one is enough to refuse. A
        // deleted row is among them, because nothing with its date and code is found.
        line(QStringLiteral("IF (n > 0) THEN ") + raise(notLeftInactive(table, m_facts)));
    }

    // Rows of another table that refer to the rows it would delete, which
    // the database would delete or change with them.
    void checkReference(const ActingReference& reference)
    {
        line(QStringLiteral("-- %1 refers to %2 (ON DELETE %3)").arg(reference.table, reference.feeTable, reference.deleteRule));
        // This must be asked before the deletes. A rule such as CASCADE or SET NULL raises no
        // foreign key error, so the handler at the block's end would not see it, and afterwards
        // the references would be gone.
        line(QStringLiteral("IF (EXISTS (SELECT 1 FROM %1)) THEN ").arg(referringRowsOf(reference, SqlLiterals::name))
             + raise(referredBy(reference, m_facts)));
    }

    void putBack(const QString& table)
    {
        QStringList columns;
        for (const QString& column : KeptRows::keptColumns(m_shape, table))
            columns << id(column);
        const QString names = columns.join(QStringLiteral(", "));
        line(QStringLiteral("-- %1: as it was before the install").arg(table));
        line(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3;")
                 .arg(id(table), names, kept(table, QStringLiteral("k"), KeptRows::replaced)));
        // Compared again after the INSERT, since a trigger may have altered, dropped or added
        // rows. Where the install had replaced none, all three counts must be 0, and the date is
        // left without rows, as it was.
        expectKept(table, KeptRows::replaced, sameRow(table), QStringLiteral("%1 = %2").arg(id(dateColumn), date()),
                   changedWhilePutBack(table, m_facts));
        // Made active again by date and code, each row looked up by the table's key.
        line(QStringLiteral("MERGE INTO %1 t USING (SELECT o.%2, o.%3, o.%4 FROM %5) k")
                 .arg(id(table), id(dateColumn), id(FeeSchedule::codeColumn(table)), id(FeeSchedule::activeColumn),
                      kept(table, QStringLiteral("o"), KeptRows::madeInactive)));
        line(indent + QStringLiteral("ON %1 WHEN MATCHED THEN UPDATE SET %2 = k.%2;")
                          .arg(sameKey(QStringLiteral("k"), table), id(FeeSchedule::activeColumn)));
        // ROW_COUNT tells of the latest statement only, so it is saved before the SELECT below
        // replaces it. If 40 rows were kept and the MERGE reached 39, the block is refused, and
        // its deletes and inserts are undone too.
        line(QStringLiteral("n = ROW_COUNT;"));
        line(QStringLiteral("SELECT COUNT(*) FROM %1 INTO :kept;").arg(kept(table, QStringLiteral("k"), KeptRows::madeInactive)));
        line(QStringLiteral("IF (n <> kept) THEN ") + raise(notLeftInactive(table, m_facts)));
    }

    const FeeTablesShape& m_shape;
    const KeptRows::Install& m_install;
    const InstallFacts& m_facts;
    QStringList m_lines;
};

// The counts run parallel to scheduleTableNames(): index 0 belongs to the first name, and there
// may not be more counts than names. A count of 0 is written out like the others.
QString counted(const std::vector<int>& rows)
{
    QStringList parts;
    const QStringList tables = FeeSchedule::scheduleTableNames();
    for (size_t table = 0; table < rows.size(); ++table)
        parts << QStringLiteral("%1 in %2").arg(rows[table]).arg(tables[qsizetype(table)]);
    return parts.join(QStringLiteral(", "));
}

// All of this becomes one SQL block comment. The names of database, computer and user come from
// outside, so they pass through commentSafe: an end-of-comment sign within one would close the
// header early and leave its rest to be read as SQL.
QString header(const FeeTablesShape& shape, const KeptRows::Install& install, const KeptRows::Kept& kept,
               const InstallFacts& facts)
{
    using SqlLiterals::commentSafe;
    QStringList keptTables = KeptRows::tables();
    const QString lastKept = keptTables.takeLast();
    QStringList lines{
        QStringLiteral("The way back from the install of %1 by %2 %3").arg(Edition::scriptCopy, programName, Edition::version),
        QStringLiteral("on %1, into the database %2,").arg(whenOf(facts), commentSafe(facts.database)),
        QStringLiteral("from the computer %1, run by %2:").arg(commentSafe(facts.computer), commentSafe(facts.user)),
        QStringLiteral("install number %1 of that database, under the key %2.").arg(kept.installNumber).arg(install.key),
        QString(),
        QStringLiteral("That install kept what it replaced in the database itself, in the tables"),
        QStringLiteral("%1 and %2:").arg(keptTables.join(QStringLiteral(", ")), lastKept),
        QStringLiteral("the rows dated %1 that were there (%2),").arg(Edition::scheduleDate, counted(kept.replacedRows)),
        QStringLiteral("and the rows of other dates it made inactive (%1).").arg(counted(kept.madeInactiveRows)),
        QStringLiteral("Keep those tables, and this file: together they are the way back."),
        QString(),
        QStringLiteral("Applied to that database as the script copy is (with isql, or in Tarlow: Database|Query,"),
        QStringLiteral("Load SQL, Execute SQL), it returns ITEMS, TIERS and HSP_FEES to exactly the rows they"),
        QStringLiteral("held before that install: all of it, or nothing. It first checks that this is that"),
        QStringLiteral("database, that no later install is in place, and that the three tables still hold what"),
        QStringLiteral("the install left. Where anything is otherwise (fees changed since, a newer schedule"),
        QStringLiteral("installed, records that refer to a row it would delete), it changes nothing, and says"),
        QStringLiteral("why in an error message that begins \"Nothing was changed:\". Where no such message"),
        QStringLiteral("shows, the fee tables are back as they were."),
        QString(),
        QStringLiteral("It does not undo the column %1 the install added to ITEMS: it stays.").arg(PracticeDatabase::nonFollowUpColumn),
        QStringLiteral("For its messages it creates the exception %1, and drops it again.").arg(WayBack::exceptionName()),
    };
    if (shape.practiceTriggers)
        lines << QString() << QStringLiteral("The fee tables have triggers of the practice's; they fire as the way back deletes,")
              << QStringLiteral("puts back and makes active again. Where one changes a row put back, the way back")
              << QStringLiteral("changes nothing and says so; what a trigger does elsewhere is its own.");
    QStringList text{QStringLiteral("/*"), QString()};
    for (const QString& line : lines)
        text << (line.isEmpty() ? line : indent + line);
    text << QString() << QStringLiteral("*/") << QString();
    return text.join(u'\n');
}
} // namespace

namespace WayBack {
// The name stands unquoted in the SQL, where the engine reads it in capitals anyway. CREATE, the
// raises and DROP must agree on it, so they all take it from here.
QString exceptionName()
{
    return Edition::program.toUpper() + QStringLiteral("_WAY_BACK");
}

QString fileName(const QDateTime& when, const QString& installKey)
{
    // The year-first time makes the names sort by age, and the key's first eight characters help
    // tell apart installs made within one second. Only the last suffix moves to the end: a.b.sql
    // gives a.b-before-, the time and key, then .sql.
    return QFileInfo(Edition::scriptCopy).completeBaseName() + QStringLiteral("-before-")
           + when.toString(QStringLiteral("yyyy-MM-dd-hhmmss")) + u'-' + installKey.left(8) + u'.'
           + QFileInfo(Edition::scriptCopy).suffix();
}

QString script(const FeeTablesShape& shape, const KeptRows::Install& install, const KeptRows::Kept& kept,
               const InstallFacts& facts)
{
    Composer composer(shape, install, facts);
    const QString name = exceptionName();
    // The exception is committed before the blocks that name it are prepared, and dropped after
    // they have ended. SET TERM makes ^ the terminator, because the blocks hold semicolons of
    // their own. Line ends are converted once over the joined text, so the pieces must use bare
    // line feeds: a CR LF among them would become CR CR LF.
    return QStringList{header(shape, install, kept, facts),
                       QStringLiteral("CREATE OR ALTER EXCEPTION %1 'The way back changed nothing.';").arg(name),
                       QStringLiteral("COMMIT;"),
                       QStringLiteral("SET TERM ^ ;"),
                       composer.databaseCheck(),
                       composer.block(),
                       QStringLiteral("SET TERM ; ^"),
                       QStringLiteral("COMMIT;"),
                       QStringLiteral("DROP EXCEPTION %1;").arg(name),
                       QStringLiteral("COMMIT;"),
                       QString()}
        .join(u'\n')
        .replace(u'\n', QStringLiteral("\r\n")); // as the script copy's lines end
}
} // namespace WayBack
