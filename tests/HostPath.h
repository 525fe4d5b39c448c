#pragma once

#include <QString>

// A path as the Linux tools beside the tests (isql-fb, the fixture scripts)
// see it: under Wine a path on drive Z: names a Unix file; elsewhere it is itself.
QString hostPath(const QString& path);
