#include "SharedLibrary.h"

#include "Bitness.h"
#include "ProgramFolder.h"
#include "WindowsError.h"

#include <QFileInfo>
#include <array>
#include <windows.h>

namespace {
// The file a search by name meets first: in the program's folder, then in the
// system folder; the name itself when neither holds it.
QString fileFoundByName(const QString& name)
{
    std::array<wchar_t, MAX_PATH> systemFolder{};
    const UINT length = GetSystemDirectoryW(systemFolder.data(), UINT(systemFolder.size()));
    for (const QString& folder : {programFolder(), withTrailingSeparator(QString::fromWCharArray(systemFolder.data(),
                                                                                                  int(length)))}) {
        if (QFileInfo(folder + name).isFile())
            return folder + name;
    }
    return name;
}

// The system folder of the other bitness, which the search by name never
// meets: a 64-bit program's is System32, the 32-bit one SysWOW64; a 32-bit
// program on 64-bit Windows reaches the 64-bit one as Sysnative. Empty where
// there is none (32-bit Windows).
QString otherSystemFolder()
{
    std::array<wchar_t, MAX_PATH> folder{};
#ifdef _WIN64
    const UINT length = GetSystemWow64DirectoryW(folder.data(), UINT(folder.size()));
    const QString suffix;
#else
    BOOL wow64 = FALSE;
    if (!IsWow64Process(GetCurrentProcess(), &wow64) || !wow64)
        return QString();
    const UINT length = GetWindowsDirectoryW(folder.data(), UINT(folder.size()));
    const QString suffix = QStringLiteral("Sysnative\\");
#endif
    if (length == 0 || length >= folder.size())
        return QString();
    return withTrailingSeparator(QString::fromWCharArray(folder.data(), int(length))) + suffix;
}

// A library of the other bitness is named as such, with the program that loads
// it: where the search met it, or where a search by name found none but the
// other bitness's system folder holds one. Any other failure carries the
// system's own text.
enum class Lookup { File, Name };
void* check(HMODULE module, const QString& file, Lookup lookup)
{
    if (module)
        return module;
    const DWORD error = GetLastError();
    if (error == ERROR_BAD_EXE_FORMAT) {
        const QString path = lookup == Lookup::Name ? fileFoundByName(file) : file;
        const int bits = imageBits(path);
        if (bits != 0 && bits != programBits)
            throw LibraryLoadError{path, otherBitnessReason(bits)};
    }
    if (error == ERROR_MOD_NOT_FOUND && lookup == Lookup::Name) {
        const QString other = otherBitnessLibraryIn({otherSystemFolder()}, file);
        if (!other.isEmpty())
            throw LibraryLoadError{other, otherBitnessReason(imageBits(other))};
    }
    throw LibraryLoadError{file, windowsErrorText(error)};
}
} // namespace

SharedLibrary SharedLibrary::loadFile(const QString& path)
{
    // The altered search path finds the client's own DLLs beside it.
    return SharedLibrary(check(LoadLibraryExW(reinterpret_cast<const wchar_t*>(path.utf16()), nullptr,
                                              LOAD_WITH_ALTERED_SEARCH_PATH),
                               path, Lookup::File),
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
    return SharedLibrary(check(module, name, Lookup::Name), name);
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
