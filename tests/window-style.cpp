// Test equipment: prints the extended window style of the top-level window
// with the given caption, as Windows itself holds it.
#include <cstdio>
#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
    HWND window = argc > 1 ? FindWindowW(nullptr, argv[1]) : nullptr;
    if (!window)
        return 1;
    printf("0x%08llx\n", static_cast<unsigned long long>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
    return 0;
}
