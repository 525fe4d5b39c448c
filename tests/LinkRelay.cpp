/*
 * Passes bytes between clients on one loopback port and a server on another, with a thread for
 * each connection, until an armed cut closes a link. The acceptor thread takes connections in, and
 * a relay thread pumps both directions with poll. A client's bytes pass through cutHere, which may
 * drop them, or hand them on and swallow the answer. Arming and cutting meet in atomics, while the
 * mutex guards the set of open sockets, which the destructor shuts down to wake blocked threads.
 */
#include "LinkRelay.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    return address;
}

bool sendAll(int fd, const char* data, long length)
{
    while (length > 0) {
        // With MSG_NOSIGNAL a link closed by its peer fails the send, where SIGPIPE would end the
        // test program.
        const long sent = ::send(fd, data, size_t(length), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        length -= sent;
    }
    return true;
}
} // namespace

LinkRelay::LinkRelay(int serverPort) : m_serverPort(serverPort)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length);
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    // Bound to port 0, the socket gets a free port from the kernel; getsockname tells which.
    m_port = ntohs(address.sin_port);
    ::listen(m_listener, 16);
    m_acceptor = std::thread([this] { accepting(); });
}

LinkRelay::~LinkRelay()
{
    ::shutdown(m_listener, SHUT_RDWR);
    // Joined before the relay threads, so that m_threads no longer grows while it is walked below.
    m_acceptor.join();
    {
        // Held just for the shutdowns: the relay threads take this mutex in closeBoth, and could
        // not end if it were kept through the joins.
        const std::lock_guard lock(m_mutex);
        for (const int fd : m_open)
            ::shutdown(fd, SHUT_RDWR);
    }
    for (std::thread& thread : m_threads)
        thread.join();
    ::close(m_listener);
}

void LinkRelay::cutNextRequest(Cut cut, bool refuseAfter)
{
    m_cut = cut;
    m_refuseAfter = refuseAfter;
    // Armed last: a relay thread reads the two settings above after it has seen this flag.
    m_armed = true;
}

void LinkRelay::accepting()
{
    for (;;) {
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            return; // shut down
        if (m_refusing) {
            ::close(client);
            continue;
        }
        const std::lock_guard lock(m_mutex);
        m_open.insert(client);
        m_threads.emplace_back([this, client] { relay(client); });
    }
}

void LinkRelay::relay(int client)
{
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = loopback(m_serverPort);
    {
        const std::lock_guard lock(m_mutex);
        m_open.insert(server);
    }
    if (::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        closeBoth(client, server);
        return;
    }
    pollfd ends[] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
    char buffer[65536];
    for (;;) {
        if (::poll(ends, 2, -1) < 0)
            break;
        if (ends[0].revents != 0) {
            const long length = ::recv(client, buffer, sizeof buffer, 0);
            if (length <= 0 || cutHere(client, server, buffer, length) || !sendAll(server, buffer, length))
                break;
        }
        if (ends[1].revents != 0) {
            const long length = ::recv(server, buffer, sizeof buffer, 0);
            if (length <= 0 || !sendAll(client, buffer, length))
                break;
        }
    }
    closeBoth(client, server);
}

// Cuts the link at this request when the cut is armed; true when it did.
bool LinkRelay::cutHere(int client, int server, const char* request, long length)
{
    bool armed = true;
    // The exchange disarms as it tests, so of several links with requests at once a single one
    // takes the cut.
    if (!m_armed.compare_exchange_strong(armed, false))
        return false;
    if (m_cut == Cut::AfterTheAnswer && sendAll(server, request, length))
        awaitAnswer(client, server);
    // Set before m_cutDone, so that a test which sees the cut done finds the refusing in force.
    m_refusing = m_refuseAfter;
    m_cutDone = true;
    return true;
}

// The server has done the request, and answered: a request the client writes
// in more than one piece (a long statement) is handed on whole first.
void LinkRelay::awaitAnswer(int client, int server)
{
    pollfd ends[] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
    char buffer[65536];
    while (::poll(ends, 2, -1) > 0) {
        if (ends[1].revents != 0) {
            (void)::recv(server, buffer, sizeof buffer, 0);
            return;
        }
        const long length = ::recv(client, buffer, sizeof buffer, 0);
        if (length <= 0 || !sendAll(server, buffer, length))
            return;
    }
}

void LinkRelay::closeBoth(int client, int server)
{
    // Closing and erasing under one lock keeps the destructor from shutting down a number the
    // system has since given to another socket.
    const std::lock_guard lock(m_mutex);
    for (const int fd : {client, server}) {
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
        m_open.erase(fd);
    }
}
