/*
 * Carries out the transaction's life through the client library: each call fills a status array,
 * which checkStatus() turns into an exception on failure. A non-zero m_handle is what active()
 * reports, so start() stores it after the check has passed and commit() clears it after the same
 * check. A failed commit thus leaves the transaction active, for its guard or destructor to roll
 * back.
 */
#include "FbTransaction.h"

#include "FbConnection.h"

void FbTransaction::start(const QByteArray& parameters)
{
    const FbClientApi& api = m_connection.api();
    ISC_STATUS_ARRAY status;
    isc_tr_handle handle = 0;
    api.startTransaction(status, &handle, 1, m_connection.handle(), short(parameters.size()), parameters.constData());
    checkStatus(api, status);
    m_handle = handle;
}

void FbTransaction::startReserving(const QStringList& tables, int lockWaitSeconds)
{
    QByteArray parameters;
    for (const char item : {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait})
        parameters.append(item);
    // The wait travels as one length byte and one value byte, hence the limit of 255 seconds.
    parameters.append(char(isc_tpb_lock_timeout)).append(char(1)).append(char(lockWaitSeconds));
    for (const QString& table : tables) {
        const QByteArray name = table.toLocal8Bit();
        parameters.append(char(isc_tpb_lock_write));
        // One byte of length precedes the name: KUNDE gives lock-write, 5, its five letters,
        // protected.
        parameters.append(char(name.size()));
        parameters.append(name);
        parameters.append(char(isc_tpb_protected));
    }
    start(parameters);
}

void FbTransaction::commit()
{
    if (BeforeCommit)
        BeforeCommit();
    const FbClientApi& api = m_connection.api();
    ISC_STATUS_ARRAY status;
    api.commitTransaction(status, &m_handle);
    checkStatus(api, status);
    m_handle = 0;
}

void FbTransaction::commitRetaining()
{
    const FbClientApi& api = m_connection.api();
    ISC_STATUS_ARRAY status;
    api.commitRetaining(status, &m_handle);
    checkStatus(api, status);
}

void FbTransaction::rollback() noexcept
{
    if (!active())
        return;
    // The status is left unread, as nothing may be thrown here.
    ISC_STATUS_ARRAY status;
    m_connection.api().rollbackTransaction(status, &m_handle);
    // A transaction whose connection is gone ended with it.
    m_handle = 0;
}

void FbTransaction::checkAlive()
{
    const FbClientApi& api = m_connection.api();
    // The id itself is not used; what counts is whether the server can still answer for this
    // transaction.
    const char items[] = {isc_info_tra_id};
    char answer[32];
    ISC_STATUS_ARRAY status;
    api.transactionInfo(status, &m_handle, short(sizeof items), items, short(sizeof answer), answer);
    checkStatus(api, status);
}
