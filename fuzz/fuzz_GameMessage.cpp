// Fuzzes the receiving side of game messages: a packet of any subtype and body from any sender
// slot through the handler's dispatch (the factory by subtype, UnmarshalMessage, the sender's
// control check and Run) on a small world of three objects controlled by three players, then
// the local queue that the runs may have filled.
//
// The input: one byte choosing the sender slot (-1, 0, 1 or 2; bit 2: this machine hosts the
// session), one byte the subtype, the rest the body. Checked on every input: no crash, assertion or
// sanitizer report, and the three objects are still in the object table afterwards.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds written by the item,
// equipment, container and store messages' own marshalling (an equipment of several slots and a
// container of several slots among them), so that the fuzzer starts inside their bodies.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "CAIObjectType.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CItem.h"
#include "CMessageContainerItems.h"
#include "CMessageContainerStatus.h"
#include "CMessageDemandServerStore.h"
#include "CMessageGiveItem.h"
#include "CMessageHandler.h"
#include "CMessagePartyGold.h"
#include "CMessageReleaseServerStore.h"
#include "CMessageRemoveItem.h"
#include "CMessageReplaceItem.h"
#include "CMessageSetContainerItem.h"
#include "CMessageSetEquipment.h"
#include "CMessageStartStore.h"
#include "CMessageStoreAddItem.h"
#include "CMessageStoreRemoveItem.h"
#include "CMessageUseItemCharge.h"
#include "COmnGame.h"
#include "CStandInLog.h"
#include "CTavrelTessel.h"
#include "CTestMessageNetwork.h"
#include "CTestSessionLayer.h"
#include "FuzzCheck.h"
#include "FuzzSeeds.h"

namespace {

class CFuzzObject : public CGameObject {
public:
    CFuzzObject() { m_objectType = CGameObject::TYPE_SOUND; }
};

// The application, the game and the doubles live for the whole run.
CTavrelTessel* s_pApp = nullptr;
CMessageHandler* s_pHandler = nullptr;
CTestMessageNetwork* s_pNetwork = nullptr;
CTestSessionLayer* s_pSession = nullptr;
LONG s_aObjects[3];

// One seed: sender slot 1 (the object of player 20 is the target), the subtype, the body.
void AddSeed(const std::string& sCorpus, const char* szName, CMessage& message)
{
    BYTE* pBody = nullptr;
    DWORD nBody = 0;
    message.MarshalMessage(&pBody, &nBody);
    std::vector<BYTE> aSeed = { 2, message.GetMsgSubType() };
    aSeed.insert(aSeed.end(), pBody, pBody + nBody);
    delete[] pBody;
    WriteFuzzSeed(sCorpus, std::string("seed-message-") + szName, aSeed);
}

void AddSeeds(const std::string& sCorpus)
{
    if (sCorpus.empty()) {
        return;
    }
    const LONG id = s_aObjects[1];
    CItem item;
    item.m_useCount1 = 3;
    item.m_wear = 2;
    item.m_flags = 0x11;
    CMessageGiveItem give(item, id, id);
    AddSeed(sCorpus, "give", give);
    CMessageRemoveItem remove(20, id, id);
    AddSeed(sCorpus, "remove", remove);
    CMessageUseItemCharge use(20, 1, 2, id, id);
    AddSeed(sCorpus, "charge", use);
    CMessageReplaceItem replace(item, CResRef("ZZOLD"), id, id);
    AddSeed(sCorpus, "replace", replace);
    CMessagePartyGold gold(1, 1, -500, -1, -1);
    AddSeed(sCorpus, "gold", gold);
    {
        // Slots 0, 10, 11 and 38 occupied; the block points at these items only while marshalled.
        CItem aItems[4];
        CMessageSetEquipment equipment(nullptr, id, id);
        const int aSlots[4] = { 0, 10, 11, 38 };
        for (int n = 0; n < 4; n++) {
            aItems[n].m_useCount1 = static_cast<WORD>(n);
            equipment.m_equipment.m_items[aSlots[n]] = &aItems[n];
        }
        equipment.m_equipment.m_selectedWeapon = 38;
        AddSeed(sCorpus, "equipment", equipment);
    }
    {
        CItem aItems[2];
        CMessageContainerItems contents(nullptr, id, id);
        contents.m_nItems = 6;
        contents.m_pItems = new CItem*[6]();
        contents.m_pItems[1] = &aItems[0];
        contents.m_pItems[4] = &aItems[1];
        AddSeed(sCorpus, "contents", contents);
    }
    CCreatureFileItem record;
    CMessageSetContainerItem set(record, 0x7FFF, 1, id, id);
    AddSeed(sCorpus, "container-slot", set);
    CMessageContainerStatus status(0x24, 1, 2, id, id);
    AddSeed(sCorpus, "container-status", status);
    CAIObjectType proprietor(1, 2, 3, 4, 5, 6, 7);
    proprietor.SetName("Vendor");
    proprietor.SetInstance(s_aObjects[2]);
    CMessageStartStore start(proprietor, CAIObjectType(), CResRef("ZZSTORE"), id, id);
    AddSeed(sCorpus, "store-start", start);
    CMessageStoreAddItem add(CResRef("ZZSTORE"), record, -1, -1);
    AddSeed(sCorpus, "store-add", add);
    CMessageStoreRemoveItem take(CResRef("ZZSTORE"), CResRef("ZZITEM"), -1, -1);
    AddSeed(sCorpus, "store-remove", take);
    CMessageDemandServerStore demand(CResRef("ZZSTORE"), -1, -1);
    AddSeed(sCorpus, "store-demand", demand);
    CMessageReleaseServerStore release(CResRef("ZZSTORE"), -1, -1);
    AddSeed(sCorpus, "store-release", release);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    CStandInLog::Enable(FALSE);
    s_pApp = new CTavrelTessel;
    s_pApp->m_pObjectGame = new COmnGame();
    s_pNetwork = new CTestMessageNetwork();
    s_pSession = new CTestSessionLayer();
    s_pHandler = new CMessageHandler();
    s_pHandler->m_pNetwork = s_pNetwork;
    s_pHandler->m_pSessionLayer = s_pSession;
    s_pNetwork->m_bSessionOpen = TRUE;
    s_pNetwork->m_dwLocalPlayerId = 10;
    s_pNetwork->SetPlayer(0, 10, "Local");
    s_pNetwork->SetPlayer(1, 20, "Twenty");
    s_pNetwork->SetPlayer(2, 30, "Thirty");
    const DWORD aControllers[3] = { 10, 20, 30 };
    for (int n = 0; n < 3; n++) {
        auto* pObject = new CFuzzObject();
        s_pApp->m_pObjectGame->m_cObjectArray.Add(&s_aObjects[n], pObject, -1);
        pObject->m_remotePlayerId = static_cast<LONG>(aControllers[n]);
        pObject->m_remoteObjectId = s_aObjects[n];
        s_pApp->m_pObjectGame->m_cRemoteObjectArray.Add(
            static_cast<LONG>(aControllers[n]), s_aObjects[n], s_aObjects[n], FALSE);
    }
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 2) {
        return 0;
    }
    INT nSlot = static_cast<INT>(pData[0] % 4) - 1;
    s_pNetwork->m_bSessionHosting = (pData[0] & 0x4) != 0;
    // Exactly the packet's bytes, so that a read past it is caught.
    std::vector<BYTE> aPacket = { 0xFF, 'C', pData[1] };
    aPacket.insert(aPacket.end(), pData + 2, pData + nSize);
    BYTE* pPacket = new BYTE[aPacket.size()];
    std::copy(aPacket.begin(), aPacket.end(), pPacket);
    s_pHandler->DispatchPacket(nSlot, pPacket, static_cast<DWORD>(aPacket.size()), FALSE);
    delete[] pPacket;
    s_pHandler->RunQueuedMessages();
    s_pHandler->ClearMessages();
    s_pNetwork->m_aSends.clear();
    s_pSession->m_aCalls.clear();
    CGameObjectArray& objects = s_pApp->m_pObjectGame->m_cObjectArray;
    for (LONG id : s_aObjects) {
        CGameObject* pObject = nullptr;
        Check(
            objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, -1) == CGameObjectArray::SUCCESS);
        objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
    }
    return 0;
}
