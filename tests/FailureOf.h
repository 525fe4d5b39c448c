#pragma once

#include "platform/Failure.h"

#include <gtest/gtest.h>

// The failure a call raises; a call that raises none fails the test.
template <typename Call>
Failure failureOf(Call&& call)
{
    try {
        call();
    } catch (const Failure& failure) {
        return failure;
    }
    ADD_FAILURE() << "the call raised no failure";
    return Failure(QString());
}
