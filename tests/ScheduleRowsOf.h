/*
 * Looks up rows of the fee schedule by table and column name. rowsOf finds the table through
 * scheduleOf and wraps each of its rows in a ScheduleRow, whose operator[] searches the columns
 * and turns the SQL literal it finds into plain text. An unknown table throws, while an unknown
 * column fails the running test and gives an empty text.
 */
#pragma once

#include "update/schedule/FeeScheduleData.h"

#include <QString>
#include <gtest/gtest.h>
#include <algorithm>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

// The edition's rows as tests read them: a table by name, a value by its
// column's name, texts unquoted, so that no test spells out one year's rows.

inline QString latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

inline const FeeSchedule::ScheduleRows& scheduleOf(std::string_view table)
{
    const auto found = std::find_if(FeeSchedule::scheduleRows.begin(), FeeSchedule::scheduleRows.end(),
                                    [&](const FeeSchedule::ScheduleRows& rows) { return rows.table == table; });
    if (found == FeeSchedule::scheduleRows.end())
        throw std::invalid_argument("no schedule table " + std::string(table));
    return *found;
}

class ScheduleRow {
public:
    ScheduleRow(const FeeSchedule::ScheduleRows& table, std::size_t index) : m_table(table), m_values(table.row(index))
    {
    }

    QString operator[](std::string_view column) const
    {
        for (std::size_t i = 0; i < m_table.columns.size(); ++i) {
            if (m_table.columns[i].name == column) {
                const QString literal = latin1(m_values[i]);
                // Only a literal that opens with a quote loses its outer pair and has its doubled
                // quotes halved: 'O''Brien' gives O'Brien, while 12.50 comes back as it stands.
                return literal.startsWith(u'\'') ? literal.mid(1, literal.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"))
                                                 : literal;
            }
        }
        ADD_FAILURE() << "no column " << column;
        return QString();
    }

private:
    // A reference, not a copy, so the table must outlive the row, as the elements of
    // FeeSchedule::scheduleRows do.
    const FeeSchedule::ScheduleRows& m_table;
    std::span<const std::string_view> m_values;
};

inline std::vector<ScheduleRow> rowsOf(std::string_view table)
{
    const FeeSchedule::ScheduleRows& rows = scheduleOf(table);
    std::vector<ScheduleRow> found;
    for (std::size_t i = 0; i < rows.rowCount(); ++i)
        found.emplace_back(rows, i);
    return found;
}
