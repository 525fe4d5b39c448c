#pragma once

#include <QString>
#include <QStringList>

class FbConnection;

// A forward-only query: opening it runs the statement in an automatically
// committed transaction, reads the result to its end without keeping rows, and
// remembers the result's column names, which are known even for no rows.
class FbQuery {
public:
    explicit FbQuery(FbConnection& connection) : m_connection(connection) {}

    QString SQL;
    void Open();

    const QStringList& fieldNames() const { return m_fieldNames; }
    bool FindField(const QString& name) const; // ignores letter case

private:
    FbConnection& m_connection;
    QStringList m_fieldNames;
};
