/*
 * Starts the program in one function: application, style, message boxes, then the main window,
 * centred and shown.
 */
#include "QtMessageBoxes.h"
#include "StyleManager.h"
#include "uTallowmark.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char* argv[])
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // Qt 5 heeds these two only when they are set before the application object exists.
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
#endif
    QApplication application(argc, argv);
    StyleManager::applyStyle(application, QStringLiteral("Iceberg Classico"));
    // Declared before the form, which keeps a reference to it, and so destroyed after it.
    QtMessageBoxes boxes(QStringLiteral("Tallowmark"));

    // Firebird's own client tools take the administrator password from here too.
    TMainForm MainForm({programFolder(), qEnvironmentVariable("ISC_PASSWORD")}, boxes);
    MainForm.move(MainForm.screen()->availableGeometry().center() - MainForm.rect().center());
    MainForm.show();
    application.exec();
    return 0;
}
