#pragma once

#include <QString>

// The platform's own separator: the one that ends a folder path.
QChar pathSeparator();

// The folder of the running executable, ending in pathSeparator(). Never the
// current directory: practices start the program from shortcuts anywhere.
QString programFolder();

// The path with pathSeparator() appended unless it already ends in one.
QString withTrailingSeparator(const QString& path);
