#include "ToolWindowCaption.h"

void useToolWindowCaption(QWidget& /*window*/)
{
    // X11 and Wayland window managers draw no small caption: a tool window
    // would lose its taskbar entry, which the program must keep.
}
