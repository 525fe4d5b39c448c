#include "SharedLibrary.h"

#include "WindowsError.h"

#include <windows.h>

namespace {
void* check(HMODULE module, const QString& file)
{
    if (!module)
        throw LibraryLoadError{file, windowsErrorText(GetLastError())};
    return module;
}
} // namespace

SharedLibrary SharedLibrary::loadFile(const QString& path)
{
    // The altered search path finds the client's own DLLs beside it.
    return SharedLibrary(check(LoadLibraryExW(reinterpret_cast<const wchar_t*>(path.utf16()), nullptr,
                                              LOAD_WITH_ALTERED_SEARCH_PATH),
                               path),
                         path);
}

SharedLibrary SharedLibrary::loadByName(const QString& name)
{
    // The default safe search: application folder and system folders, never the
    // current directory, so a planted DLL there is not picked up.
    const auto* file = reinterpret_cast<const wchar_t*>(name.utf16());
    HMODULE module = LoadLibraryExW(file, nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    if (!module && GetLastError() == ERROR_INVALID_PARAMETER) {
        // Older Windows without that flag: take the current directory out of the search instead.
        SetDllDirectoryW(L"");
        module = LoadLibraryW(file);
    }
    return SharedLibrary(check(module, name), name);
}

void* SharedLibrary::symbol(const char* name) const
{
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(m_handle), name));
}

const ClientLibraryNames& clientLibraryNames()
{
    static const ClientLibraryNames names{QStringLiteral("fbembed.dll"), QStringLiteral("fbclient.dll"),
                                          {QStringLiteral("fbclient.dll"), QStringLiteral("fbembed.dll")}};
    return names;
}
