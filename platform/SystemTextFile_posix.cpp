#include "SystemTextFile.h"

#include "Failure.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
QString reasonOf(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() { if (m_fd >= 0) ::close(m_fd); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }
    int release() { const int fd = m_fd; m_fd = -1; return fd; }

private:
    int m_fd;
};
} // namespace

QByteArray encodeForSystem(const QString& text)
{
    return text.toLocal8Bit();
}

void writeFileUnshared(const QString& path, const QByteArray& bytes)
{
    const QByteArray nativePath = path.toLocal8Bit();
    // Not O_TRUNC: a file another program holds locked must stay as it is,
    // as it would where the OS refuses to open a file in use.
    FileDescriptor fd(::open(nativePath.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
    if (fd.get() < 0)
        throw Failure(cannotCreateFileMessage(path, reasonOf(errno)));
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 || ::ftruncate(fd.get(), 0) != 0)
        throw Failure(cannotCreateFileMessage(path, reasonOf(errno)));

    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd.get(), data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw Failure(streamWriteErrorMessage(written < 0 ? reasonOf(errno) : QString()));
        data += written;
        left -= written;
    }
    if (::close(fd.release()) != 0)
        throw Failure(streamWriteErrorMessage(reasonOf(errno)));
}
