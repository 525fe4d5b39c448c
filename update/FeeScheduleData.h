#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string_view>
#include <utility>

// The Hearing Services Program fee schedule taking effect on 1 July 2026, as
// data. Amounts are kept as the exact decimal literals the script writes.
namespace FeeSchedule {

inline constexpr std::string_view scheduleDate = "2026-07-01";

// The thirteen ITEMS flag columns, in column order.
enum ItemFlag : std::uint16_t {
    None = 0,
    BinauralItem = 1 << 0,
    FittingItem = 1 << 1,
    ManualItem = 1 << 2,
    MaintenanceItem = 1 << 3,
    NonFollowUpItem = 1 << 4,
    RehabItem = 1 << 5,
    ReplacementItem = 1 << 6,
    ReprogramItem = 1 << 7,
    RelocationItem = 1 << 8,
    ResetMaintenanceItem = 1 << 9,
    ReturnItem = 1 << 10,
    SpareItem = 1 << 11,
    TestItem = 1 << 12,
};
inline constexpr std::array<std::string_view, 13> itemFlagColumns = {
    "BINAURAL_ITEM", "FITTING_ITEM", "MANUAL_ITEM", "MAINTENANCE_ITEM", "NON_FOLLOW_UP_ITEM",
    "REHAB_ITEM", "REPLACEMENT_ITEM", "REPROGRAM_ITEM", "RELOCATION_ITEM", "RESET_MAINTENANCE_ITEM",
    "RETURN_ITEM", "SPARE_ITEM", "TEST_ITEM"};

// Flag bit n is column n: the script and the tests read the bits in column order.
constexpr bool flagBitsFollowTheColumns()
{
    constexpr std::array<std::pair<ItemFlag, std::string_view>, 13> named = {{
        {BinauralItem, "BINAURAL_ITEM"}, {FittingItem, "FITTING_ITEM"}, {ManualItem, "MANUAL_ITEM"},
        {MaintenanceItem, "MAINTENANCE_ITEM"}, {NonFollowUpItem, "NON_FOLLOW_UP_ITEM"}, {RehabItem, "REHAB_ITEM"},
        {ReplacementItem, "REPLACEMENT_ITEM"}, {ReprogramItem, "REPROGRAM_ITEM"}, {RelocationItem, "RELOCATION_ITEM"},
        {ResetMaintenanceItem, "RESET_MAINTENANCE_ITEM"}, {ReturnItem, "RETURN_ITEM"}, {SpareItem, "SPARE_ITEM"},
        {TestItem, "TEST_ITEM"}}};
    for (const auto& [flag, column] : named) {
        const unsigned bit = unsigned(std::countr_zero(unsigned(flag)));
        if (std::popcount(unsigned(flag)) != 1 || bit >= itemFlagColumns.size() || itemFlagColumns[bit] != column)
            return false;
    }
    return true;
}
static_assert(flagBitsFollowTheColumns());

struct ItemRow {
    const char* item;
    const char* description;
    const char* amount;
    const char* taxableAmount;
    const char* tax;
    const char* total;
    const char* taxRate; // nullptr where the rate is null
    unsigned flags;      // ItemFlag bits that are 'T'
};

struct TierRow {
    const char* tier;
    const char* description;
    const char* amount;
    const char* tax;
};

struct FeeRow {
    const char* fee;
    const char* description;
    const char* amount;
    const char* taxableAmount;
    const char* tax;
    const char* total;
};

extern const std::array<ItemRow, 49> items;
extern const std::array<TierRow, 4> tiers;
extern const std::array<FeeRow, 5> fees;

} // namespace FeeSchedule
