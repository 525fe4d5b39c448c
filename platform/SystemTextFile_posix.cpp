#include "SystemTextFile.h"

#include "Failure.h"
#include "LocaleText.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
QByteArray nativePath(const QString& path)
{
    return path.toLocal8Bit();
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() { if (m_fd >= 0) ::close(m_fd); }
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&&) = delete;
    int get() const { return m_fd; }
    int release() { const int fd = m_fd; m_fd = -1; return fd; }

private:
    int m_fd;
};

// Takes the existing file's lock for as long as the result lives, so a file
// another program holds locked is refused, as the OS refuses a file in use
// elsewhere. Nothing there, or a link there (replaced, not followed): no lock.
FileDescriptor lockExisting(const QString& path)
{
    FileDescriptor existing(::open(nativePath(path).constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (existing.get() < 0) {
        if (errno == ENOENT || errno == ELOOP)
            return existing;
        throw Failure(cannotCreateFileMessage(path, errnoText(errno)));
    }
    if (::flock(existing.get(), LOCK_EX | LOCK_NB) != 0)
        throw Failure(cannotCreateFileMessage(path, errnoText(errno)));
    return existing;
}

// A new file beside the target, removed again unless it was moved over it.
class TemporaryFile {
public:
    explicit TemporaryFile(const QString& target) : m_target(target), m_fd(createBeside(target, m_path)) {}
    ~TemporaryFile()
    {
        if (!m_moved)
            ::unlink(m_path.constData());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Writes every byte and flushes them to the disk.
    void write(const QByteArray& bytes)
    {
        const char* data = bytes.constData();
        qsizetype left = bytes.size();
        while (left > 0) {
            const ssize_t written = ::write(m_fd.get(), data, size_t(left));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                throw Failure(streamWriteErrorMessage(m_target, written < 0 ? errnoText(errno) : QString()));
            data += written;
            left -= written;
        }
        if (::fsync(m_fd.get()) != 0 || ::close(m_fd.release()) != 0)
            throw Failure(streamWriteErrorMessage(m_target, errnoText(errno)));
    }

    void moveOver()
    {
        if (::rename(m_path.constData(), nativePath(m_target).constData()) != 0)
            throw Failure(cannotCreateFileMessage(m_target, errnoText(errno)));
        m_moved = true;
    }

private:
    static int createBeside(const QString& target, QByteArray& path)
    {
        int fd = -1;
        do {
            path = nativePath(temporaryPathBeside(target));
            fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        } while (fd < 0 && errno == EEXIST);
        if (fd < 0)
            throw Failure(cannotCreateFileMessage(target, errnoText(errno)));
        return fd;
    }

    QString m_target;
    QByteArray m_path;
    FileDescriptor m_fd;
    bool m_moved = false;
};
} // namespace

QByteArray encodeForSystem(const QString& text)
{
    return text.toLocal8Bit();
}

void replaceFileWholeNow(const QString& path, const QByteArray& bytes)
{
    const FileDescriptor lock = lockExisting(path);
    TemporaryFile temporary(path);
    temporary.write(bytes);
    temporary.moveOver();
}
