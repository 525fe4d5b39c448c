#include "SystemTextFile.h"

#include <QLockFile>
#include <QRandomGenerator>

namespace {
// A copy replacing a file holds its turn for one write and flush of some tens
// of kilobytes: milliseconds on a local disk, well under a second on a share.
// A turn held longer belongs to a copy that is stuck or gone, so after this
// wait the turn is taken over: the target's own refusal of a file in use still
// stands guard, and a copy that is really stuck then makes it fail, naming it.
constexpr int otherCopysTurnMs = 5000;
} // namespace

void replaceFileWhole(const QString& path, const QByteArray& bytes)
{
    // Only copies of this program take this lock: once it is this copy's, a
    // file in use is held by another program. A lock that cannot be made at
    // all (a read-only or full folder) leaves the replacement to fail or
    // succeed on its own.
    QLockFile turn(path + QStringLiteral(".lock"));
    turn.setStaleLockTime(otherCopysTurnMs);
    turn.tryLock(otherCopysTurnMs);
    replaceFileWholeNow(path, bytes);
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
    return path + QStringLiteral(".%1.tmp").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}
