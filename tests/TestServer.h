#pragma once

#include <QString>
#include <QTemporaryDir>

// A Firebird server of the test's own on a free loopback port, started by
// scripts/firebird-server, for a test that must kill its server without
// breaking the shared one.
class TestServer {
public:
    TestServer();
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    bool running() const { return m_running; }
    QString address() const { return m_address; } // "127.0.0.1/<port>"
    QString password() const { return m_password; }

    // Ends the server at once, as a crash or a pulled cable would.
    void kill();

private:
    QTemporaryDir m_root;
    QString m_address;
    QString m_password;
    bool m_running = false;
};
