// Fuzzes the matchmaking reporter's query path: any datagram reaches the reporter's query socket
// from a socket of 127.0.0.1 and one update receives and answers it, with an info reply text
// taken from the input too (so long and odd replies meet the packet splitting).
//
// Input: [n, 2 bytes little-endian] [n bytes: the info reply, at most 4000] [the datagram, at
// most 1000 bytes].
//
// Checked on every input: no read past the bytes received (the address checker), every reply
// packet is at most 1400 bytes and ends with "\queryid\<id>.<k>" and a line feed, the packets of
// one query numbered 1, 2, ... and all of them carrying the same query id.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "CMatchmakingPeer.h"
#include "FuzzSeeds.h"
#include "FuzzTessel.h"
#include "win32/Ini.h"
#include "win32/Time.h"

namespace {

class CMatchmakingFuzzTessel : public CFuzzTessel {
public:
    BYTE OnMatchmakingQuery(BYTE nQuery, BYTE** ppData, DWORD* pnSize) override
    {
        *ppData = nullptr;
        *pnSize = 0;
        if (nQuery > 3) {
            return FALSE;
        }
        const std::string& s = nQuery == 1 ? m_sInfo : m_asFixed[nQuery];
        if (!s.empty()) {
            *ppData = new BYTE[s.size()];
            memcpy(*ppData, s.data(), s.size());
            *pnSize = static_cast<DWORD>(s.size());
        }
        return TRUE;
    }
    WORD GetMatchmakingPort() override { return m_nPort; }
    void GetMatchmakingGameName(CString& sName) override { sName = "tk2vesk"; }
    void GetMatchmakingSecretKey(CString& sKey) override { sKey = "Qx7pLm"; }
    const char* GetIniFileName() override { return m_sIni.c_str(); }

    std::string m_asFixed[4] = { "\\gamename\\tk2vesk\\gamever\\1\\location\\US", "", "\\FrameRate\\30",
        "\\player_0\\No Game Loaded" };
    std::string m_sInfo;
    WORD m_nPort = 0;
    std::string m_sIni;
};

CMatchmakingFuzzTessel* s_pApp = nullptr;
std::string s_sFolder; // the temporary folder of the ini file
CMatchmakingPeer* s_pMaster = nullptr;
CMatchmakingPeer* s_pBrowser = nullptr;

void AddSeeds(const std::string& sFolder)
{
    auto seed = [&](const char* szName, const std::string& sInfo, const std::string& sQuery) {
        std::vector<BYTE> bytes { static_cast<BYTE>(sInfo.size()), static_cast<BYTE>(sInfo.size() >> 8) };
        bytes.insert(bytes.end(), sInfo.begin(), sInfo.end());
        bytes.insert(bytes.end(), sQuery.begin(), sQuery.end());
        WriteFuzzSeed(sFolder, szName, bytes);
    };
    seed("basic", "\\hostname\\Camp", "\\basic\\");
    seed("secure", "\\hostname\\Camp", "\\basic\\\\secure\\ABCDEF\\info\\");
    seed("status", "\\hostname\\Camp\\hostport\\5123", "\\status\\");
    seed("echo", "", "\\echo\\ping\\final\\");
    std::string sBig;
    while (sBig.size() < 3000) {
        sBig += "\\key\\" + std::string(40, 'v');
    }
    seed("split", sBig, "\\secure\\ABCDEF\\status\\");
    seed("oversize", "", std::string(300, '\\'));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    s_pApp = new CMatchmakingFuzzTessel();
    s_pMaster = new CMatchmakingPeer();
    s_pBrowser = new CMatchmakingPeer();
    char szTemplate[] = "/tmp/fuzzmatchXXXXXX";
    const char* szFolder = mkdtemp(szTemplate);
    s_sFolder = szFolder != nullptr ? szFolder : "";
    s_pApp->m_sIni = (s_sFolder.empty() ? std::string("/tmp/fuzzmatch") : s_sFolder) + "/Tessel.ini";
    // The folder goes when the run ends.
    atexit([] {
        if (!s_sFolder.empty()) {
            unlink((s_sFolder + "/Tessel.ini").c_str());
            rmdir(s_sFolder.c_str());
        }
    });
    WritePrivateProfileString("GameSpy", "Master Server",
        ("127.0.0.1:" + std::to_string(s_pMaster->Port())).c_str(), s_pApp->GetIniFileName());
    s_pApp->m_nPort = CMatchmakingPeer::FreePort();
    s_pApp->cNetwork.m_bSessionHosting = TRUE;
    CMatchmakingPeer::AnswerLookupsOnThisThread();
    Check(s_pApp->cGameSpy.Start());
    CMatchmakingPeer::EndLookupHooks();
    // No heartbeat timing here: the clock stands still.
    PlFreezeTickCount(TRUE);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 2) {
        return 0;
    }
    size_t nInfo = pData[0] | (static_cast<size_t>(pData[1]) << 8);
    nInfo = std::min(nInfo, std::min<size_t>(nSize - 2, 4000));
    s_pApp->m_sInfo.assign(reinterpret_cast<const char*>(pData + 2), nInfo);
    const size_t nQuery = std::min<size_t>(nSize - 2 - nInfo, 1000);
    std::string sQuery(reinterpret_cast<const char*>(pData + 2 + nInfo), nQuery);
    if (sQuery.empty()) {
        return 0;
    }
    s_pBrowser->SendTo(static_cast<WORD>(s_pApp->cGameSpy.m_nQueryPort), sQuery);
    s_pApp->cGameSpy.Update();
    s_pMaster->ReceiveAll();
    const std::vector<std::string> aPackets = s_pBrowser->ReceiveAll();
    Check(nQuery <= CGameSpy::QUERY_BUFFER_SIZE || aPackets.empty());
    const std::string sId = "\\queryid\\" + std::to_string(s_pApp->cGameSpy.m_nQueryId) + ".";
    for (size_t i = 0; i < aPackets.size(); i++) {
        const std::string& s = aPackets[i];
        Check(s.size() <= CGameSpy::REPLY_BUFFER_SIZE);
        const std::string sEnd = sId + std::to_string(i + 1) + "\n";
        Check(s.size() >= sEnd.size() && s.compare(s.size() - sEnd.size(), sEnd.size(), sEnd) == 0);
    }
    return 0;
}
