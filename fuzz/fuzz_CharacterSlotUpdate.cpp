// Fuzz target: a character slot's state from a peer - the full update ('P','u') that replaces the
// slot's creature in place and the saved-character form ('P','d') that fills or empties the slot -
// through the dispatch by letters. The first byte picks the kind and whether this machine hosts;
// the second the sender's slot (-1..5); the rest is the body. Slot 2 holds a creature controlled
// by the client Ana before every input. Whatever arrives: nothing crashes, reads past the body or
// leaks; a refused message leaves every character slot as it was; the creature-building flag is
// clear afterwards; a slot's creature is still reachable under its id.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds built by the layer's
// own senders: the update and the slot data of the creature, and their empty forms.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CSessionNetworkDouble.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CreBuilder.h"
#include "FuzzCheck.h"
#include "FuzzSessionBed.h"

namespace {

CTavrelTessel* s_pApp = nullptr;
COmnGame* s_pGame = nullptr;
CSessionNetworkDouble* s_pNet = nullptr;

constexpr BYTE SUBTYPES[] = { 'u', 'd' };
constexpr DWORD ID_HOST = 10;
constexpr DWORD ID_ANA = 20;
constexpr DWORD ID_BOB = 30;
constexpr INT SLOT = 2;

// Host: this machine in slot 0, Ana in 1, Bob in 2. Client: this machine is Ana in slot 1.
void Session(BOOL bHost)
{
    *s_pNet = CSessionNetworkDouble();
    if (bHost) {
        s_pNet->Host(ID_HOST, "Host");
        s_pNet->SetPlayer(1, ID_ANA, "Ana");
    } else {
        s_pNet->Client(1, ID_ANA, "Ana", 0, ID_HOST, "Host");
    }
    s_pNet->SetPlayer(2, ID_BOB, "Bob");
    s_pNet->Install();
    CMultiplayerSettings& settings = s_pGame->GetMultiplayerSettings();
    settings.Reset();
    settings.m_pnCharacterControlledByPlayer[SLOT] = ID_ANA;
    s_pNet->m_aSends.clear();
}

// A fresh creature of Ana's in the slot (the old one goes).
void FillSlot()
{
    if (s_pGame->GetCharacterSlot(SLOT) != -1) {
        s_pGame->ClearCharacterSlot(SLOT);
    }
    const std::vector<BYTE> cre = CreBuilder().ScriptName("Tarn").Bytes();
    CGameSprite* pSprite = new CGameSprite(cre.data(), static_cast<LONG>(cre.size()));
    Check(pSprite->IsValid());
    pSprite->m_remotePlayerId = static_cast<LONG>(ID_ANA);
    pSprite->m_lstPortraitIcons = { 4, 9 };
    s_pGame->SetCharacterSlot(SLOT, pSprite->m_id);
}

BOOL SlotReachable(LONG id)
{
    if (id == -1) {
        return TRUE;
    }
    CGameObject* pObject = nullptr;
    if (s_pGame->m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
        != CGameObjectArray::SUCCESS) {
        return FALSE;
    }
    s_pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    return pObject != nullptr && pObject->GetObjectType() == CGameObject::TYPE_SPRITE;
}

// The body of the one send of that subtype (header dropped).
std::vector<BYTE> SentBody(BYTE nSubtype)
{
    for (const auto& send : s_pNet->m_aSends) {
        if (!send.bRaw && send.message.size() >= 3 && send.message[1] == 'P' && send.message[2] == nSubtype) {
            return std::vector<BYTE>(send.message.begin() + 3, send.message.end());
        }
    }
    return {};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    std::string sCorpus = FuzzCorpusFolder(*pArgc, *pArgv);
    if (!sCorpus.empty()) {
        sCorpus = std::filesystem::absolute(sCorpus).string();
    }
    FuzzSessionBed& bed = OpenSessionBed("characterslotupdate");
    s_pApp = bed.pApp;
    s_pGame = bed.pGame;
    s_pNet = bed.pNet;

    // Ana's machine builds the seeds of her slot; even picks host, odd a client; pick / 2 the kind.
    Session(FALSE);
    FillSlot();
    CTavrelMessage& layer = *s_pApp->GetTavrelMessage();
    layer.UpdateDemandCharacterSlotReply("Host", SLOT, TRUE);
    layer.SendCharacterSlotData("Host", SLOT, TRUE);
    WriteSessionSeed(sCorpus, "seed-update", 0, 1, SentBody('u'));
    WriteSessionSeed(sCorpus, "seed-data", 2, 1, SentBody('d'));
    WriteSessionSeed(sCorpus, "seed-data-client", 3, 0, SentBody('d'));
    WriteSessionSeed(sCorpus, "seed-update-empty", 1, 0, { SLOT, 0, 0 });
    WriteSessionSeed(sCorpus, "seed-data-empty", 3, 0, { SLOT, 0, 0 });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 2) {
        return 0;
    }
    const BOOL bHost = (pData[0] & 1) == 0;
    const BYTE nSubtype = SUBTYPES[(pData[0] >> 1) % 2];
    const INT nSlot = static_cast<INT>(pData[1] % 7) - 1;
    std::vector<BYTE> message { 0xFF, 'P', nSubtype };
    message.insert(message.end(), pData + 2, pData + nSize);

    Session(bHost);
    FillSlot();
    CTavrelMessage& layer = *s_pApp->GetTavrelMessage();
    LONG aBefore[CMultiplayerSettings::MAX_CHARACTERS];
    for (INT n = 0; n < CMultiplayerSettings::MAX_CHARACTERS; n++) {
        aBefore[n] = s_pGame->GetCharacterSlot(n);
    }
    const BOOL bApplied = layer.DispatchMessage(nSlot, message.data(), static_cast<DWORD>(message.size()));
    Check(!layer.m_bCreatingRemoteObject);
    for (INT n = 0; n < CMultiplayerSettings::MAX_CHARACTERS; n++) {
        if (!bApplied) {
            Check(s_pGame->GetCharacterSlot(n) == aBefore[n]);
        }
        Check(SlotReachable(s_pGame->GetCharacterSlot(n)));
    }
    return 0;
}
