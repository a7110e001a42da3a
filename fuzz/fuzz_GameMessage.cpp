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
// spell messages, the item, equipment, container and store messages (an equipment of several
// slots and a container of several slots among them), the screen and visual-effect messages (a
// cut scene, a scroll and a visual effect in the loaded area, names of 8 characters), the dialog
// flow, dialog state, interruption, sound and text messages, the variable, area and world-state
// messages (a variable and a whole variable record among them), the door, object, spawn-point,
// static and appearance messages (colour lists among them) and the global creature and game list
// messages; and seeds of the creature update (subtype 57) addressed to the first
// object: a full update with a path and an icon, one of the area alone, and one whose path count
// runs past the body. The save message is read as sent, but its run saves nothing here (this
// world has no save folder).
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
#include "CMessageAttachVisualEffect.h"
#include "CMessageAreaStateSync.h"
#include "CMessageAreaUpdate.h"
#include "CMessageChangeAnimation.h"
#include "CMessageClearTriggers.h"
#include "CMessageColorEffects.h"
#include "CMessageDoorStatus.h"
#include "CMessageOpenDoor.h"
#include "CMessageResetColors.h"
#include "CMessageSetActive.h"
#include "CMessageSetColors.h"
#include "CMessageSetObjectEnabled.h"
#include "CMessageSetObjectFlags.h"
#include "CMessageSetPortraitState.h"
#include "CMessageSetSequence.h"
#include "CMessageSetSpawnActive.h"
#include "CMessageSetStaticFrame.h"
#include "CMessageSetStaticHidden.h"
#include "CMessageSetTrapHighlightTime.h"
#include "CMessageSpawnNow.h"
#include "CMessageSpecialMode.h"
#include "CMessageStaticAnimation.h"
#include "CMessageContainerItems.h"
#include "CMessageContainerStatus.h"
#include "CMessageCreateVisualEffect.h"
#include "CMessageCutSceneMode.h"
#include "CMessageDemandServerStore.h"
#include "CMessageDialogReply.h"
#include "CMessageDialogStart.h"
#include "CMessageDialogTransitionUpdate.h"
#include "CMessageExploreArea.h"
#include "CMessageFireProjectile.h"
#include "CMessageFireSpell.h"
#include "CMessageGiveItem.h"
#include "CMessageHandler.h"
#include "CMessageLoadDialog.h"
#include "CMessageNonControlledDialogStart.h"
#include "CMessageHandlerTestHooks.h"
#include "CMessagePartyGold.h"
#include "CMessageReleaseServerStore.h"
#include "CMessageRemoveItem.h"
#include "CMessageReplaceItem.h"
#include "CMessageScreenFade.h"
#include "CMessageScreenShake.h"
#include "CMessageSaveGame.h"
#include "CMessageSetAIFlag.h"
#include "CMessageSetAIUpdateMask.h"
#include "CMessageSetAIValue.h"
#include "CMessageSetAreaValue.h"
#include "CMessageSetContainerItem.h"
#include "CMessageSetDialogStatus.h"
#include "CMessageSetDialogWorldValue.h"
#include "CMessageSetEquipment.h"
#include "CMessageSetGameAreaValue.h"
#include "CMessageSetLastAttacker.h"
#include "CMessageSetLastObject.h"
#include "CMessageSetPartyValue.h"
#include "CMessageSetPeriodicFlag.h"
#include "CMessageSetPlayerGameMode.h"
#include "CMessageSetScript.h"
#include "CMessageSetTarget.h"
#include "CMessageSetTrigger.h"
#include "CMessageStartDream.h"
#include "CMessageStartScroll.h"
#include "CMessageSetVariable.h"
#include "CMessageSetVariableRecord.h"
#include "CMessageSetWorldFlagA.h"
#include "CMessageSetWorldFlagB.h"
#include "CMessageSetWorldFlagC.h"
#include "CMessageSetWorldFlagD.h"
#include "CMessageStartStore.h"
#include "CMessageStopDialogAction.h"
#include "CMessageStoreAddItem.h"
#include "CMessageStoreRemoveItem.h"
#include "CMessageDialogInterrupt.h"
#include "CMessageDialogInterruptAll.h"
#include "CMessageDisplayFeedbackRef.h"
#include "CMessageDisplayText.h"
#include "CMessageDisplayTextRef.h"
#include "CMessagePlaySound.h"
#include "CMessagePlaySoundSet.h"
#include "CMessagePlaySoundSetLine.h"
#include "CMessageReturnToWorld.h"
#include "CMessageSetDialogResRef.h"
#include "CMessageSetDialogState.h"
#include "CMessageSetDialogStateValue.h"
#include "CMessageSetDialogTimer.h"
#include "CMessageSetDialogWait.h"
#include "CMessageTriggerStatus.h"
#include "CMessageUpdateVisualEffect.h"
#include "CMessageUpdateDialog.h"
#include "CMessageUpdateVisibility.h"
#include "CMessageUseItemCharge.h"
#include "COmnGame.h"
#include "CSearchRequest.h"
#include "CTavrelTessel.h"
#include "CTestMessageNetwork.h"
#include "CTestSessionLayer.h"
#include "CVariable.h"
#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "stream/CWriteStream.h"

namespace {

// A plain object of no kind that any message changes: the messages of a kind check the object's
// type and take it for that kind's class.
class CFuzzObject : public CGameObject {
public:
    CFuzzObject() { m_objectType = CGameObject::TYPE_NONE; }
};

// A scripted object, which the script-state messages change.
class CFuzzScripted : public CGameAIBase {
public:
    CFuzzScripted() { m_objectType = CGameObject::TYPE_AIBASE; }
};

// The received save message with its reading, whose run writes no saved game.
class CFuzzSaveGame : public CMessageSaveGame {
public:
    BOOL Run() override { return TRUE; }
};

CMessage* CreateFuzzSaveGame()
{
    return new CFuzzSaveGame();
}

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
void AddScreenSeeds(const std::string& sCorpus);
void AddDialogSeeds(const std::string& sCorpus);
void AddWorldStateSeeds(const std::string& sCorpus);
void AddDialogStateAndSoundSeeds(const std::string& sCorpus);
void AddObjectAndAppearanceSeeds(const std::string& sCorpus);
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
    AddScreenSeeds(sCorpus);
    AddDialogSeeds(sCorpus);
    AddWorldStateSeeds(sCorpus);
    AddDialogStateAndSoundSeeds(sCorpus);
    AddObjectAndAppearanceSeeds(sCorpus);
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

// The dialog flow messages between the plain objects: the handshake, the start, the turns, the
// end and a player's game mode.
void AddDialogSeeds(const std::string& sCorpus)
{
    const LONG idListener = s_aObjects[1];
    const LONG idSpeaker = s_aObjects[3];
    CMessageNonControlledDialogStart handshake(CResRef("ZZDIALOG"), idSpeaker, idSpeaker, idListener);
    AddSeed(sCorpus, "dialog-handshake", handshake);
    CMessageSetDialogStatus answer(1, idListener, idSpeaker);
    AddSeed(sCorpus, "dialog-status", answer);
    CMessageStopDialogAction stop(idListener, idListener);
    AddSeed(sCorpus, "dialog-stop-action", stop);
    CMessageSetDialogWorldValue world(0, idListener, idListener);
    AddSeed(sCorpus, "dialog-world-value", world);
    CMessageDialogStart start(idListener, idListener);
    AddSeed(sCorpus, "dialog-start", start);
    CMessageLoadDialog load(CResRef("ZZDIALOG"), idSpeaker, 1, idListener, idListener);
    AddSeed(sCorpus, "dialog-load", load);
    CMessageDialogReply state(2, 1, 0, 1, idSpeaker, idSpeaker);
    AddSeed(sCorpus, "dialog-state", state);
    CMessageDialogTransitionUpdate picked(CString("Fuzzed"), 0, 1, 0xD7C8A0, idSpeaker, idSpeaker);
    AddSeed(sCorpus, "dialog-picked-reply", picked);
    CMessageUpdateDialog end(1, -1, -1);
    AddSeed(sCorpus, "dialog-end", end);
    CMessageSetPlayerGameMode mode(1282, idListener, idListener);
    AddSeed(sCorpus, "dialog-game-mode", mode);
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

// Seeds of the screen and visual-effect messages, addressed to the first object.
void AddScreenSeeds(const std::string& sCorpus)
{
    const LONG id = s_aObjects[1];
    CMessageCutSceneMode enter(1, id, id);
    AddSeed(sCorpus, "screen-cut-scene", enter);
    CMessageStartScroll scroll(AREA, CPoint(320, 240), CPoint(-40, 1 << 20), 16, id, id);
    AddSeed(sCorpus, "screen-scroll", scroll);
    CMessageScreenFade fade(1, 30, 0, 0, id, id);
    AddSeed(sCorpus, "screen-fade", fade);
    CMessageScreenShake shake(30, 10, -10, 1, id, id);
    AddSeed(sCorpus, "screen-shake", shake);
    CMessageStartDream dream(CResRef("ZZDREAM8"), id, id);
    AddSeed(sCorpus, "screen-dream", dream);
    CMessageAttachVisualEffect attach(CResRef("ZZGLOW08"), id, id);
    AddSeed(sCorpus, "visual-attach", attach);
    CMessageUpdateVisualEffect update(CResRef("ZZGLOW08"), 2, id, id);
    AddSeed(sCorpus, "visual-update", update);
    CMessageCreateVisualEffect create(
        CResRef("ZZSPARK8"), CResRef(AREA), CPoint(100, 90), CPoint(200, 180), 40, id, id);
    AddSeed(sCorpus, "visual-create", create);
    CMessageCreateVisualEffect loose(CResRef("ZZSPARK8"), CResRef(AREA), CPoint(-1, -1), CPoint(), 0, id, -1);
    AddSeed(sCorpus, "visual-create-unfollowed", loose);
}

// Seeds of the variable, area and world-state messages, addressed to the object of player 20.
void AddWorldStateSeeds(const std::string& sCorpus)
{
    const LONG id = s_aObjects[1];
    CMessageSetVariable global("GLOBAL", "FUZZBELL", 7, 1, id, id);
    AddSeed(sCorpus, "variable-global", global);
    CMessageSetVariable named(AREA, "FUZZHERE", -3, 0, id, id);
    AddSeed(sCorpus, "variable-area", named);
    CVariable record;
    record.SetName("FUZZPOINT");
    record.m_nValue = 310;
    record.m_dwData = 220;
    std::copy(AREA, AREA + 8, record.m_string);
    CMessageSetVariableRecord setRecord("GLOBAL", record, id, id);
    AddSeed(sCorpus, "variable-record", setRecord);
    CMessageSetAreaValue chance(CResRef(AREA), 40, 1, id, id);
    AddSeed(sCorpus, "area-rest-chance", chance);
    CMessageSetGameAreaValue freeze(30, id, id);
    AddSeed(sCorpus, "area-freeze", freeze);
    CMessageAreaUpdate air(CResRef(AREA), -1, -1);
    AddSeed(sCorpus, "area-clear-air", air);
    CMessageAreaStateSync music(id, id);
    AddSeed(sCorpus, "area-battle-music", music);
    CMessageExploreArea explore(AREA, id, id);
    AddSeed(sCorpus, "area-explore", explore);
    CMessageUpdateVisibility visibility(1, id, id);
    AddSeed(sCorpus, "visibility", visibility);
    CMessageSetWorldFlagA flagA(600, id, id);
    AddSeed(sCorpus, "world-flag-a", flagA);
    CMessageSetWorldFlagB flagB(1, id, id);
    AddSeed(sCorpus, "world-flag-b", flagB);
    CMessageSetWorldFlagC flagC(600, id, id);
    AddSeed(sCorpus, "world-flag-c", flagC);
    CMessageSetWorldFlagD flagD(1, id, id);
    AddSeed(sCorpus, "world-flag-d", flagD);
    CMessageSetPartyValue party(-80, id, id);
    AddSeed(sCorpus, "party-value", party);
    CMessageSaveGame save(1, -1, -1);
    AddSeed(sCorpus, "save", save);
}

// Seeds of the dialog state, interruption, sound and text messages.
void AddDialogStateAndSoundSeeds(const std::string& sCorpus)
{
    const LONG id = s_aObjects[3];
    const LONG idPlain = s_aObjects[1];
    CMessageSetDialogState state(1, 2, id, id);
    AddSeed(sCorpus, "dialog-state", state);
    CMessageSetDialogStateValue value(1, id, id);
    AddSeed(sCorpus, "dialog-store-visit", value);
    CMessageSetDialogWait wait(75, id, id);
    AddSeed(sCorpus, "dialog-wait", wait);
    CMessageSetDialogTimer timer(150, idPlain, id, id);
    AddSeed(sCorpus, "dialog-timer", timer);
    CMessageSetDialogResRef name(CResRef("ZZTALKER"), id, id);
    AddSeed(sCorpus, "dialog-name", name);
    CMessageDialogInterrupt interrupt(0, id, id);
    AddSeed(sCorpus, "dialog-interrupt", interrupt);
    CMessageDialogInterruptAll all(id, id);
    AddSeed(sCorpus, "dialog-interrupt-all", all);
    CMessageReturnToWorld back;
    AddSeed(sCorpus, "dialog-return-to-world", back);
    CMessagePlaySound sound(CResRef("ZZBELL"), TRUE, idPlain, idPlain);
    AddSeed(sCorpus, "sound", sound);
    CMessagePlaySoundSet set(34, TRUE, TRUE, id, id);
    AddSeed(sCorpus, "sound-set", set);
    CMessagePlaySoundSetLine line(12, 1, id, id);
    AddSeed(sCorpus, "sound-set-line", line);
    CMessageDisplayText text("Fuzzed", "a line %s %d", 0x10, 0xBED7D7, -1, id, id);
    text.m_bFloatingText = 1;
    AddSeed(sCorpus, "text", text);
    CMessageDisplayTextRef ref(static_cast<STRREF>(-4), 1, 0x10, 0xBED7D7, -1, id, id);
    ref.m_bFloatingText = 1;
    AddSeed(sCorpus, "text-ref", ref);
    CMessageDisplayFeedbackRef feedback(static_cast<STRREF>(-1), 8856, 0, 0xBED7D7, -1, id, id);
    AddSeed(sCorpus, "feedback-ref", feedback);
}

// Seeds of the door, object, spawn-point and static messages and of the appearance messages.
void AddObjectAndAppearanceSeeds(const std::string& sCorpus)
{
    const LONG id = s_aObjects[1];
    const LONG idOther = s_aObjects[2];
    CMessageOpenDoor open(TRUE, idOther, id);
    AddSeed(sCorpus, "door-open", open);
    CMessageDoorStatus status;
    status.m_targetId = id;
    status.m_bOpen = TRUE;
    status.m_dwFlags = 0x103;
    status.m_trapped = 1;
    status.m_trapDetected = 1;
    AddSeed(sCorpus, "door-status", status);
    CMessageSetObjectEnabled enabled(0x10001, id, id);
    AddSeed(sCorpus, "object-enabled", enabled);
    CMessageSetTrapHighlightTime highlight(400, id, id);
    AddSeed(sCorpus, "trap-highlight", highlight);
    CMessageSetObjectFlags flags(0x22, id, id);
    AddSeed(sCorpus, "object-flags", flags);
    CMessageSetSpawnActive spawn(1, id, id);
    AddSeed(sCorpus, "spawn-active", spawn);
    CMessageSpawnNow now(CPoint(-7, 1 << 30), id, id);
    AddSeed(sCorpus, "spawn-now", now);
    CMessageSetStaticHidden hidden(0x80, id, id);
    AddSeed(sCorpus, "static-hidden", hidden);
    CMessageSetActive active(TRUE, id, id);
    AddSeed(sCorpus, "sprite-active", active);
    CMessageSetStaticFrame frame(-3, id, id);
    AddSeed(sCorpus, "static-frame", frame);
    CMessageStaticAnimation palette("ZZPALETT", id, id);
    AddSeed(sCorpus, "static-palette", palette);
    CMessageChangeAnimation animation(0x7F01, id, id);
    AddSeed(sCorpus, "animation", animation);
    const BYTE aColors[7] = { 1, 2, 3, 4, 5, 6, 7 };
    CMessageSetColors colors(aColors, 1, id, id);
    AddSeed(sCorpus, "colours", colors);
    CMessageResetColors reset(id, id);
    AddSeed(sCorpus, "colours-reset", reset);
    CMessageColorEffects lists(nullptr, id, id);
    lists.m_colorRanges.AddRange(0x01, 4);
    lists.m_colorRanges.AddRange(0x3F, 9);
    lists.m_colorEffects.AddEffect(1, 0x02, 0x00C0FFEE, 3);
    lists.m_colorEffects.AddEffect(2, 0x21, 0x00000010, 0);
    AddSeed(sCorpus, "colour-lists", lists);
    CMessageColorEffects empty(nullptr, id, id);
    AddSeed(sCorpus, "colour-lists-empty", empty);
    CMessageSetSequence sequence(id, id, 8);
    AddSeed(sCorpus, "sequence", sequence);
    CMessageSetPortraitState portrait(id, id, 9, 1);
    AddSeed(sCorpus, "portrait-state", portrait);
    CMessageSpecialMode mode(1, id, id);
    AddSeed(sCorpus, "special-mode", mode);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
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
    SetMessageFactoryForTest(CMessageSaveGame::SUBTYPE, &CreateFuzzSaveGame);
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
