#include "Startup.h"

#include "QtMessageBoxes.h"
#include "StyleManager.h"
#include "WindowFont.h"
#include "uTallowmark.h"
#include "platform/ProgramFolder.h"
#include "update/texts/ScreenTexts.h"

#include <QAccessible>
#include <QApplication>
#include <QScreen>

RunningProgram::RunningProgram() = default;
RunningProgram::RunningProgram(RunningProgram&&) noexcept = default;
RunningProgram::~RunningProgram() = default;

void prepareApplication()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    // Qt 5 rounds the scale to a whole factor: 125 % would be drawn at 100 %
    // and 150 % at 200 %. The window follows the monitor's exact scale, as Qt 6 does.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
#endif
    // What has no font of its own takes the window's face: on Windows that is
    // what Qt 5 gives anyway ("MS Shell Dlg 2" at 8 pt, which is Tahoma at 11
    // pixels), and the password box, which lays out its empty text in the
    // default before it takes the window's font, then loads no other face.
    // Set before the application object exists, it leaves the desktop's fonts
    // for particular controls in place: message boxes keep the system's.
    QApplication::setFont(windowFont());
}

RunningProgram startProgram(QApplication& application)
{
    // The accessibility bridge starts with the first control's text and looks
    // for the desktop's session bus. Where none runs, D-Bus forks to launch one,
    // and a fork costs in proportion to the memory the program holds by then:
    // started here, it forks before the style and the fonts are loaded.
    QAccessible::isActive();
    StyleManager::applyStyle(application, QStringLiteral("Iceberg Classico"));
    provideWindowFace();
    RunningProgram program;
    program.boxes = std::make_unique<QtMessageBoxes>(ScreenTexts::boxCaption);
    // Firebird's own client tools take the administrator password from here too.
    program.mainForm = std::make_unique<TMainForm>(
        MainFormContext{programFolder(), qEnvironmentVariable("ISC_PASSWORD")}, *program.boxes);
    TMainForm& form = *program.mainForm;
    form.move(form.screen()->availableGeometry().center() - form.rect().center());
    form.show();
    return program;
}
