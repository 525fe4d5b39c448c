#pragma once

#include <memory>

class QApplication;
class TMainForm;
class QtMessageBoxes;

// The program's start: style, title, message boxes, and the main window,
// created, centred in the work area and shown.
struct RunningProgram {
    std::unique_ptr<QtMessageBoxes> boxes;
    std::unique_ptr<TMainForm> mainForm;

    RunningProgram();
    RunningProgram(RunningProgram&&) noexcept;
    ~RunningProgram();
};

// Qt settings that must precede the application object.
void prepareApplication();
RunningProgram startProgram(QApplication& application);
