#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class FbConnection;

// A forward-only query: opening it runs the statement in an automatically
// committed transaction, reads the result to its end without keeping rows
// (unless asked to keep them, all columns being text), and remembers the
// result's column names, which are known even for no rows, and the first
// row's integer and text values. Used on its connection's thread only.
class FbQuery {
public:
    explicit FbQuery(FbConnection& connection) : m_connection(connection) {}

    QString SQL;
    bool KeepTextRows = false; // every column of the result must then be CHAR or VARCHAR
    void Open();
    // The rows read, when kept: a null QString for a null value.
    const std::vector<QStringList>& textRows() const { return m_textRows; }

    const QStringList& fieldNames() const { return m_fieldNames; }
    bool FindField(const QString& name) const; // ignores letter case

    // The first row's value in an integer column (a COUNT, say); throws when
    // there is no such column, no row, or no integer in it.
    qint64 integerField(const QString& name) const;
    // The first row's text in a CHAR (without its padding) or VARCHAR column;
    // nothing for null. Throws when there is no such column or no row.
    std::optional<QString> textField(const QString& name) const;

private:
    size_t firstRowColumn(const QString& name) const;

    FbConnection& m_connection;
    QStringList m_fieldNames;
    // Both empty when there was no row.
    std::vector<std::optional<qint64>> m_firstRowIntegers;
    std::vector<std::optional<QString>> m_firstRowTexts;
    std::vector<QStringList> m_textRows;
};
