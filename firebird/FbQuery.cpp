#include "FbQuery.h"

#include "FbConnection.h"
#include "platform/Failure.h"
#include "platform/TextIndex.h"

#include <QDateTime>
#include <QScopeGuard>
#include <algorithm>
#include <cstring>
#include <functional>

// Named, not anonymous: FbQuery::Prepared holds its parts.
namespace query_parts {
// Room for this many columns at the first description; a wider result is
// described again into room for all of its columns.
constexpr short columnsDescribedFirst = 20;
// The argument the describe, execute and fetch calls take is the layout version
// of the XSQLDA they are given, not the SQL dialect that prepare takes.
constexpr unsigned short xsqldaVersion = SQLDA_VERSION1;

// Output descriptors with a buffer for every column, so rows can be fetched.
class OutputArea {
public:
    explicit OutputArea(short columns) { resize(columns); }

    XSQLDA* get() { return reinterpret_cast<XSQLDA*>(m_descriptor.data()); }

    void resize(short columns)
    {
        m_descriptor.assign(XSQLDA_LENGTH(std::max<short>(columns, 1)), 0);
        get()->version = xsqldaVersion;
        get()->sqln = std::max<short>(columns, 1);
    }

    void bindBuffers()
    {
        XSQLDA* da = get();
        m_indicators.assign(size_t(da->sqld), 0);
        m_data.resize(size_t(da->sqld));
        for (short i = 0; i < da->sqld; ++i) {
            XSQLVAR& var = da->sqlvar[i];
            // Room for the longest form any type takes (a VARCHAR's length word included).
            m_data[size_t(i)].assign(size_t(var.sqllen) + sizeof(short) + 8, 0);
            var.sqldata = m_data[size_t(i)].data();
            var.sqlind = &m_indicators[size_t(i)];
        }
    }

    // The column's value when it holds a whole number; empty for null or other types.
    std::optional<qint64> integerAt(short column)
    {
        const XSQLVAR& var = get()->sqlvar[column];
        if (var.sqlscale != 0 || isNull(var))
            return std::nullopt;
        switch (var.sqltype & ~1) {
        case SQL_SHORT:
            return valueAs<ISC_SHORT>(var);
        case SQL_LONG:
            return valueAs<ISC_LONG>(var);
        case SQL_INT64:
            return valueAs<ISC_INT64>(var);
        default:
            return std::nullopt;
        }
    }

    // The column's text when it holds characters; empty for null or other types.
    std::optional<QString> textAt(short column)
    {
        const XSQLVAR& var = get()->sqlvar[column];
        if (isNull(var))
            return std::nullopt;
        switch (var.sqltype & ~1) {
        case SQL_TEXT: {
            qsizetype length = var.sqllen;
            while (length > 0 && var.sqldata[length - 1] == ' ')
                --length;
            return decoded(var, var.sqldata, length);
        }
        case SQL_VARYING: {
            unsigned short length;
            std::memcpy(&length, var.sqldata, sizeof length);
            return decoded(var, var.sqldata + sizeof length, length);
        }
        default:
            return std::nullopt;
        }
    }

    // The column's value as its type reads, for rows kept whole.
    QVariant valueAt(short column)
    {
        const XSQLVAR& var = get()->sqlvar[column];
        if (isNull(var))
            return QVariant();
        if (const std::optional<qint64> whole = integerAt(column))
            return *whole;
        if (const std::optional<QString> text = textAt(column))
            return *text;
        switch (var.sqltype & ~1) {
        case SQL_SHORT:
            return scaled(valueAs<ISC_SHORT>(var), var.sqlscale);
        case SQL_LONG:
            return scaled(valueAs<ISC_LONG>(var), var.sqlscale);
        case SQL_INT64:
            return scaled(valueAs<ISC_INT64>(var), var.sqlscale);
        case SQL_FLOAT:
            return floating(double(real<float>(var)), var.sqlscale);
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return floating(real<double>(var), var.sqlscale);
        case SQL_TYPE_DATE:
            return dateOf(real<ISC_DATE>(var));
        case SQL_TYPE_TIME:
            return timeOf(real<ISC_TIME>(var));
        case SQL_TIMESTAMP: {
            const auto stamp = real<ISC_TIMESTAMP>(var);
            return QDateTime(dateOf(stamp.timestamp_date), timeOf(stamp.timestamp_time));
        }
        case SQL_BOOLEAN:
            return var.sqldata[0] != 0;
        case SQL_BLOB: {
            const QByteArray bytes = readBlob(real<ISC_QUAD>(var));
            if (var.sqlsubtype == 1) // text, its character set where a text's length would be
                return decodedText(short(var.sqlscale), bytes.constData(), bytes.size());
            return bytes;
        }
        default:
            throw Failure(fbFailureTag + QStringLiteral("The query gave a value of a type it cannot read (SQL type %1) "
                                                        "in the field %2")
                                             .arg(var.sqltype & ~1)
                                             .arg(QString::fromLocal8Bit(var.aliasname, var.aliasname_length)));
        }
    }

    // Reads a blob's bytes whole, given its id.
    std::function<QByteArray(ISC_QUAD)> readBlob;

private:
    static bool isNull(const XSQLVAR& var) { return (var.sqltype & 1) && *var.sqlind < 0; }

    template <typename Value>
    static Value real(const XSQLVAR& var)
    {
        Value value;
        std::memcpy(&value, var.sqldata, sizeof value);
        return value;
    }

    template <typename Value>
    static qint64 valueAs(const XSQLVAR& var)
    {
        return real<Value>(var);
    }

    // Text in UTF-8 or UNICODE_FSS (the monitoring tables' and the system
    // tables' own) as such, whatever its bytes; other text as the system's.
    static QString decoded(const XSQLVAR& var, const char* bytes, qsizetype length)
    {
        return decodedText(short(var.sqlsubtype & 0xFF), bytes, length);
    }
    static QString decodedText(short characterSet, const char* bytes, qsizetype length)
    {
        constexpr short unicodeFss = 3;
        constexpr short utf8 = 4;
        return characterSet == unicodeFss || characterSet == utf8 ? QString::fromUtf8(bytes, length)
                                                                  : QString::fromLocal8Bit(bytes, length);
    }

    // A whole number of units of 10^scale, exactly, as decimal text.
    static QString scaled(qint64 units, short scale)
    {
        const QString sign = units < 0 ? QStringLiteral("-") : QString();
        QString digits = QString::number(units < 0 ? 0 - quint64(units) : quint64(units));
        if (scale >= 0)
            return sign + digits + QString(scale, u'0');
        digits = digits.rightJustified(1 - scale, u'0');
        digits.insert(digits.size() + scale, u'.');
        return sign + digits;
    }

    // Dialect 1 keeps a NUMERIC of more than 9 digits as a double that still
    // carries its scale: shown at that scale, as the other dialect's number is.
    static QVariant floating(double value, short scale)
    {
        if (scale < 0)
            return QString::number(value, 'f', -scale);
        return value;
    }

    static QDate dateOf(ISC_DATE days) { return QDate(1858, 11, 17).addDays(days); } // the engine's day 0
    static QTime timeOf(ISC_TIME tenthsOfMs) { return QTime(0, 0).addMSecs(int(tenthsOfMs / 10)); }

    std::vector<char> m_descriptor;
    std::vector<short> m_indicators;
    std::vector<std::vector<char>> m_data;
};

// A statement handle, freed when it goes unless the attachment it was made on
// is gone, which took it along.
class Statement {
public:
    explicit Statement(FbConnection& connection) : m_connection(connection), m_attachment(connection.attachment())
    {
        ISC_STATUS_ARRAY status;
        m_connection.api().allocateStatement(status, m_connection.handle(), &m_handle);
        checkStatus(m_connection.api(), status);
    }
    ~Statement()
    {
        if (!onItsAttachment())
            return;
        ISC_STATUS_ARRAY status;
        m_connection.api().freeStatement(status, &m_handle, DSQL_drop);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    isc_stmt_handle* handle() { return &m_handle; }
    bool onItsAttachment() const
    {
        return m_connection.connected() && m_connection.attachment() == m_attachment;
    }

private:
    FbConnection& m_connection;
    const quint64 m_attachment;
    isc_stmt_handle m_handle = 0;
};

// A blob's bytes, read segment by segment; the blob closes whatever escapes.
QByteArray readBlob(const FbClientApi& api, isc_db_handle* db, isc_tr_handle* tr, ISC_QUAD id)
{
    ISC_STATUS_ARRAY status;
    isc_blob_handle blob = 0;
    api.openBlob(status, db, tr, &blob, &id, 0, nullptr);
    checkStatus(api, status);
    const auto close = qScopeGuard([&] {
        ISC_STATUS_ARRAY closing;
        api.closeBlob(closing, &blob);
    });
    QByteArray bytes;
    char segment[32768];
    for (;;) {
        unsigned short length = 0;
        const ISC_STATUS result = api.getSegment(status, &blob, &length, sizeof segment, segment);
        if (result != 0 && result != isc_segment && result != isc_segstr_eof)
            checkStatus(api, status);
        bytes.append(segment, length);
        if (result == isc_segstr_eof)
            return bytes;
    }
}
} // namespace query_parts

using namespace query_parts;

// The statement as prepared, with room for its result's rows.
struct FbQuery::Prepared {
    explicit Prepared(FbConnection& connection, const QString& sql) : statement(connection), sql(sql) {}

    Statement statement;
    OutputArea output{columnsDescribedFirst};
    const QString sql;
};

FbQuery::FbQuery(FbConnection& connection) : m_connection(connection) {}
FbQuery::~FbQuery() = default;

// Prepared once per text and attachment: a query opened again runs at once.
void FbQuery::prepare(isc_tr_handle* tr)
{
    if (m_prepared && m_prepared->sql == SQL && m_prepared->statement.onItsAttachment())
        return;
    m_prepared.reset();
    m_fieldNames.clear();
    auto prepared = std::make_unique<Prepared>(m_connection, SQL);
    const FbClientApi& api = m_connection.api();
    ISC_STATUS_ARRAY status;
    OutputArea& output = prepared->output;
    const QByteArray text = SQL.toLocal8Bit();
    api.prepare(status, tr, prepared->statement.handle(), 0, text.constData(), fbSqlDialect, output.get());
    checkStatus(api, status);
    if (output.get()->sqld > output.get()->sqln) {
        output.resize(output.get()->sqld);
        api.describe(status, prepared->statement.handle(), xsqldaVersion, output.get());
        checkStatus(api, status);
    }
    for (short i = 0; i < output.get()->sqld; ++i) {
        const XSQLVAR& var = output.get()->sqlvar[i];
        m_fieldNames << QString::fromLocal8Bit(var.aliasname, var.aliasname_length);
    }
    output.bindBuffers();
    m_prepared = std::move(prepared);
}

void FbQuery::Prepare()
{
    m_prepared.reset(); // the tables may have changed since
    FbTransaction& transaction = m_connection.transaction();
    transaction.autoCommitted([&] { prepare(transaction.handle()); });
}

void FbQuery::Open()
{
    m_firstRowIntegers.clear();
    m_firstRowTexts.clear();
    m_rows.clear();
    const FbClientApi& api = m_connection.api();
    FbTransaction& transaction = m_connection.transaction();
    transaction.autoCommitted([&] {
        isc_tr_handle* tr = transaction.handle();
        prepare(tr);
        // A run that fails may leave its cursor open: the next one prepares anew.
        auto forget = qScopeGuard([this] { m_prepared.reset(); });
        isc_stmt_handle* statement = m_prepared->statement.handle();
        OutputArea& output = m_prepared->output;
        output.readBlob = [&](ISC_QUAD id) { return readBlob(api, m_connection.handle(), tr, id); };
        ISC_STATUS_ARRAY status;
        api.execute(status, tr, statement, xsqldaVersion, nullptr);
        checkStatus(api, status);
        // Read to the end so the statement is finished before its transaction ends.
        ISC_STATUS fetched = 0;
        while ((fetched = api.fetch(status, statement, xsqldaVersion, output.get())) == 0) {
            if (m_firstRowIntegers.empty()) {
                for (short i = 0; i < output.get()->sqld; ++i) {
                    m_firstRowIntegers.push_back(output.integerAt(i));
                    m_firstRowTexts.push_back(output.textAt(i));
                }
            }
            if (KeepRows) {
                std::vector<QVariant> row;
                for (short i = 0; i < output.get()->sqld; ++i)
                    row.push_back(output.valueAt(i));
                m_rows.push_back(std::move(row));
            }
        }
        if (fetched != 100)
            checkStatus(api, status);
        // Closed at its end, so that it can run again.
        api.freeStatement(status, statement, DSQL_close);
        checkStatus(api, status);
        forget.dismiss();
    });
}

bool FbQuery::FindField(const QString& name) const
{
    return m_fieldNames.contains(name, Qt::CaseInsensitive);
}

qint64 FbQuery::integerField(const QString& name) const
{
    if (const std::optional<qint64>& value = m_firstRowIntegers[firstRowColumn(name)])
        return *value;
    throw Failure(fbFailureTag + QStringLiteral("The query gave no whole number in the field %1").arg(name));
}

std::optional<QString> FbQuery::textField(const QString& name) const
{
    return m_firstRowTexts[firstRowColumn(name)];
}

size_t FbQuery::firstRowColumn(const QString& name) const
{
    for (size_t column = 0; column < m_firstRowIntegers.size(); ++column) {
        if (m_fieldNames[TextIndex(column)].compare(name, Qt::CaseInsensitive) == 0)
            return column;
    }
    throw Failure(fbFailureTag + QStringLiteral("The query gave no row with the field %1").arg(name));
}
