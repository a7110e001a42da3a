// The session layer's control datagrams from a peer: a host's connection from one client (join,
// create, destroy, data), a client's connection to its host (accept, refuse, players, session,
// data), session probes to a host and probe replies to a search. Whatever arrives, the layer
// drops what is malformed with one log line and never reads past a datagram (AddressSanitizer
// watches).
//
// Input: byte 0 selects the role (its value mod 4); the rest is a run of datagrams, each
// preceded by its length (u16, little-endian), all handed to one new object.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds made by the
// layer's own builders: a join, player and data run to a host, an accepted client's run, a probe
// and a reply.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSeeds.h"
#include "dx/CPlSessionProbe.h"
#include "dx/DPlayInternal.h"
#include "dx/DPlayTestHooks.h"

namespace {

const GUID kInstance = { 1, 0, 0, { 0, 0, 0, 0, 0, 0, 0, 0 } }; // the stand-alone object's session

void Append(std::vector<BYTE>& run, const std::vector<BYTE>& datagram)
{
    run.push_back(static_cast<BYTE>(datagram.size()));
    run.push_back(static_cast<BYTE>(datagram.size() >> 8));
    run.insert(run.end(), datagram.begin(), datagram.end());
}

std::vector<BYTE> HostRun()
{
    std::vector<BYTE> run = { 0 };
    std::vector<BYTE> join = { 'J', 1 };
    PlDPlayPutGuid(join, kInstance);
    PlDPlayPutText(join, "pw", PLDPLAY_MAX_SESSION_TEXT);
    Append(run, join);
    std::vector<BYTE> create = { 'C' };
    PlDPlayPut32(create, 0);
    PlDPlayPutText(create, "Ressa", PLDPLAY_MAX_NAME);
    Append(run, create);
    std::vector<BYTE> data = { 'D' };
    PlDPlayPut32(data, 0);
    data.insert(data.end(), { 1, 2, 3, 4 });
    Append(run, data);
    std::vector<BYTE> destroy = { 'X' };
    PlDPlayPut32(destroy, 3);
    Append(run, destroy);
    return run;
}

std::vector<BYTE> ClientRun()
{
    std::vector<BYTE> run = { 1 };
    std::vector<BYTE> accept = { 'A' };
    PlDPlayPutGuid(accept, kInstance);
    PlDPlayPutGuid(accept, GUID());
    PlDPlayPut32(accept, 0);
    PlDPlayPut32(accept, 6);
    PlDPlayPutText(accept, "Fen Moot", PLDPLAY_MAX_SESSION_TEXT);
    PlDPlayPut8(accept, 1);
    PlDPlayPut32(accept, 2);
    PlDPlayPut32(accept, 0x100);
    PlDPlayPutText(accept, "Hale", PLDPLAY_MAX_NAME);
    Append(run, accept);
    std::vector<BYTE> mine = { 'P' };
    PlDPlayPut32(mine, 3);
    Append(run, mine);
    std::vector<BYTE> other = { 'N' };
    PlDPlayPut32(other, 4);
    PlDPlayPut32(other, 0);
    PlDPlayPutText(other, "Brisk", PLDPLAY_MAX_NAME);
    Append(run, other);
    std::vector<BYTE> session = { 'S' };
    PlDPlayPut32(session, 0x20);
    PlDPlayPut32(session, 4);
    PlDPlayPutText(session, "Fen Moot", PLDPLAY_MAX_SESSION_TEXT);
    Append(run, session);
    std::vector<BYTE> data = { 'd' };
    PlDPlayPut32(data, 2);
    PlDPlayPut32(data, 3);
    data.insert(data.end(), { 9, 8, 7 });
    Append(run, data);
    std::vector<BYTE> gone = { 'G' };
    PlDPlayPut32(gone, 4);
    Append(run, gone);
    return run;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    const std::string sCorpus = FuzzCorpusFolder(*pArgc, *pArgv);
    WriteFuzzSeed(sCorpus, "host-run", HostRun());
    WriteFuzzSeed(sCorpus, "client-run", ClientRun());
    std::vector<BYTE> probe = { 2 };
    Append(probe, CPlSessionProbe::BuildProbe(5, GUID()));
    WriteFuzzSeed(sCorpus, "probe", probe);
    CPlSessionProbe::Found s;
    s.guidInstance = kInstance;
    s.guidApplication = GUID();
    s.dwFlags = 0x400;
    s.dwMaxPlayers = 6;
    s.dwCurrentPlayers = 1;
    s.sName = "Fen Moot";
    std::vector<BYTE> reply = { 3 };
    Append(reply, CPlSessionProbe::BuildReply(5, s));
    WriteFuzzSeed(sCorpus, "reply", reply);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1 || nSize > 65536) {
        return 0;
    }
    PlResetDPlayTestHooks();
    PlDPlayFeedDatagrams(pData[0] % 4, pData + 1, static_cast<DWORD>(nSize - 1));
    return 0;
}
