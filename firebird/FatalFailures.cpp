/*
 * Sorts a Failure by its Firebird codes: one test compares errorCode() alone with the codes that
 * end a transaction, the other asks hasCode() for each code of a lost connection, all of which are
 * also in the first test's list.
 */
#include "FatalFailures.h"

#include "platform/Failure.h"

#include <algorithm>
#include <array>
#include <ibase.h>

bool endsTheTransaction(const Failure& failure)
{
    static constexpr std::array<long, 14> codes = {
        isc_trans_invalid, isc_savepoint_backout_err, isc_bad_trans_handle, isc_bad_db_handle,
        isc_io_error,      isc_io_write_err,          isc_shutdown,         isc_shutinprog,
        isc_att_shutdown,  isc_conn_lost,             isc_network_error,    isc_net_read_err,
        isc_net_write_err, isc_lost_db_connection,
    };
    return std::find(codes.begin(), codes.end(), long(failure.errorCode())) != codes.end();
}

bool losesTheConnection(const Failure& failure)
{
    static constexpr std::array<long, 5> codes = {isc_conn_lost, isc_network_error, isc_net_read_err,
                                                  isc_net_write_err, isc_lost_db_connection};
    return std::any_of(codes.begin(), codes.end(), [&failure](long code) { return failure.hasCode(int(code)); });
}

bool losesTheConnection(const std::exception& e)
{
    // The pointer form of the cast gives null for another type, where a reference cast would
    // throw.
    const auto* failure = dynamic_cast<const Failure*>(&e);
    return failure && losesTheConnection(*failure);
}
