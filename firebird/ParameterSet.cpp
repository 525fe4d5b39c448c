/*
 * Keeps the pairs in a plain list that value() and setValue() search through the same find(), so
 * one name never gets two entries.
 */
#include "ParameterSet.h"

#include <algorithm>

ParameterSet::Pairs::const_iterator ParameterSet::find(const QString& name) const
{
    return std::find_if(m_pairs.begin(), m_pairs.end(), [&](const auto& pair) {
        return pair.first.compare(name, Qt::CaseInsensitive) == 0;
    });
}

QString ParameterSet::value(const QString& name) const
{
    const auto it = find(name);
    return it == m_pairs.end() ? QString() : it->second;
}

void ParameterSet::setValue(const QString& name, const QString& value)
{
    // Turns find()'s const iterator into one that can change the pair; a missing name gives end().
    const auto it = m_pairs.begin() + (find(name) - m_pairs.cbegin());
    if (value.isEmpty()) {
        if (it != m_pairs.end())
            m_pairs.erase(it);
    } else if (it != m_pairs.end()) {
        it->second = value;
    } else {
        m_pairs.emplace_back(name, value);
    }
}
