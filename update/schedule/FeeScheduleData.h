#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

// The fee schedule's rows, as data. The build makes them from the edition's
// .rows files (cmake/edition.py), checking every value against its column's
// form, so nothing is parsed when the program starts.
namespace FeeSchedule {

// What a column holds: a code or a text in apostrophes, an amount (two
// decimals at most), a rate (five at most, or Null), or 'T' or 'F'.
enum class ValueKind { Code, Text, Amount, Rate, Flag };

struct ColumnForm {
    std::string_view name;
    ValueKind kind;
};

// A table's own columns, its code first, and its rows one after the other,
// each value the SQL literal the script writes.
struct ScheduleRows {
    std::string_view table;
    std::span<const ColumnForm> columns;
    std::span<const std::string_view> values;

    std::size_t rowCount() const { return values.size() / columns.size(); }
    std::span<const std::string_view> row(std::size_t index) const
    {
        return values.subspan(index * columns.size(), columns.size());
    }
};

extern const std::array<ScheduleRows, 3> scheduleRows; // ITEMS, TIERS, HSP_FEES

} // namespace FeeSchedule
