// The program's own start, from launch until its window is on the screen.
#include "WaitUntilShown.h"
#include "app/Startup.h"
#include "app/uTallowmark.h"

int main(int argc, char* argv[])
{
    prepareApplication();
    QApplication application(argc, argv);
    const RunningProgram program = startProgram(application);
    return waitUntilShown(*program.mainForm);
}
