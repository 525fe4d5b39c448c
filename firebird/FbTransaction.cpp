#include "FbTransaction.h"

#include "FbConnection.h"

namespace {
// Read-write, no lock waiting, the server's default isolation.
const char transactionParameters[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_nowait};
} // namespace

void FbTransaction::start()
{
    const FbClientApi& api = m_connection.api();
    ISC_STATUS_ARRAY status;
    isc_tr_handle handle = 0;
    api.startTransaction(status, &handle, 1, m_connection.handle(), short(sizeof transactionParameters),
                         transactionParameters);
    checkStatus(api, status);
    m_handle = handle;
}

void FbTransaction::commit()
{
    const FbClientApi& api = m_connection.api();
    ISC_STATUS_ARRAY status;
    api.commitTransaction(status, &m_handle);
    checkStatus(api, status);
    m_handle = 0;
}

void FbTransaction::rollback() noexcept
{
    if (!active())
        return;
    ISC_STATUS_ARRAY status;
    m_connection.api().rollbackTransaction(status, &m_handle);
    // A transaction whose connection is gone ended with it.
    m_handle = 0;
}
