// Fuzzes the receiving side of game messages: a packet of any subtype and body from any sender
// slot through the handler's dispatch (the factory by subtype, UnmarshalMessage, the sender's
// control check and Run) on a small world of three plain objects and a scripted one, controlled by
// three players and known to the remote object table under their own ids, and a loaded area
// "ZZFUZZAR" without a map (a path request names it); then the local queue that the runs may have
// filled.
//
// The input: one byte choosing the sender slot (-1, 0, 1 or 2; bit 2: this machine hosts the
// session), one byte the subtype, the rest the body. Checked on every input: no crash, assertion
// or sanitizer report, and the four objects are still in the object table afterwards.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds that the message
// classes' own MarshalMessage writes: the trigger, remembered-object and script-state messages
// (among them a path request with party objects, targets and goal points), the projectile and
// spell messages, and the item, equipment, container and store messages (an equipment of several
// slots and a container of several slots among them); and seeds of the creature update (subtype
// 57) addressed to the first object: a full update with a path and an icon, one of the area alone,
// and one whose path count runs past the body; and the global creature and game list messages.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "CAIObjectType.h"
#include "CMessageAreaCreatureUpdate.h"
#include "CMessageFreeGameSlotObject.h"
#include "CMessageMakeGlobal.h"
#include "CMessageMoveGlobal.h"
#include "CMessageRemoveGameListEntry.h"
#include "CMessageUpdateGlobalCreatureList.h"
#include "CAITrigger.h"
#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CItem.h"
#include "CMessageClearTriggers.h"
#include "CMessageContainerItems.h"
#include "CMessageContainerStatus.h"
#include "CMessageDemandServerStore.h"
#include "CMessageFireProjectile.h"
#include "CMessageFireSpell.h"
#include "CMessageGiveItem.h"
#include "CMessageHandler.h"
#include "CMessagePartyGold.h"
#include "CMessageReleaseServerStore.h"
#include "CMessageRemoveItem.h"
#include "CMessageReplaceItem.h"
#include "CMessageSetAIFlag.h"
#include "CMessageSetAIUpdateMask.h"
#include "CMessageSetAIValue.h"
#include "CMessageSetContainerItem.h"
#include "CMessageSetEquipment.h"
#include "CMessageSetLastAttacker.h"
#include "CMessageSetLastObject.h"
#include "CMessageSetPeriodicFlag.h"
#include "CMessageSetScript.h"
#include "CMessageSetTarget.h"
#include "CMessageSetTrigger.h"
#include "CMessageStartStore.h"
#include "CMessageStoreAddItem.h"
#include "CMessageStoreRemoveItem.h"
#include "CMessageTriggerStatus.h"
#include "CMessageUseItemCharge.h"
#include "COmnGame.h"
#include "CSearchRequest.h"
#include "CStandInLog.h"
#include "CTavrelTessel.h"
#include "CTestMessageNetwork.h"
#include "CTestSessionLayer.h"
#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "stream/CWriteStream.h"

namespace {

class CFuzzObject : public CGameObject {
public:
    CFuzzObject() { m_objectType = CGameObject::TYPE_SOUND; }
};

// A scripted object, which the script-state messages change.
class CFuzzScripted : public CGameAIBase {
public:
    CFuzzScripted() { m_objectType = CGameObject::TYPE_AIBASE; }
};

// The name of the loaded area.
constexpr const char* AREA = "ZZFUZZAR";

// The application, the game and the doubles live for the whole run.
CTavrelTessel* s_pApp = nullptr;
CMessageHandler* s_pHandler = nullptr;
CTestMessageNetwork* s_pNetwork = nullptr;
CTestSessionLayer* s_pSession = nullptr;
LONG s_aObjects[4];

// One seed: sender slot 1 (the byte 2), the subtype, the body the message writes.
void AddSeed(const std::string& sCorpus, const char* szName, CMessage& message, BOOL bAreaName = FALSE)
{
    BYTE* pBody = nullptr;
    DWORD nBody = 0;
    message.MarshalMessage(&pBody, &nBody);
    std::vector<BYTE> aSeed = { 2, message.GetMsgSubType() };
    aSeed.insert(aSeed.end(), pBody, pBody + nBody);
    delete[] pBody;
    if (bAreaName && aSeed.size() > 2 + 20) {
        // The sender's objects stand in no area: the request names the loaded one.
        const size_t nName = 2 + 19;
        aSeed[nName] = 8;
        aSeed.insert(aSeed.begin() + nName + 1, AREA, AREA + 8);
    }
    WriteFuzzSeed(sCorpus, szName, aSeed);
}

void AddSpriteUpdateSeeds(const std::string& sCorpus);
void AddItemSeeds(const std::string& sCorpus);
void AddGlobalsSeeds(const std::string& sCorpus);

void AddSeeds(const std::string& sCorpus)
{
    if (sCorpus.empty()) {
        return;
    }
    const LONG idPlain = s_aObjects[1];
    const LONG idScripted = s_aObjects[3];
    CAIObjectType named(2, 3, 4, 5, 6, 1, 0x11, idPlain);
    named.m_name = "Fuzzed";
    CAITrigger trigger(6, named, 42);
    trigger.m_string1 = "first";
    trigger.m_string2 = "second";
    CMessageSetTrigger setTrigger(trigger, idScripted, idScripted);
    AddSeed(sCorpus, "state-trigger", setTrigger);
    CMessageSetLastAttacker attacker(named, idScripted, idScripted);
    AddSeed(sCorpus, "state-last-attacker", attacker);
    CMessageSetLastObject object(named, 0x401C, idScripted, idScripted);
    AddSeed(sCorpus, "state-last-object", object);
    CMessageSetAIFlag flag(1, idScripted, idScripted);
    AddSeed(sCorpus, "state-force-scripts", flag);
    CMessageSetAIValue value(1, idScripted, idScripted);
    AddSeed(sCorpus, "state-suspend-scripts", value);
    CMessageTriggerStatus status(0x100, 1, 1, idScripted, idPlain);
    AddSeed(sCorpus, "state-trigger-status", status);
    CMessageSetAIUpdateMask mask(3, idScripted, idScripted);
    AddSeed(sCorpus, "state-update-mask", mask);
    CMessageSetPeriodicFlag periodic(0x10B, idScripted, idScripted);
    AddSeed(sCorpus, "state-periodic", periodic);
    CMessageSetScript script(CResRef("ZZSCRIPT"), 2, idScripted, idScripted);
    AddSeed(sCorpus, "state-script", script);
    CMessageClearTriggers clear(idScripted, idScripted);
    AddSeed(sCorpus, "state-clear-triggers", clear);
    CMessageSetTarget walk(CPoint(100, 90), nullptr, 0, idScripted, idScripted);
    AddSeed(sCorpus, "state-walk", walk);
    CSearchRequest* pRequest = new CSearchRequest();
    pRequest->m_sourceId = idScripted;
    const LONG aGroup[] = { idPlain, s_aObjects[2] };
    const LONG aTargets[] = { idPlain };
    const CPoint aPoints[] = { CPoint(10, 20), CPoint(30, 40), CPoint(-1, 1 << 30) };
    pRequest->SetGroupIds(aGroup, 2);
    pRequest->SetTargetIds(aTargets, 1);
    pRequest->SetTargetPoints(aPoints, 3);
    CMessageSetTarget request(CPoint(), pRequest, 1, idScripted, idScripted);
    AddSeed(sCorpus, "state-search-request", request, TRUE);
    CMessageFireProjectile fire(109, idPlain, CPoint(300, 200), 30, idScripted, idScripted);
    AddSeed(sCorpus, "projectile-at-object", fire);
    CMessageFireProjectile point(109, -1, CPoint(-5, 1 << 30), 30, idScripted, idScripted);
    AddSeed(sCorpus, "projectile-at-point", point);
    CMessageFireSpell spell("ZZSPELL8", idPlain, idScripted, idScripted);
    AddSeed(sCorpus, "spell-at-object", spell);
    AddSpriteUpdateSeeds(sCorpus);
    AddItemSeeds(sCorpus);
    AddGlobalsSeeds(sCorpus);
}

// Seeds of the global creature and game list messages.
void AddGlobalsSeeds(const std::string& sCorpus)
{
    const LONG idPlain = s_aObjects[1];
    CMessageMoveGlobal move(AREA, CPoint(120, 80), idPlain, idPlain);
    AddSeed(sCorpus, "global-move", move);
    CMessageMakeGlobal make(idPlain, idPlain);
    AddSeed(sCorpus, "global-make", make);
    CMessageUpdateGlobalCreatureList add(1, idPlain, idPlain);
    AddSeed(sCorpus, "global-familiar-add", add);
    CMessageUpdateGlobalCreatureList drop(0, idPlain, idPlain);
    AddSeed(sCorpus, "global-familiar-remove", drop);
    CMessageRemoveGameListEntry pool(CResRef("ZZFAMILI"), 4, 8, -1, -1);
    AddSeed(sCorpus, "global-summon-pool", pool);
    CMessageAreaCreatureUpdate reveal(CPoint(30, 40), 45, idPlain, idPlain);
    AddSeed(sCorpus, "global-reveal", reveal);
    CMessageFreeGameSlotObject slot(99, -1, -1);
    AddSeed(sCorpus, "global-free-slot", slot);
}

// [slot byte][subtype 57] then a creature update body for the object controlled by player 10.
std::vector<BYTE> SpriteUpdateSeed(WORD wFlags, SHORT nPathCount)
{
    CWriteStream out;
    out.WriteUint8(1);
    out.WriteUint8(57);
    out.WriteInt32LE(10);
    out.WriteInt32LE(s_aObjects[0]);
    out.WriteUint16LE(wFlags);
    if ((wFlags & 0x0001) != 0) {
        out.WriteInt16LE(nPathCount);
        out.WriteUint32LE((319 - 8) * 320 + 6);
        out.WriteUint32LE((319 - 8) * 320 + 7);
        out.WriteInt16LE(1);
        out.WriteInt32LE(120);
        out.WriteInt32LE(102);
        out.WriteUint8(9);
    }
    if ((wFlags & 0x0002) != 0) {
        out.WriteInt32LE(104);
        out.WriteInt32LE(102);
    }
    // Sequence, facing, state, hit points and stat 1, stats 2 to 6.
    const DWORD aWords[] = { 0x0100, 0x0200 };
    for (DWORD w : aWords) {
        if ((wFlags & w) != 0) {
            out.WriteInt16LE(w == 0x0100 ? 10 : 4);
        }
    }
    if ((wFlags & 0x0004) != 0) {
        out.WriteUint32LE(0x800);
    }
    if ((wFlags & 0x0008) != 0) {
        out.WriteInt16LE(6);
        out.WriteInt16LE(12);
    }
    if ((wFlags & 0x0010) != 0) {
        for (int n = 0; n < 5; n++) {
            out.WriteInt16LE(static_cast<SHORT>(n));
        }
    }
    if ((wFlags & 0x0020) != 0) {
        out.WriteInt16LE(1);
        out.WriteUint32LE(3);
    }
    if ((wFlags & 0x0040) != 0) {
        const BYTE aAllegiance[5] = { 200, 200, 0, 1, 1 };
        out.WriteBytes(aAllegiance, 5);
    }
    if ((wFlags & 0x0080) != 0) {
        const BYTE aCondition[11] = { 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1 };
        out.WriteBytes(aCondition, 11);
    }
    if ((wFlags & 0x0400) != 0) {
        out.WriteUint8(6);
        out.WriteBytes(reinterpret_cast<const BYTE*>("ZZFUZZ"), 6);
    }
    return std::vector<BYTE>(out.Data(), out.Data() + out.Size());
}

void AddSpriteUpdateSeeds(const std::string& sCorpus)
{
    WriteFuzzSeed(sCorpus, "sprite_update_full", SpriteUpdateSeed(0xFFFF, 2));
    WriteFuzzSeed(sCorpus, "sprite_update_area", SpriteUpdateSeed(0x0400, 0));
    WriteFuzzSeed(sCorpus, "sprite_update_long_path", SpriteUpdateSeed(0x0401, 300));
}

// Seeds of the item, equipment, container and store messages.
void AddItemSeeds(const std::string& sCorpus)
{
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
    const DWORD aControllers[4] = { 10, 20, 30, 20 };
    COmnGame* pGame = s_pApp->m_pObjectGame;
    for (int n = 0; n < 4; n++) {
        CGameObject* pObject = n < 3 ? static_cast<CGameObject*>(new CFuzzObject()) : new CFuzzScripted();
        pGame->m_cObjectArray.Add(&s_aObjects[n], pObject, -1);
        pObject->m_remotePlayerId = static_cast<LONG>(aControllers[n]);
        pObject->m_remoteObjectId = s_aObjects[n];
        pGame->m_cRemoteObjectArray.Add(pObject->m_remotePlayerId, s_aObjects[n], s_aObjects[n], FALSE);
    }
    CGameArea* pArea = new CGameArea(0);
    pArea->m_resRef = CResRef(AREA);
    pGame->m_gameAreas[0] = pArea;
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
