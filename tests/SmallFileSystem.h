/*
 * Mounts a tmpfs of a set size on a scratch folder, so that a test can meet a truly full disk. A
 * refused mount is no error here: the caller asks mounted() before fill() and can skip with
 * skipReason(). The destructor undoes a mount that succeeded.
 */
#pragma once

#include "TempFolder.h"

#include <QFile>
#include <QProcess>
#include <string>

// A small file system of the test's own (64 KiB unless told), mounted while it lives (needs root).
class SmallFileSystem {
public:
    explicit SmallFileSystem(qint64 bytes = 64 * 1024) : m_path(m_folder.mkdir(QStringLiteral("small")))
    {
        QProcess mount;
        mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                              QStringLiteral("size=%1").arg(bytes), QStringLiteral("tmpfs"), m_path});
        m_mounted = mount.waitForFinished(10000) && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
        if (!m_mounted)
            m_refusal = QString::fromLocal8Bit(mount.readAllStandardError()) + mount.errorString();
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_path});
    }

    bool mounted() const { return m_mounted; }
    std::string skipReason() const { return "cannot mount a small tmpfs here: " + m_refusal.toStdString(); }
    const QString& path() const { return m_path; }

    // Takes every byte that is left.
    void fill() const
    {
        QFile filler(m_path + QStringLiteral("filler"));
        filler.open(QIODevice::WriteOnly);
        // flush() pushes each block past QFile's buffer, so a full disk ends the loop.
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }

private:
    // Declared before m_path, whose initialiser uses it; its folder goes after ~SmallFileSystem()
    // has unmounted.
    TempFolder m_folder;
    QString m_path;
    bool m_mounted = false;
    QString m_refusal;
};
