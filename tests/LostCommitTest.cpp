/*
 * Checks the verdict on a commit whose answer was lost, reached by comparing what was read before
 * the install with what is read now. A pair of readings that proves neither outcome must give
 * Unknown.
 */
#include "update/install/LostCommit.h"
#include "update/texts/LogTexts.h"

#include <gtest/gtest.h>

TEST(LostCommit, WhatTheDatabaseHoldsNowTellsWhetherTheCommitWentIn)
{
    using Read = std::optional<ScheduleDifferences>;
    // An empty optional is a read that failed. One that holds an empty list, as the next does, is
    // a read that found the schedule as published.
    const Read unreadable;
    const Read installed = ScheduleDifferences();
    const Read rowMissing = ScheduleDifferences{{"ITEMS", "600", QString(), LogTexts::present, LogTexts::missing, true}};
    const Read otherRowMissing = ScheduleDifferences{{"TIERS", "C1", QString(), LogTexts::present, LogTexts::missing, true}};
    const Read inPlaceInactive = ScheduleDifferences{{"ITEMS", "600", "IS_ACTIVE", "T", "F"}};
    // Here the schedule is in place and active with one text off, so reading the same again proves
    // nothing, whereas a row still missing or still inactive shows that the commit did not go in.
    const Read inPlaceDiffering = ScheduleDifferences{{"ITEMS", "600", "DESCRIPTION", "Assessment", "Assessed"}};
    const struct {
        const char* what;
        Read before;
        Read now;
        LostCommit did;
    } cases[] = {
        {"the database out of reach", rowMissing, unreadable, LostCommit::Unknown},
        {"as before, which lacked the schedule", rowMissing, rowMissing, LostCommit::NotCommitted},
        {"as before, which had it inactive", inPlaceInactive, inPlaceInactive, LostCommit::NotCommitted},
        {"as before, which had it in place and active", inPlaceDiffering, inPlaceDiffering, LostCommit::Unknown},
        {"installed where it lacked", rowMissing, installed, LostCommit::Committed},
        {"installed over a differing one", inPlaceDiffering, installed, LostCommit::Committed},
        {"installed where nothing could be read before", unreadable, installed, LostCommit::Committed},
        {"lacking otherwise than before", rowMissing, otherRowMissing, LostCommit::Unknown},
        {"lacking, where nothing could be read before", unreadable, rowMissing, LostCommit::Unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(whatTheCommitDid(c.before, c.now), c.did) << c.what;
}
