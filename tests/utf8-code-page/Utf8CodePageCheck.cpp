// The script copy on a Windows whose ANSI code page is UTF-8: the bytes EF BB BF
// first, then the script itself. A program of its own, since the code page is
// fixed per process by its manifest.
#include "Edition.h"
#include "update/schedule/FeeScheduleScript.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <windows.h>

int main()
{
    if (GetACP() != CP_UTF8) {
        std::printf("FAILED: the code page is %u, not UTF-8\n", GetACP());
        return 1;
    }
    QTemporaryDir folder;
    const QString sqlDir = QDir::toNativeSeparators(folder.path()) + u'\\';
    const QString text = FeeSchedule::scriptLines().join(QStringLiteral("\r\n"));
    FeeSchedule::writeScriptCopy(sqlDir, text);
    QFile copy(sqlDir + Edition::scriptCopy);
    copy.open(QIODevice::ReadOnly);
    if (copy.readAll() != "\xEF\xBB\xBF" + text.toUtf8()) {
        std::printf("FAILED: the copy is not the mark and the script in UTF-8\n");
        return 1;
    }
    std::printf("passed\n");
    return 0;
}
