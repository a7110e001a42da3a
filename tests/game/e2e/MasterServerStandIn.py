#!/usr/bin/env python3
"""The multiplayer run's own matchmaking master server on 127.0.0.1.

    MasterServerStandIn.py LOG KEY PATIENCE

Listens on a free UDP port of 127.0.0.1 and writes to LOG, one line each:

    listening PORT                    once bound (the port the host's ini names)
    heartbeat QUERYPORT plain         a normal heartbeat of the game "tk2vesk"
    heartbeat QUERYPORT statechanged  the state-changed form
    bad heartbeat TEXT                anything else that reaches the port
    basic ok|FAIL WHAT                the answer to "\\basic\\\\secure\\ABCDEF"
    status ok|FAIL WHAT               the answer to "\\status\\"

After the first heartbeat it queries the host's query port from a socket of its own: the basic
query with a challenge must come back as one packet with the basic text, the validate pair this
script computes from KEY, "\\final\\" and "\\queryid\\1.1"; the status query as four packets, the
last with "\\final\\", numbered 2.1 to 2.4. Every wait is bounded by PATIENCE seconds, never a
measurement. Runs until SIGTERM.
"""
import re
import select
import signal
import socket
import sys
import time

HEARTBEAT = re.compile(rb"^\\heartbeat\\(\d+)\\gamename\\tk2vesk\\(statechanged\\)?\n$")
QUERY_ID = re.compile(rb"\\queryid\\(\d+)\.(\d+)\n$")
BASE64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"


def validate(challenge, key):
    """The 8-character answer to a 6-byte challenge under the key's first six characters."""
    k = key.encode()[:6]
    s = list(range(256))
    j = 0
    for i in range(256):
        j = (j + s[i] + k[i % len(k)]) % 256
        s[i], s[j] = s[j], s[i]
    x = y = 0
    out = []
    for c in challenge:
        x = (x + c + 1) % 256
        y = (y + s[x]) % 256
        s[x], s[y] = s[y], s[x]
        out.append(c ^ s[(s[x] + s[y]) % 256])
    text = ""
    for n in range(0, 6, 3):
        v = (out[n] << 16) | (out[n + 1] << 8) | out[n + 2]
        text += "".join(BASE64[(v >> shift) & 63] for shift in (18, 12, 6, 0))
    return text


def main():
    log_name, key, patience = sys.argv[1], sys.argv[2], float(sys.argv[3])
    log = open(log_name, "a", buffering=1)
    signal.signal(signal.SIGTERM, lambda *_: (log.close(), sys.exit(0)))
    master = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    master.bind(("127.0.0.1", 0))
    browser = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    browser.bind(("127.0.0.1", 0))
    log.write("listening %d\n" % master.getsockname()[1])

    def heartbeat(data):
        m = HEARTBEAT.match(data)
        if m is None:
            log.write("bad heartbeat %r\n" % data)
            return None
        log.write("heartbeat %s %s\n" % (m.group(1).decode(), "statechanged" if m.group(2) else "plain"))
        return int(m.group(1))

    def ask(port, query):
        """The packets of one answer, up to the one with "\\final\\" (heartbeats meanwhile logged)."""
        browser.sendto(query, ("127.0.0.1", port))
        packets = []
        end = time.monotonic() + patience
        while time.monotonic() < end:
            ready, _, _ = select.select([master, browser], [], [], 0.5)
            if master in ready:
                heartbeat(master.recv(2048))
            if browser in ready:
                packets.append(browser.recv(2048))
                if b"\\final\\" in packets[-1]:
                    return packets
        return packets

    def check(name, packets, count, query_id):
        if len(packets) != count or b"\\final\\" not in packets[-1]:
            return "FAIL %d packets (%s)" % (len(packets), b" | ".join(packets)[:600])
        for n, p in enumerate(packets, 1):
            m = QUERY_ID.search(p)
            if m is None or (int(m.group(1)), int(m.group(2))) != (query_id, n):
                return "FAIL packet %d does not end with \\queryid\\%d.%d: %r" % (n, query_id, n, p[-40:])
            if len(p) > 1400:
                return "FAIL packet %d holds %d bytes" % (n, len(p))
            if n < count and b"\\final\\" in p:
                return "FAIL packet %d of %d carries \\final\\" % (n, count)
        return None

    query_port = None
    while query_port is None:
        query_port = heartbeat(master.recv(2048))

    packets = ask(query_port, b"\\basic\\\\secure\\ABCDEF")
    wrong = check("basic", packets, 1, 1)
    expected = ("\\validate\\" + validate(b"ABCDEF", key)).encode()
    if wrong is None and expected not in packets[0]:
        wrong = "FAIL no %s in %r" % (expected.decode(), packets[0])
    if wrong is None and b"\\final\\\\queryid\\1.1\n" not in packets[0]:
        wrong = "FAIL \\final\\ does not come right before the query id: %r" % packets[0]
    log.write("basic %s\n" % (wrong or "ok one packet, %s, final, queryid 1.1" % expected.decode()))

    packets = ask(query_port, b"\\status\\")
    wrong = check("status", packets, 4, 2)
    log.write("status %s\n" % (wrong or "ok four packets, queryid 2.1 to 2.4"))

    while True:
        heartbeat(master.recv(2048))


if __name__ == "__main__":
    main()
