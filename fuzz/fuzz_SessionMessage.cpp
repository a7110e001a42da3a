// Fuzz target: the session message layer's readers of bytes from a peer - the settings body
// (through OnSettings from the host's slot, and Unmarshal directly), the chat line and the
// dispatch by letters. The first byte picks the reader; the second the sender's slot (-1..5).
// Whatever arrives, the layer refuses it cleanly or applies a sound body; a refused body changes
// nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CSessionNetworkDouble.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "FuzzCheck.h"
#include "FuzzSessionBed.h"

namespace {

CTavrelTessel* s_pApp = nullptr;
COmnGame* s_pGame = nullptr;
CSessionNetworkDouble* s_pNet = nullptr;

// This machine is a client in slot 2; the host holds slot 0 and another player slot 1.
void Client()
{
    *s_pNet = CSessionNetworkDouble();
    s_pNet->Client(2, 20, "Ana", 0, 10, "Host");
    s_pNet->SetPlayer(1, 30, "Bob");
    s_pNet->Install();
}

std::vector<BYTE> HostBody()
{
    *s_pNet = CSessionNetworkDouble();
    s_pNet->Host(10, "Host");
    s_pNet->SetPlayer(1, 30, "Bob");
    s_pNet->SetPlayer(2, 20, "Ana");
    s_pNet->m_aKicked[4] = 77;
    s_pNet->Install();
    CMultiplayerSettings& settings = s_pGame->GetMultiplayerSettings();
    settings.Reset();
    settings.SetPermission(1, 6, TRUE, FALSE);
    settings.m_pnCharacterStatus[2] = 1;
    settings.m_sStartArea = "AR0102";
    std::vector<BYTE> body;
    settings.Marshal(body);
    std::vector<BYTE> packet { 0xFF, 'M', 'S' };
    packet.insert(packet.end(), body.begin(), body.end());
    return packet;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    FuzzSessionBed& bed = OpenSessionBed("sessionmessage");
    s_pApp = bed.pApp;
    s_pGame = bed.pGame;
    s_pNet = bed.pNet;

    const std::string sCorpus = FuzzCorpusFolder(*pArgc, *pArgv);
    WriteSessionSeed(sCorpus, "seed-settings", 0, 1, HostBody());
    WriteSessionSeed(sCorpus, "seed-unmarshal", 1, 1, HostBody());
    const std::string sHeader = "[Bob->Ana]";
    const std::string sLine = "hello";
    std::vector<BYTE> chat { static_cast<BYTE>(sHeader.size()) };
    chat.insert(chat.end(), sHeader.begin(), sHeader.end());
    chat.push_back(static_cast<BYTE>(sLine.size()));
    chat.insert(chat.end(), sLine.begin(), sLine.end());
    WriteSessionSeed(sCorpus, "seed-chat", 2, 2, chat);
    WriteSessionSeed(sCorpus, "seed-dispatch", 3, 1, { 0xFF, 'S', 'S', 1, 2 });
    WriteSessionSeed(sCorpus, "seed-dispatch-settings", 3, 1, HostBody());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 2) {
        return 0;
    }
    const BYTE nReader = pData[0] & 3;
    const INT nSlot = static_cast<INT>(pData[1] % 7) - 1;
    const BYTE* pMessage = pData + 2;
    const DWORD dwSize = static_cast<DWORD>(nSize - 2);
    Client();
    CTavrelMessage& layer = *s_pApp->GetTavrelMessage();
    CMultiplayerSettings& settings = s_pGame->GetMultiplayerSettings();
    settings.Reset();
    settings.m_sStartArea = "MINE";
    // Looking up a slot's controller hands an orphaned slot to the host's player (a reader may look
    // one up and still refuse the message): the slots are looked up first, so that "unchanged"
    // means unchanged by the reader.
    for (INT nCharacter = 0; nCharacter < CMultiplayerSettings::MAX_CHARACTERS; nCharacter++) {
        settings.GetCharacterControlledByPlayer(nCharacter);
    }
    std::vector<BYTE> before;
    settings.Marshal(before);

    BOOL bApplied = FALSE;
    switch (nReader) {
    case 0:
        bApplied = layer.OnSettings(nSlot, pMessage, dwSize);
        Check(!bApplied || nSlot == 0);
        break;
    case 1:
        bApplied = settings.Unmarshal(pMessage, dwSize);
        break;
    case 2:
        layer.OnChatMessage(nSlot, pMessage, dwSize);
        break;
    default:
        if (dwSize >= 3 && pMessage[0] == 0xFF) {
            bApplied = layer.DispatchMessage(nSlot, pMessage, dwSize);
        }
        break;
    }
    if (nReader != 2 && !bApplied) {
        std::vector<BYTE> after;
        settings.Marshal(after);
        Check(after == before);
    }
    if (bApplied) {
        Check(settings.m_sStartArea.GetLength() <= CMultiplayerSettings::MAX_START_AREA);
        for (BYTE nStatus : settings.m_pnCharacterStatus) {
            Check(nStatus <= CMultiplayerSettings::CHARSTATUS_CREATING);
        }
    }
    layer.m_cChatBuffer.ClearMessages();
    return 0;
}
