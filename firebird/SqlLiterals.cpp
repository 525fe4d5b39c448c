#include "SqlLiterals.h"

#include <QRegularExpression>
#include <QSet>

namespace SqlLiterals {
namespace {
// The reserved words of Firebird 2.5, 3, 4 and 5 together.
const QSet<QString>& reservedWords()
{
    static const QSet<QString> words = [] {
        QSet<QString> set;
        for (const QString& word : QStringLiteral(
                 "ACTIVE ADD ADMIN AFTER ALL ALTER AND ANY AS ASC ASCENDING AT AUTO AVG BEFORE BEGIN BETWEEN BIGINT "
                 "BINARY BIT_LENGTH BLOB BOOLEAN BOTH BY CASE CAST CHAR CHAR_LENGTH CHARACTER CHARACTER_LENGTH CHECK "
                 "CLOSE COLLATE COLUMN COMMENT COMMIT CONNECT CONSTRAINT CORR COUNT COVAR_POP COVAR_SAMP CREATE CROSS "
                 "CURRENT CURRENT_CONNECTION CURRENT_DATE CURRENT_ROLE CURRENT_TIME CURRENT_TIMESTAMP "
                 "CURRENT_TRANSACTION CURRENT_USER CURSOR DATE DAY DEC DECFLOAT DECIMAL DECLARE DEFAULT DELETE "
                 "DELETING DESC DESCENDING DETERMINISTIC DISCONNECT DISTINCT DO DOMAIN DOUBLE DROP ELSE END ESCAPE "
                 "EXCEPTION EXECUTE EXISTS EXIT EXTERNAL EXTRACT FALSE FETCH FILTER FLOAT FOR FOREIGN FROM FULL "
                 "FUNCTION GDSCODE GEN_ID GENERATOR GLOBAL GRANT GROUP HAVING HOUR IF IN INACTIVE INDEX INNER "
                 "INSENSITIVE INSERT INSERTING INT INT128 INTEGER INTO IS JOIN KEY LATERAL LEADING LEFT LIKE LOCAL "
                 "LOCALTIME LOCALTIMESTAMP LONG LOWER MAX MERGE MIN MINUTE MONTH NATIONAL NATURAL NCHAR NO NOT NULL "
                 "NUMERIC OCTET_LENGTH OF OFFSET ON ONLY OPEN OR ORDER OUTER OVER PARAMETER PLAN POSITION POST_EVENT "
                 "PRECISION PRIMARY PROCEDURE PUBLICATION RDB$DB_KEY RDB$ERROR RDB$GET_CONTEXT RDB$GET_TRANSACTION_CN "
                 "RDB$RECORD_VERSION RDB$ROLE_IN_USE RDB$SET_CONTEXT RDB$SYSTEM_PRIVILEGE REAL RECORD_VERSION "
                 "RECREATE RECURSIVE REFERENCES REGR_AVGX REGR_AVGY REGR_COUNT REGR_INTERCEPT REGR_R2 REGR_SLOPE "
                 "REGR_SXX REGR_SXY REGR_SYY RELEASE RESETTING RETURN RETURNING_VALUES RETURNS REVOKE RIGHT ROLLBACK "
                 "ROW ROW_COUNT ROWS SAVEPOINT SCROLL SECOND SELECT SENSITIVE SET SIMILAR SMALLINT SOME SQLCODE "
                 "SQLSTATE START STDDEV_POP STDDEV_SAMP SUM SUSPEND TABLE THEN TIME TIMESTAMP TIMEZONE_HOUR "
                 "TIMEZONE_MINUTE TO TRAILING TRIGGER TRIM TRUE UNBOUNDED UNION UNIQUE UNKNOWN UPDATE UPDATING UPPER "
                 "USER USING VALUE VALUES VAR_POP VAR_SAMP VARBINARY VARCHAR VARIABLE VARYING VIEW WHEN WHERE WHILE "
                 "WINDOW WITH WITHOUT YEAR")
                 .split(u' '))
            set.insert(word);
        return set;
    }();
    return words;
}
} // namespace

QString quoted(const QString& text)
{
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

QString name(const QString& stored)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Z][A-Z0-9_$]*$"));
    if (plain.match(stored).hasMatch() && !reservedWords().contains(stored))
        return stored;
    return identifier(stored);
}

QString identifier(const QString& stored)
{
    return u'"' + QString(stored).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString commentSafe(const QString& text)
{
    QString safe;
    for (const QChar c : text)
        safe += c.category() == QChar::Other_Control ? QChar(u' ') : c;
    return safe.replace(QStringLiteral("*/"), QStringLiteral("* /"));
}
} // namespace SqlLiterals
