/*
 * Runs a command-line tool for the tests, feeds it input and collects its exit code and both
 * output streams, waiting up to two minutes. The Windows build exchanges everything through files
 * in a scratch folder, where the code file appears last and tells that the results are ready.
 * Elsewhere QProcess pipes do this.
 */
#include "HostProcess.h"

#ifdef _WIN32
#include "HostPath.h"
#include "TempFolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <windows.h>

namespace {
// Under Wine the handle of a Unix child can signal before the child is done,
// so a small shell wrapper runs the tool and writes its exit code last.
const QByteArray wrapper = "program=$1; folder=$2; shift 2\n"
                           "\"$program\" \"$@\" <\"$folder/in\" >\"$folder/out\" 2>\"$folder/err\"\n"
                           "echo $? >\"$folder/code.part\" && mv \"$folder/code.part\" \"$folder/code\"\n";

// An empty argument is quoted too, or it would vanish and the next take its place.
QString quoted(const QString& argument)
{
    return argument.isEmpty() || argument.contains(u' ') ? u'"' + argument + u'"' : argument;
}
} // namespace

HostRun runHostProgram(const QString& program, const QStringList& arguments, const QByteArray& input)
{
    TempFolder folder;
    folder.write(QStringLiteral("in"), input);
    const QString script = folder.write(QStringLiteral("run.sh"), wrapper);
    // In the script, $1 is the program and $2 the folder; the rest go to the tool. The folder
    // loses its trailing slash because the script adds one, as in $folder/in.
    QStringList parts{QStringLiteral("Z:\\bin\\sh"), hostPath(script), hostPath(program),
                      hostPath(folder.path()).chopped(1)};
    for (const QString& argument : arguments)
        parts << argument;
    for (QString& part : parts)
        part = quoted(part);
    // CreateProcessW may write into its command line, so the buffer must be modifiable.
    std::wstring commandLine = parts.join(u' ').toStdWString();

    HostRun run;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return run;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    const QString code = folder.path() + QStringLiteral("code");
    QElapsedTimer waited;
    waited.start();
    // The script renames code.part to code, so once this name exists the number in it is complete.
    while (!QFile::exists(code) && waited.elapsed() < 120000)
        QThread::msleep(10);
    // A tool that has not finished in time gives -1.
    run.exitCode = QFile::exists(code) ? TempFolder::read(code).trimmed().toInt() : -1;
    run.output = QString::fromLocal8Bit(TempFolder::read(folder.path() + QStringLiteral("out")));
    run.errors = QString::fromLocal8Bit(TempFolder::read(folder.path() + QStringLiteral("err")));
    return run;
}
#else
#include <QProcess>

HostRun runHostProgram(const QString& program, const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    process.start(program, arguments);
    process.write(input);
    // Ends the tool's input after the pending bytes are sent; a tool reading to the end would
    // otherwise keep waiting.
    process.closeWriteChannel();
    process.waitForFinished(120000);
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}
#endif
