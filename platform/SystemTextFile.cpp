#include "SystemTextFile.h"

#include <QRandomGenerator>

QString cannotCreateFileMessage(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason);
}

QString streamWriteErrorMessage(const QString& reason)
{
    const QString text = QStringLiteral("Stream write error");
    return reason.isEmpty() ? text : text + QStringLiteral(": ") + reason;
}

QString temporaryPathBeside(const QString& path)
{
    return path + QStringLiteral(".%1.tmp").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}
