#!/usr/bin/env python3
"""A slow network link on loopback, for the benchmark.

Forwards every TCP connection made to a local port to a server's port on
loopback and hands on each chunk read from either side a fixed delay after it
arrived (the link's one-way latency), in order per direction; the bandwidth is
not limited. Each connection appends a line to the log when it opens and, when
it ends, one with how many chunks the client and the server sent, so that a
run's round trips can be counted: Firebird's client and server write each
message whole and then wait for the answer, so one chunk is one send.

    slow_link_proxy.py <listen port> <server port> <one-way delay ms> <log file>

The log is created once the port listens.
"""
import asyncio
import socket
import sys


class Side(asyncio.Protocol):
    """One end of a forwarded connection: what it reads goes to `peer` late."""

    def __init__(self, delay, on_closed):
        self.delay = delay
        self.on_closed = on_closed
        self.peer = None
        self.transport = None
        self.chunks = 0
        self.read_ended = False
        self.last_due = 0.0
        self.pending = []  # read before the peer was connected

    def connection_made(self, transport):
        self.transport = transport
        transport.get_extra_info("socket").setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    def later(self, action, *args):
        loop = asyncio.get_running_loop()
        # Strictly later than the chunk before, so that timers never reorder them.
        self.last_due = max(loop.time() + self.delay, self.last_due + 1e-6)
        loop.call_at(self.last_due, self.to_peer, action, args)

    def to_peer(self, action, args):
        if self.peer is None or self.peer.transport is None:
            self.pending.append((action, args))
            return
        for waiting, waiting_args in self.pending:
            self.peer.apply(waiting, waiting_args)
        self.pending.clear()
        self.peer.apply(action, args)

    def apply(self, action, args):
        if self.transport.is_closing():
            return
        if action == "write":
            self.transport.write(*args)
        elif action == "eof" and not self.read_ended:
            self.transport.write_eof()
        else:  # both ways have ended, or the peer's connection was lost
            self.transport.close()

    def peer_connected(self):
        self.to_peer("write", (b"",))

    def data_received(self, data):
        self.chunks += 1
        self.later("write", data)

    def eof_received(self):
        self.read_ended = True
        self.later("eof")
        return True  # the answers still to come are delivered

    def connection_lost(self, exc):
        self.later("close")
        self.on_closed()


async def main(listen_port, server_port, delay, log_path):
    loop = asyncio.get_running_loop()
    log = None

    def note(line):
        log.write(line + "\n")
        log.flush()

    def connection():
        note("open")
        state = {"open": 2}

        def closed():
            state["open"] -= 1
            if state["open"] == 0:
                note(f"close {client.chunks} {server.chunks}")

        client = Side(delay, closed)
        server = Side(delay, closed)
        client.peer, server.peer = server, client

        async def connect():
            try:
                await loop.create_connection(lambda: server, "127.0.0.1", server_port)
            except OSError:
                client.transport.close()
                closed()
                return
            client.peer_connected()

        loop.create_task(connect())
        return client

    listener = await loop.create_server(connection, "127.0.0.1", listen_port)
    log = open(log_path, "a", buffering=1)
    async with listener:
        await listener.serve_forever()


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    try:
        asyncio.run(main(int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]) / 1000, sys.argv[4]))
    except KeyboardInterrupt:
        pass
