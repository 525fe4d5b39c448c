#include "update/install/FailureAdvice.h"

#include "firebird/FatalFailures.h"
#include "firebird/FbClientApi.h"
#include "platform/Failure.h"
#include "update/texts/ScreenTexts.h"

#include <algorithm>
#include <ibase.h>
#include <initializer_list>

FailureAdvice FailureAdvice::of(const Failure& failure, bool passwordTyped)
{
    const auto oneOf = [&failure](std::initializer_list<ISC_STATUS> codes) {
        return std::any_of(codes.begin(), codes.end(), [&failure](ISC_STATUS code) { return failure.hasCode(int(code)); });
    };
    // The driver's own failures (no client library, or one it cannot use) carry
    // its tag but no code; the program's refusals carry neither, and say what to do.
    if (failure.errorCode() == 0)
        return {failure.message().startsWith(fbFailureTag), QString()};
    if (failure.hasCode(isc_login) && !passwordTyped)
        return {true, QString()};
    if (oneOf({isc_lock_conflict, isc_lock_timeout, isc_deadlock}))
        return {}; // the reason names who holds the tables, and says to try again
    if (oneOf({isc_read_only_database}))
        return {false, ScreenTexts::readOnlyAdvice};
    if (oneOf({isc_shutdown, isc_shutinprog, isc_att_shutdown}))
        return {false, ScreenTexts::shutDownAdvice};
    if (losesTheConnection(failure))
        return {false, ScreenTexts::unreachableAdvice};
    if (oneOf({isc_io_error, isc_bad_db_format}))
        return {false, ScreenTexts::databaseFileAdvice};
    return {false, ScreenTexts::tryLaterAdvice};
}
