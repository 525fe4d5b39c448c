/*
 * Prepares a probe just for its column list and alters the table only when the column is absent.
 */
#include "PracticeDatabase.h"

#include "firebird/FbConnection.h"
#include "firebird/FbQuery.h"

bool PracticeDatabase::ensureNonFollowUpColumn(FbConnection& connection, FbQuery& query)
{
    query.SQL = probeStatement;
    query.Prepare();
    if (query.FindField(nonFollowUpColumn))
        return false;
    connection.ExecSQL(upgradeStatement);
    return true;
}
