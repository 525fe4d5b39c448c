/*
 * Takes the variable's number only from 1 to 4; 0, 9 or plain text gives 5.
 */
#include "OthersWait.h"

#include <QtGlobal>

int othersWaitSeconds()
{
    constexpr int full = 5;
    bool isNumber = false;
    const int shortened = qEnvironmentVariableIntValue("TALLOWMARK_OTHERS_WAIT_SECONDS", &isNumber);
    return isNumber && shortened >= 1 && shortened < full ? shortened : full;
}
