// The floor: the least a Qt Widgets program does to show a window.
#include "WaitUntilShown.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(462, 297);
    window.show();
    return waitUntilShown(window);
}
