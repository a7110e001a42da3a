// Fuzz target: the session message layer's readers of bytes from a peer, on a game with two loaded
// areas, a party of two and objects mapped under their controllers. The first byte picks the
// reader, the second the sender's slot (-1..5):
//   0  the settings body through OnSettings (this machine a client)
//   1  CMultiplayerSettings::Unmarshal
//   2  the chat line
//   3  DispatchMessage on a client            4  DispatchMessage on the host
//   5  HandleBlockingMessages on a client     6  HandleBlockingMessages on the host (the message
//      waits from the slot's player first)
//   7  the reply readers of a requester: the item swap, character slot, resource (save folder or
//      temp), dialog and area move replies (the slot byte's high bits pick one)
// Whatever arrives, the layer refuses it cleanly or applies a sound body: no crash, assertion,
// leak or wait without end (a wait that peeks a few times sees the session close), and a refused
// settings body changes nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "CGameArea.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CMessageHandler.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CSessionNetworkDouble.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CreBuilder.h"
#include "FuzzAreaSet.h"
#include "FuzzSeeds.h"
#include "FuzzSessionBed.h"
#include "win32/TestHooks.h"

namespace {

constexpr DWORD ID_HOST = 10;
constexpr DWORD ID_ANA = 20;
constexpr DWORD ID_BOB = 30;
const char* const NAMES[3] = { "Host", "Ana", "Bob" };

CSessionNetworkDouble& Net()
{
    static CSessionNetworkDouble* s_pNet = new CSessionNetworkDouble();
    return *s_pNet;
}

// The session: the host in slot 0, Ana in 1, Bob in 2; this machine is the host or Ana. A wait
// sees the session close after a few peeks.
void Join(BOOL bHost)
{
    CSessionNetworkDouble& net = Net();
    net = CSessionNetworkDouble();
    if (bHost) {
        net.Host(ID_HOST, NAMES[0]);
        net.SetPlayer(1, ID_ANA, NAMES[1]);
    } else {
        net.Client(1, ID_ANA, NAMES[1], 0, ID_HOST, NAMES[0]);
    }
    net.SetPlayer(2, ID_BOB, NAMES[2]);
    net.m_aKicked[4] = 77;
    net.m_fnOnPeek = [] {
        if (Net().m_nPeeks > 3) {
            Net().m_bSessionOpen = FALSE;
        }
    };
    net.Install();
    g_pTessel->cNetwork.SetLocalPlayerForTest(bHost ? ID_HOST : ID_ANA, bHost ? 0 : 1);
    g_pTessel->cNetwork.m_bSessionOpen = TRUE;
    g_pTessel->cNetwork.m_bSessionHosting = bHost;
}

void Leave()
{
    g_pTessel->cNetwork.m_bSessionOpen = FALSE;
    g_pTessel->cNetwork.m_bSessionHosting = FALSE;
    g_pTavrelTessel->GetTavrelMessage()->SetNetworkPort(nullptr);
}

// Two areas, the host's character in the first and Ana's in the second, both in the party and
// mapped under their controllers; the settings give character slot n to player slot n.
void BuildGame()
{
    FuzzAreaSet({ { "ZZMOTH.CRE", CreBuilder().ScriptName("Moth").Bytes() } });
    COmnGame& game = *g_pTavrelTessel->GetObjectGame();
    ARE_DESC desc;
    desc.header.sWED = FuzzAreaName();
    const std::vector<BYTE> aRecord = FuzzAreaRecord(desc);
    CGameArea* apAreas[2] = { FuzzLoadArea(0, aRecord), FuzzLoadArea(1, aRecord) };
    FuzzCheck(apAreas[0] != nullptr && apAreas[1] != nullptr);
    apAreas[1]->m_resRef = CResRef("ZZFUZZ2");
    const DWORD aControllers[2] = { ID_HOST, ID_ANA };
    for (int n = 0; n < 2; n++) {
        const std::vector<BYTE> cre = CreBuilder().ScriptName(n == 0 ? "Hero" : "Mage").Bytes();
        CGameSprite* pSprite = new CGameSprite(cre.data(), static_cast<LONG>(cre.size()));
        FuzzCheck(pSprite->IsValid());
        game.AddCharacterToParty(pSprite->m_id, -1);
        pSprite->AddToArea(apAreas[n], CPoint(200 + 40 * n, 160), 0, CGameObject::LIST_FRONT);
        pSprite->m_remotePlayerId = static_cast<LONG>(aControllers[n]);
        pSprite->m_remoteObjectId = pSprite->m_id;
        game.m_cRemoteObjectArray.Add(static_cast<LONG>(aControllers[n]), pSprite->m_id, pSprite->m_id, FALSE);
    }
    CMultiplayerSettings& settings = game.GetMultiplayerSettings();
    settings.Reset();
    settings.m_sStartArea = "MINE";
    for (INT nCharacter = 0; nCharacter < CMultiplayerSettings::MAX_CHARACTERS; nCharacter++) {
        settings.GetCharacterControlledByPlayer(nCharacter);
    }
}

void TearGame()
{
    COmnGame& game = *g_pTavrelTessel->GetObjectGame();
    g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
    for (BYTE nSlot = 0; nSlot < 2; nSlot++) {
        FuzzUnloadArea(nSlot);
    }
    for (LONG& id : game.m_characterPortraits) {
        id = CGameObjectArray::INVALID_INDEX;
    }
    game.m_nCharacters = 0;
    game.m_cRemoteObjectArray.Clean();
    g_pTavrelTessel->GetTavrelMessage()->m_cChatBuffer.ClearMessages();
}

// The bodies the layer's own senders build, each a seed for the readers that take it.
void AddSeeds(const std::string& sCorpus)
{
    if (sCorpus.empty()) {
        return;
    }
    BuildGame();
    CTavrelMessage& layer = *g_pTavrelTessel->GetTavrelMessage();
    COmnGame& game = *g_pTavrelTessel->GetObjectGame();
    const LONG idHero = game.m_characterPortraits[0];
    int nSeed = 0;
    auto keep = [&](BOOL bHost) {
        for (const CSessionNetworkDouble::SSend& send : Net().m_aSends) {
            if (send.bRaw || send.message.size() < 3) {
                continue;
            }
            // A host's message is read on a client (pick 3, from the host's slot), a client's on
            // the host (pick 4, from Ana's slot); the blocking kinds also through the wait.
            const BYTE nPick = bHost ? 3 : 4;
            const BYTE nSlot = bHost ? 1 : 2;
            WriteSessionSeed(sCorpus, "sender-" + std::to_string(nSeed++), nPick, nSlot, send.message);
            WriteSessionSeed(sCorpus, "sender-" + std::to_string(nSeed++), nPick + 2, nSlot, send.message);
        }
    };
    Join(TRUE);
    game.GetMultiplayerSettings().SetPermission(1, 6, TRUE, FALSE);
    layer.SendSettings("");
    layer.SendVersion(NAMES[1]);
    layer.RequestSignal(CTavrelMessage::SIGNAL_VALUE_1);
    layer.SendSignal(CTavrelMessage::SIGNAL_ALL_CLIENTS, CTavrelMessage::SIGNAL_VALUE_3);
    layer.SendRestAnnouncement(1, 2, 0, 0, 10);
    layer.SendWeather(3);
    layer.TimeSynchronize(5000, TRUE);
    layer.SendChapterAnnouncement(2, CResRef("CHPTXT2"));
    layer.SendTextAnnouncement(CResRef("DRMTXT1"));
    layer.SendPauseStatus(0, 1, static_cast<LONG>(ID_HOST), 1, 0);
    layer.SendLeaveAreaLuaAnnouncement(idHero, 300, 200, 4, "ZZFUZZ2", "");
    layer.SendLeaveAreaNameAnnouncement(idHero, -1, "ZZFUZZ2");
    layer.SendPartyOverflowDone(0);
    layer.SendSyncRelease();
    layer.SendPurgeObjects();
    layer.SendWorldMapStatus(1, static_cast<LONG>(ID_ANA), 2);
    layer.SendProgressBarStatus(40, 100, 0, 0, 0, 0);
    layer.SendReturnToWorld();
    keep(TRUE);
    Join(FALSE);
    layer.SettingsPlayerReadySet(ID_ANA, TRUE);
    layer.SettingsCharacterControlSet(ID_ANA, 1, TRUE, FALSE);
    layer.SettingsPermissionSet(ID_BOB, 3, TRUE);
    layer.SendSignal(CTavrelMessage::SIGNAL_SERVER, CTavrelMessage::SIGNAL_VALUE_1);
    layer.RequestRest(2, 0, 0, 10);
    layer.RequestTimeAdvance(4500);
    layer.RequestChapter(3, CResRef("CHPTXT1"));
    layer.RequestText(CResRef("DRMTXT1"));
    layer.RequestPause(1, 1);
    layer.SendSyncRequestToServer();
    layer.RequestWorldMap(1);
    layer.SendLeaveAreaNameRequestToServer(game.m_characterPortraits[1], -1, "ZZFUZZ");
    layer.SendLeaveAreaLuaRequestToServer(game.m_characterPortraits[1], 300, 200, 4, "ZZFUZZ", "");
    CItem* pItem = new CItem(CResRef("ZZPOTN"), 1, 0, 0, 0, CItem::FLAG_IDENTIFIED);
    STRREF strError = -1;
    layer.DemandItemSwap(CTavrelMessage::ITEM_SWAP_BACKPACK, idHero, 20, &pItem, &strError, 1);
    delete pItem;
    keep(FALSE);
    Leave();
    TearGame();
    // Every kind of the table, with no body and with a short one of zeros.
    for (int nType = 0x20; nType < 0x7F; nType++) {
        for (int nSubtype = 0x20; nSubtype < 0x7F; nSubtype++) {
            if (!CTavrelMessage::IsKnownKind(static_cast<BYTE>(nType), static_cast<BYTE>(nSubtype))) {
                continue;
            }
            std::vector<BYTE> m { 0xFF, static_cast<BYTE>(nType), static_cast<BYTE>(nSubtype), 0, 0, 0, 0 };
            const std::string sName = std::string("kind-") + static_cast<char>(nType) + static_cast<char>(nSubtype);
            WriteSessionSeed(sCorpus, sName + "-client", 3, 1, m);
            WriteSessionSeed(sCorpus, sName + "-host", 4, 2, m);
        }
    }
    const std::string sHeader = "[Bob->Ana]";
    const std::string sLine = "hello";
    std::vector<BYTE> chat { static_cast<BYTE>(sHeader.size()) };
    chat.insert(chat.end(), sHeader.begin(), sHeader.end());
    chat.push_back(static_cast<BYTE>(sLine.size()));
    chat.insert(chat.end(), sLine.begin(), sLine.end());
    WriteSessionSeed(sCorpus, "seed-chat", 2, 2, chat);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    // This thread plays the main thread too: each sleep takes a pending frame as drawn.
    PlHookSleep(TRUE, [](DWORD) {
        if (g_pTessel != nullptr) {
            g_pTessel->m_bFrameRequested = FALSE;
            g_pTessel->m_bRendering = FALSE;
        }
    });
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 2 || nSize > FUZZ_MAX_INPUT) {
        return 0;
    }
    const BYTE nReader = pData[0] & 7;
    const INT nSlot = static_cast<INT>(pData[1] % 7) - 1;
    const BYTE nReply = static_cast<BYTE>((pData[1] / 7) % 6);
    const BYTE* pMessage = pData + 2;
    const DWORD dwSize = static_cast<DWORD>(nSize - 2);
    BuildGame();
    const BOOL bHost = nReader == 4 || nReader == 6;
    Join(bHost);
    CTavrelMessage& layer = *g_pTavrelTessel->GetTavrelMessage();
    CMultiplayerSettings& settings = g_pTavrelTessel->GetObjectGame()->GetMultiplayerSettings();
    std::vector<BYTE> before;
    settings.Marshal(before);

    BOOL bApplied = FALSE;
    BOOL bSettingsReader = FALSE;
    switch (nReader) {
    case 0:
        bSettingsReader = TRUE;
        bApplied = layer.OnSettings(nSlot, pMessage, dwSize);
        FuzzCheck(!bApplied || nSlot == 0);
        break;
    case 1:
        bSettingsReader = TRUE;
        bApplied = settings.Unmarshal(pMessage, dwSize);
        break;
    case 2:
        layer.OnChatMessage(nSlot, pMessage, dwSize);
        break;
    case 3:
    case 4:
        if (dwSize >= 3 && pMessage[0] == 0xFF) {
            layer.DispatchMessage(nSlot, pMessage, dwSize);
        }
        break;
    case 5:
    case 6:
        if (nSlot >= 0 && nSlot <= 2) {
            Net().Queue(NAMES[nSlot], std::vector<BYTE>(pMessage, pMessage + dwSize));
            layer.HandleBlockingMessages();
        }
        break;
    default: {
        const std::vector<BYTE> m(pMessage, pMessage + dwSize);
        CItem* pItem = nullptr;
        STRREF strError = -1;
        switch (nReply) {
        case 0:
            layer.OnDemandItemSwapReply(m.data(), dwSize, &pItem, &strError);
            delete pItem;
            break;
        case 1:
            layer.OnUpdateCharacterSlotReply(nSlot, m.data(), dwSize);
            break;
        case 2:
        case 3:
            layer.OnDemandResourceReply(nSlot, m.data(), dwSize, nReply == 3);
            break;
        case 4:
            layer.OnRequestDialogReply(nSlot, m.data(), dwSize);
            break;
        default:
            layer.OnLeaveAreaLuaReply(nSlot, m.data(), dwSize);
            layer.OnLeaveAreaNameReply(nSlot, m.data(), dwSize);
            break;
        }
        break;
    }
    }
    FuzzCheck(!layer.m_bInBlockingWait);
    FuzzCheck(!layer.m_bCreatingRemoteObject);
    if (bSettingsReader && !bApplied) {
        std::vector<BYTE> after;
        settings.Marshal(after);
        FuzzCheck(after == before);
    }
    if (bApplied) {
        FuzzCheck(settings.m_sStartArea.GetLength() <= CMultiplayerSettings::MAX_START_AREA);
        for (BYTE nStatus : settings.m_pnCharacterStatus) {
            FuzzCheck(nStatus <= CMultiplayerSettings::CHARSTATUS_CREATING);
        }
    }
    Leave();
    TearGame();
    PlClearHookedSleeps();
    return 0;
}
