#pragma once

#include <QCursor>

// The wait cursor shown while the script runs: an hourglass with the letters SQL.
QCursor sqlWaitCursor();
