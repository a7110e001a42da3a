// MessageFamilyWire: object access, references, the action layout and refusals of the action,
// movement and effect messages.
#include "MessageFamilyWire.h"

#include <algorithm>
#include <cstdint>

#include "CMessageAddReputation.h"
#include "CMessageLeaveParty.h"
#include "CMessageSetSpriteByte.h"
#include "CMessageSetSpriteFlagOff.h"
#include "CMessageSetSpriteFlagOn.h"
#include "CMessageSetSpriteLong.h"
#include "CMessageSetSpriteResRef.h"
#include "CMessageSetSpriteResRefA.h"
#include "CMessageSetSpriteResRefB.h"
#include "CMessageSetSpriteScript.h"
#include "CMessageSetSpriteShort.h"
#include "CGameArea.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CGameRemoteObjectArray.h"
#include "CMessageAddAction.h"
#include "CMessageAddEffect.h"
#include "CMessageAppendAction.h"
#include "CMessageAttachVisualEffect.h"
#include "CMessageApplyDeath.h"
#include "CMessageClearActions.h"
#include "CMessageClearFormationMove.h"
#include "CMessageClearTriggers.h"
#include "CMessageFacePoint.h"
#include "CMessageFireProjectile.h"
#include "CMessageFireSpell.h"
#include "CMessageContainerItems.h"
#include "CMessageContainerStatus.h"
#include "CMessageCreateVisualEffect.h"
#include "CMessageCutSceneMode.h"
#include "CMessageDemandServerStore.h"
#include "CMessageDialogReply.h"
#include "CMessageDialogStart.h"
#include "CMessageDialogTransitionUpdate.h"
#include "CMessageDialogInterrupt.h"
#include "CMessageDialogInterruptAll.h"
#include "CMessageDisplayFeedbackRef.h"
#include "CMessageDisplayText.h"
#include "CMessageDisplayTextRef.h"
#include "CMessageGiveItem.h"
#include "CMessageHalt.h"
#include "CMessageHandler.h"
#include "CMessageInsertResponse.h"
#include "CMessageLoadDialog.h"
#include "CMessageNonControlledDialogStart.h"
#include "CMessagePartyGold.h"
#include "CMessagePlaySound.h"
#include "CMessagePlaySoundSet.h"
#include "CMessagePlaySoundSetLine.h"
#include "CMessageReleaseServerStore.h"
#include "CMessageReturnToWorld.h"
#include "CMessageRemoveEffects.h"
#include "CMessageSetAIFlag.h"
#include "CMessageSetAIUpdateMask.h"
#include "CMessageSetAIValue.h"
#include "CMessageRemoveItem.h"
#include "CMessageReplaceItem.h"
#include "CMessageScreenFade.h"
#include "CMessageScreenShake.h"
#include "CMessageSetContainerItem.h"
#include "CMessageSetDialogStatus.h"
#include "CMessageSetDialogWorldValue.h"
#include "CMessageSetDialogResRef.h"
#include "CMessageSetDialogState.h"
#include "CMessageSetDialogStateValue.h"
#include "CMessageSetDialogTimer.h"
#include "CMessageSetDialogWait.h"
#include "CMessageSetDirection.h"
#include "CMessageSetEquipment.h"
#include "CMessageSetFormationMove.h"
#include "CMessageSetImmunities.h"
#include "CMessageSetImmunityList.h"
#include "CMessageSetLastAttacker.h"
#include "CMessageSetLastObject.h"
#include "CMessageSetPartyLocations.h"
#include "CMessageSetPath.h"
#include "CMessageSetPeriodicFlag.h"
#include "CMessageSetPetrification.h"
#include "CMessageSetPlayerGameMode.h"
#include "CMessageSetScript.h"
#include "CMessageSetSoundSetEntry.h"
#include "CMessageSetTarget.h"
#include "CMessageSetTrigger.h"
#include "CMessageSpriteUpdate.h"
#include "CMessageStopAndAct.h"
#include "CMessageStopDialogAction.h"
#include "CMessageStopMoving.h"
#include "CMessageTriggerStatus.h"
#include "CMessageStartDream.h"
#include "CMessageStartScroll.h"
#include "CMessageStartStore.h"
#include "CMessageStoreAddItem.h"
#include "CMessageStoreRemoveItem.h"
#include "CMessageUpdateVisualEffect.h"
#include "CMessageUpdateDialog.h"
#include "CMessageUseItemCharge.h"
#include "CMessageWire.h"
#include "CMessageChangeAnimation.h"
#include "CMessageColorEffects.h"
#include "CMessageResetColors.h"
#include "CMessageSetColors.h"
#include "CMessageSetPortraitState.h"
#include "CMessageSetSequence.h"
#include "CMessageSpecialMode.h"
#include "CMessageDoorStatus.h"
#include "CMessageOpenDoor.h"
#include "CMessageSetActive.h"
#include "CMessageSetObjectEnabled.h"
#include "CMessageSetObjectFlags.h"
#include "CMessageSetSpawnActive.h"
#include "CMessageSetStaticFrame.h"
#include "CMessageSetStaticHidden.h"
#include "CMessageSetTrapHighlightTime.h"
#include "CMessageSpawnNow.h"
#include "CMessageStaticAnimation.h"
#include "CMessageAreaCreatureUpdate.h"
#include "CMessageFreeGameSlotObject.h"
#include "CMessageMakeGlobal.h"
#include "CMessageMoveGlobal.h"
#include "CMessageRemoveGameListEntry.h"
#include "CMessageUpdateGlobalCreatureList.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
// The variable, area and world-state messages.
#include "CMessageAreaStateSync.h"
#include "CMessageAreaUpdate.h"
#include "CMessageExploreArea.h"
#include "CMessageSaveGame.h"
#include "CMessageSetAreaValue.h"
#include "CMessageSetGameAreaValue.h"
#include "CMessageSetPartyValue.h"
#include "CMessageSetVariable.h"
#include "CMessageSetVariableRecord.h"
#include "CMessageSetWorldFlagA.h"
#include "CMessageSetWorldFlagB.h"
#include "CMessageSetWorldFlagC.h"
#include "CMessageSetWorldFlagD.h"
#include "CMessageUpdateVisibility.h"

namespace MessageFamilyWire {

// Yields NULL until g_pTavrelTessel is set. GetDeny, GetShare and FollowLeaderIfFamiliar test for
// that; the two release functions do not, because they are to be called only after a successful
// get.
COmnGame* Game()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

// Takes a deny lock on the object in the name of THREAD_ASYNCH. On TRUE the caller holds the lock
// and must give it back with ReleaseDeny for the same id; *ppObject is for use only between the
// two calls.
BOOL GetDeny(LONG id, CGameObject** ppObject)
{
    *ppObject = NULL;
    COmnGame* pGame = Game();
    // Without a game there is nothing to look in, so the caller gets FALSE with *ppObject already
    // NULL and has nothing to release.
    if (pGame == NULL) {
        return FALSE;
    }
    // Every result other than SUCCESS is folded into FALSE, so a caller cannot tell a missing
    // object from one that could not be locked.
    return pGame->m_cObjectArray.GetDenyWhileBusy(id, CGameObjectArray::THREAD_ASYNCH, ppObject)
        == CGameObjectArray::SUCCESS;
}

// The counterpart of a GetDeny that returned TRUE. The thread constant must stay the same in both,
// since the lock was taken under it.
void ReleaseDeny(LONG id)
{
    // Game() is dereferenced without a test: a lock can only have been taken while a game existed,
    // so calling this after a failed GetDeny breaks the precondition.
    Game()->m_cObjectArray.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, -1);
}

// The share form of GetDeny, with the same contract: TRUE obliges the caller to call ReleaseShare,
// FALSE leaves nothing to release. FollowLeaderIfFamiliar, which only reads the leader, uses this
// one.
BOOL GetShare(LONG id, CGameObject** ppObject)
{
    *ppObject = NULL;
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return FALSE;
    }
    return pGame->m_cObjectArray.GetShareWhileBusy(id, CGameObjectArray::THREAD_ASYNCH, ppObject)
        == CGameObjectArray::SUCCESS;
}

// Belongs to GetShare alone; a lock taken with GetDeny goes back through ReleaseDeny. Like that
// function it relies on the game still being there.
void ReleaseShare(LONG id)
{
    Game()->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
}

// Turns a local object id into the player and object pair that is written to the wire. FindLocal
// goes the other way on the receiving machine, where the local id may be a different number.
BOOL GetRemoteIds(LONG id, LONG& nPlayer, LONG& nObject)
{
    return CMessageWire::GetReference(id, nPlayer, nObject);
}

// Writes a target as eight bytes, the player first and then the object, which is the order
// ReadTarget expects.
BOOL WriteTarget(CWriteStream& out, LONG target)
{
    LONG nPlayer = 0;
    LONG nObject = 0;
    // The lookup comes before the first write, so on FALSE the stream is exactly as it was and the
    // caller can abandon the message without a half-written target in it.
    if (!GetRemoteIds(target, nPlayer, nObject)) {
        return FALSE;
    }
    out.WriteInt32LE(nPlayer);
    out.WriteInt32LE(nObject);
    return TRUE;
}

// Returns nothing, so a caller that must know whether the id could be expressed as a pair has to
// use WriteTarget instead.
void WriteReference(CWriteStream& out, LONG id)
{
    CMessageWire::WriteReference(out, id);
}

// nLocal is meaningful only when this returns TRUE; a pair from another machine need not name an
// object that is known here.
BOOL FindLocal(LONG nPlayer, LONG nObject, LONG& nLocal)
{
    return CMessageWire::FindLocalId(nPlayer, nObject, nLocal);
}

// With no g_pTavrelTessel every object counts as controlled here. The NULL test must stay on the
// left, since the right side dereferences the pointer.
BOOL IsControlledHere(const CGameObject* pObject)
{
    return g_pTavrelTessel == NULL || g_pTavrelTessel->m_cMessageHandler.ControlsObject(pObject);
}

// Answers FALSE without g_pTavrelTessel, the opposite default to IsControlledHere: no program
// object means no session, but it also means no other machine that could control an object.
BOOL IsSessionOpen()
{
    return g_pTavrelTessel != NULL && g_pTavrelTessel->m_cMessageHandler.Network().GetSessionOpen();
}

namespace {
// One value shared by all callers, 0 until SetDispatchSender first runs. It keeps the last id set,
// so it describes the current message only if it is set before that message is handled.
DWORD s_dwDispatchSender = 0;
} // namespace

DWORD DispatchSender() { return s_dwDispatchSender; }

// Has to run before the code that asks DispatchSender; passing 0 brings back the initial state.
void SetDispatchSender(DWORD dwPlayerId) { s_dwDispatchSender = dwPlayerId; }

// The result is always FALSE, so a reader can report the reason and fail in a single return
// statement.
BOOL Refuse(const char* szClass, const char* szReason)
{
    CMessageWire::Drop(szClass, szReason);
    return FALSE;
}

// Reads the target that stands first in the body. It positions the stream itself, so it must be
// the first read of a message; further fields are read after it from where it stops.
BOOL ReadTarget(CReadStream& in, const char* szClass, LONG& nTarget)
{
    // The target begins after three leading bytes. A packet too short even for those is refused
    // here, before any field is read.
    if (!in.Seek(3)) {
        return Refuse(szClass, "read past the end");
    }
    const LONG nPlayer = in.ReadInt32LE();
    const LONG nObject = in.ReadInt32LE();
    // One test covers both reads. It stands before FindLocal so that values from a packet that
    // ended early are never looked up.
    if (!in.Good()) {
        return Refuse(szClass, "read past the end");
    }
    // A well-formed pair that has no local object also gives FALSE, but without a call to Refuse:
    // the packet is intact, the object is just not known on this machine.
    return FindLocal(nPlayer, nObject, nTarget);
}

// Builds the whole body of a message that carries nothing but its target. If the target has no
// player and object pair, the outputs stay NULL and 0, and that is how the caller learns that no
// body was made.
void MarshalTargetOnly(LONG target, BYTE** pData, DWORD* dwSize)
{
    *pData = NULL;
    *dwSize = 0;
    CWriteStream out;
    if (WriteTarget(out, target)) {
        Emit(out, pData, dwSize);
    }
}

// Accepts exactly 11 bytes: 3 skipped and 8 for the pair. With 10 bytes the second number cannot
// be read, and with 12 one byte remains and Finish refuses.
BOOL UnmarshalTargetOnly(const char* szClass, BYTE* pData, DWORD dwSize, LONG& target)
{
    CReadStream in(pData, dwSize);
    // Finish runs only if the target was resolved. The target may already be filled in when
    // trailing bytes make the result FALSE, so it must not be used unless this returns TRUE.
    return ReadTarget(in, szClass, target) && Finish(in, szClass);
}

// Like ReadTarget it skips the leading bytes itself and must come first, but it leaves the lookup
// to CMessageWire::ReadTarget. A failed seek and a failed read are reported with the same reason.
BOOL ReadOptionalTarget(CReadStream& in, const char* szClass, LONG& nTarget)
{
    if (!in.Seek(3) || !CMessageWire::ReadTarget(in, nTarget, FALSE)) {
        return Refuse(szClass, "read past the end");
    }
    return TRUE;
}

BOOL ReadName(CReadStream& in, const char* szClass, CResRef& name)
{
    // Two failures share one FALSE here, and the state of the stream tells them apart: still good
    // means the bytes were there but the name was too long, otherwise the packet ended early.
    if (!CMessageWire::ReadResRefText(in, name)) {
        return Refuse(szClass, in.Good() ? "name longer than 8 characters" : "read past the end");
    }
    return TRUE;
}

// The last step of reading a message, called once all fields have been taken. It holds a packet to
// its exact length, so a sender and a receiver that disagree about a layout are noticed instead of
// being half understood.
BOOL Finish(const CReadStream& in, const char* szClass)
{
    // Tested before the remaining count, so that a packet that ended early is reported as such and
    // not judged by what is left in a failed stream.
    if (!in.Good()) {
        return Refuse(szClass, "read past the end");
    }
    if (in.Remaining() != 0) {
        return Refuse(szClass, "trailing bytes");
    }
    return TRUE;
}

// The writing side's last step. The CMessageWire::Finish called here fills the output buffer and
// size; it is not the Finish above, which checks a stream that was read.
void Emit(const CWriteStream& out, BYTE** pData, DWORD* dwSize)
{
    CMessageWire::Finish(out, pData, dwSize);
}

// Has to stay in step with ReadAction: both leave the layout to CMessageWire, so a change to the
// action's fields belongs there, on both sides at once.
void WriteAction(CWriteStream& out, const CAIAction& action)
{
    CMessageWire::WriteAction(out, action);
}

BOOL ReadSpecifier(CReadStream& in, const char* szClass, CAIObjectType& type)
{
    // As in ReadName, a stream that is still good after the failure means the content was
    // rejected, and a bad one means the packet was too short.
    if (!CMessageWire::ReadObjectType(in, type)) {
        return Refuse(szClass,
            in.Good() ? "Bogus Instance object or negative length in an object specifier"
                      : "read past the end");
    }
    return TRUE;
}

// On FALSE the action may be partly filled, so the caller should drop the message and not use it.
BOOL ReadAction(CReadStream& in, const char* szClass, CAIAction& action)
{
    if (!CMessageWire::ReadAction(in, action)) {
        return Refuse(szClass,
            in.Good() ? "Bogus Instance object or negative length in an action" : "read past the end");
    }
    return TRUE;
}

// Redirects a familiar's destination to the leader. The caller's area and point are changed only
// if id is in the familiar list, slot 0 holds a different object that can be shared, and that
// object stands in another area; otherwise both stay as passed.
void FollowLeaderIfFamiliar(LONG id, CString& sArea, CPoint& pt)
{
    COmnGame* pGame = Game();
    // The list holds ids stored as pointers. The step through intptr_t widens the LONG to pointer
    // size first, and the search finds an entry only if it was stored with the same conversion.
    if (pGame == NULL || pGame->m_lstFamiliars.Find(reinterpret_cast<void*>(static_cast<intptr_t>(id))) == NULL) {
        return;
    }
    const LONG idLeader = pGame->GetCharacterSlot(0);
    CGameObject* pLeader = NULL;
    // The id comparison comes first, so no share is taken when the familiar is itself in slot 0.
    // From here to ReleaseShare the leader's area and position may be read.
    if (idLeader != id && GetShare(idLeader, &pLeader)) {
        CGameArea* pLeaderArea = pLeader->GetArea();
        // A leader without an area changes nothing. Names are compared without regard to case, so
        // "ABC" and "abc" are one area and the caller's own point is kept.
        if (pLeaderArea != NULL && pLeaderArea->m_resRef.GetResRefStr().CompareNoCase(sArea) != 0) {
            // Area and point are replaced together, because a position means something only on the
            // map it was taken from.
            sArea = pLeaderArea->m_resRef.GetResRefStr();
            pt = pLeader->m_pos;
        }
        // Stands outside the inner test so that the share is given back whether or not the
        // destination changed. An early return added above it would leave the leader locked.
        ReleaseShare(idLeader);
    }
}

// Turns the subtype byte of a packet into an empty message of the matching class, to be filled
// from the packet afterwards. The caller owns the new object and must delete it. A new message
// class of this family needs its include and a case here, or its packets will yield NULL.
CMessage* CreateMessage(BYTE nSubtype)
{
    // The order of the cases has no effect. Because the labels are constants, two classes given
    // the same SUBTYPE stop the build instead of hiding one another.
    switch (nSubtype) {
    case CMessageAddAction::SUBTYPE:
        return new CMessageAddAction();
    case CMessageAddEffect::SUBTYPE:
        return new CMessageAddEffect();
    case CMessageAppendAction::SUBTYPE:
        return new CMessageAppendAction();
    case CMessageApplyDeath::SUBTYPE:
        return new CMessageApplyDeath();
    case CMessageClearActions::SUBTYPE:
        return new CMessageClearActions();
    case CMessageClearFormationMove::SUBTYPE:
        return new CMessageClearFormationMove();
    case CMessageFacePoint::SUBTYPE:
        return new CMessageFacePoint();
    case CMessageGiveItem::SUBTYPE:
        return new CMessageGiveItem();
    case CMessageHalt::SUBTYPE:
        return new CMessageHalt();
    case CMessageInsertResponse::SUBTYPE:
        return new CMessageInsertResponse();
    case CMessagePartyGold::SUBTYPE:
        return new CMessagePartyGold();
    case CMessageRemoveEffects::SUBTYPE:
        return new CMessageRemoveEffects();
    case CMessageRemoveItem::SUBTYPE:
        return new CMessageRemoveItem();
    case CMessageReplaceItem::SUBTYPE:
        return new CMessageReplaceItem();
    case CMessageSetDirection::SUBTYPE:
        return new CMessageSetDirection();
    case CMessageSetEquipment::SUBTYPE:
        return new CMessageSetEquipment();
    case CMessageSetFormationMove::SUBTYPE:
        return new CMessageSetFormationMove();
    case CMessageSetImmunities::SUBTYPE:
        return new CMessageSetImmunities();
    case CMessageSetImmunityList::SUBTYPE:
        return new CMessageSetImmunityList();
    case CMessageSetPartyLocations::SUBTYPE:
        return new CMessageSetPartyLocations();
    case CMessageSetPath::SUBTYPE:
        return new CMessageSetPath();
    case CMessageSetPetrification::SUBTYPE:
        return new CMessageSetPetrification();
    case CMessageSetSoundSetEntry::SUBTYPE:
        return new CMessageSetSoundSetEntry();
    case CMessageSpriteUpdate::SUBTYPE:
        // The only case that passes arguments: just the subtype is known at this point, so the
        // object starts with NULL and zeros.
        return new CMessageSpriteUpdate(NULL, 0, 0);
    case CMessageStopAndAct::SUBTYPE:
        return new CMessageStopAndAct();
    case CMessageStopMoving::SUBTYPE:
        return new CMessageStopMoving();
    // The projectile and spell messages.
    case CMessageFireProjectile::SUBTYPE:
        return new CMessageFireProjectile();
    case CMessageFireSpell::SUBTYPE:
        return new CMessageFireSpell();
    // The global creature and game list messages.
    case CMessageAreaCreatureUpdate::SUBTYPE:
        return new CMessageAreaCreatureUpdate();
    case CMessageFreeGameSlotObject::SUBTYPE:
        return new CMessageFreeGameSlotObject();
    case CMessageMakeGlobal::SUBTYPE:
        return new CMessageMakeGlobal();
    case CMessageMoveGlobal::SUBTYPE:
        return new CMessageMoveGlobal();
    case CMessageRemoveGameListEntry::SUBTYPE:
        return new CMessageRemoveGameListEntry();
    case CMessageUpdateGlobalCreatureList::SUBTYPE:
        return new CMessageUpdateGlobalCreatureList();
    // The trigger, remembered-object and script-state messages.
    case CMessageClearTriggers::SUBTYPE:
        return new CMessageClearTriggers();
    case CMessageSetAIFlag::SUBTYPE:
        return new CMessageSetAIFlag();
    case CMessageSetAIUpdateMask::SUBTYPE:
        return new CMessageSetAIUpdateMask();
    case CMessageSetAIValue::SUBTYPE:
        return new CMessageSetAIValue();
    case CMessageSetLastAttacker::SUBTYPE:
        return new CMessageSetLastAttacker();
    case CMessageSetLastObject::SUBTYPE:
        return new CMessageSetLastObject();
    case CMessageSetPeriodicFlag::SUBTYPE:
        return new CMessageSetPeriodicFlag();
    case CMessageSetScript::SUBTYPE:
        return new CMessageSetScript();
    case CMessageSetTarget::SUBTYPE:
        return new CMessageSetTarget();
    case CMessageSetTrigger::SUBTYPE:
        return new CMessageSetTrigger();
    case CMessageTriggerStatus::SUBTYPE:
        return new CMessageTriggerStatus();
    case CMessageUseItemCharge::SUBTYPE:
        return new CMessageUseItemCharge();
    case CMessageContainerItems::SUBTYPE:
        return new CMessageContainerItems();
    case CMessageContainerStatus::SUBTYPE:
        return new CMessageContainerStatus();
    case CMessageDemandServerStore::SUBTYPE:
        return new CMessageDemandServerStore();
    case CMessageReleaseServerStore::SUBTYPE:
        return new CMessageReleaseServerStore();
    case CMessageSetContainerItem::SUBTYPE:
        return new CMessageSetContainerItem();
    case CMessageStartStore::SUBTYPE:
        return new CMessageStartStore();
    case CMessageStoreAddItem::SUBTYPE:
        return new CMessageStoreAddItem();
    case CMessageStoreRemoveItem::SUBTYPE:
        return new CMessageStoreRemoveItem();
    // The screen and visual-effect messages.
    case CMessageAttachVisualEffect::SUBTYPE:
        return new CMessageAttachVisualEffect();
    case CMessageCreateVisualEffect::SUBTYPE:
        return new CMessageCreateVisualEffect();
    case CMessageCutSceneMode::SUBTYPE:
        return new CMessageCutSceneMode();
    case CMessageScreenFade::SUBTYPE:
        return new CMessageScreenFade();
    case CMessageScreenShake::SUBTYPE:
        return new CMessageScreenShake();
    case CMessageStartDream::SUBTYPE:
        return new CMessageStartDream();
    case CMessageStartScroll::SUBTYPE:
        return new CMessageStartScroll();
    case CMessageUpdateVisualEffect::SUBTYPE:
        return new CMessageUpdateVisualEffect();
    // The dialog flow messages.
    case CMessageDialogReply::SUBTYPE:
        return new CMessageDialogReply();
    case CMessageDialogStart::SUBTYPE:
        return new CMessageDialogStart();
    case CMessageDialogTransitionUpdate::SUBTYPE:
        return new CMessageDialogTransitionUpdate();
    case CMessageLoadDialog::SUBTYPE:
        return new CMessageLoadDialog();
    case CMessageNonControlledDialogStart::SUBTYPE:
        return new CMessageNonControlledDialogStart();
    case CMessageSetDialogStatus::SUBTYPE:
        return new CMessageSetDialogStatus();
    case CMessageSetDialogWorldValue::SUBTYPE:
        return new CMessageSetDialogWorldValue();
    case CMessageSetPlayerGameMode::SUBTYPE:
        return new CMessageSetPlayerGameMode();
    case CMessageStopDialogAction::SUBTYPE:
        return new CMessageStopDialogAction();
    case CMessageUpdateDialog::SUBTYPE:
        return new CMessageUpdateDialog();
    // The variable, area and world-state messages.
    case CMessageAreaStateSync::SUBTYPE:
        return new CMessageAreaStateSync();
    case CMessageAreaUpdate::SUBTYPE:
        return new CMessageAreaUpdate();
    case CMessageExploreArea::SUBTYPE:
        return new CMessageExploreArea();
    case CMessageSaveGame::SUBTYPE:
        return new CMessageSaveGame();
    case CMessageSetAreaValue::SUBTYPE:
        return new CMessageSetAreaValue();
    case CMessageSetGameAreaValue::SUBTYPE:
        return new CMessageSetGameAreaValue();
    case CMessageSetPartyValue::SUBTYPE:
        return new CMessageSetPartyValue();
    case CMessageSetVariable::SUBTYPE:
        return new CMessageSetVariable();
    case CMessageSetVariableRecord::SUBTYPE:
        return new CMessageSetVariableRecord();
    case CMessageSetWorldFlagA::SUBTYPE:
        return new CMessageSetWorldFlagA();
    case CMessageSetWorldFlagB::SUBTYPE:
        return new CMessageSetWorldFlagB();
    case CMessageSetWorldFlagC::SUBTYPE:
        return new CMessageSetWorldFlagC();
    case CMessageSetWorldFlagD::SUBTYPE:
        return new CMessageSetWorldFlagD();
    case CMessageUpdateVisibility::SUBTYPE:
        return new CMessageUpdateVisibility();
    // The dialog state and interruption messages.
    case CMessageDialogInterrupt::SUBTYPE:
        return new CMessageDialogInterrupt();
    case CMessageDialogInterruptAll::SUBTYPE:
        return new CMessageDialogInterruptAll();
    case CMessageReturnToWorld::SUBTYPE:
        return new CMessageReturnToWorld();
    case CMessageSetDialogResRef::SUBTYPE:
        return new CMessageSetDialogResRef();
    case CMessageSetDialogState::SUBTYPE:
        return new CMessageSetDialogState();
    case CMessageSetDialogStateValue::SUBTYPE:
        return new CMessageSetDialogStateValue();
    case CMessageSetDialogTimer::SUBTYPE:
        return new CMessageSetDialogTimer();
    case CMessageSetDialogWait::SUBTYPE:
        return new CMessageSetDialogWait();
    // The sound and text messages.
    case CMessageDisplayFeedbackRef::SUBTYPE:
        return new CMessageDisplayFeedbackRef();
    case CMessageDisplayText::SUBTYPE:
        return new CMessageDisplayText();
    case CMessageDisplayTextRef::SUBTYPE:
        return new CMessageDisplayTextRef();
    case CMessagePlaySound::SUBTYPE:
        return new CMessagePlaySound();
    case CMessagePlaySoundSet::SUBTYPE:
        return new CMessagePlaySoundSet();
    case CMessagePlaySoundSetLine::SUBTYPE:
        return new CMessagePlaySoundSetLine();
    // The door, object, spawn-point and static-animation messages.
    case CMessageOpenDoor::SUBTYPE:
        return new CMessageOpenDoor();
    case CMessageDoorStatus::SUBTYPE:
        return new CMessageDoorStatus();
    case CMessageSetObjectEnabled::SUBTYPE:
        return new CMessageSetObjectEnabled();
    case CMessageSetTrapHighlightTime::SUBTYPE:
        return new CMessageSetTrapHighlightTime();
    case CMessageSetObjectFlags::SUBTYPE:
        return new CMessageSetObjectFlags();
    case CMessageSetSpawnActive::SUBTYPE:
        return new CMessageSetSpawnActive();
    case CMessageSpawnNow::SUBTYPE:
        return new CMessageSpawnNow();
    case CMessageSetStaticHidden::SUBTYPE:
        return new CMessageSetStaticHidden();
    case CMessageSetActive::SUBTYPE:
        return new CMessageSetActive();
    case CMessageSetStaticFrame::SUBTYPE:
        return new CMessageSetStaticFrame();
    case CMessageStaticAnimation::SUBTYPE:
        return new CMessageStaticAnimation();
    // The appearance messages.
    case CMessageChangeAnimation::SUBTYPE:
        return new CMessageChangeAnimation();
    case CMessageSetColors::SUBTYPE:
        return new CMessageSetColors();
    case CMessageResetColors::SUBTYPE:
        return new CMessageResetColors();
    case CMessageColorEffects::SUBTYPE:
        return new CMessageColorEffects();
    case CMessageSetSequence::SUBTYPE:
        return new CMessageSetSequence();
    case CMessageSetPortraitState::SUBTYPE:
        return new CMessageSetPortraitState();
    case CMessageSpecialMode::SUBTYPE:
        return new CMessageSpecialMode();
    // The creature field and party messages.
    case CMessageSetSpriteLong::SUBTYPE:
        return new CMessageSetSpriteLong();
    case CMessageSetSpriteShort::SUBTYPE:
        return new CMessageSetSpriteShort();
    case CMessageSetSpriteByte::SUBTYPE:
        return new CMessageSetSpriteByte();
    case CMessageSetSpriteFlagOn::SUBTYPE:
        return new CMessageSetSpriteFlagOn();
    case CMessageSetSpriteFlagOff::SUBTYPE:
        return new CMessageSetSpriteFlagOff();
    case CMessageSetSpriteResRef::SUBTYPE:
        return new CMessageSetSpriteResRef();
    case CMessageSetSpriteResRefA::SUBTYPE:
        return new CMessageSetSpriteResRefA();
    case CMessageSetSpriteResRefB::SUBTYPE:
        return new CMessageSetSpriteResRefB();
    case CMessageSetSpriteScript::SUBTYPE:
        return new CMessageSetSpriteScript();
    case CMessageLeaveParty::SUBTYPE:
        return new CMessageLeaveParty();
    case CMessageAddReputation::SUBTYPE:
        return new CMessageAddReputation();
    default:
        // A subtype not listed above is no error here and is not logged; the caller has to test
        // for NULL before using the result.
        return NULL;
    }
}

// Takes map coordinates, not cells, and converts them to search-map cells itself. No area means no
// point is inside.
BOOL PointInArea(const CGameArea* pArea, LONG x, LONG y)
{
    // Negative values must be rejected before the division. C++ rounds toward zero, so -1 divided
    // by a cell size above 1 gives 0 and would pass as the first cell.
    if (pArea == NULL || x < 0 || y < 0) {
        return FALSE;
    }
    // The lower bounds are settled above; the far edges are left to IsInside, which works on
    // cells.
    return pArea->m_search.IsInside(
        x / CSearchBitmap::GRID_SQUARE_SIZEX, y / CSearchBitmap::GRID_SQUARE_SIZEY);
}

// Moves a point to the nearest one on the map and leaves a point already on it unchanged. If a
// cell were 16 wide, a map of 10 cells would have 159 as its last x: 200 becomes 159 and -5
// becomes 0.
CPoint ClampToArea(const CGameArea* pArea, const CPoint& pt)
{
    // A missing area is treated as a map of no cells. Both far edges then come to -1 and are
    // raised to 0, so every point ends at (0, 0).
    const CSize cells = pArea != NULL ? pArea->m_search.m_gridSquareDimensions : CSize(0, 0);
    // 64-bit: the far edge of a map of many cells.
    const int64_t nRight
        = std::max<int64_t>(0, static_cast<int64_t>(cells.cx) * CSearchBitmap::GRID_SQUARE_SIZEX - 1);
    // The floor of 0 also keeps the upper bound from falling below the lower one, a case for which
    // std::clamp has no defined result.
    const int64_t nBottom
        = std::max<int64_t>(0, static_cast<int64_t>(cells.cy) * CSearchBitmap::GRID_SQUARE_SIZEY - 1);
    // Narrowing back to LONG loses nothing: the clamped value is never below 0 and never above the
    // larger of 0 and the original coordinate.
    return CPoint(static_cast<LONG>(std::clamp<int64_t>(pt.x, 0, nRight)),
        static_cast<LONG>(std::clamp<int64_t>(pt.y, 0, nBottom)));
}

// Nodes are numbered along x, and rows count up from the highest y. Node 0 is (0, GRID_Y - 1),
// node GRID_X is (0, GRID_Y - 2), and node GRID_X * GRID_Y - 1 is (GRID_X - 1, 0).
CPoint NodeCell(DWORD nNode)
{
    // The row is cast to LONG before the subtraction. There is no range check: a node of GRID_X *
    // GRID_Y or more gives a negative y, so the caller must keep to the grid or test the cell.
    return CPoint(static_cast<LONG>(nNode % GRID_X), GRID_Y - 1 - static_cast<LONG>(nNode / GRID_X));
}

// Gives the cell that holds a map point, with the same division as PointInArea. Small negative
// coordinates round to cell 0, so a point that may lie off the map should first go through
// PointInArea or ClampToArea.
CPoint PointCell(const CPoint& pt)
{
    return CPoint(pt.x / CSearchBitmap::GRID_SQUARE_SIZEX, pt.y / CSearchBitmap::GRID_SQUARE_SIZEY);
}

} // namespace MessageFamilyWire
