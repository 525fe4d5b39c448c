/*
 * Checks the one-line text made for a schedule difference against complete expected lines. A
 * difference names a table, a code, a column, the schedule's value and the database's; which of
 * these are empty decides the shape of the line.
 */
#include "update/schedule/ScheduleComparison.h"
#include "update/texts/LogTexts.h"

#include <gtest/gtest.h>

TEST(LogTexts, TellEachDifferenceInALineAndQuoteValuesThatDifferOnlyWhereNothingShows)
{
    // Quotes appear where bare text would hide the difference: a trailing or doubled space is only
    // quoted, while a zero-width space or a tab is also spelled out by code point, as <U+200B>.
    // First against Second shows by itself and stays bare. An empty column speaks of the whole
    // row, an empty code of the column.
    const struct {
        ScheduleDifference difference;
        QString text;
    } cases[] = {
        {{"ITEMS", "600", "DESCRIPTION", "First Assessment", "First Assessment "},
         "ITEMS 600: DESCRIPTION is 'First Assessment' in the schedule, 'First Assessment ' in the database"},
        {{"ITEMS", "600", "DESCRIPTION", "First Assessment", "First  Assessment"},
         "ITEMS 600: DESCRIPTION is 'First Assessment' in the schedule, 'First  Assessment' in the database"},
        {{"ITEMS", "600", "DESCRIPTION", "First Assessment", QStringLiteral("First Assessment\u200B")},
         "ITEMS 600: DESCRIPTION is 'First Assessment' in the schedule, 'First Assessment<U+200B>' in the database"},
        {{"ITEMS", "600", "DESCRIPTION", "First Assessment", "First\tAssessment"},
         "ITEMS 600: DESCRIPTION is 'First Assessment' in the schedule, 'First<U+0009>Assessment' in the database"},
        {{"ITEMS", "600", "DESCRIPTION", "First Assessment", "Second Assessment"},
         "ITEMS 600: DESCRIPTION is First Assessment in the schedule, Second Assessment in the database"},
        {{"TIERS", "C1", QString(), LogTexts::present, LogTexts::missing, true},
         "TIERS C1: the schedule has it present, the database missing"},
        {{"TIERS", "C1", QString(), LogTexts::inactive, LogTexts::stillActiveOf("2025-07-01")},
         "TIERS C1: the schedule has it inactive, the database still active, of 2025-07-01"},
        {{"TIERS", "C9", QString(), LogTexts::absent, LogTexts::presentOf("2026-07-01")},
         "TIERS C9: the schedule has it absent, the database present, of 2026-07-01"},
        {{"HSP_FEES", QString(), "FEE_TAX", LogTexts::present, LogTexts::missing, true},
         "HSP_FEES: the schedule writes the column FEE_TAX, the database has no such column"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LogTexts::difference(c.difference), c.text) << c.text.toStdString();
}
