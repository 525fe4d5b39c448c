#include "ToolWindowCaption.h"

#include <QWidget>

#include <windows.h>

void useToolWindowCaption(QWidget& window)
{
    // Set on the native window before it is first shown, so the taskbar sees
    // WS_EX_APPWINDOW from the start; Qt keeps extended styles it did not set.
    const auto handle = reinterpret_cast<HWND>(window.winId());
    const LONG_PTR style = GetWindowLongPtrW(handle, GWL_EXSTYLE);
    SetWindowLongPtrW(handle, GWL_EXSTYLE, style | WS_EX_TOOLWINDOW | WS_EX_APPWINDOW);
    SetWindowPos(handle, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
