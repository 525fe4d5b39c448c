#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QChar pathSeparator()
{
    return QDir::separator();
}

QString programFolder()
{
    // applicationFilePath() asks the OS for the executable's own path
    // (/proc/self/exe, GetModuleFileNameW), not argv[0] or the working folder.
    const QString exe = QCoreApplication::applicationFilePath();
    return withTrailingSeparator(QDir::toNativeSeparators(QFileInfo(exe).absolutePath()));
}

QString withTrailingSeparator(const QString& path)
{
    return path.endsWith(pathSeparator()) ? path : path + pathSeparator();
}
