#include "SystemTextFile.h"

#include "Failure.h"
#include "WindowsError.h"

#include <windows.h>

QByteArray encodeForSystem(const QString& text)
{
    QByteArray bytes = text.toLocal8Bit();
    if (GetACP() == CP_UTF8)
        bytes.prepend("\xEF\xBB\xBF");
    return bytes;
}

void writeFileUnshared(const QString& path, const QByteArray& bytes)
{
    // Share mode 0: no other program may open the file while it is written.
    HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw Failure(cannotCreateFileMessage(path, windowsErrorText(GetLastError())));

    DWORD written = 0;
    const BOOL ok = WriteFile(file, bytes.constData(), DWORD(bytes.size()), &written, nullptr);
    const DWORD error = GetLastError();
    CloseHandle(file);
    if (!ok || written != DWORD(bytes.size()))
        throw Failure(streamWriteErrorMessage(ok ? QString() : windowsErrorText(error)));
}
