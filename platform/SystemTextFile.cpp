#include "SystemTextFile.h"

QString cannotCreateFileMessage(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason);
}

QString streamWriteErrorMessage(const QString& reason)
{
    const QString text = QStringLiteral("Stream write error");
    return reason.isEmpty() ? text : text + QStringLiteral(": ") + reason;
}
