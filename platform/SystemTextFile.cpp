#include "SystemTextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {
// A copy replacing a file holds its turn for one write and flush of some tens
// of kilobytes: milliseconds on a local disk, well under a second on a share.
// A turn held longer belongs to a copy that is stuck or gone, so after this
// wait the turn is taken over: the target's own refusal of a file in use still
// stands guard, and a copy that is really stuck then makes it fail, naming it.
constexpr int otherCopysTurnMs = 5000;

// Copies take turns at a file by this lock beside it.
QString turnPath(const QString& path)
{
    return path + QStringLiteral(".lock");
}

// A temporary file's name: the target's, a random number in 8 hex digits, ".tmp".
constexpr int temporaryDigits = 8;
const QString temporarySuffix = QStringLiteral(".tmp");
} // namespace

void replaceFileWhole(const QString& path, const QByteArray& bytes)
{
    // Only copies of this program take this lock: once it is this copy's, a
    // file in use is held by another program. A lock that cannot be made at
    // all (a read-only or full folder) leaves the replacement to fail or
    // succeed on its own.
    QLockFile turn(turnPath(path));
    turn.setStaleLockTime(otherCopysTurnMs);
    turn.tryLock(otherCopysTurnMs);
    replaceFileWholeNow(path, bytes);
}

void removeLeftoverTemporaryFiles(const QString& path) noexcept
{
    QLockFile turn(turnPath(path));
    turn.setStaleLockTime(otherCopysTurnMs);
    if (!turn.tryLock(0))
        return;
    const QFileInfo target(path);
    const QRegularExpression temporaryName(QStringLiteral("^%1\\.[0-9a-f]{%2}%3$")
                                               .arg(QRegularExpression::escape(target.fileName()))
                                               .arg(temporaryDigits)
                                               .arg(QRegularExpression::escape(temporarySuffix)));
    const QDir folder = target.absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (temporaryName.match(name).hasMatch())
            QFile::remove(folder.filePath(name));
    }
}

QString cannotCreateFileMessage(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason);
}

QString streamWriteErrorMessage(const QString& path, const QString& reason)
{
    const QString text = QStringLiteral("Stream write error in file \"%1\"").arg(path);
    return reason.isEmpty() ? text : text + QStringLiteral(": ") + reason;
}

QString temporaryPathBeside(const QString& path)
{
    return path + u'.' + QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), temporaryDigits, 16, QLatin1Char('0'))
           + temporarySuffix;
}
