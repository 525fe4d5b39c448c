/*
 * Composes the script that undoes one install: a comment, an exception for its messages, a small
 * block that checks the database, and a block that does the work. The second block makes its
 * checks first, then deletes the schedule's rows, copies the kept ones back and marks the install
 * undone. Each refusal raises the exception, which ends the block and takes back what it had
 * changed, so even the checks made after the deletes leave the tables as they were. The conditions
 * come from KeptRows, and so test what keepBefore and keepAfter stored.
 */
#include "update/wayback/WayBack.h"

#include "Edition.h"
#include "firebird/SqlLiterals.h"
#include "update/schedule/FeeScheduleScript.h"
#include "update/schedule/ReferringRows.h"
#include "update/texts/WayBackTexts.h"

#include <QFileInfo>

using SqlLiterals::quoted;

namespace {
const QString indent(2, u' ');
using FeeSchedule::dateColumn;

// The text given here takes the place of the exception's own message. The exception must exist by
// the time a block naming it is prepared, which is why script creates and commits it first.
QString raise(const QString& message)
{
    return QStringLiteral("EXCEPTION %1 %2;").arg(WayBack::exceptionName(), quoted(message));
}

// Writes the two blocks. block() collects its text in m_lines through line(), which the check and
// put-back methods share, and does not empty it first: call it once per Composer.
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
        // Run as text by EXECUTE STATEMENT, so that the engine looks for the table only when the
        // statement is reached; named directly, a table that does not exist would keep the whole
        // block from being prepared. It is therefore quoted as a whole, around the key's own
        // quotes.
        const QString count = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE INSTALL_KEY = %2")
                                  .arg(id(KeptRows::installsTable()), quoted(m_install.key));
        // n starts at 0 and stays so where the installs table does not exist, so one test refuses
        // both that case and an unknown key.
        return QStringList{
            QStringLiteral("EXECUTE BLOCK AS"),
            indent + QStringLiteral("DECLARE n INTEGER = 0;"),
            QStringLiteral("BEGIN"),
            indent + QStringLiteral("IF (EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = %1)) THEN")
                         .arg(quoted(KeptRows::installsTable())),
            indent + indent + QStringLiteral("EXECUTE STATEMENT %1 INTO :n;").arg(quoted(count)),
            indent + QStringLiteral("IF (n = 0) THEN ") + raise(WayBackTexts::otherDatabase(m_facts)),
            QStringLiteral("END^")}
            .join(u'\n');
    }

    QString block()
    {
        m_lines << QStringLiteral("EXECUTE BLOCK AS") << indent + QStringLiteral("DECLARE install_no INTEGER;")
                << indent + QStringLiteral("DECLARE undone TIMESTAMP;") << indent + QStringLiteral("DECLARE n INTEGER;")
                << indent + QStringLiteral("DECLARE kept INTEGER;") << indent + QStringLiteral("DECLARE same INTEGER;")
                << QStringLiteral("BEGIN");
        // Comes first because it fills :install_no, by which all later queries find the kept rows.
        checkInstall();
        for (const QString& table : FeeSchedule::scheduleTableNames())
            checkLeft(table);
        // Has to precede the deletes: a cascading rule would have removed or changed the referring
        // rows by then, without any error.
        for (const ActingReference& reference : m_shape.actingReferences)
            checkReference(reference);
        const QStringList tables = FeeSchedule::scheduleTableNames();
        // Deleted in the reverse of the order in which the rows are put back, so that a table may
        // refer to one before it in the list.
        for (auto table = tables.crbegin(); table != tables.crend(); ++table)
            line(QStringLiteral("DELETE FROM %1 WHERE %2 = %3;").arg(id(*table), id(dateColumn), date()));
        for (const QString& table : tables)
            putBack(table);
        // Part of the same block as the rows, so the mark and the restored rows stand or fall
        // together.
        line(QStringLiteral("UPDATE %1 SET UNDONE_AT = CURRENT_TIMESTAMP WHERE INSTALL_NO = :install_no;")
                 .arg(id(KeptRows::installsTable())));
        // A handler stands last in its block. It turns the engine's foreign key error into a
        // refusal in plain words; the refusals raised above are not foreign key errors and pass it
        // by.
        line(QStringLiteral("WHEN GDSCODE foreign_key DO"));
        line(indent + raise(WayBackTexts::referredTo(m_facts)));
        // Ends with the ^ that script sets as terminator, since the block is full of semicolons.
        m_lines << QStringLiteral("END^");
        return m_lines.join(u'\n');
    }

private:
    static QString id(const QString& name) { return SqlLiterals::name(name); }
    static QString date() { return quoted(Edition::scheduleDate); }
    void line(const QString& text) { m_lines << indent + text; }

    // Leaves its WHERE clause open for a further " AND ...". :install_no is the block's variable,
    // so this fits only inside block().
    QString kept(const QString& table, const QString& alias, const QString& keptAs) const
    {
        return QStringLiteral("%1 %2 WHERE %2.%3 = :install_no AND %2.%4 = %5")
            .arg(id(KeptRows::keptTable(table)), alias, id(KeptRows::installColumn), id(KeptRows::keptAsColumn),
                 quoted(keptAs));
    }

    // The kept rows of one kind, each found in the table as it is now by `same`:
    // refused unless there are as many such rows in the table as kept, and every kept one is found.
    void expectKept(const QString& table, const QString& keptAs, const QString& same, const QString& inTable,
                    const QString& refusal)
    {
        // Three counts, as no two would do. With 10 rows kept, one changed row gives n = 10 but
        // same = 9; one added row gives same = 10 but n = 11. Both are refused.
        line(QStringLiteral("SELECT COUNT(*) FROM %1 INTO :kept;").arg(kept(table, QStringLiteral("k"), keptAs)));
        line(QStringLiteral("SELECT COUNT(*) FROM %1 AND EXISTS (SELECT 1 FROM %2 t WHERE %3) INTO :same;")
                 .arg(kept(table, QStringLiteral("k"), keptAs), id(table), same));
        // The fee table has no alias here, so `inTable` must name its columns bare, while `same`
        // uses t and k.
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

    // The variables start as null and a SELECT that finds no row leaves them so, which makes the
    // null test a test for an unknown key.
    void checkInstall()
    {
        line(QStringLiteral("-- this database's install, the newest one not undone"));
        line(QStringLiteral("SELECT INSTALL_NO, UNDONE_AT FROM %1 WHERE INSTALL_KEY = %2 INTO :install_no, :undone;")
                 .arg(id(KeptRows::installsTable()), quoted(m_install.key)));
        line(QStringLiteral("IF (install_no IS NULL) THEN ") + raise(WayBackTexts::otherDatabase(m_facts)));
        line(QStringLiteral("IF (undone IS NOT NULL) THEN ") + raise(WayBackTexts::undoneAlready(m_facts)));
        // Later installs that were undone do not count: with 4 undone, 3 can be undone next.
        line(QStringLiteral("IF (EXISTS (SELECT 1 FROM %1 WHERE INSTALL_NO > :install_no AND UNDONE_AT IS NULL)) THEN ")
                 .arg(id(KeptRows::installsTable()))
             + raise(WayBackTexts::laterInstall(m_facts)));
    }

    void checkLeft(const QString& table)
    {
        line(QStringLiteral("-- %1: as the install left it").arg(table));
        expectKept(table, KeptRows::left, sameRow(table), QStringLiteral("%1 = %2").arg(id(dateColumn), date()),
                   WayBackTexts::changedSince(table, m_facts));
        // For other dates only key and active column are compared, as the way back writes nothing
        // else in those rows; a price corrected there since is no reason to refuse.
        expectKept(table, KeptRows::leftActive,
                   sameKey(QStringLiteral("k"), table)
                       + QStringLiteral(" AND t.%1 IS NOT DISTINCT FROM k.%1").arg(id(FeeSchedule::activeColumn)),
                   KeptRows::otherDatesNotInactive(SqlLiterals::name),
                   WayBackTexts::otherRowsActive(table, m_facts));
        // Each row it made inactive still so, or kept active by the practice's trigger as the install left it.
        line(QStringLiteral("SELECT COUNT(*) FROM %1 AND NOT EXISTS (SELECT 1 FROM %2 t WHERE %3 AND (t.%4 = 'F' OR "
                            "EXISTS (SELECT 1 FROM %5 AND %6))) INTO :n;")
                 .arg(kept(table, QStringLiteral("k"), KeptRows::madeInactive), id(table), sameKey(QStringLiteral("k"), table),
                      id(FeeSchedule::activeColumn), kept(table, QStringLiteral("a"), KeptRows::leftActive),
                      sameKey(QStringLiteral("a"), table)));
        // A deleted row counts in n as well, since no t is found for it.
        line(QStringLiteral("IF (n > 0) THEN ") + raise(WayBackTexts::notLeftInactive(table, m_facts)));
    }

    // Rows of another table that refer to the rows it would delete, which
    // the database would delete or change with them.
    void checkReference(const ActingReference& reference)
    {
        line(QStringLiteral("-- %1 refers to %2 (ON DELETE %3)").arg(reference.table, reference.feeTable, reference.deleteRule));
        line(QStringLiteral("IF (EXISTS (SELECT 1 FROM %1)) THEN ").arg(referringRowsOf(reference, SqlLiterals::name))
             + raise(WayBackTexts::referredBy(reference, m_facts)));
    }

    void putBack(const QString& table)
    {
        QStringList columns;
        for (const QString& column : KeptRows::keptColumns(m_shape, table))
            columns << id(column);
        const QString names = columns.join(QStringLiteral(", "));
        line(QStringLiteral("-- %1: as it was before the install").arg(table));
        // All rows of the schedule date are gone by now, so the kept ones go in without meeting
        // their successors.
        line(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3;")
                 .arg(id(table), names, kept(table, QStringLiteral("k"), KeptRows::replaced)));
        // Compares the rows after the insert's triggers have run, so a value changed by one, or a
        // row it added under this date, is noticed.
        expectKept(table, KeptRows::replaced, sameRow(table), QStringLiteral("%1 = %2").arg(id(dateColumn), date()),
                   WayBackTexts::changedWhilePutBack(table, m_facts));
        // Made active again by date and code, each row looked up by the table's key.
        line(QStringLiteral("MERGE INTO %1 t USING (SELECT o.%2, o.%3, o.%4 FROM %5) k")
                 .arg(id(table), id(dateColumn), id(FeeSchedule::codeColumn(table)), id(FeeSchedule::activeColumn),
                      kept(table, QStringLiteral("o"), KeptRows::madeInactive)));
        // Sets the kept value, not a fixed one: a row whose active column was null before the
        // install gets null again.
        line(indent + QStringLiteral("ON %1 WHEN MATCHED THEN UPDATE SET %2 = k.%2;")
                          .arg(sameKey(QStringLiteral("k"), table), id(FeeSchedule::activeColumn)));
        // Read directly after the MERGE, because the next statement sets ROW_COUNT anew.
        line(QStringLiteral("n = ROW_COUNT;"));
        line(QStringLiteral("SELECT COUNT(*) FROM %1 INTO :kept;").arg(kept(table, QStringLiteral("k"), KeptRows::madeInactive)));
        // If 8 rows were kept but the MERGE reached 7, one could not be restored, and the whole
        // block is given up.
        line(QStringLiteral("IF (n <> kept) THEN ") + raise(WayBackTexts::notLeftInactive(table, m_facts)));
    }

    // References, not copies: the shape, install and facts must outlive the Composer.
    const FeeTablesShape& m_shape;
    const KeptRows::Install& m_install;
    const InstallFacts& m_facts;
    QStringList m_lines;
};

QString header(const FeeTablesShape& shape, const KeptRows::Install& install, const KeptRows::Kept& kept,
               const InstallFacts& facts)
{
    using SqlLiterals::commentSafe;
    const InstallFacts safe{facts.when, commentSafe(facts.database), commentSafe(facts.computer), commentSafe(facts.user)};
    QStringList text{QStringLiteral("/*"), QString()};
    // Empty lines get no indent, so no line consists of spaces alone.
    for (const QString& line : WayBackTexts::opening(safe, install.key, kept, shape.practiceTriggers))
        text << (line.isEmpty() ? line : indent + line);
    text << QString() << QStringLiteral("*/") << QString();
    return text.join(u'\n');
}
} // namespace

namespace WayBack {
QString exceptionName()
{
    return Edition::program.toUpper() + QStringLiteral("_WAY_BACK");
}

// For a script copy named fees.sql this gives "fees-before-", the time, a hyphen, the key's first
// 8 characters and ".sql". The time has no colons, which Windows does not allow in file names, and
// runs from year to second, so names sort by age.
QString fileName(const QDateTime& when, const QString& installKey)
{
    return QFileInfo(Edition::scriptCopy).completeBaseName() + QStringLiteral("-before-")
           + when.toString(QStringLiteral("yyyy-MM-dd-hhmmss")) + u'-' + installKey.left(8) + u'.'
           + QFileInfo(Edition::scriptCopy).suffix();
}

QString script(const FeeTablesShape& shape, const KeptRows::Install& install, const KeptRows::Kept& kept,
               const InstallFacts& facts)
{
    Composer composer(shape, install, facts);
    const QString name = exceptionName();
    // CREATE OR ALTER lets the script run where the exception was left behind by an earlier
    // attempt. The check is a block of its own because the second one names the kept tables
    // directly. The exception is dropped only after the blocks that use it are committed.
    return QStringList{header(shape, install, kept, facts),
                       QStringLiteral("CREATE OR ALTER EXCEPTION %1 %2;").arg(name, quoted(WayBackTexts::changedNothing)),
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
