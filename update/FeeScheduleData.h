#pragma once

#include <array>
#include <cstdint>
#include <string_view>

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
