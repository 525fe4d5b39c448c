#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <ibase.h>
#include <memory>
#include <optional>
#include <vector>

class FbConnection;

// A forward-only query: opening it runs the statement in an automatically
// committed transaction, reads the result to its end without keeping rows
// (unless asked to keep them), and remembers the result's column names, which
// are known even for no rows, and the first row's integer and text values.
// Used on its connection's thread only.
class FbQuery {
public:
    explicit FbQuery(FbConnection& connection);
    ~FbQuery();
    FbQuery(const FbQuery&) = delete;
    FbQuery& operator=(const FbQuery&) = delete;

    QString SQL;
    // Keeps every row, each value as its type reads: a null QVariant for null;
    // qint64 for a whole number, QString for a scaled one (exact, "31.40" from
    // a NUMERIC(15, 2), also where dialect 1 keeps it as a double), double,
    // QString, QDate, QTime, QDateTime, bool; a text blob's characters as
    // QString, another blob's bytes as QByteArray, each read whole. A column of
    // any other type (an array) makes Open() fail, naming it.
    bool KeepRows = false;
    // The statement is prepared once, at its first opening, and kept for the
    // next ones while SQL and the attachment stay the same: a round trip fewer each time.
    void Open();
    // Prepares the statement anew without running it, which gives the
    // result's column names and types as the tables are now: a round trip.
    void Prepare();
    const std::vector<std::vector<QVariant>>& rows() const { return m_rows; }

    const QStringList& fieldNames() const { return m_fieldNames; }
    bool FindField(const QString& name) const; // ignores letter case

    // The first row's value in an integer column (a COUNT, say); throws when
    // there is no such column, no row, or no integer in it.
    qint64 integerField(const QString& name) const;
    // The first row's text in a CHAR (without its padding) or VARCHAR column;
    // nothing for null. Throws when there is no such column or no row.
    std::optional<QString> textField(const QString& name) const;

private:
    struct Prepared;
    void prepare(isc_tr_handle* tr);
    size_t firstRowColumn(const QString& name) const;

    FbConnection& m_connection;
    std::unique_ptr<Prepared> m_prepared;
    QStringList m_fieldNames;
    // Both empty when there was no row.
    std::vector<std::optional<qint64>> m_firstRowIntegers;
    std::vector<std::optional<QString>> m_firstRowTexts;
    std::vector<std::vector<QVariant>> m_rows;
};
