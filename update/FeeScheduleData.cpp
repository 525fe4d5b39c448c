/*
 * Holds a fee schedule as three constant tables: claim items, device categories and named fees.
 * There is no logic here: the amounts are decimal text, and the derived ones are written out
 * beside the figures they come from, so nothing in these tables recalculates when one of them is
 * edited. Some figures also appear in two tables with no link between them, so a new schedule has
 * to be entered consistently across the rows. Each array's length is part of its type and has to
 * change along with its rows.
 */
#include "FeeScheduleData.h"

namespace FeeSchedule {

// After the code and description, the third amount is a tenth of the second, the fourth is the
// first plus the third, and the fifth is the third as a percentage of the first, to at most five
// decimals. Item 630 has 11 giving 1.1, then 526.25 + 1.1 = 527.35, and 1.1 / 526.25 x 100 =
// 0.20903. The second amount is not itself added to the fourth. Where the first amount is 0 the
// percentage would divide by zero, so it is nullptr, as in item 1; "0" means a real zero
// percentage, as in item 3.
const std::array<ItemRow, 49> items = {{
    {"1", "Device Returned For Credit: Monaural - Half Cost Of The Fitting Item (No Maintenance Agreement)", "0", "0", "0", "0", nullptr, ItemFlag::ManualItem},
    {"2", "Devices Returned For Credit: Binaural - Half Cost Of The Fitting Item (No Maintenance Agreement)", "0", "0", "0", "0", nullptr, ItemFlag::BinauralItem | ItemFlag::ManualItem},
    {"3", "BTE Returned For Credit: Dispensing Fee", "31.4", "0", "0", "31.4", "0", ItemFlag::ManualItem},
    {"4", "Remote Control (Manufacturer's Invoice Amount Only < 200)", "0", "0", "0", "0", nullptr, ItemFlag::FittingItem | ItemFlag::ManualItem},
    {"6", "Miscellaneous Claim: Only Claimable When Pre-Approved By Program", "0", "0", "0", "0", nullptr, ItemFlag::FittingItem | ItemFlag::ManualItem},
    {"555", "Client Co-Payment For Exempt Clients", "48.35", "0", "0", "48.35", "0", ItemFlag::None},
    {"888", "Client Co-Payment For DVA Eligible Clients", "48.35", "0", "0", "48.35", "0", ItemFlag::None},
    {"600", "First Assessment", "164.9", "0", "0", "164.9", "0", ItemFlag::TestItem},
    {"610", "Audiological Case Management (Review And Advice)", "52.3", "0", "0", "52.3", "0", ItemFlag::None},
    {"800", "Reassessment", "164.9", "0", "0", "164.9", "0", ItemFlag::TestItem},
    {"810", "Audiological Case Management (Review And Advice)", "52.3", "0", "0", "52.3", "0", ItemFlag::None},
    {"630", "Initial Fitting With Maintenance Agreement - Monaural", "526.25", "11", "1.1", "527.35", "0.20903", ItemFlag::FittingItem | ItemFlag::MaintenanceItem},
    {"631", "Initial Fitting With Maintenance Agreement - Non Follow Up - Monaural", "263.1", "11", "1.1", "264.2", "0.41809", ItemFlag::FittingItem | ItemFlag::MaintenanceItem | ItemFlag::NonFollowUpItem},
    {"640", "Initial Fitting With Maintenance Agreement - Binaural", "658.35", "22", "2.2", "660.55", "0.33417", ItemFlag::BinauralItem | ItemFlag::FittingItem | ItemFlag::MaintenanceItem},
    {"641", "Initial Fitting With Maintenance Agreement - Non Follow Up - Binaural", "329.2", "22", "2.2", "331.4", "0.66829", ItemFlag::BinauralItem | ItemFlag::FittingItem | ItemFlag::MaintenanceItem | ItemFlag::NonFollowUpItem},
    {"650", "Initial Fitting (No Maintenance Agreement) - Monaural", "511.8", "0", "0", "511.8", "0", ItemFlag::FittingItem},
    {"651", "Initial Fitting (No Maintenance Agreement) - Non Follow Up - Monaural", "255.9", "0", "0", "255.9", "0", ItemFlag::FittingItem | ItemFlag::NonFollowUpItem},
    {"660", "Initial Fitting (No Maintenance Agreement) - Binaural", "613.9", "0", "0", "613.9", "0", ItemFlag::BinauralItem | ItemFlag::FittingItem},
    {"661", "Initial Fitting (No Maintenance Agreement) - Non Follow Up - Binaural", "306.95", "0", "0", "306.95", "0", ItemFlag::BinauralItem | ItemFlag::FittingItem | ItemFlag::NonFollowUpItem},
    {"760", "Subsequent Initial Fitting With Maintenance Agreement", "134.75", "11", "1.1", "135.85", "0.81633", ItemFlag::FittingItem},
    {"761", "Subsequent Initial Fitting With Maintenance Agreement - Non Follow Up", "67.4", "11", "1.1", "68.5", "1.63205", ItemFlag::FittingItem},
    {"770", "Subsequent Initial Fitting (No Maintenance Agreement)", "97", "0", "0", "97", "0", ItemFlag::FittingItem},
    {"771", "Subsequent Initial Fitting (No Maintenance Agreement) - Non Follow Up", "4.5", "0", "0", "4.5", "0", ItemFlag::FittingItem},
    {"820", "Refitting - Monaural", "439.8", "0", "0", "439.8", "0", ItemFlag::FittingItem | ItemFlag::ResetMaintenanceItem},
    {"821", "Refitting - Non Follow Up - Monaural", "219.9", "0", "0", "219.9", "0", ItemFlag::FittingItem | ItemFlag::NonFollowUpItem | ItemFlag::ResetMaintenanceItem},
    {"830", "Refitting - Binaural", "437.1", "0", "0", "437.1", "0", ItemFlag::BinauralItem | ItemFlag::FittingItem | ItemFlag::ResetMaintenanceItem},
    {"831", "Refitting - Non Follow Up - Binaural", "218.6", "0", "0", "218.6", "0", ItemFlag::BinauralItem | ItemFlag::FittingItem | ItemFlag::NonFollowUpItem | ItemFlag::ResetMaintenanceItem},
    {"635", "ALD: Initial Fitting With Maintenance Agreement", "236.85", "11", "1.1", "237.95", "0.46443", ItemFlag::FittingItem | ItemFlag::MaintenanceItem},
    {"636", "ALD: Initial Fitting With Maintenance Agreement - Non Follow Up", "118.45", "11", "1.1", "119.55", "0.92866", ItemFlag::FittingItem | ItemFlag::MaintenanceItem | ItemFlag::NonFollowUpItem},
    {"655", "ALD: Initial Fitting (No Maintenance Agreement)", "215.9", "0", "0", "215.9", "0", ItemFlag::FittingItem},
    {"656", "ALD: Initial Fitting (No Maintenance Agreement) - Non Follow- Up", "107.95", "0", "0", "107.95", "0", ItemFlag::FittingItem | ItemFlag::NonFollowUpItem},
    {"825", "ALD: Refitting", "151.9", "0", "0", "151.9", "0", ItemFlag::FittingItem | ItemFlag::ResetMaintenanceItem},
    {"826", "ALD: Refitting - Non Follow Up", "75.95", "0", "0", "75.95", "0", ItemFlag::FittingItem | ItemFlag::NonFollowUpItem | ItemFlag::ResetMaintenanceItem},
    {"700", "Maintenance And Battery Supply - Monaural", "112.6", "56.5", "5.65", "118.25", "5.01776", ItemFlag::MaintenanceItem},
    {"710", "Maintenance And Battery Supply - Binaural", "225.2", "112.5", "11.25", "236.45", "4.99556", ItemFlag::BinauralItem | ItemFlag::MaintenanceItem},
    {"711", "Relocated Maintenance And Battery Supply - Monaural", "81", "40.5", "4.05", "85.05", "5", ItemFlag::MaintenanceItem | ItemFlag::RelocationItem},
    {"722", "Relocated Maintenance And Battery Supply - Binaural", "109", "54.5", "5.45", "114.45", "5", ItemFlag::BinauralItem | ItemFlag::MaintenanceItem | ItemFlag::RelocationItem},
    {"777", "Client Co-Payment For Maintenance And Batteries - DVA Eligible Clients", "52.9", "26.5", "2.65", "55.55", "5.00945", ItemFlag::None},
    {"790", "Maintenance And Battery Supply (Private Devices) - Monaural", "112.6", "56.5", "5.65", "118.25", "5.01776", ItemFlag::MaintenanceItem},
    {"791", "Maintenance And Battery Supply (Private Devices) - Binaural", "225.2", "112.5", "11.25", "236.45", "4.99556", ItemFlag::BinauralItem | ItemFlag::MaintenanceItem},
    {"920", "Client Review - Unaided", "92.9", "0", "0", "92.9", "0", ItemFlag::TestItem},
    {"930", "Client Review - Monaural Or ALD", "92.9", "0", "0", "92.9", "0", ItemFlag::ReprogramItem},
    {"940", "Client Review - Binaural", "144.05", "0", "0", "144.05", "0", ItemFlag::BinauralItem | ItemFlag::ReprogramItem},
    {"670", "Rehabilitation Service - Unaided", "238.3", "0", "0", "238.3", "0", ItemFlag::RehabItem},
    {"680", "Rehabilitation Plus (Two Sessions)", "168.85", "0", "0", "168.85", "0", ItemFlag::RehabItem},
    {"681", "Rehabilitation Plus (Single Session)", "86.85", "0", "0", "86.85", "0", ItemFlag::RehabItem},
    {"840", "Replacement Of Lost/ Damaged Beyond Repair Device - Monaural", "82.5", "0", "0", "82.5", "0", ItemFlag::FittingItem | ItemFlag::ReplacementItem},
    {"850", "Replacement Of Lost/ Damaged Beyond Repair Devices - Binaural", "120.4", "0", "0", "120.4", "0", ItemFlag::BinauralItem | ItemFlag::FittingItem | ItemFlag::ReplacementItem},
    {"960", "Spare Device", "87.75", "0", "0", "87.75", "0", ItemFlag::FittingItem | ItemFlag::SpareItem},
}};

// These rows have only two amounts after the code and description, and the second is "0" in all
// four, so the sums that tie the item amounts together have no counterpart here. NS has "0" for
// its first amount as well, yet keeps its row, so a zero does not mean that the category is
// absent. The length must follow the rows: a fifth row without a larger count fails to compile,
// while a count larger than the rows compiles and leaves value-initialised rows at the end.
const std::array<TierRow, 4> tiers = {{
    {"C1", "Category 1 - High powered BTEs", "559.05", "0"},
    {"C2", "Category 2 - Low powered BTEs", "528.8", "0"},
    {"C3", "Category 3 - Custom Devices (ITE, ITC, CIC, IIC)", "485.6", "0"},
    {"NS", "Non-Standard devices (ALD, BICROS, CROS, Bone Conductor)", "0", "0"},
}};

// The four amounts follow the same arithmetic as the first four of an item, without the
// percentage: for FEE, a tenth of 26.5 is 2.65, and 52.9 + 2.65 = 55.55. Several rows repeat
// figures from the items table: DISPENSING_FEE matches item 3, FEE and FEE_TOPUP match item 777,
// and REPLACEMENT_FEE matches items 555 and 888. Each copy is separate text, so changing one
// leaves the others at the old amount. FEE_DVA_TOPUP is present with zeros throughout, unlike
// FEE_TOPUP, which carries the full FEE amounts.
const std::array<FeeRow, 5> fees = {{
    {"DISPENSING_FEE", "BTE Dispensing Fee", "31.4", "0", "0", "31.4"},
    {"FEE", "Client Maintenance Co-payment", "52.9", "26.5", "2.65", "55.55"},
    {"REPLACEMENT_FEE", "Client Replacement Co-payment", "48.35", "0", "0", "48.35"},
    {"FEE_TOPUP", "Top-up Client Maintenance Co-payment", "52.9", "26.5", "2.65", "55.55"},
    {"FEE_DVA_TOPUP", "Top-up DVA Client Maintenance Co-payment", "0", "0", "0", "0"},
}};

} // namespace FeeSchedule
