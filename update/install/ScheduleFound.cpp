/*
 * Gets the comparison and the row count from one read of the fee tables; where that fails, falls
 * back to the read back, which gives no count.
 */
#include "update/install/ScheduleFound.h"

#include "update/schedule/FeeTablesRead.h"

ScheduleDifferences ScheduleFound::inPlace() const
{
    // Empty also where nothing could be read, so an empty result alone does not prove the schedule
    // absent.
    return differences && scheduleInPlace(*differences) ? *differences : ScheduleDifferences();
}

ScheduleFound readScheduleFound(FbQuery& read, const FeeTablesShape& shape, FbConnection& connection)
{
    try {
        const std::vector<FeeTableRead> tables = readFeeTables(read, shape);
        int scheduleDateRows = 0;
        for (const FeeTableRead& table : tables)
            scheduleDateRows += int(table.scheduleDateRows.rows.size());
        return {compareWithSchedule(shape, tables), scheduleDateRows};
    } catch (const std::exception&) {
    }
    try {
        return {readBackSchedule(connection), std::nullopt};
    } catch (const std::exception&) {
        return {};
    }
}
