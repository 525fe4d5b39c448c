#include "SystemTextFile.h"

#include "Failure.h"
#include "WindowsError.h"

#include <windows.h>

namespace {
const wchar_t* wide(const QString& path)
{
    return reinterpret_cast<const wchar_t*>(path.utf16());
}

class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : m_handle(handle) {}
    ~FileHandle() { close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool valid() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return m_handle; }
    bool close()
    {
        const bool closed = !valid() || CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE m_handle;
};

// Opening the existing file without sharing fails while another program has it
// open, as creating it in place did. A link at the name is opened itself, not
// its target, since the move replaces the link.
void checkNotInUse(const QString& path)
{
    const FileHandle existing(CreateFileW(wide(path), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                          FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    const DWORD error = GetLastError();
    if (!existing.valid() && error != ERROR_FILE_NOT_FOUND)
        throw Failure(cannotCreateFileMessage(path, windowsErrorText(error)));
}

// A new file beside the target, held unshared while written, and deleted again
// unless it was moved over the target.
class TemporaryFile {
public:
    explicit TemporaryFile(const QString& target) : m_target(target), m_file(createBeside(target, m_path)) {}
    ~TemporaryFile()
    {
        m_file.close();
        if (!m_moved)
            DeleteFileW(wide(m_path));
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Writes every byte and flushes them to the disk.
    void write(const QByteArray& bytes)
    {
        DWORD written = 0;
        const BOOL ok = WriteFile(m_file.get(), bytes.constData(), DWORD(bytes.size()), &written, nullptr);
        if (!ok || written != DWORD(bytes.size()))
            throw Failure(streamWriteErrorMessage(m_target, ok ? QString() : windowsErrorText(GetLastError())));
        if (!FlushFileBuffers(m_file.get()) || !m_file.close())
            throw Failure(streamWriteErrorMessage(m_target, windowsErrorText(GetLastError())));
    }

    void moveOver()
    {
        if (!MoveFileExW(wide(m_path), wide(m_target), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            throw Failure(cannotCreateFileMessage(m_target, windowsErrorText(GetLastError())));
        m_moved = true;
    }

private:
    static HANDLE createBeside(const QString& target, QString& path)
    {
        HANDLE file = INVALID_HANDLE_VALUE;
        do {
            path = temporaryPathBeside(target);
            file = CreateFileW(wide(path), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        } while (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS);
        if (file == INVALID_HANDLE_VALUE)
            throw Failure(cannotCreateFileMessage(target, windowsErrorText(GetLastError())));
        return file;
    }

    QString m_target;
    QString m_path;
    FileHandle m_file;
    bool m_moved = false;
};
} // namespace

QByteArray encodeForSystem(const QString& text)
{
    QByteArray bytes = text.toLocal8Bit();
    if (GetACP() == CP_UTF8)
        bytes.prepend("\xEF\xBB\xBF");
    return bytes;
}

void replaceFileWholeNow(const QString& path, const QByteArray& bytes)
{
    checkNotInUse(path);
    TemporaryFile temporary(path);
    temporary.write(bytes);
    temporary.moveOver();
}
