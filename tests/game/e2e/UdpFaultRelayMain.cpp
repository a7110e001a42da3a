// udp_fault_relay: the fault relay (UdpFaultRelay.h) as a program for the multiplayer runs.
//
//   udp_fault_relay LISTEN_PORT UPSTREAM_PORT [COUNTS_FILE]
//
// Relays between 127.0.0.1:LISTEN_PORT and the host's 127.0.0.1:UPSTREAM_PORT until SIGTERM or
// SIGINT. Once bound it prints "UdpFaultRelay: 127.0.0.1:L to 127.0.0.1:U" on standard output; at
// the end it prints its counts line (CUdpFaultRelay::FormatCounts) there and, when given, writes
// the same line to COUNTS_FILE (through a temporary file and a rename: a reader never sees half
// of it). Exit code 0 after a signal, 1 when the port cannot be bound, 2 for unusable arguments.
#include "UdpFaultRelay.h"

#include <signal.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::atomic<bool> g_bStop { false };

void OnSignal(int)
{
    g_bStop = true;
}

// The port in s (1-65535, or 0 where bAny), else -1.
long PortOf(const char* s, bool bAny)
{
    char* pEnd = nullptr;
    const long n = strtol(s, &pEnd, 10);
    if (*s == '\0' || *pEnd != '\0' || n < (bAny ? 0 : 1) || n > 65535) {
        return -1;
    }
    return n;
}

bool WriteCounts(const std::string& sFile, const std::string& sLine)
{
    const std::string sTemp = sFile + ".new";
    FILE* f = fopen(sTemp.c_str(), "w");
    if (f == nullptr) {
        return false;
    }
    const bool bWritten = fprintf(f, "%s\n", sLine.c_str()) > 0;
    return fclose(f) == 0 && bWritten && rename(sTemp.c_str(), sFile.c_str()) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    const long nListen = argc >= 3 ? PortOf(argv[1], true) : -1;
    const long nUpstream = argc >= 3 ? PortOf(argv[2], false) : -1;
    if (argc < 3 || argc > 4 || nListen < 0 || nUpstream < 0) {
        fprintf(stderr, "usage: udp_fault_relay LISTEN_PORT UPSTREAM_PORT [COUNTS_FILE]\n");
        return 2;
    }
    struct sigaction action { };
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    CUdpFaultRelay relay(static_cast<uint16_t>(nListen), static_cast<uint16_t>(nUpstream));
    std::string sError;
    if (!relay.Open(sError)) {
        fprintf(stderr, "udp_fault_relay: %s\n", sError.c_str());
        return 1;
    }
    printf("UdpFaultRelay: 127.0.0.1:%u to 127.0.0.1:%ld\n", relay.GetListenPort(), nUpstream);
    fflush(stdout);
    relay.Run(g_bStop);

    const std::string sLine = CUdpFaultRelay::FormatCounts(relay.GetCounts());
    printf("%s\n", sLine.c_str());
    fflush(stdout);
    if (argc == 4 && !WriteCounts(argv[3], sLine)) {
        fprintf(stderr, "udp_fault_relay: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
