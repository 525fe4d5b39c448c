/*
 * Asks the database's system tables how the fee tables are made up, in one union query whose rows
 * are told apart by their RowKind. shapeQuery() writes it, and readFeeTablesShape() sorts the rows
 * into columns, triggers and acting references, with storedTypeDefinition() spelling each stored
 * column's type. The two sides agree by position on 17 columns and also on the sort order, so a
 * change to the query needs a matching one in the loop.
 */
#include "update/schedule/FeeTablesShape.h"

#include "firebird/FbQuery.h"
#include "firebird/SqlLiterals.h"
#include "update/schedule/FeeScheduleScript.h"

#include <algorithm>
#include <ibase.h>

namespace {
// Every row of the make-up query begins with what it tells of.
enum RowKind { Column = 0, Trigger = 1, ReferenceColumn = 2 };

// An empty list would give "()", which SQL does not accept; both calls here include the fee
// tables' names.
QString inList(const QStringList& names)
{
    QStringList literals;
    for (const QString& name : names)
        literals << SqlLiterals::quoted(name);
    return u'(' + literals.join(QStringLiteral(", ")) + u')';
}

// The foreign keys on the fee tables whose delete rule acts on the referring
// rows; `joins` come before the conditions.
QString actingReferences(const QString& feeTables, const QString& joins = QString())
{
    // Here c is the foreign key and p the primary or unique key it refers to. `joins` has to end
    // in a space, since WHERE follows it directly. The referring table is not restricted, so a fee
    // table that refers to another one is found as well.
    return QStringLiteral("FROM RDB$REF_CONSTRAINTS rc "
                          "JOIN RDB$RELATION_CONSTRAINTS c ON c.RDB$CONSTRAINT_NAME = rc.RDB$CONSTRAINT_NAME "
                          "JOIN RDB$RELATION_CONSTRAINTS p ON p.RDB$CONSTRAINT_NAME = rc.RDB$CONST_NAME_UQ %1"
                          "WHERE p.RDB$RELATION_NAME IN %2 "
                          "AND TRIM(rc.RDB$DELETE_RULE) IN ('CASCADE', 'SET NULL', 'SET DEFAULT')")
        .arg(joins, feeTables);
}

// Each branch fills the columns it has no use for with NULL to reach the same 17. The sort is by
// kind, table, constraint name and position: a table's columns arrive in their order, and a
// constraint's rows arrive together, segment by segment. The trigger branch reads a null flag as
// 0, so such a trigger counts as the practice's own and as active.
QString shapeQuery(const QStringList& keptTables)
{
    const QString fee = inList(FeeSchedule::scheduleTableNames());
    // A reference's columns segment by segment, each beside its counterpart.
    const QString segments = QStringLiteral(
        "JOIN RDB$INDEX_SEGMENTS cs ON cs.RDB$INDEX_NAME = c.RDB$INDEX_NAME "
        "JOIN RDB$INDEX_SEGMENTS ps ON ps.RDB$INDEX_NAME = p.RDB$INDEX_NAME AND ps.RDB$FIELD_POSITION = cs.RDB$FIELD_POSITION ");
    // Columns: kind, table, column, position, stored, the type's five facts,
    // the character set and its width, dimensions, then a reference's fee
    // table, its column there, the delete rule and the constraint's name.
    return QStringLiteral(
               "SELECT 0, r.RDB$RELATION_NAME, r.RDB$FIELD_NAME, r.RDB$FIELD_POSITION, "
               "IIF(f.RDB$COMPUTED_BLR IS NULL, 1, 0), f.RDB$FIELD_TYPE, f.RDB$FIELD_SUB_TYPE, f.RDB$FIELD_LENGTH, "
               "f.RDB$FIELD_SCALE, f.RDB$CHARACTER_LENGTH, s.RDB$CHARACTER_SET_NAME, s.RDB$BYTES_PER_CHARACTER, "
               "f.RDB$DIMENSIONS, NULL, NULL, NULL, NULL "
               "FROM RDB$RELATION_FIELDS r JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE "
               "LEFT JOIN RDB$CHARACTER_SETS s ON s.RDB$CHARACTER_SET_ID = f.RDB$CHARACTER_SET_ID "
               "WHERE r.RDB$RELATION_NAME IN %1 "
               "UNION ALL "
               "SELECT 1, t.RDB$RELATION_NAME, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
               "NULL, NULL, NULL, NULL FROM RDB$TRIGGERS t "
               "WHERE COALESCE(t.RDB$SYSTEM_FLAG, 0) = 0 AND COALESCE(t.RDB$TRIGGER_INACTIVE, 0) = 0 "
               "AND (t.RDB$RELATION_NAME IN %2 OR t.RDB$RELATION_NAME IN (SELECT c.RDB$RELATION_NAME %3)) "
               "UNION ALL "
               "SELECT 2, c.RDB$RELATION_NAME, cs.RDB$FIELD_NAME, cs.RDB$FIELD_POSITION, NULL, NULL, NULL, NULL, "
               "NULL, NULL, NULL, NULL, NULL, p.RDB$RELATION_NAME, ps.RDB$FIELD_NAME, rc.RDB$DELETE_RULE, "
               "rc.RDB$CONSTRAINT_NAME %4 "
               "ORDER BY 1, 2, 17, 4")
        .arg(inList(FeeSchedule::scheduleTableNames() + keptTables), fee, actingReferences(fee),
             actingReferences(fee, segments));
}

QString text(const QVariant& value)
{
    // Names in the system tables can come padded with blanks, which would keep them from matching
    // the schedule's names. A null becomes an empty string.
    return value.toString().trimmed();
}

QString characterType(const QString& base, int characters, const QString& characterSet)
{
    QString type = QStringLiteral("%1(%2)").arg(base).arg(characters);
    if (!characterSet.isEmpty())
        type += QStringLiteral(" CHARACTER SET ") + characterSet;
    return type;
}

// A whole number at its scale, in the storage of `whole` (NUMERIC's storage
// follows its precision: these keep the engine's own width).
QString number(const QString& whole, int digits, int scale)
{
    // The engine keeps the scale as a negative power of ten: an INTEGER at scale -2 becomes
    // NUMERIC(9, 2), in which 31.40 is stored as 3140. A column declared DECIMAL also comes out as
    // NUMERIC, or as the plain whole type at scale 0, in the same width.
    return scale < 0 ? QStringLiteral("NUMERIC(%1, %2)").arg(digits).arg(-scale) : whole;
}
} // namespace

QString storedTypeDefinition(int fieldType, int subType, int length, int scale, int characterLength,
                             const QString& characterSet, int bytesPerCharacter, bool array)
{
    // Has to come before the switch, because an array's field type is that of its elements and
    // would pass for a plain column.
    if (array)
        return QString();
    // The length is in bytes, so without a character length 80 bytes at 4 per character give 20. A
    // column without a character set has its null width read as 0, which std::max keeps from being
    // a divisor.
    const int characters = characterLength > 0 ? characterLength : length / std::max(1, bytesPerCharacter);
    switch (fieldType) {
    case blr_short:
        return number(QStringLiteral("SMALLINT"), 4, scale);
    case blr_long:
        return number(QStringLiteral("INTEGER"), 9, scale);
    case blr_int64:
        return number(QStringLiteral("BIGINT"), 18, scale);
    case 26: // blr_int128, Firebird 4 on
        return number(QStringLiteral("INT128"), 38, scale);
    case blr_float:
        return QStringLiteral("FLOAT");
    case blr_double: // also dialect 1's NUMERIC of many digits, which it keeps as a double
        return QStringLiteral("DOUBLE PRECISION");
    case 24: // blr_dec64
        return QStringLiteral("DECFLOAT(16)");
    case 25: // blr_dec128
        return QStringLiteral("DECFLOAT(34)");
    case blr_sql_date:
        return QStringLiteral("DATE");
    case blr_sql_time:
        return QStringLiteral("TIME");
    case blr_timestamp:
        return QStringLiteral("TIMESTAMP");
    case 28: // blr_sql_time_tz
        return QStringLiteral("TIME WITH TIME ZONE");
    case 29: // blr_timestamp_tz
        return QStringLiteral("TIMESTAMP WITH TIME ZONE");
    case 23: // blr_bool, Firebird 3 on
        return QStringLiteral("BOOLEAN");
    case blr_text:
        return characterType(QStringLiteral("CHAR"), characters, characterSet);
    case blr_varying:
        return characterType(QStringLiteral("VARCHAR"), characters, characterSet);
    case blr_blob:
        // The character set belongs to text blobs (subtype 1) alone; without one, and for other
        // subtypes, the number is enough.
        return subType == 1 && !characterSet.isEmpty()
                   ? QStringLiteral("BLOB SUB_TYPE 1 CHARACTER SET ") + characterSet
                   : QStringLiteral("BLOB SUB_TYPE %1").arg(subType);
    default:
        return QString();
    }
}

FeeTablesShape readFeeTablesShape(FbQuery& query, const QStringList& keptTables)
{
    query.SQL = shapeQuery(keptTables);
    query.KeepRows = true;
    query.Open();
    FeeTablesShape shape;
    // What is needed is copied out of the rows, so the caller can give the same query other SQL
    // afterwards, as readBackSchedule() does.
    for (const std::vector<QVariant>& row : query.rows()) {
        switch (row[0].toInt()) {
        case Column: {
            const QString table = text(row[1]);
            const QString column = text(row[2]);
            shape.columns[table] << column;
            // A computed column stays in `columns`, as it can be read, but gets no entry in
            // `stored` or `types`. The break leaves the switch, not the loop.
            if (row[4].toInt() != 1)
                break;
            shape.stored[table] << column;
            shape.types[table].insert(column, storedTypeDefinition(row[5].toInt(), row[6].toInt(), row[7].toInt(),
                                                                   row[8].toInt(), row[9].toInt(), text(row[10]),
                                                                   row[11].toInt(), !row[12].isNull()));
            break;
        }
        case Trigger:
            shape.practiceTriggers = true;
            break;
        case ReferenceColumn: {
            const QString constraint = text(row[16]);
            // Looking at the last entry alone is enough because the query sorts a constraint's
            // rows together: K1, K1, K2 make two entries, the first with two columns. Out of
            // order, one key would be split into several, each matching on part of its columns.
            if (shape.actingReferences.empty() || shape.actingReferences.back().constraint != constraint)
                shape.actingReferences.push_back({constraint, text(row[1]), {}, text(row[13]), {}, text(row[15])});
            // Both lists grow in step, so the same index in each gives a pair; referringRowsOf()
            // builds its join on that.
            shape.actingReferences.back().columns << text(row[2]);
            shape.actingReferences.back().feeColumns << text(row[14]);
            break;
        }
        }
    }
    return shape;
}
