// The way back, exact for every value.
#include "Edition.h"
#include "InstallPractice.h"
#include "OutcomeOf.h"
#include "ScheduleRowsOf.h"
#include "db/PracticeDatabase.h"
#include "firebird/SqlLiterals.h"

#include <string_view>

namespace {

// Which of the two dialects a column of the practice's is made in: dialect 1
// has no BIGINT, no TIME and no quoted names.
enum class InDialect { Both, ThreeOnly, OneOnly };

// A column of a fee table that the rows of the practice's fill: one of the
// schema's (no type) or one it added, and the value row :i gets.
struct PracticeColumn {
    const char* table;
    const char* name; // as stored
    const char* type; // as added; empty for the schema's own
    QString value;    // empty for a computed column
    int fromVersion = 0;
    InDialect dialects = InDialect::Both;
    // Compared too where IS NOT DISTINCT FROM holds different values the same
    // (trailing spaces, a decimal's exponent, a time's zone).
    const char* exactly = nullptr;

    bool added() const { return *type != '\0'; }
    bool computed() const { return value.isEmpty(); }
};

// Any bytes as an SQL text on isql's connection of character set NONE, which
// gives them to the column as they are: printable ASCII quoted, the rest ASCII_CHAR.
QString bytesSql(const QByteArray& bytes)
{
    QStringList parts;
    QString run;
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        if (code >= 32 && code < 127) {
            run += QLatin1Char(byte);
            continue;
        }
        if (!run.isEmpty())
            parts << SqlLiterals::quoted(run);
        run.clear();
        parts << QStringLiteral("ASCII_CHAR(%1)").arg(code);
    }
    if (!run.isEmpty())
        parts << SqlLiterals::quoted(run);
    return parts.join(QStringLiteral(" || "));
}

const char* const byLength = "OCTET_LENGTH(%1)";
const char* const asText = "CAST(%1 AS VARCHAR(64))";

std::vector<PracticeColumn> practiceColumns()
{
    const QString utf8 = bytesSql(QStringLiteral("Zoë Ω Łódź 😀 ").toUtf8()) + QStringLiteral(" || :i");
    const QString longText = QStringLiteral("IIF(MOD(:i, 2500) = 1, RPAD('', 32000, 'Long note ' || :i || ' ' || "
                                            "ASCII_CHAR(233)), 'Note ' || :i)");
    return {
        {"ITEMS", "ITEM_AMOUNT", "", QStringLiteral("RAND() * 1000")},
        {"ITEMS", "TAX_RATE", "", QStringLiteral("RAND()")},
        {"ITEMS", "TAG", "", QStringLiteral("IIF(MOD(:i, 10) = 9, NULL, 'tag ' || :i || '  ')"), 0, InDialect::Both,
         byLength},
        {"ITEMS", "OWN_DOUBLE", "DOUBLE PRECISION",
         QStringLiteral("IIF(MOD(:i, 1000) = 1, 1.7976931348623157e308, (RAND() - 0.5) * 1e6)")},
        {"ITEMS", "OWN_FLOAT", "FLOAT", QStringLiteral("RAND() * 1e30")},
        // A NULL given back must stay NULL, not become the default.
        {"ITEMS", "OWN_RATE", "DOUBLE PRECISION DEFAULT 0.075", QStringLiteral("IIF(MOD(:i, 2) = 0, NULL, RAND())")},
        {"ITEMS", "OWN_TIME", "TIME", QStringLiteral("DATEADD(:i SECOND TO TIME '10:00:01.2341')"), 0,
         InDialect::ThreeOnly},
        {"ITEMS", "OWN_STAMP", "TIMESTAMP",
         QStringLiteral("DATEADD(:i * 7919 SECOND TO CAST('2026-07-01 10:00:01.2341' AS TIMESTAMP))")},
        {"ITEMS", "OWN_BIG", "BIGINT",
         QStringLiteral("IIF(MOD(:i, 2) = 0, 9223372036854775807 - :i, -9223372036854775808 + :i)"), 0,
         InDialect::ThreeOnly},
        // A double in dialect 1.
        {"ITEMS", "OWN_NUMERIC", "NUMERIC(18, 4)",
         QStringLiteral("IIF(MOD(:i, 2) = 0, 99999999999999.9999 - :i * 1.2345, -99999999999999.9999)")},
        {"ITEMS", "OWN_UTF8", "VARCHAR(100) CHARACTER SET UTF8", utf8, 0, InDialect::Both, byLength},
        {"ITEMS", "OWN_WIN1252", "VARCHAR(100) CHARACTER SET WIN1252",
         bytesSql(QByteArray("Caf\xE9 \x80 \xFF ")) + QStringLiteral(" || :i"), 0, InDialect::Both, byLength},
        {"ITEMS", "OWN_NONE", "VARCHAR(100) CHARACTER SET NONE",
         bytesSql(QByteArray("\x01\xFF\x80\x00 x ", 6)) + QStringLiteral(" || ASCII_CHAR(MOD(:i, 256))"), 0,
         InDialect::Both, byLength},
        {"ITEMS", "OWN_UUID", "CHAR(16) CHARACTER SET OCTETS", QStringLiteral("GEN_UUID()")},
        // Binary values compare as if padded with zero bytes.
        {"ITEMS", "OWN_BYTES", "BLOB SUB_TYPE 0", QStringLiteral("IIF(MOD(:i, 2) = 0, x'00FF0A0D00', x'00')"), 0,
         InDialect::Both, byLength},
        {"ITEMS", "OWN_TEXT", "BLOB SUB_TYPE 1",
         QStringLiteral("'First line' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'second ' || :i || ASCII_CHAR(13) || "
                        "ASCII_CHAR(10)")},
        {"ITEMS", "My Notes", "VARCHAR(32000) CHARACTER SET WIN1252", longText, 0, InDialect::ThreeOnly},
        {"ITEMS", "LONG_NOTES", "VARCHAR(32000) CHARACTER SET NONE", longText, 0, InDialect::OneOnly},
        {"ITEMS", "tag2", "VARCHAR(20)", QStringLiteral("'lower ' || :i || '  '"), 0, InDialect::ThreeOnly, byLength},
        {"ITEMS", "OWN_FLAG", "BOOLEAN", QStringLiteral("MOD(:i, 3) = 0"), 3},
        {"ITEMS", "OWN_INT128", "INT128",
         // Dialect 1 does no arithmetic on INT128.
         QStringLiteral("DECODE(MOD(:i, 3), 0, CAST('170141183460469231731687303715884105727' AS INT128), "
                        "1, CAST('-170141183460469231731687303715884105728' AS INT128), "
                        "CAST(:i || '000000000000000000000000000007' AS INT128))"),
         4},
        {"ITEMS", "OWN_DEC34", "DECFLOAT(34)",
         QStringLiteral("DECODE(MOD(:i, 6), 0, CAST('1.000000000000000000000000000000000E+6144' AS DECFLOAT(34)), "
                        "1, CAST('-0.00' AS DECFLOAT(34)), 2, CAST('1.10' AS DECFLOAT(34)), "
                        "3, CAST('-Inf' AS DECFLOAT(34)), 4, CAST('NaN' AS DECFLOAT(34)), "
                        "CAST(RAND() AS DECFLOAT(34)) / 3)"),
         4, InDialect::Both, asText},
        {"ITEMS", "OWN_DEC16", "DECFLOAT(16)",
         QStringLiteral("DECODE(MOD(:i, 3), 0, CAST('9.999999999999999E+384' AS DECFLOAT(16)), "
                        "1, CAST('1E-398' AS DECFLOAT(16)), CAST('2.50' AS DECFLOAT(16)))"),
         4, InDialect::Both, asText},
        {"ITEMS", "OWN_TIME_TZ", "TIME WITH TIME ZONE",
         QStringLiteral("IIF(MOD(:i, 2) = 0, DATEADD(:i SECOND TO TIME '10:00:01.2341 +05:30'), "
                        "DATEADD(:i SECOND TO TIME '10:00:01.2341 America/Sao_Paulo'))"),
         4, InDialect::ThreeOnly, asText},
        {"ITEMS", "OWN_STAMP_TZ", "TIMESTAMP WITH TIME ZONE",
         QStringLiteral("IIF(MOD(:i, 2) = 0, CAST('2026-07-01 10:00:01.2341 Australia/Sydney' AS TIMESTAMP WITH TIME "
                        "ZONE), CAST('2026-07-01 10:00:01.2341 -03:00' AS TIMESTAMP WITH TIME ZONE))"),
         4, InDialect::Both, asText},
        {"ITEMS", "TWICE", "COMPUTED BY (ITEM_AMOUNT * 2)", QString()},

        {"TIERS", "TIER_AMOUNT", "", QStringLiteral("RAND() * 1000")},
        {"TIERS", "ORDER", "INTEGER", QStringLiteral(":i"), 0, InDialect::ThreeOnly},
        {"TIERS", "OWN_DOUBLE", "DOUBLE PRECISION", QStringLiteral("RAND()")},
        {"TIERS", "OWN_PICTURE", "BLOB SUB_TYPE 0", QStringLiteral("x'C0FFEE00'"), 0, InDialect::Both, byLength},

        {"HSP_FEES", "FEE_AMOUNT", "", QStringLiteral("RAND() * 100")},
        {"HSP_FEES", "OWN_STAMP", "TIMESTAMP",
         QStringLiteral("DATEADD(:i SECOND TO CAST('2026-07-01 23:59:59.9999' AS TIMESTAMP))")},
        {"HSP_FEES", "OWN_TEXT", "BLOB SUB_TYPE 1 CHARACTER SET UTF8", utf8},
        {"HSP_FEES", "OWN_BIG", "BIGINT", QStringLiteral("-9223372036854775808 + :i"), 0, InDialect::ThreeOnly},
    };
}

// The fee tables as the test fills them: rows of the schedule date, and of
// an older date still active (which the install makes inactive).
struct FilledTable {
    const char* name;
    const char* code;
    int ofTheDate;
    int older;
};
const FilledTable filledTables[] = {{"ITEMS", "ITEM", 10000, 100}, {"TIERS", "TIER", 20, 5}, {"HSP_FEES", "FEE", 20, 5}};

QString snapshotOf(const QString& table)
{
    return QStringLiteral("SNAP_") + table;
}

// The practice's columns, rows and the snapshot tables, for one engine version and dialect.
class PracticeOwnRows {
public:
    PracticeOwnRows(int majorVersion, PracticeDb::Dialect dialect) : m_dialect(dialect)
    {
        const InDialect otherOnly = dialect == PracticeDb::Dialect::Three ? InDialect::OneOnly : InDialect::ThreeOnly;
        for (PracticeColumn& column : practiceColumns()) {
            if (column.fromVersion <= majorVersion && column.dialects != otherOnly)
                m_columns.push_back(std::move(column));
        }
    }

    // Dialect 1 reads double quotes as a text's.
    QString named(const QString& name) const
    {
        return m_dialect == PracticeDb::Dialect::Three ? SqlLiterals::identifier(name) : name;
    }

    // The columns added, the snapshot tables made alike (the schema's own
    // tables under other names; no computed column), and the rows.
    QString sql() const
    {
        QString schema = QString::fromUtf8(TempFolder::read(QStringLiteral(TALLOWMARK_SOURCE_DIR "/scripts/practice/schema.sql")));
        schema = schema.mid(schema.indexOf(QStringLiteral("CREATE TABLE")))
                     .replace(QStringLiteral("CREATE TABLE "), QStringLiteral("CREATE TABLE SNAP_"))
                     .replace(QStringLiteral("CONSTRAINT PK_"), QStringLiteral("CONSTRAINT PK_SNAP_"));
        if (m_dialect == PracticeDb::Dialect::One) // its DATE is a timestamp, and DDL that says DATE warns
            schema.replace(QStringLiteral(" DATE NOT NULL"), QStringLiteral(" TIMESTAMP NOT NULL"));
        QStringList lines{upgraded, schema,
                          QString(PracticeDatabase::upgradeStatement)
                                  .replace(QStringLiteral("TABLE ") + PracticeDatabase::upgradedTable,
                                           QStringLiteral("TABLE ") + snapshotOf(PracticeDatabase::upgradedTable))
                              + u';'};
        for (const PracticeColumn& column : m_columns) {
            const QString add = QStringLiteral("ALTER TABLE %1 ADD %2 %3;");
            if (column.added())
                lines << add.arg(column.table, named(column.name), column.type);
            if (column.added() && !column.computed())
                lines << add.arg(snapshotOf(column.table), named(column.name), column.type);
        }
        lines << QStringLiteral("COMMIT;") << QStringLiteral("SET TERM ^;");
        for (const FilledTable& table : filledTables) {
            QStringList columns{QStringLiteral("SCHEDULE_DATE"), table.code, QStringLiteral("DESCRIPTION"),
                                QStringLiteral("IS_ACTIVE")};
            // One row of the date under a code of the schedule's, the rest under the practice's own.
            QStringList values{
                QStringLiteral("IIF(:i < %1, '%2', '2025-07-01')").arg(table.ofTheDate).arg(Edition::scheduleDate),
                QStringLiteral("IIF(:i = 0, %1, 'P' || :i)").arg(SqlLiterals::quoted(rowsOf(table.name).front()[table.code])),
                QStringLiteral("IIF(MOD(:i, 10) = 9, NULL, 'The practice''s own ' || :i)"),
                QStringLiteral("IIF(MOD(:i, 7) = 3, 'F', 'T')")};
            for (const PracticeColumn& column : m_columns) {
                if (std::string_view(column.table) != table.name || column.computed())
                    continue;
                columns << named(column.name);
                // Every column the practice added is NULL on some rows.
                values << (column.added() ? QStringLiteral("IIF(MOD(:i, 10) = 9, NULL, %1)").arg(column.value)
                                          : column.value);
            }
            lines << QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN WHILE (i < %1) DO BEGIN "
                                    "INSERT INTO %2 (%3) VALUES (%4); i = i + 1; END END^")
                         .arg(table.ofTheDate + table.older)
                         .arg(QString::fromLatin1(table.name), columns.join(QStringLiteral(", ")),
                              values.join(QStringLiteral(", ")));
        }
        lines << QStringLiteral("SET TERM ;^") << QStringLiteral("COMMIT;");
        return lines.join(u'\n');
    }

    // The snapshot's columns: every stored one of the fee table.
    QStringList stored(const PracticeDb& db, const QString& table) const
    {
        QStringList names;
        for (const QString& column :
             db.rows(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = "
                                    "'%1' ORDER BY RDB$FIELD_POSITION")
                         .arg(snapshotOf(table))))
            names << named(column);
        return names;
    }

    // The snapshot's rows that the table holds as they are, column for column;
    // the date and code with "=" for the key's index.
    QString sameRows(const PracticeDb& db, const FilledTable& table) const
    {
        QStringList same{QStringLiteral("t.SCHEDULE_DATE = s.SCHEDULE_DATE"), QStringLiteral("t.%1 = s.%1").arg(table.code)};
        QStringList byText; // a DECFLOAT NaN traps in any comparison but of its text
        for (const PracticeColumn& column : m_columns) {
            if (std::string_view(column.table) == table.name && column.exactly == asText)
                byText << named(column.name);
        }
        for (const QString& column : stored(db, table.name)) {
            if (!byText.contains(column))
                same << QStringLiteral("t.%1 IS NOT DISTINCT FROM s.%1").arg(column);
        }
        for (const PracticeColumn& column : m_columns) {
            if (std::string_view(column.table) == table.name && column.exactly) {
                const QString exactly = QString::fromLatin1(column.exactly);
                same << QStringLiteral("%1 IS NOT DISTINCT FROM %2")
                            .arg(exactly.arg(QStringLiteral("t.") + named(column.name)),
                                 exactly.arg(QStringLiteral("s.") + named(column.name)));
            }
        }
        return QStringLiteral("SELECT COUNT(*) FROM %1 s WHERE EXISTS (SELECT 1 FROM %2 t WHERE %3)")
            .arg(snapshotOf(table.name), table.name, same.join(QStringLiteral(" AND ")));
    }

private:
    PracticeDb::Dialect m_dialect;
    std::vector<PracticeColumn> m_columns;
};

using WayBackExact = EngineTest;

TEST_P(WayBackExact, GivesBackEveryValueOfEveryTypeWith10000RowsOfThePracticesOwn)
{
    const struct {
        const char* what;
        PracticeDb::Dialect dialect;
    } cases[] = {
        {"dialect 3", PracticeDb::Dialect::Three},
        {"an older practice's dialect 1 database", PracticeDb::Dialect::One},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Practice practice(GetParam(), QString(), c.dialect);
        // The columns follow the engine's version, which the database tells.
        const PracticeOwnRows own(practice.db.engineMajorVersion(), c.dialect);
        practice.db.isql(own.sql());
        for (const FilledTable& table : filledTables) {
            const QString columns = own.stored(practice.db, table.name).join(QStringLiteral(", "));
            practice.db.isql(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3;\nCOMMIT;")
                                 .arg(snapshotOf(table.name), columns, table.name));
        }
        const auto snapshotRows = [&](const FilledTable& table) {
            return practice.db.count(QStringLiteral("SELECT COUNT(*) FROM ") + snapshotOf(table.name));
        };
        ASSERT_GE(snapshotRows(filledTables[0]), 10000);

        const InstallOutcome outcome = practice.run();
        ASSERT_EQ(kindOf(outcome), "Installed")
            << shape(outcome);
        EXPECT_GE(practiceRowsOf(outcome), 10000);
        ASSERT_FALSE(wayBackPathOf(outcome).isEmpty());
        // The install changed each table in a way the comparison sees.
        for (const FilledTable& table : filledTables)
            EXPECT_LT(practice.db.count(own.sameRows(practice.db, table)), snapshotRows(table)) << table.name;

        const QString applied = practice.db.applyWithIsql(systemText(wayBackPathOf(outcome)));
        for (const FilledTable& table : filledTables) {
            SCOPED_TRACE(table.name);
            const int rows = snapshotRows(table);
            EXPECT_EQ(practice.db.count(QStringLiteral("SELECT COUNT(*) FROM ") + table.name), rows)
                << applied.toStdString();
            EXPECT_EQ(practice.db.count(own.sameRows(practice.db, table)), rows) << applied.toStdString();
        }
    }
}

INSTANTIATE_ON_EVERY_ENGINE(WayBackExact);
} // namespace
