#pragma once

#include "update/install/InstallOutcome.h"

#include <QString>
#include <string>

// The kind of an outcome, by its name.
std::string kindOf(const InstallOutcome& outcome);
// Every fact of an outcome, printable, but the way back's path (unique to each
// install): what a test compares and shows.
std::string shape(const InstallOutcome& outcome);
// The reason an outcome gives, where its kind has one; else empty.
QString reasonOf(const InstallOutcome& outcome);
// Whether the install wrote its error log.
bool logged(const InstallOutcome& outcome);

// The facts of an outcome of this kind; where it is of another, the test fails on what is thrown.
template <typename Kind>
const Kind& factsOf(const InstallOutcome& outcome)
{
    return std::get<Kind>(outcome.kind);
}

// The way back an install wrote (one installed, or of which it is unknown
// whether it was), else empty.
QString wayBackPathOf(const InstallOutcome& outcome);
// Why the way back could not be written, where the outcome tells; else empty.
QString wayBackFailureOf(const InstallOutcome& outcome);
// How many rows of the practice's the install replaced (or would have), where the outcome tells.
std::optional<int> practiceRowsOf(const InstallOutcome& outcome);
