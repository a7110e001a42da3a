// Fuzz target: the lobby's session services with bytes from a peer - the settings requests and
// announcements ('M','y', 'M','c', 'M','r', 'M','s', 'M','l', 'M','a'), the signals ('S','S'),
// the character slot data ('P','D', 'P','d') and the host's resources ('R','D', 'R','R'), through
// the dispatch by letters on a fixture game. The first byte picks the kind and whether this
// machine hosts; the second the sender's slot (-1..5); the rest is the body. Whatever arrives,
// a refused message changes neither the settings nor the character slots, and only the save
// and temporary folders ever gain files. Every slot that then holds a creature (slot data from a
// peer) is opened as the lobby's character summary, as its portrait would.
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "CGameSprite.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CScreenMultiPlayer.h"
#include "CSessionNetworkDouble.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "FuzzCheck.h"
#include "CreBuilder.h"
#include "FuzzSessionBed.h"
#include "afx/CSingleLock.h"

namespace {

CTavrelTessel* s_pApp = nullptr;
COmnGame* s_pGame = nullptr;
CSessionNetworkDouble* s_pNet = nullptr;
std::string s_sFolder;

struct SKind {
    BYTE nType;
    BYTE nSubtype;
};
constexpr SKind KINDS[] = {
    { 'M', 'y' },
    { 'M', 'c' },
    { 'M', 'r' },
    { 'M', 's' },
    { 'M', 'l' },
    { 'M', 'a' },
    { 'S', 'S' },
    { 'P', 'D' },
    { 'P', 'd' },
    { 'R', 'D' },
    { 'R', 'R' },
};
constexpr BYTE KIND_COUNT = static_cast<BYTE>(sizeof(KINDS) / sizeof(KINDS[0]));

// Host: this machine in slot 0, Ana (a leader) in slot 1, Bob in slot 2. Client: this machine is
// Ana in slot 1, the host in slot 0, Bob in slot 2.
void Session(BOOL bHost)
{
    *s_pNet = CSessionNetworkDouble();
    if (bHost) {
        s_pNet->Host(10, "Host");
        s_pNet->SetPlayer(1, 20, "Ana");
    } else {
        s_pNet->Client(1, 20, "Ana", 0, 10, "Host");
    }
    s_pNet->SetPlayer(2, 30, "Bob");
    s_pNet->Install();
    CMultiplayerSettings& settings = s_pGame->GetMultiplayerSettings();
    settings.Reset();
    settings.m_pnCharacterControlledByPlayer[2] = 20;
    settings.m_pnCharacterControlledByPlayer[3] = 30;
    if (bHost) {
        settings.SetPermission(1, CMultiplayerSettings::PERMISSION_LEADER, TRUE, FALSE);
    }
    // The slots without a controller go to the host as the game hands them over when one is asked
    // for, so that a refused message that only asks is not seen as a change.
    for (INT n = 0; n < CMultiplayerSettings::MAX_CHARACTERS; n++) {
        settings.GetCharacterControlledByPlayer(n);
    }
    s_pNet->m_aSends.clear();
}

// A lobby with only its summary popup (panel 8: the two text displays 2 and 3).
CScreenMultiPlayer* s_pLobby = nullptr;
CUIPanel* s_pSummary = nullptr;

void MakeSummaryPopup()
{
    s_pLobby = new CScreenMultiPlayer();
    s_pLobby->m_cUIManager.m_bLoaded = TRUE;
    CHU_PANEL panel {};
    panel.nId = 8;
    panel.nWidth = 440;
    panel.nHeight = 280;
    s_pSummary = new CUIPanel(&s_pLobby->m_cUIManager, &panel);
    s_pLobby->m_cUIManager.AddPanel(s_pSummary);
    for (DWORD nId : { 2u, 3u }) {
        CHU_CONTROL_TEXTDISPLAY text {};
        text.nId = nId;
        text.nWidth = 200;
        text.nHeight = 200;
        text.nScrollBarId = 0xFFFFFFFF;
        s_pSummary->AddControl(new CUIControlTextDisplay(s_pSummary, &text, TRUE));
    }
}

// The slot data Ana's machine sends for a creature of hers in slot 2 (header dropped); the slot
// is empty again afterwards.
std::vector<BYTE> SlotDataOf(const CreBuilder& cre)
{
    Session(FALSE);
    const std::vector<BYTE> aCre = cre.Bytes();
    auto* pSprite = new CGameSprite(aCre.data(), static_cast<LONG>(aCre.size()));
    Check(pSprite->IsValid());
    s_pGame->SetCharacterSlot(2, pSprite->m_id);
    s_pApp->GetTavrelMessage()->SendCharacterSlotData("Host", 2, TRUE);
    s_pGame->ClearCharacterSlot(2);
    for (const auto& send : s_pNet->m_aSends) {
        if (!send.bRaw && send.message.size() >= 3 && send.message[1] == 'P' && send.message[2] == 'd') {
            return std::vector<BYTE>(send.message.begin() + 3, send.message.end());
        }
    }
    return {};
}

// What the working folder held once the game was made (the game's own empty temporary folders).
std::set<std::string> s_startPaths;

std::set<std::string> FolderPaths()
{
    std::set<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(s_sFolder)) {
        paths.insert(std::filesystem::relative(entry.path(), s_sFolder).string());
    }
    return paths;
}

// No file or folder under the working folder but those it started with, the save folders and the
// temporary folder (where a reply nobody waited for goes).
BOOL OnlySaveFoldersWritten()
{
    for (const std::string& sPath : FolderPaths()) {
        if (sPath.rfind("save", 0) != 0 && sPath.rfind("mpsave", 0) != 0 && sPath.rfind("temp/", 0) != 0
            && s_startPaths.count(sPath) == 0) {
            return FALSE;
        }
    }
    return TRUE;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    // The corpus folder, named before the bed changes the working folder.
    std::string sCorpus = FuzzCorpusFolder(*pArgc, *pArgv);
    if (!sCorpus.empty()) {
        sCorpus = std::filesystem::absolute(sCorpus).string();
    }
    FuzzSessionBed& bed = OpenSessionBed("lobbymessages");
    s_pApp = bed.pApp;
    s_pGame = bed.pGame;
    s_pNet = bed.pNet;
    s_sFolder = bed.sFolder;
    s_pGame->m_sSaveGame = "default";
    s_startPaths = FolderPaths();
    MakeSummaryPopup();

    // Even picks host, odd picks a client; pick / 2 is the kind.
    WriteSessionSeed(sCorpus, "seed-ready", 0, 2, { 20, 0, 0, 0, 1 });
    WriteSessionSeed(sCorpus, "seed-control", 2, 2, { 3, 0, 0, 0, 30, 0, 0, 0, 1, 0 });
    WriteSessionSeed(sCorpus, "seed-character-ready", 4, 2, { 2, 0, 0, 0, 1 });
    WriteSessionSeed(sCorpus, "seed-status", 6, 2, { 2, 0, 8 });
    WriteSessionSeed(sCorpus, "seed-lock", 9, 1, { 1 });
    WriteSessionSeed(sCorpus, "seed-loaded", 11, 1, { 0 });
    WriteSessionSeed(sCorpus, "seed-signal", 12, 2, { 'S', 'A' });
    WriteSessionSeed(sCorpus, "seed-slot-demand", 14, 2, { 2, 0 });
    WriteSessionSeed(sCorpus, "seed-slot-empty", 17, 1, { 2, 0, 0 });
    // Ana's slot data reaching the host, opened as a summary: a cleric/mage with spells and
    // 18/00, and one whose class byte is outside the class list.
    WriteSessionSeed(sCorpus, "seed-slot-summary", 16, 2,
        SlotDataOf(CreBuilder()
                       .Identity(2, 1, 1, 14, 0, 1, 17)
                       .HeaderByte(0x238, 18)
                       .HeaderByte(0x239, 100)
                       .KnownSpell("SPWI101", 0, 1)
                       .KnownSpell("SPPR101", 0, 0)
                       .Item(15, "MISC07")));
    WriteSessionSeed(
        sCorpus, "seed-slot-summary-class", 16, 2, SlotDataOf(CreBuilder().Identity(2, 1, 1, 200, 0, 1, 17)));
    WriteSessionSeed(sCorpus, "seed-resource-demand", 18, 2, { 0xF2, 3, 0, 0, 'A', 'R', '1' });
    WriteSessionSeed(
        sCorpus, "seed-resource", 21, 1, { 3, 'A', 'R', '1', 0xF5, 3, 0, 0, 2, 0, 0, 0, 'x', 'y' });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 2) {
        return 0;
    }
    const BOOL bHost = (pData[0] & 1) == 0;
    const SKind& kind = KINDS[(pData[0] >> 1) % KIND_COUNT];
    const INT nSlot = static_cast<INT>(pData[1] % 7) - 1;
    std::vector<BYTE> message { 0xFF, kind.nType, kind.nSubtype };
    message.insert(message.end(), pData + 2, pData + nSize);

    Session(bHost);
    CTavrelMessage& layer = *s_pApp->GetTavrelMessage();
    layer.RemoveSignals('S', 0);
    CMultiplayerSettings& settings = s_pGame->GetMultiplayerSettings();
    std::vector<BYTE> before;
    settings.Marshal(before);
    LONG aSlotsBefore[CMultiplayerSettings::MAX_CHARACTERS];
    for (INT n = 0; n < CMultiplayerSettings::MAX_CHARACTERS; n++) {
        aSlotsBefore[n] = s_pGame->GetCharacterSlot(n);
    }

    const BOOL bApplied = layer.DispatchMessage(nSlot, message.data(), static_cast<DWORD>(message.size()));
    if (!bApplied) {
        std::vector<BYTE> after;
        settings.Marshal(after);
        Check(after == before);
        for (INT n = 0; n < CMultiplayerSettings::MAX_CHARACTERS; n++) {
            Check(s_pGame->GetCharacterSlot(n) == aSlotsBefore[n]);
        }
    }
    // The summary of each slot with a creature, whatever the creature's bytes said.
    for (INT n = 0; n < CMultiplayerSettings::MAX_CHARACTERS; n++) {
        if (s_pGame->GetCharacterSlot(n) == CGameObjectArray::INVALID_INDEX) {
            continue;
        }
        settings.m_pnCharacterStatus[n] = 1;
        settings.m_bJoinedLate = 0;
        CSingleLock lock(&s_pLobby->m_cUIManager.m_csRender, TRUE);
        s_pLobby->m_nViewCharacterSlot = n;
        s_pLobby->ResetViewCharacterPanel(s_pSummary);
    }
    Check(layer.m_nSignalQueueEnd < CTavrelMessage::SIGNAL_QUEUE_SIZE);
    Check(OnlySaveFoldersWritten());
    // Every answer the host sent names at most 8 characters.
    for (const auto& send : s_pNet->m_aSends) {
        if (send.message.size() > 3 && send.message[1] == 'R' && send.message[2] == 'R') {
            Check(send.message[3] <= CTavrelMessage::MAX_RESREF_LENGTH);
        }
    }
    // The queue is emptied between runs, whatever it holds.
    for (BYTE nType : { BYTE('S'), BYTE('C') }) {
        for (int nSignal = 0; nSignal < 256; nSignal++) {
            layer.RemoveSignals(nType, static_cast<BYTE>(nSignal));
        }
    }
    return 0;
}
