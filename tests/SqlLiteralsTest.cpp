/*
 * Checks, from one table of cases, how SqlLiterals writes texts, names and comment texts into SQL:
 * each case holds the function to call, its input and the exact output expected.
 */
#include "firebird/SqlLiterals.h"

#include <gtest/gtest.h>

TEST(SqlLiterals, WriteNamesAndTextsAsEveryEngineReadsThem)
{
    const struct {
        QString (*write)(const QString&);
        QString given;
        QString written;
    } cases[] = {
        {SqlLiterals::quoted, QStringLiteral("O'Brien's"), QStringLiteral("'O''Brien''s'")},
        {SqlLiterals::quoted, QString(), QStringLiteral("''")},
        {SqlLiterals::name, QStringLiteral("ITEM_AMOUNT"), QStringLiteral("ITEM_AMOUNT")},
        {SqlLiterals::name, QStringLiteral("TAG$2"), QStringLiteral("TAG$2")},
        {SqlLiterals::name, QStringLiteral("ORDER"), QStringLiteral("\"ORDER\"")},
        {SqlLiterals::name, QStringLiteral("WINDOW"), QStringLiteral("\"WINDOW\"")},
        {SqlLiterals::name, QStringLiteral("RDB$DB_KEY"), QStringLiteral("\"RDB$DB_KEY\"")},
        {SqlLiterals::name, QStringLiteral("Price"), QStringLiteral("\"Price\"")},
        {SqlLiterals::name, QStringLiteral("2ND"), QStringLiteral("\"2ND\"")},
        {SqlLiterals::name, QStringLiteral("FEE CODE"), QStringLiteral("\"FEE CODE\"")},
        {SqlLiterals::name, QStringLiteral("SAY\"WHEN"), QStringLiteral("\"SAY\"\"WHEN\"")},
        {SqlLiterals::identifier, QStringLiteral("ITEMS"), QStringLiteral("\"ITEMS\"")},
        {SqlLiterals::identifier, QStringLiteral("A\"B"), QStringLiteral("\"A\"\"B\"")},
        {SqlLiterals::commentSafe, QStringLiteral("front desk"), QStringLiteral("front desk")},
        {SqlLiterals::commentSafe, QStringLiteral("a\r\nb\tc"), QStringLiteral("a  b c")},
        {SqlLiterals::commentSafe, QStringLiteral("x */ DROP TABLE ITEMS; /*"), QStringLiteral("x * / DROP TABLE ITEMS; /*")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.write(c.given), c.written) << c.given.toStdString();
}
