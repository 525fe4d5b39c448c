#pragma once

#include <QMap>
#include <QString>

class QApplication;

// Styles are style sheets compiled in under ":/styles/", each naming itself in
// its first line: "/* Style: <name> */".
namespace StyleManager {
// Registered styles by the names stored inside them.
QMap<QString, QString> registeredStyles();
// The style sheet whose name matches, ignoring letter case; empty when none.
QString findStyleSheet(const QString& name);
// Applies the style to every window of the program; when there is no such
// style, says so in an error dialog and leaves the system's own look.
void applyStyle(QApplication& application, const QString& name);
} // namespace StyleManager
