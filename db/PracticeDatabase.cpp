#include "PracticeDatabase.h"

#include "platform/FbConnection.h"
#include "platform/FbQuery.h"

bool PracticeDatabase::ensureNonFollowUpColumn(FbConnection& connection, FbQuery& query)
{
    query.SQL = probeStatement;
    query.Open();
    if (query.FindField(nonFollowUpColumn))
        return false;
    connection.ExecSQL(upgradeStatement);
    return true;
}
