/*
 * Starts a Firebird server through a script, on a port found free and under a random password, and
 * stops it through the same script. The server's folder lies in m_root, so start, stop and kill()
 * find the same server by one path. m_running records whether the start succeeded, and kill()
 * clears it.
 */
#include "TestServer.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
const QString script = QStringLiteral(TALLOWMARK_SOURCE_DIR "/scripts/firebird-server");

// A port the system just handed out as free.
int freeLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // sin_port stays 0, which lets the system choose; getsockname then tells the choice.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), length);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

bool runScript(const QStringList& args)
{
    QProcess process;
    process.start(script, args);
    process.waitForFinished(60000);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
} // namespace

TestServer::TestServer()
{
    const int port = freeLoopbackPort();
    m_address = QStringLiteral("127.0.0.1/%1").arg(port);
    m_password = QString::number(QRandomGenerator::global()->generate64(), 16);
    m_running = runScript({QStringLiteral("start"), m_root.path() + QStringLiteral("/server"), QString::number(port),
                           m_password});
}

// Runs after kill() too, so stop must exit with 0 for a dead server or the test fails.
TestServer::~TestServer()
{
    runScript({QStringLiteral("stop"), m_root.path() + QStringLiteral("/server")});
}

void TestServer::kill()
{
    QFile pidFile(m_root.path() + QStringLiteral("/server/server.pid"));
    pidFile.open(QIODevice::ReadOnly);
    const pid_t pid = pid_t(pidFile.readAll().trimmed().toInt());
    // toInt() gives 0 for a missing or unreadable number, and kill(0) would signal the test's own
    // process group.
    ASSERT_GT(pid, 0);
    ::kill(pid, SIGKILL);
    m_running = false;
}
