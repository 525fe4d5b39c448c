#pragma once

#include <QString>
#include <utility>
#include <vector>

// The connection's ordered name=value pairs. Names match regardless of case;
// setting a name to empty text removes its pair, and a missing name reads empty.
// Used with its connection, on that connection's thread.
class ParameterSet {
public:
    void clear() { m_pairs.clear(); }
    QString value(const QString& name) const;
    bool contains(const QString& name) const { return find(name) != m_pairs.end(); }
    void setValue(const QString& name, const QString& value);

private:
    using Pairs = std::vector<std::pair<QString, QString>>;
    Pairs::const_iterator find(const QString& name) const;

    Pairs m_pairs;
};
