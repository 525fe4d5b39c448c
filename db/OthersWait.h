#pragma once

// How long an install waits for another transaction or copy to finish before
// it gives up: five seconds (why five: update/install/FeeTablesReservation.cpp and
// InstallerCopies.cpp). TALLOWMARK_OTHERS_WAIT_SECONDS, a whole number from 1 to 4,
// shortens it; the tests set it, as their holders never let go and waiting
// them out would prove nothing more. Anything else leaves the five seconds.
int othersWaitSeconds();
