#pragma once

#include <QString>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

// A TCP relay on a free loopback port in front of a Firebird server, through
// which a connection can be cut at one request, as a dropped network link
// cuts it: before the server has the request, or after the server has
// answered it, the answer lost. Linux sockets: test equipment.
class LinkRelay {
public:
    enum class Cut { BeforeTheServer, AfterTheAnswer };

    explicit LinkRelay(int serverPort);
    ~LinkRelay();
    LinkRelay(const LinkRelay&) = delete;
    LinkRelay& operator=(const LinkRelay&) = delete;

    QString address() const { return QStringLiteral("127.0.0.1/%1").arg(m_port); } // as a connection's Server

    // The next request any client sends is cut; with refuseAfter, every
    // connection made after the cut is closed at once, as to a server out of reach.
    void cutNextRequest(Cut cut, bool refuseAfter);
    bool cutDone() const { return m_cutDone; }

private:
    void accepting();
    void relay(int client);
    bool cutHere(int client, int server, const char* request, long length);
    void awaitAnswer(int client, int server);
    void closeBoth(int client, int server);

    int m_serverPort;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_armed{false};
    std::atomic<bool> m_cutDone{false};
    std::atomic<bool> m_refusing{false};
    Cut m_cut = Cut::BeforeTheServer;
    bool m_refuseAfter = false;
    std::mutex m_mutex;
    std::set<int> m_open; // sockets to shut down when the relay goes
    std::vector<std::thread> m_threads;
    std::thread m_acceptor;
};
