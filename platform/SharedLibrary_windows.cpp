#include "SharedLibrary.h"

#include "Bitness.h"
#include "ProgramFolder.h"
#include "WindowsError.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <array>
#include <windows.h>

namespace {
// The bitness a Windows image is built for, from the Machine field of its file
// header; 0 when the file cannot be read or is no 32- or 64-bit x86 image.
int imageBits(const QString& path)
{
    constexpr qint64 dosHeaderSize = 64;
    constexpr qint64 peOffsetField = 0x3c;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray dosHeader = file.read(dosHeaderSize);
    if (dosHeader.size() < dosHeaderSize || !dosHeader.startsWith("MZ"))
        return 0;
    if (!file.seek(qFromLittleEndian<quint32>(dosHeader.constData() + peOffsetField)))
        return 0;
    const QByteArray peHeader = file.read(6); // "PE\0\0", then the Machine field
    if (peHeader.size() < 6 || peHeader.left(4) != QByteArray("PE\0\0", 4))
        return 0;
    switch (qFromLittleEndian<quint16>(peHeader.constData() + 4)) {
    case IMAGE_FILE_MACHINE_I386:
        return 32;
    case IMAGE_FILE_MACHINE_AMD64:
        return 64;
    default:
        return 0;
    }
}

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

// A library of the other bitness is named as such, with the program that loads
// it; any other failure carries the system's own text. A file looked for by
// name is named where the search met it.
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
