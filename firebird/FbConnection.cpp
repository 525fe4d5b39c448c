#include "FbConnection.h"

#include "platform/Failure.h"

#include <QCoreApplication>
#include <QDir>

namespace {
constexpr qsizetype dpbTextBytes = 255; // an item's length is one byte

void appendDpbText(QByteArray& dpb, char tag, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit().left(dpbTextBytes);
    dpb.append(tag);
    dpb.append(char(bytes.size()));
    dpb.append(bytes);
}

// The client names the program to the server by its path. A path longer than
// an item holds makes a Firebird 2.5 server refuse the attachment ("Invalid
// clumplet buffer structure"), and Firebird 3 fail every read of its
// monitoring tables, for every program, while the attachment lasts; so such a
// path is named by its end, in whole characters, which keeps the file name.
void appendLongProgramPath(QByteArray& dpb)
{
    if (!QCoreApplication::instance())
        return;
    QString path = QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
    if (path.toLocal8Bit().size() <= dpbTextBytes)
        return; // the client names it in full
    while (path.toLocal8Bit().size() > dpbTextBytes)
        path.remove(0, 1);
    appendDpbText(dpb, char(isc_dpb_process_name), path);
}
} // namespace

FbConnection::~FbConnection()
{
    // Closing commits and rolls back nothing: every transaction ended on its own.
    if (connected()) {
        ISC_STATUS_ARRAY status;
        m_api->detachDatabase(status, &m_db);
    }
}

QString FbConnection::attachString() const
{
    const QString server = m_params.value(QStringLiteral("Server"));
    const QString database = m_params.value(QStringLiteral("Database"));
    return server.isEmpty() ? database : server + u':' + database;
}

const FbClientApi& FbConnection::api() const
{
    if (!m_api)
        throw Failure(fbFailureTag + QStringLiteral("The connection is not open"));
    return *m_api;
}

void FbConnection::setConnected(bool value)
{
    if (value && !connected())
        connect();
    else if (!value && connected())
        disconnect();
}

void FbConnection::abandon() noexcept
{
    m_transaction.rollback();
    if (!connected())
        return;
    ISC_STATUS_ARRAY status;
    m_api->detachDatabase(status, &m_db); // fails on a lost connection, and frees what it can
    m_db = 0;
}

void FbConnection::connect()
{
    if (LoginPrompt)
        throw Failure(fbFailureTag + QStringLiteral("No login dialog is available; switch the login prompt off"));
    const QString driverId = m_params.value(QStringLiteral("DriverID"));
    if (driverId.compare(fbDriverId, Qt::CaseInsensitive) != 0)
        throw Failure(fbFailureTag + QStringLiteral("The driver \"%1\" is not Firebird's (%2)").arg(driverId, fbDriverId));
    // The library may differ from one opening to the next; each file is loaded once.
    m_api = &FbClientApi::load(m_driverLink.VendorLib);

    QByteArray dpb(1, char(isc_dpb_version1));
    appendDpbText(dpb, char(isc_dpb_user_name), m_params.value(QStringLiteral("User_Name")));
    if (m_params.contains(QStringLiteral("Password")))
        appendDpbText(dpb, char(isc_dpb_password), m_params.value(QStringLiteral("Password")));
    appendLongProgramPath(dpb);

    const QByteArray path = attachString().toLocal8Bit();
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    m_api->attachDatabase(status, short(path.size()), path.constData(), &db, short(dpb.size()), dpb.constData());
    checkStatus(*m_api, status);
    m_db = db;
    ++m_attachments;
}

void FbConnection::disconnect()
{
    ISC_STATUS_ARRAY status;
    m_api->detachDatabase(status, &m_db);
    checkStatus(*m_api, status);
    m_db = 0;
}

void FbConnection::executeImmediate(FbTransaction& transaction, const QString& sql, unsigned short dialect)
{
    const QByteArray text = sql.toLocal8Bit();
    ISC_STATUS_ARRAY status;
    api().executeImmediate(status, &m_db, transaction.handle(), 0, text.constData(), dialect, nullptr);
    checkStatus(api(), status);
}

std::vector<std::optional<qint64>> FbConnection::executeForRow(FbTransaction& transaction, const QString& sql,
                                                               short columns)
{
    std::vector<char> descriptor(XSQLDA_LENGTH(columns), 0);
    auto* row = reinterpret_cast<XSQLDA*>(descriptor.data());
    row->version = SQLDA_VERSION1;
    row->sqln = row->sqld = columns;
    std::vector<ISC_INT64> values(size_t(columns), 0);
    std::vector<short> nulls(size_t(columns), 0);
    for (short i = 0; i < columns; ++i) {
        XSQLVAR& var = row->sqlvar[i];
        var.sqltype = SQL_INT64 + 1; // the engine converts each value to it, and says which are null
        var.sqllen = sizeof(ISC_INT64);
        var.sqldata = reinterpret_cast<char*>(&values[size_t(i)]);
        var.sqlind = &nulls[size_t(i)];
    }
    const QByteArray text = sql.toLocal8Bit();
    ISC_STATUS_ARRAY status;
    api().executeImmediateWithRow(status, &m_db, transaction.handle(), 0, text.constData(), fbSqlDialect, nullptr, row);
    checkStatus(api(), status);
    std::vector<std::optional<qint64>> result;
    for (short i = 0; i < columns; ++i)
        result.push_back(nulls[size_t(i)] < 0 ? std::nullopt : std::optional<qint64>(values[size_t(i)]));
    return result;
}

void FbConnection::ExecSQL(const QString& sql)
{
    m_transaction.autoCommitted([&] { executeImmediate(m_transaction, sql); });
}
