#pragma once

#include <QString>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

// A file another program has open for writing, as the practice's tools hold
// one: unshared on Windows, under an exclusive lock elsewhere.
class HeldFile {
public:
    explicit HeldFile(const QString& path)
    {
#ifdef _WIN32
        m_handle = CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), GENERIC_READ | GENERIC_WRITE, 0,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
#else
        m_fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_CLOEXEC);
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
#endif
    }
    ~HeldFile()
    {
#ifdef _WIN32
        if (held())
            CloseHandle(m_handle);
#else
        if (held())
            ::close(m_fd);
#endif
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

#ifdef _WIN32
    bool held() const { return m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle;
#else
    bool held() const { return m_fd >= 0; }

private:
    int m_fd;
#endif
};
