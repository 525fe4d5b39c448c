/*
 * Runs the program; the window, declared after the application, is destroyed before it.
 */
#include "Startup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    prepareApplication();
    QApplication application(argc, argv);
    const RunningProgram program = startProgram(application);
    application.exec();
    return 0;
}
